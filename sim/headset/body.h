// Body tracking: a figure that stands under the head and holds its hands out.
#pragma once

#include <array>

#include "sim/headset/framework/pose.h"

namespace Sim {

// The body's estimate is this much older than the time that is asked for.
inline constexpr XrDuration kBodySampleAge = 8'000'000;

// The poses are seen from the first joint, which is on the floor.
using BodySkeleton = std::array<XrBodySkeletonJointZQ, XR_BODY_JOINT_COUNT_ZQ>;

// The trunk and the arms, and then the 26 joints of each hand.
BodySkeleton BuildBodySkeleton();

struct Body {
    bool supported = true;
    bool active = true;
    float confidence = 0.75f;
    uint32_t skeletonChangedCount = 1;
    BodySkeleton skeleton = BuildBodySkeleton();
};

}  // namespace Sim
