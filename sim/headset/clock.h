// The headset's time, and XR_KHR_convert_timespec_time.
#pragma once

#include <optional>

#include "util/compositoropenxr/runtime/openxr.h"

namespace Sim {

struct Clock {
    std::optional<XrTime> frozenAt;  // the answer of Now() and of every conversion to an XrTime
};

// Starts at 1000 seconds, so that it cannot be mistaken for a clock of the operating system.
XrTime Now();

constexpr double ToSeconds(XrTime time) {
    return static_cast<double>(time) * 1e-9;
}

}  // namespace Sim
