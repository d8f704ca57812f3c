// From the runtime's hand, which is 26 joints in a common space, to the interface's, which is 24 bones that are each
// relative to a parent. The rest skeleton and the per-frame rotations are both made here, so that they fit together.
#pragma once

#include <zendrix/hands.h>

#include <span>

#include "util/compositoropenxr/runtime/openxr.h"

namespace Yot::Util {

inline constexpr XrHandJointEXT kNoJoint = XR_HAND_JOINT_MAX_ENUM_EXT;

/// kNoJoint for the forearm stub, the trapezium and what is no bone.
XrHandJointEXT HandBoneToJoint(uint32_t bone);
/// zdxHandBone_None for the palm, the three rigid metacarpals and what is no joint.
zdxHandBone HandJointToBone(uint32_t joint);

/// A joint's pose with the axes of the interface's bones, which lie along X where OpenXR's lie along Z.
zdxPosef ConvertHandJointPose(zdxHand hand, const XrPosef& pose);

using HandJoints = std::span<const XrHandJointLocationEXT, XR_HAND_JOINT_COUNT_EXT>;

/// Fills RootPose and BoneRotations.
void PoseHandBones(zdxHand hand, HandJoints joints, zdxHandState& state);

/// The bind poses and capsules are in any one space. There is a parent for each pose. False, with `skeleton` untouched,
/// when joints are missing or a parent is none of them.
bool BuildHandSkeleton(zdxHand hand, std::span<const XrPosef> bindPoses, std::span<const XrHandJointEXT> parents,
                       const XrHandTrackingCapsulesStateZQ& capsules, zdxSkeleton2& skeleton);

}  // namespace Yot::Util
