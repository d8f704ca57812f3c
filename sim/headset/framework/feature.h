// All that the source file of a feature needs of the framework.
#pragma once

#include "sim/headset/framework/entry.h"
#include "sim/headset/framework/extensions.h"
#include "sim/headset/framework/handles.h"
#include "sim/headset/framework/pose.h"
#include "sim/headset/framework/state.h"
#include "sim/headset/framework/structures.h"
#include "sim/headset/framework/violations.h"

namespace Sim {

inline const XrPosef& CheckedPose(const XrPosef& pose) {
    Require(IsValid(pose), XR_ERROR_POSE_INVALID, "a pose is not finite or its quaternion not of unit length");
    return pose;
}

inline XrTime CheckedTime(XrTime time) {
    Require(time > 0, XR_ERROR_TIME_INVALID, "a time is not positive");
    return time;
}

}  // namespace Sim
