// The display's refresh rates and colour spaces. The current rate is that of Display::period (frame.h).
#pragma once

#include <optional>
#include <vector>

#include "util/compositoropenxr/runtime/openxr.h"

namespace Sim {

struct RefreshRates {
    std::vector<float> offered{72, 80, 90, 120};
};

struct Colors {
    XrColorSpaceZQ native = XR_COLOR_SPACE_P3_ZQ;
    std::optional<XrColorSpaceZQ> ofSession;  // what the application declared for the live session
};

}  // namespace Sim
