/*
 * Translates an OpenXR hand into the interface's bones along two paths that share one table and
 * one set of per-hand constants. PoseHandBones takes a frame's joints and yields the wrist's pose
 * plus rotations relative to parent bones, while BuildHandSkeleton takes the bind poses and yields
 * the rest offsets, which RestHand first moves into the wrist bone's space. Both turn joint axes
 * into bone axes through ConvertHandJointPose, so a change to the axis correction alters the rest
 * shape and the motion together. Nothing is kept between calls.
 */
#include "util/compositoropenxr/tracking/hand_bones.h"

#include <algorithm>
#include <array>

#include "util/compositoropenxr/runtime/calls.h"
#include "util/math/pose.h"

namespace Yot::Util {
namespace {

// The wrist is listed as its own parent, which makes its per-frame rotation the identity:
// Conjugate(q) times q. The forearm stub and the trapezium have no joint to read, so PoseHandBones
// sets those two itself.
struct BoneInfo {
    XrHandJointEXT joint;
    /// What the bone's per-frame rotation is relative to.
    zdxHandBone parent;
};

/// By zdxHandBone.
constexpr BoneInfo kBones[zdxHandBone_Count] = {
    {XR_HAND_JOINT_WRIST_EXT, zdxHandBone_Wrist},
    {kNoJoint, zdxHandBone_Wrist},
    {kNoJoint, zdxHandBone_Wrist},
    {XR_HAND_JOINT_THUMB_METACARPAL_EXT, zdxHandBone_ThumbTrapezium},
    {XR_HAND_JOINT_THUMB_PROXIMAL_EXT, zdxHandBone_ThumbMetacarpal},
    {XR_HAND_JOINT_THUMB_DISTAL_EXT, zdxHandBone_ThumbProximal},
    {XR_HAND_JOINT_INDEX_PROXIMAL_EXT, zdxHandBone_Wrist},
    {XR_HAND_JOINT_INDEX_INTERMEDIATE_EXT, zdxHandBone_IndexProximal},
    {XR_HAND_JOINT_INDEX_DISTAL_EXT, zdxHandBone_IndexIntermediate},
    {XR_HAND_JOINT_MIDDLE_PROXIMAL_EXT, zdxHandBone_Wrist},
    {XR_HAND_JOINT_MIDDLE_INTERMEDIATE_EXT, zdxHandBone_MiddleProximal},
    {XR_HAND_JOINT_MIDDLE_DISTAL_EXT, zdxHandBone_MiddleIntermediate},
    {XR_HAND_JOINT_RING_PROXIMAL_EXT, zdxHandBone_Wrist},
    {XR_HAND_JOINT_RING_INTERMEDIATE_EXT, zdxHandBone_RingProximal},
    {XR_HAND_JOINT_RING_DISTAL_EXT, zdxHandBone_RingIntermediate},
    {XR_HAND_JOINT_LITTLE_METACARPAL_EXT, zdxHandBone_Wrist},
    {XR_HAND_JOINT_LITTLE_PROXIMAL_EXT, zdxHandBone_LittleMetacarpal},
    {XR_HAND_JOINT_LITTLE_INTERMEDIATE_EXT, zdxHandBone_LittleProximal},
    {XR_HAND_JOINT_LITTLE_DISTAL_EXT, zdxHandBone_LittleIntermediate},
    {XR_HAND_JOINT_THUMB_TIP_EXT, zdxHandBone_ThumbDistal},
    {XR_HAND_JOINT_INDEX_TIP_EXT, zdxHandBone_IndexDistal},
    {XR_HAND_JOINT_MIDDLE_TIP_EXT, zdxHandBone_MiddleDistal},
    {XR_HAND_JOINT_RING_TIP_EXT, zdxHandBone_RingDistal},
    {XR_HAND_JOINT_LITTLE_TIP_EXT, zdxHandBone_LittleDistal},
};

// The hands mirror each other: bones run towards the fingertips along +X on the left and along -X
// on the right, which is why the metacarpal offset is 0.024853 on one and -0.024853 on the other.
struct HandConvention {
    /// From a bone's axes to its joint's.
    zdxQuaternionf frameCorrection;
    /// The trapezium at rest, relative to the wrist bone. OpenXR has no joint for it.
    zdxPosef trapezium;
    /// The thumb's metacarpal at rest, relative to the trapezium.
    zdxVector3f metacarpalOffset;
};

constexpr float kHalfRoot2 = 0.70710677f;
constexpr zdxQuaternionf kTrapeziumOrientation{0.375387f, 0.424584f, -0.007779f, 0.823864f};

constexpr HandConvention kConventions[zdxHand_Count] = {
    {{kHalfRoot2, 0, -kHalfRoot2, 0}, {kTrapeziumOrientation, {0.020069f, 0.011554f, -0.010497f}}, {0.024853f, 0, 0}},
    {{0, kHalfRoot2, 0, kHalfRoot2}, {kTrapeziumOrientation, {-0.020069f, -0.011554f, 0.010497f}}, {-0.024853f, 0, 0}},
};

/// `child` in the frame of `parent`; both are given in the same space.
zdxPosef RelativePose(const zdxPosef& parent, const zdxPosef& child) {
    return MultiplyPoses(InvertPose(parent), child);
}

/// Turns the trapezium from its rest pose until it points at the thumb's metacarpal joint.
zdxQuaternionf AimTrapezium(const HandConvention& convention, const zdxPosef& root, const zdxVector3f& metacarpal) {
    // Two changes of frame: first into the wrist bone's, then into the resting trapezium's, in
    // which metacarpalOffset is given too. If the metacarpal sits exactly where the rest pose puts
    // it, fromRest equals metacarpalOffset, no extra rotation is needed and the result is the rest
    // orientation.
    const zdxVector3f fromRoot = RotateVector(Conjugate(root.Orientation), metacarpal - root.Position);
    const zdxVector3f fromRest = TransformPoint(InvertPose(convention.trapezium), fromRoot);
    return MultiplyQuaternions(convention.trapezium.Orientation,
                               RotationBetweenVectors(convention.metacarpalOffset, fromRest));
}

/// The runtime's bind pose, seen from the wrist bone.
class RestHand {
public:
    // Reads the wrist's pose at once, so BuildHandSkeleton checks the number of poses before it
    // makes one. The span is a view: the poses must outlive this object.
    RestHand(zdxHand hand, std::span<const XrPosef> bindPoses)
        : m_hand(hand),
          m_bindPoses(bindPoses),
          m_toWrist(InvertPose(ConvertHandJointPose(hand, bindPoses[XR_HAND_JOINT_WRIST_EXT]))) {}

