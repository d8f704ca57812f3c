/*
 * Answers the body tracking calls from one fixed skeleton, which is built when the Body state is
 * made and is posed relative to a root on the floor. Locating puts that root under the head's
 * position at the requested time, brings it into the application's base space and multiplies each
 * stored pose onto it. A tracker adds no data of its own: it ties a handle to a session, and what
 * it reports comes from the shared Body.
 */
#include "sim/headset/body.h"

#include "sim/headset/controllers.h"
#include "sim/headset/framework/feature.h"
#include "sim/headset/hand_model.h"
#include "sim/headset/session.h"
#include "sim/headset/system.h"

namespace Sim {
namespace {

constexpr const char* kBodyTracking = "XR_ZQ_body_tracking";

// From the floor to the head.
constexpr std::array kTrunkHeights{0.0f, 0.92f, 1.0f, 1.1f, 1.2f, 1.32f, 1.45f, 1.55f};
constexpr XrBodyJointZQ kChest = 5;
// The right arm, from the collarbone to the forearm's end.
constexpr std::array<XrVector3f, 5> kArm{
    {{0.03f, 1.4f, 0}, {0.12f, 1.41f, 0.02f}, {0.18f, 1.38f, 0}, {0.21f, 1.11f, 0}, {0.2f, 1.12f, -0.24f}}};
// 8 trunk joints, 5 in each arm and 26 in each hand: 8 + 2 * (5 + 26) = 70. BuildBodySkeleton
// counts its index up through the same groups, so this keeps it within the array.
static_assert(kTrunkHeights.size() + 2 * (kArm.size() + XR_HAND_JOINT_COUNT_EXT) == XR_BODY_JOINT_COUNT_ZQ);

struct BodyTracker : Object {
    using Handle = XrBodyTrackerZQ;
    static constexpr const char* kKind = "XrBodyTrackerZQ";
};

XrResult CreateBodyTrackerZQ(XrSession session, const XrBodyTrackerCreateInfoZQ* createInfo, XrBodyTrackerZQ* handle) {
    Require(Checked(createInfo, XR_TYPE_BODY_TRACKER_CREATE_INFO_ZQ).jointSet == XR_BODY_JOINT_SET_DEFAULT_ZQ,
            "the joint set is unknown");
    Require(State<Body>().supported, XR_ERROR_FEATURE_UNSUPPORTED, "the system does not track the body");
    // Checked before Create, so that a refused call leaves no tracker behind.
    Checked(handle);
    *handle = HandleOf(Create<BodyTracker>(&Get<Session>(session)));
    return XR_SUCCESS;
}

constexpr auto DestroyBodyTrackerZQ = DestroyHandle<BodyTracker>;

XrResult LocateBodyJointsZQ(XrBodyTrackerZQ tracker, const XrBodyJointsLocateInfoZQ* info,
                            XrBodyJointLocationsZQ* locations) {
    Get<BodyTracker>(tracker);
    const XrTime time = CheckedTime(Checked(info, XR_TYPE_BODY_JOINTS_LOCATE_INFO_ZQ).time);
    const XrVector3f head = LocateHead(time).pose.position;
    // The root takes x and z from the head but neither its height nor its rotation, so the figure
    // follows the head about without turning or crouching. With the head at (0.3, 1.6, -0.2) the
    // root is at (0.3, 0, -0.2).
    const Location root = LocateIn(Get<Space>(info->baseSpace), {{kNoRotation, {head.x, 0, head.z}}}, time);
    Require(Checked(locations, XR_TYPE_BODY_JOINT_LOCATIONS_ZQ).jointCount == XR_BODY_JOINT_COUNT_ZQ,
            "the joint count is not that of the joint set");

    const Body& body = State<Body>();
    const auto out = CheckedArray(locations->jointLocations, locations->jointCount);
    for (size_t i = 0; i < out.size(); ++i) {
        // The count was checked above, which keeps i within the skeleton. While the body is
        // inactive the poses are still written, but flags of 0 mark them as not valid.
        out[i] = {body.active ? root.flags : 0, Multiply(root.pose, body.skeleton[i].pose)};
    }
    locations->isActive = body.active;
    locations->confidence = body.confidence;
    locations->skeletonChangedCount = body.skeletonChangedCount;
    // Only the reported time is 8 ms older; the poses above were located at the requested time
    // itself.
    locations->time = time - kBodySampleAge;
    return XR_SUCCESS;
}

XrResult GetBodySkeletonZQ(XrBodyTrackerZQ tracker, XrBodySkeletonZQ* skeleton) {
    Get<BodyTracker>(tracker);
    Require(Checked(skeleton, XR_TYPE_BODY_SKELETON_ZQ).jointCount == XR_BODY_JOINT_COUNT_ZQ,
            "the joint count is not that of the joint set");
    const BodySkeleton& joints = State<Body>().skeleton;
    std::copy(joints.begin(), joints.end(), &Checked(skeleton->joints));
    return XR_SUCCESS;
}

SIM_FEATURE {
    AddExtension(kBodyTracking);
    AddSystemProperties(XR_TYPE_SYSTEM_BODY_TRACKING_PROPERTIES_ZQ, kBodyTracking, [](void* structure) {
        static_cast<XrSystemBodyTrackingPropertiesZQ*>(structure)->supportsBodyTracking = State<Body>().supported;
    });
    SIM_ENTRY(CreateBodyTrackerZQ, kBodyTracking);
    SIM_ENTRY(DestroyBodyTrackerZQ, kBodyTracking);
    SIM_ENTRY(LocateBodyJointsZQ, kBodyTracking);
    SIM_ENTRY(GetBodySkeletonZQ, kBodyTracking);
}

}  // namespace

BodySkeleton BuildBodySkeleton() {
    BodySkeleton skeleton;
    XrBodyJointZQ count = 0;
    const auto add = [&](XrBodyJointZQ parent, const XrPosef& pose) {
        skeleton[count] = {count, parent, pose};
        return count++;
    };

    XrBodyJointZQ below = XR_BODY_JOINT_NONE_ZQ;
    for (const float height : kTrunkHeights) {
        below = add(below, {kNoRotation, {0, height, 0}});
    }
    // Both arms start from the same trunk joint. Afterwards each entry is the index of that arm's
    // last joint, to which the hand is joined.
    std::array<XrBodyJointZQ, 2> armEnds{kChest, kChest};
    for (const size_t side : {kLeft, kRight}) {
        for (const XrVector3f& place : kArm) {
            // kArm describes the right arm; the left one is its mirror image in x.
            armEnds[side] = add(armEnds[side], {kNoRotation, {side == kLeft ? -place.x : place.x, place.y, place.z}});
        }
    }
    for (const size_t side : {kLeft, kRight}) {
        const HandMesh hand = BuildHandMesh(side, skeleton[armEnds[side]].pose);
        const XrBodyJointZQ first = count;
        for (size_t joint = 0; joint < hand.bindPoses.size(); ++joint) {
            // The hand's parents are indices within the hand, so they are shifted by its first
            // body index: 18 for the left hand and 44 for the right, where parent 1 becomes 45.
            // The wrist hangs from the arm instead, which joins the two chains.
            add(joint == XR_HAND_JOINT_WRIST_EXT ? armEnds[side] : first + hand.parents[joint], hand.bindPoses[joint]);
        }
    }
    return skeleton;
}

}  // namespace Sim
