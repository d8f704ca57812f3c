// Face and eye tracking.
#pragma once

#include <array>
#include <optional>

#include "sim/headset/framework/pose.h"

namespace Sim {

// The cameras' picture is this much older than the time that is asked for.
inline constexpr XrDuration kFaceSampleAge = 5'000'000;

struct Face {
    bool supported = true;
    bool valid = true;
    bool eyeFollowingValid = true;
    // Without them, each weight rises and falls at its own pace.
    std::optional<std::array<float, XR_FACE_EXPRESSION_COUNT_ZQ>> weights;
    std::array<float, XR_FACE_CONFIDENCE_COUNT_ZQ> confidences{0.9f, 0.8f};
};

struct Gaze {
    XrQuaternionf inHead = kNoRotation;
    float confidence = 1;
    bool valid = true;
};

struct Eyes {
    bool supported = true;
    std::array<Gaze, 2> gazes{{{Turn(kAxisY, -0.03f)}, {Turn(kAxisY, 0.03f)}}};  // they meet about a metre ahead
};

}  // namespace Sim