    zdxVector3f Point(const XrVector3f& point) const { return TransformPoint(m_toWrist, FromXr(point)); }

    // No joint gives the identity, which in this space is the wrist bone itself. The forearm stub
    // therefore rests on the wrist.
    zdxPosef Joint(XrHandJointEXT joint) const {
        return joint != kNoJoint ? MultiplyPoses(m_toWrist, ConvertHandJointPose(m_hand, m_bindPoses[joint]))
                                 : kIdentityPose;
    }

    zdxPosef Bone(zdxHandBone bone) const {
        return bone == zdxHandBone_ThumbTrapezium ? kConventions[m_hand].trapezium : Joint(HandBoneToJoint(bone));
    }

private:
    zdxHand m_hand;
    std::span<const XrPosef> m_bindPoses;
    zdxPosef m_toWrist;
};

zdxBone BuildBone(const RestHand& rest, zdxHandBone bone, std::span<const XrHandJointEXT> parents) {
    const XrHandJointEXT joint = HandBoneToJoint(bone);
    const XrHandJointEXT parentJoint = joint != kNoJoint ? parents[joint] : kNoJoint;
    // The runtime's parent is used where it has a bone. If it names the index metacarpal as parent
    // of the index proximal joint, the lookup gives zdxHandBone_None, and the wrist takes over
    // below.
    zdxHandBone parent = HandJointToBone(parentJoint);
    if (bone == zdxHandBone_ThumbMetacarpal) {
        parent = zdxHandBone_ThumbTrapezium;
    } else if (parent == zdxHandBone_None && bone != zdxHandBone_Wrist) {
        parent = zdxHandBone_Wrist;
    }
    // Only the wrist can still lack a parent bone here. Its pose is then relative to the joint the
    // runtime names, such as the palm, or the identity when there is none.
    const zdxPosef parentPose = parent != zdxHandBone_None ? rest.Bone(parent) : rest.Joint(parentJoint);
    return {static_cast<uint32_t>(bone), static_cast<int16_t>(parent), 0, RelativePose(parentPose, rest.Bone(bone))};
}

}  // namespace

XrHandJointEXT HandBoneToJoint(uint32_t bone) {
    return bone < zdxHandBone_Count ? kBones[bone].joint : kNoJoint;
}

zdxHandBone HandJointToBone(uint32_t joint) {
    // The bound on `joint` keeps kNoJoint from matching the entries that have no joint; it would
    // otherwise come back as the first of them, bone 1.
    for (zdxHandBone bone = 0; joint < XR_HAND_JOINT_COUNT_EXT && bone < zdxHandBone_Count; ++bone) {
        if (static_cast<uint32_t>(kBones[bone].joint) == joint) {
            return bone;
        }
    }
    return zdxHandBone_None;
}

zdxPosef ConvertHandJointPose(zdxHand hand, const XrPosef& pose) {
    const zdxPosef joint = FromXr(pose);
    return {MultiplyQuaternions(joint.Orientation, Conjugate(kConventions[hand].frameCorrection)), joint.Position};
}

void PoseHandBones(zdxHand hand, HandJoints joints, zdxHandState& state) {
    const zdxPosef root = ConvertHandJointPose(hand, joints[XR_HAND_JOINT_WRIST_EXT].pose);
    const zdxQuaternionf trapezium =
        AimTrapezium(kConventions[hand], root, FromXr(joints[XR_HAND_JOINT_THUMB_METACARPAL_EXT].pose.position));
    state.RootPose = root;
    state.BoneRotations[zdxHandBone_ForearmStub] = kIdentityRotation;
    state.BoneRotations[zdxHandBone_ThumbTrapezium] = trapezium;

    // In the joints' space. Every parent comes before its children.
    std::array<zdxQuaternionf, zdxHandBone_Count> orientations{};
    // Has to be set before the loop: the trapezium has no joint to read, yet the thumb's
    // metacarpal is expressed relative to it.
    orientations[zdxHandBone_ThumbTrapezium] = MultiplyQuaternions(root.Orientation, trapezium);
    for (zdxHandBone bone = 0; bone < zdxHandBone_Count; ++bone) {
        const BoneInfo& info = kBones[bone];
        if (info.joint != kNoJoint) {
            orientations[bone] = ConvertHandJointPose(hand, joints[info.joint].pose).Orientation;
            state.BoneRotations[bone] = MultiplyQuaternions(Conjugate(orientations[info.parent]), orientations[bone]);
        }
    }
}

bool BuildHandSkeleton(zdxHand hand, std::span<const XrPosef> bindPoses, std::span<const XrHandJointEXT> parents,
                       const XrHandTrackingCapsulesStateZQ& capsules, zdxSkeleton2& skeleton) {
    const auto isKnown = [&](const XrHandJointEXT& parent) {
        // As an unsigned number, a negative value such as -1 becomes 4294967295 and fails the
        // range test like other stray ones. BuildBone and RestHand later index with these numbers
        // without a check.
        const auto number = bit_cast<uint32_t>(parent);
        return number < bindPoses.size() || number == kNoJoint;
    };
    if (bindPoses.size() < XR_HAND_JOINT_COUNT_EXT || !std::all_of(parents.begin(), parents.end(), isKnown)) {
        return false;
    }

    const RestHand rest(hand, bindPoses);
    skeleton.Type = hand == zdxHand_Left ? zdxSkeletonType_HandLeft : zdxSkeletonType_HandRight;
    skeleton.NumBones = zdxHandBone_Count;
    for (zdxHandBone bone = 0; bone < zdxHandBone_Count; ++bone) {
        skeleton.Bones[bone] = BuildBone(rest, bone, parents);
    }

    // Engines expect the full count, even when capsules on joints without a bone are left out.
    static_assert(XR_HAND_CAPSULE_COUNT_ZQ == zdxSkeleton_MaxBoneCapsules);
    skeleton.NumBoneCapsules = zdxSkeleton_MaxBoneCapsules;
    // Capsules are packed to the front. If two are skipped, the last two entries keep what the
    // caller had in them, which is zeros when the call comes through GetSkeleton2.
    zdxBoneCapsule* next = skeleton.BoneCapsules;
    for (const XrHandCapsuleZQ& capsule : capsules.capsules) {
        const zdxHandBone bone = HandJointToBone(bit_cast<uint32_t>(capsule.joint));
        if (bone != zdxHandBone_None) {
            const zdxPosef toBone = InvertPose(rest.Bone(bone));
            *next++ = {static_cast<int16_t>(bone), 0, TransformPoint(toBone, rest.Point(capsule.points[0])),
                       TransformPoint(toBone, rest.Point(capsule.points[1])), capsule.radius};
        }
    }
    return true;
}

}  // namespace Yot::Util
