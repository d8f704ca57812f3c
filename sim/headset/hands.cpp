/*
 * Answers the hand tracking calls from the Hands state instead of from a sensor. A tracker stores
 * just its side, so trackers of the same hand share everything else. Locating joints poses the
 * hand's shape at its wrist and writes the result both to the caller and back into the state,
 * while the mesh call copies out a mesh already kept there. Extra structures in a chain are served
 * only if their extension is enabled.
 */
#include "sim/headset/hands.h"

#include "sim/headset/framework/feature.h"
#include "sim/headset/session.h"
#include "sim/headset/system.h"

namespace Sim {
namespace {

constexpr const char* kHandTracking = XR_EXT_HAND_TRACKING_EXTENSION_NAME;
constexpr const char* kAim = "XR_ZQ_hand_tracking_aim";
constexpr const char* kMesh = "XR_ZQ_hand_tracking_mesh";
constexpr const char* kCapsules = "XR_ZQ_hand_tracking_capsules";

struct HandTracker : Object {
    using Handle = XrHandTrackerEXT;
    static constexpr const char* kKind = "XrHandTrackerEXT";

    size_t side = kLeft;
};

// A chained structure counts only while its extension is enabled.
template <class T>
T* FindEnabled(void* next, const char* extension) {
    // The search key comes from a default-constructed T, so T has to set its own type by default.
    // The result is null both when the extension is off and when the chain has no such structure.
    return IsEnabled(extension) ? FindInChain<T>(next, T().type) : nullptr;
}

XrResult CreateHandTrackerEXT(XrSession session, const XrHandTrackerCreateInfoEXT* createInfo,
                              XrHandTrackerEXT* handle) {
    Session& parent = Get<Session>(session);
    const XrHandTrackerCreateInfoEXT& info = Checked(createInfo, XR_TYPE_HAND_TRACKER_CREATE_INFO_EXT);
    Checked(handle);
    // Missing support is reported before the hand and the joint set are looked at.
    Require(State<Hands>().supported, XR_ERROR_FEATURE_UNSUPPORTED, "the system does not track hands");
    Require(info.hand == XR_HAND_LEFT_EXT || info.hand == XR_HAND_RIGHT_EXT, "the hand is unknown");
    Require(info.handJointSet == XR_HAND_JOINT_SET_DEFAULT_EXT, "the joint set is unknown");
    auto& tracker = Create<HandTracker>(&parent);
    // The check above leaves just two values, so whatever is not left is right.
    tracker.side = info.hand == XR_HAND_LEFT_EXT ? kLeft : kRight;
    *handle = HandleOf(tracker);
    return XR_SUCCESS;
}

constexpr auto DestroyHandTrackerEXT = DestroyHandle<HandTracker>;

// A hand that is not tracked has no place, even if a wrist pose is set for it. Otherwise a set
// pose wins over the default one, which follows the head.
Location LocateWrist(size_t side, XrTime time) {
    const Hand& hand = State<Hands>().sides[side];
    if (!hand.tracked) {
        return kUntracked;
    }
    // In metres from the head: 15 cm to the hand's own side, 30 cm down and 30 cm forward, with
    // the fingers tilted up by 0.4 radians.
    const XrPosef beforeHead{Turn(kAxisX, 0.4f), {side == kLeft ? -0.15f : 0.15f, -0.3f, -0.3f}};
    return hand.wrist ? Location{*hand.wrist} : Attached(LocateHead(time), beforeHead);
}

void FillAim(const Hand& hand, XrHandTrackingAimStateZQ& aim) {
    // Clears all but the header, so an untracked hand reports a status of 0 and no pinch, whatever
    // the caller's structure held before.
    aim = {aim.type, aim.next};
    if (hand.tracked) {
        aim.status = hand.aimStatus;
        aim.indexPinchStrength = hand.pinchStrengths[0];
        aim.middlePinchStrength = hand.pinchStrengths[1];
        aim.ringPinchStrength = hand.pinchStrengths[2];
        aim.littlePinchStrength = hand.pinchStrengths[3];
        aim.aimPose = hand.lastAim;
    }
}

XrResult LocateHandJointsEXT(XrHandTrackerEXT tracker, const XrHandJointsLocateInfoEXT* locateInfo,
                             XrHandJointLocationsEXT* locations) {
    constexpr XrPosef kAimFromWrist{kNoRotation, {0, -0.03f, -0.12f}};
    const size_t side = Get<HandTracker>(tracker).side;
    const XrTime time = CheckedTime(Checked(locateInfo, XR_TYPE_HAND_JOINTS_LOCATE_INFO_EXT).time);
    // The wrist is converted to the caller's base space once, and the joints are then placed
    // relative to it. The poses saved in the state are thus in that space as well.
    const Location wrist = LocateIn(Get<Space>(locateInfo->baseSpace), LocateWrist(side, time), time);
    Require(Checked(locations, XR_TYPE_HAND_JOINT_LOCATIONS_EXT).jointCount == XR_HAND_JOINT_COUNT_EXT,
            "the joint count is not that of the joint set");
    const auto out = CheckedArray(locations->jointLocations, locations->jointCount);

    Hand& hand = State<Hands>().sides[side];
    float scale = hand.scale;
    if (auto* scaling = FindEnabled<XrHandTrackingScaleZQ>(locations->next, kMesh)) {
        // Reports the hand's own size even when the caller overrides it. With a hand scale of 1
        // and an override of 1.2, the joints use 1.2 and this stays 1.
        scaling->sensorOutput = hand.scale;
        scale = scaling->overrideHandScale != XR_FALSE ? scaling->overrideValueInput : scale;
    }
    const HandPoses poses = PoseHand(side, hand.shape);
    for (size_t i = 0; i < poses.size(); ++i) {
        // Scaling applies to the offset from the wrist, so the hand grows or shrinks about the
        // wrist, which itself does not move.
        hand.lastJoints[i] = Multiply(wrist.pose, {poses[i].orientation, Scale(poses[i].position, scale)});
        // A joint can lose some of the wrist's flags by itself, yet its pose is still filled in.
        // An untracked hand gives zeroed entries and a successful call.
        out[i] = hand.tracked ? XrHandJointLocationEXT{wrist.flags & ~hand.lostFlags[i], hand.lastJoints[i],
                                                       JointRadius(i) * scale}
                              : XrHandJointLocationEXT{};
    }
    // Has to precede FillAim, which reads lastAim from the state.
    hand.lastAim = Multiply(wrist.pose, kAimFromWrist);
    hand.lastLocatedAt = time;
    locations->isActive = hand.tracked;
    if (auto* aim = FindEnabled<XrHandTrackingAimStateZQ>(locations->next, kAim)) {
        FillAim(hand, *aim);
    }
    return XR_SUCCESS;
}

XrResult GetHandMeshZQ(XrHandTrackerEXT tracker, XrHandTrackingMeshZQ* xrMesh) {
    const HandMesh& mesh = State<Hands>().sides[Get<HandTracker>(tracker).side].mesh;
    XrHandTrackingMeshZQ& out = Checked(xrMesh, XR_TYPE_HAND_TRACKING_MESH_ZQ);
    if (auto* capsules = FindEnabled<XrHandTrackingCapsulesStateZQ>(out.next, kCapsules)) {
        // Bounded by the smaller of the two sizes, so neither the mesh's list nor the caller's
        // fixed array is overrun.
        std::copy_n(mesh.capsules.begin(), std::min(mesh.capsules.size(), std::size(capsules->capsules)),
                    capsules->capsules);
    }
    // One capacity of 0 makes the whole call a question about the counts.
    const bool fill = out.jointCapacityInput != 0 && out.vertexCapacityInput != 0 && out.indexCapacityInput != 0;
    // With capacities of 26 joints, 0 vertices and any number of indices, all three are passed on
    // as 0, so that no array is filled in part.
    const uint32_t joints = fill ? out.jointCapacityInput : 0;
    const uint32_t vertices = fill ? out.vertexCapacityInput : 0;
    // Errors are negative and success is 0, so the minimum is a failure if there was one. All the
    // calls run before it is taken, whatever the earlier ones returned.
    return std::min({Enumerate(joints, &out.jointCountOutput, out.jointRadii, mesh.radii),
                     Enumerate(joints, &out.jointCountOutput, out.jointParents, mesh.parents),
                     Enumerate(joints, &out.jointCountOutput, out.jointBindPoses, mesh.bindPoses),
                     Enumerate(vertices, &out.vertexCountOutput, out.vertexNormals, mesh.normals),
                     Enumerate(vertices, &out.vertexCountOutput, out.vertexUVs, mesh.uvs),
                     Enumerate(vertices, &out.vertexCountOutput, out.vertexBlendIndices, mesh.blendJoints),
                     Enumerate(vertices, &out.vertexCountOutput, out.vertexBlendWeights, mesh.blendWeights),
                     Enumerate(vertices, &out.vertexCountOutput, out.vertexPositions, mesh.positions),
                     Enumerate(fill ? out.indexCapacityInput : 0, &out.indexCountOutput, out.indices, mesh.indices)});
}

SIM_FEATURE {
    for (const char* extension : {kHandTracking, kAim, kMesh, kCapsules}) {
        AddExtension(extension);
    }
    AddSystemProperties(XR_TYPE_SYSTEM_HAND_TRACKING_PROPERTIES_EXT, kHandTracking, [](void* structure) {
        // CreateHandTrackerEXT tests the same flag, so what the system announces and what it
        // accepts agree.
        static_cast<XrSystemHandTrackingPropertiesEXT*>(structure)->supportsHandTracking = State<Hands>().supported;
    });
    SIM_ENTRY(CreateHandTrackerEXT, kHandTracking);
    SIM_ENTRY(DestroyHandTrackerEXT, kHandTracking);
    SIM_ENTRY(LocateHandJointsEXT, kHandTracking);
    SIM_ENTRY(GetHandMeshZQ, kMesh);
}

}  // namespace

// Clears only the tracked flag. Shape, wrist and mesh stay as they are, and setting the flag again
// brings back the same hand.
void HideHands() {
    const Script<Hands> hands;
    for (Hand& hand : hands->sides) {
        hand.tracked = false;
    }
}

}  // namespace Sim
