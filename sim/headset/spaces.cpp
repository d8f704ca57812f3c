/*
 * Answers the OpenXR calls that create, bound and locate spaces, and works out where the head and
 * eyes are. A lookup goes through the STAGE space: a space's Origin gives its place and motion
 * there, Attached applies the offset, and LocateIn turns the result into the view from the base
 * space. Origin asks LocateHead for VIEW, so a scripted pose or the built-in sway reaches
 * LocateSpace and LocateViews alike. Recenter moves the stored LOCAL origin, which changes the
 * answers of LOCAL spaces that exist already.
 */
#include "sim/headset/spaces.h"

#include "sim/headset/clock.h"
#include "sim/headset/framework/feature.h"
#include "sim/headset/instance.h"
#include "sim/headset/session.h"
#include "sim/headset/system.h"

namespace Sim {
namespace {

constexpr std::array kReferenceSpaces{XR_REFERENCE_SPACE_TYPE_VIEW, XR_REFERENCE_SPACE_TYPE_LOCAL,
                                      XR_REFERENCE_SPACE_TYPE_STAGE};

struct Wave {
    float value;
    float rate;
};

// The rate is the derivative of the value, so reported velocities agree with the poses at nearby
// times. Keep the two expressions in step.
Wave Oscillate(XrTime time, double amplitude, double radiansPerSecond) {
    const double phase = ToSeconds(time) * radiansPerSecond;
    return {static_cast<float>(amplitude * std::sin(phase)),
            static_cast<float>(amplitude * radiansPerSecond * std::cos(phase))};
}

Location SwayingHead(XrTime time) {
    const Wave yaw = Oscillate(time, 0.15, 0.7);
    const Wave sideways = Oscillate(time, 0.08, 0.9);
    const Wave upwards = Oscillate(time, 0.02, 1.7);
    return {{Turn(kAxisY, yaw.value), {sideways.value, kEyeHeight + upwards.value, 0}},
            {sideways.rate, upwards.rate, 0},
            {0, yaw.rate, 0}};
}

void CheckReferenceSpace(XrReferenceSpaceType type) {
    Require(std::find(kReferenceSpaces.begin(), kReferenceSpaces.end(), type) != kReferenceSpaces.end(),
            XR_ERROR_REFERENCE_SPACE_UNSUPPORTED, "the reference space type is unknown");
}

XrResult EnumerateReferenceSpaces(XrSession session, uint32_t capacity, uint32_t* count, XrReferenceSpaceType* types) {
    Get<Session>(session);
    return Enumerate(capacity, count, types, kReferenceSpaces);
}

// The arguments are checked before Create, so a rejected request leaves no space behind.
XrResult CreateReferenceSpace(XrSession session, const XrReferenceSpaceCreateInfo* createInfo, XrSpace* handle) {
    Session& parent = Get<Session>(session);
    CheckReferenceSpace(Checked(createInfo, XR_TYPE_REFERENCE_SPACE_CREATE_INFO).referenceSpaceType);
    CheckedPose(createInfo->poseInReferenceSpace);
    Checked(handle);
    auto& space = Create<ReferenceSpace>(&parent, createInfo->referenceSpaceType);
    space.offset = createInfo->poseInReferenceSpace;
    *handle = HandleOf(space);
    return XR_SUCCESS;
}

constexpr auto DestroySpace = DestroyHandle<Space>;

// Only STAGE can have bounds, and a script may take them away. Otherwise the extent is written as
// zero and the result is XR_SPACE_BOUNDS_UNAVAILABLE, which OpenXR counts as a success code.
XrResult GetReferenceSpaceBoundsRect(XrSession session, XrReferenceSpaceType type, XrExtent2Df* bounds) {
    Get<Session>(session);
    CheckReferenceSpace(type);
    const auto known = type == XR_REFERENCE_SPACE_TYPE_STAGE ? State<Stage>().bounds : std::nullopt;
    Checked(bounds) = known.value_or(XrExtent2Df{});
    return known ? XR_SUCCESS : XR_SPACE_BOUNDS_UNAVAILABLE;
}

XrResult LocateSpace(XrSpace space, XrSpace baseSpace, XrTime time, XrSpaceLocation* location) {
    XrSpaceLocation& out = Checked(location, XR_TYPE_SPACE_LOCATION);
    State<Stage>().lastLocatedAt = CheckedTime(time);
    const Location found = LocateIn(Get<Space>(baseSpace), OnStage(Get<Space>(space), time), time);
    out.locationFlags = found.flags;
    out.pose = found.pose;
    // Velocities are optional output: they are written only if the application chained a structure
    // for them.
    if (auto* velocity = FindInChain<XrSpaceVelocity>(out.next, XR_TYPE_SPACE_VELOCITY)) {
        velocity->velocityFlags = found.velocityFlags;
        velocity->linearVelocity = found.linearVelocity;
        velocity->angularVelocity = found.angularVelocity;
    }
    return XR_SUCCESS;
}

XrResult LocateViews(XrSession session, const XrViewLocateInfo* locateInfo, XrViewState* viewState, uint32_t capacity,
                     uint32_t* count, XrView* views) {
    Get<Session>(session);
    CheckViewConfiguration(Checked(locateInfo, XR_TYPE_VIEW_LOCATE_INFO).viewConfigurationType);
    Head& head = State<Head>();
    const XrTime time = head.lastLocatedAt = CheckedTime(locateInfo->displayTime);
    const Location found = LocateIn(Get<Space>(locateInfo->space), LocateHead(time), time);
    // The two sets of flags have the same bits.
    Checked(viewState, XR_TYPE_VIEW_STATE).viewStateFlags = found.flags;
    return Enumerate(capacity, count, views, std::array{0, 1}, [&](XrView& view, int eye) {
        // The eyes sit half the distance to either side: with 0.063, the left one is at x =
        // -0.0315 and the right one at +0.0315. Multiplying by the head's pose turns this offset
        // with the head.
        const XrVector3f fromCentre = Scale(kAxisX, eye == 0 ? -head.ipd / 2 : head.ipd / 2);
        Checked(&view, XR_TYPE_VIEW).pose = Multiply(found.pose, {kNoRotation, fromCentre});
        view.fov = head.fov[eye];
    });
}

SIM_FEATURE {
    SIM_ENTRY(EnumerateReferenceSpaces, kCore);
    SIM_ENTRY(CreateReferenceSpace, kCore);
    SIM_ENTRY(DestroySpace, kCore);
    SIM_ENTRY(GetReferenceSpaceBoundsRect, kCore);
    SIM_ENTRY(LocateSpace, kCore);
    SIM_ENTRY(LocateViews, kCore);
}

}  // namespace

// LOCAL and STAGE yield a bare pose or none, so the defaults of Location make them motionless and
// fully tracked.
Location ReferenceSpace::Origin(XrTime time) const {
    switch (type) {
        case XR_REFERENCE_SPACE_TYPE_VIEW: return LocateHead(time);
        case XR_REFERENCE_SPACE_TYPE_LOCAL: return {State<Stage>().localOrigin};
        default: return {};
    }
}

Location OnStage(const Space& space, XrTime time) {
    return Attached(space.Origin(time), space.offset);
}

// Expresses a place and its motion in the axes of a base that may itself move and turn. The speed
// of a point carried along by the base is taken off first. For example, with an unrotated base
// turning at 1 rad/s about +Y, a still object at (0, 0, -2) is carried at (-2, 0, 0), so it is
// seen moving at (2, 0, 0). A flag survives only if both sides have it.
Location LocateIn(const Space& base, const Location& onStage, XrTime time) {
    const Location from = OnStage(base, time);
    const XrQuaternionf back = Inverse(from.pose.orientation);
    const XrVector3f lever = Subtract(onStage.pose.position, from.pose.position);
    const XrVector3f carried = Add(from.linearVelocity, Cross(from.angularVelocity, lever));
    return {{Multiply(back, onStage.pose.orientation), Rotate(back, lever)},
            Rotate(back, Subtract(onStage.linearVelocity, carried)),
            Rotate(back, Subtract(onStage.angularVelocity, from.angularVelocity)),
            onStage.flags & from.flags,
            onStage.velocityFlags & from.velocityFlags};
}

Location Attached(const Location& carrier, const XrPosef& offset) {
    // The offset is in the carrier's axes but velocities are in those of the STAGE, so it is
    // rotated before the cross product. Angular velocity and flags are the same anywhere on a
    // rigid body and stay as copied.
    const XrVector3f lever = Rotate(carrier.pose.orientation, offset.position);
    Location attached = carrier;
    attached.pose = Multiply(carrier.pose, offset);
    attached.linearVelocity = Add(carrier.linearVelocity, Cross(carrier.angularVelocity, lever));
    return attached;
}

Location LocateHead(XrTime time) {
    const Script<Head> head;
    return head->scripted ? *head->scripted : SwayingHead(time);
}

XrPosef FromLocal(const XrPosef& pose) {
    return Multiply(Script<Stage>()->localOrigin, pose);
}

// The pose is converted to the STAGE space once, here, so a later Recenter leaves the head where
// it is. Its velocities are zero.
void HoldHead(const XrPosef& inLocal) {
    Script<Head>()->scripted = Location{FromLocal(inLocal)};
}

void Recenter() {
    const Script<Stage> stage;
    const XrPosef head = LocateHead(Now()).pose;
    // Only the heading is kept, so LOCAL stays upright when the head is tilted. A head turned by
    // 90 degrees about +Y has its +Z axis at (1, 0, 0), and atan2(1, 0) gives those 90 degrees
    // back.
    const XrVector3f backwards = Rotate(head.orientation, kAxisZ);
    const XrPosef origin{Turn(kAxisY, std::atan2(backwards.x, backwards.z)), head.position};
    // The event tells where the new origin lies in the old LOCAL space, so this must be computed
    // before localOrigin is overwritten.
    const XrPosef inPrevious = Multiply(Inverse(stage->localOrigin), origin);
    stage->localOrigin = origin;
    // The origin moves even without a session, but the event has to name one.
    if (CurrentSession() != nullptr) {
        PushEvent(XrEventDataReferenceSpaceChangePending{XR_TYPE_EVENT_DATA_REFERENCE_SPACE_CHANGE_PENDING, nullptr,
                                                         SessionHandle(), XR_REFERENCE_SPACE_TYPE_LOCAL, Now(), XR_TRUE,
                                                         inPrevious});
    }
}

}  // namespace Sim
