// The tracking origin, the runtime's clock, and locating nodes and spaces at a given time.
#include "platform/platform.h"
#include "util/base/checks.h"
#include "util/compositoropenxr/compositor_openxr.h"
#include "util/compositoropenxr/runtime/preconditions.h"

namespace Yot::Util {
namespace {

/// From a controller's aim pose, at its tip, back to where engines expect the controller.
constexpr zdxVector3f kAimToController{0, 0, 0.055f};

// Floor and stage share the runtime's STAGE space. An empty result marks an unknown origin, which
// ends up as zdxResult_InvalidArgument.
std::optional<XrReferenceSpaceType> ToReferenceSpaceType(zdxTrackingOrigin origin) {
    switch (origin) {
        case zdxTrackingOrigin_Local: return XR_REFERENCE_SPACE_TYPE_LOCAL;
        case zdxTrackingOrigin_Floor:
        case zdxTrackingOrigin_Stage: return XR_REFERENCE_SPACE_TYPE_STAGE;
        case zdxTrackingOrigin_View: return XR_REFERENCE_SPACE_TYPE_VIEW;
        default: return std::nullopt;
    }
}

}  // namespace

// `present` is set even when the runtime's flags are 0: it says that there is an answer for the
// node, not that its pose is valid.
NodeFlags ToNodeFlags(XrSpaceLocationFlags flags) {
    return {.present = true,
            .orientationTracked = (flags & XR_SPACE_LOCATION_ORIENTATION_TRACKED_BIT) != 0,
            .orientationValid = (flags & XR_SPACE_LOCATION_ORIENTATION_VALID_BIT) != 0,
            .positionTracked = (flags & XR_SPACE_LOCATION_POSITION_TRACKED_BIT) != 0,
            .positionValid = (flags & XR_SPACE_LOCATION_POSITION_VALID_BIT) != 0};
}

// 0 stands for no time, when the extension, the clock reading or the conversion is not to be had.
// GetNodePoseStateAtTime refuses it, as it is not above 0.
double CompositorOpenXR::GetTimeInSeconds() const {
    const std::optional<timespec> now = Platform::ReadRuntimeClock();
    if (!IsAvailable(Extension::KHR_convert_timespec_time) || !now) {
        return 0;
    }
    const timespec ts = *now;
    XrTime time = 0;
    return XR_SUCCEEDED(CHECK_XR_ERROR(xrConvertTimespecTimeToTimeKHR(m_xrInstance, &ts, &time))) ? ToSeconds(time) : 0;
}

std::optional<XrTime> CompositorOpenXR::GetPredictedDisplayXrTime() const {
    const auto state = GetFrameState<OpenXRState>();
    return state->HasDisplayTime() ? std::optional(state->m_xrFrameState.predictedDisplayTime) : std::nullopt;
}

zdxResult CompositorOpenXR::GetLocalTrackingSpaceRecenterCount(int32_t* count) const {
    *count = m_recenterCount;
    return zdxResult_Success;
}

std::optional<XrSpace> CompositorOpenXR::GetOriginSpace(zdxTrackingOrigin origin) const {
    const std::optional<XrReferenceSpaceType> type = ToReferenceSpaceType(origin);
    if (!type) {
        return std::nullopt;
    }
    if (type == XR_REFERENCE_SPACE_TYPE_VIEW) {
        return m_xrViewSpace;
    }
    return type == XR_REFERENCE_SPACE_TYPE_LOCAL ? m_xrLocalSpace : m_xrStageSpace;
}

zdxResult CompositorOpenXR::SetTrackingOriginType(zdxTrackingOrigin origin) {
    const std::optional<XrReferenceSpaceType> type = ToReferenceSpaceType(origin);
    if (!type) {
        LOG_ERROR_ONCE("Unknown trackingOrigin: %d", origin);
        return zdxResult_InvalidArgument;
    }
    // The origin is kept even though the call reports zdxResult_WrongState; m_xrAppSpace stays as
    // it is.
    if (m_useExternalXrObjects) {
        m_trackingOrigin = origin;
        LOG_ERROR_ONCE(
            "CompositorOpenXR::SetTrackingOriginType() would not be functional when using external Xr objects");
        return zdxResult_WrongState;
    }

    // Without a session the origin is only kept, for the session's creation.
    if (m_xrSession != XR_NULL_HANDLE) {
        // The new space is made before the old one is given up. If that fails, m_xrAppSpace and
        // m_trackingOrigin both keep their former values and still match.
        XrSpace space = CreateReferenceSpace(
            *type, {"xrCreateReferenceSpace(m_xrSession, &referenceSpaceCreateInfo, &m_xrAppSpace)", &LogXrCallError});
        if (space == XR_NULL_HANDLE) {
            return zdxResult_OperationFailed;
        }
        // The exchange puts the new space in place and hands back the old one, which is destroyed
        // while the lock is held, so that composition is not in the middle of using it.
        const auto composition = LockComposition();
        DestroyReferenceSpace(m_xrAppSpace.exchange(space), {"xrDestroySpace(m_xrAppSpace)", &LogXrCallError});
    }
    m_trackingOrigin = origin;
    return zdxResult_Success;
}

zdxResult CompositorOpenXR::GetTrackingTransformRelativePose(zdxPosef* pose, zdxTrackingOrigin origin) const {
    // With no session there is nothing to measure against, and the caller gets success with the
    // identity. A failed locate gives the identity too, but for an unknown origin `pose` is not
    // written.
    if (m_xrSession == XR_NULL_HANDLE) {
        *pose = kIdentityPose;
        return zdxResult_Success;
    }
    const std::optional<XrSpace> originSpace = GetOriginSpace(origin);
    if (!originSpace) {
        LOG_ERROR("Invalid trackingOrigin: %d", origin);
        return zdxResult_InvalidArgument;
    }
    XrSpace space = *originSpace;
    XrSpaceLocation spaceLocation{XR_TYPE_SPACE_LOCATION};
    // The pose is the origin's, seen from the app space: m_xrAppSpace is the base. LocateSpace2
    // has it the other way round, with the origin as the base.
    if (XR_FAILED(CHECK_XR_ERROR(xrLocateSpace(space, m_xrAppSpace, ToXrTime(GetTimeInSeconds()), &spaceLocation)))) {
        *pose = kIdentityPose;
        return zdxResult_OperationFailed;
    }
    *pose = FromXr(spaceLocation.pose);
    return zdxResult_Success;
}

// Drops the location flags, so a caller that must know whether the pose is valid needs
// LocateSpace2. On failure `pose` gets the blank location's.
zdxResult CompositorOpenXR::LocateSpace(zdxPosef* pose, const uint64_t* space, zdxTrackingOrigin origin) const {
    zdxSpaceLocationf location{};
    const zdxResult result = LocateSpace2(&location, space, origin);
    *pose = location.Pose;
    return result;
}

zdxResult CompositorOpenXR::LocateSpace2(zdxSpaceLocationf* location, const uint64_t* space,
                                         zdxTrackingOrigin origin) const {
    const std::optional<XrSpace> baseSpace = GetOriginSpace(origin);
    if (!baseSpace) {
        LOG_ERROR("[LocateSpace] Invalid trackingOrigin: %d", origin);
        return zdxResult_InvalidArgument;
    }
    // Has to precede ToXrSpace: `space` is a pointer from the engine, and m_engineSpaces tells
    // whether it is a live one.
    RETURN_IF_REFUSED(Preconditions("LocateSpace").Live("space", m_engineSpaces, space));
    XrSpace xrSpace = ToXrSpace(space);
    XrSpaceLocation spaceLocation{XR_TYPE_SPACE_LOCATION};
    if (XR_FAILED(
            CHECK_XR_AS("xrLocateSpace(*(XrSpace*)space, baseSpace, ToXrTime(GetTimeInSeconds()), &spaceLocation)",
                        xrLocateSpace(xrSpace, *baseSpace, ToXrTime(GetTimeInSeconds()), &spaceLocation)))) {
        return zdxResult_OperationFailed;
    }
    *location = {spaceLocation.locationFlags, FromXr(spaceLocation.pose)};
    return zdxResult_Success;
}

zdxResult CompositorOpenXR::GetNodePoseStateImmediate(zdxNode node, zdxPoseStatef* poseState) {
    return GetNodePoseStateAtTime(GetTimeInSeconds(), node, poseState);
}

// Hands and head are spaces and go through LocateNode; the eyes have none, so they leave the
// switch and are taken from the located views. `poseState` is written on success alone.
zdxResult CompositorOpenXR::GetNodePoseStateAtTime(double seconds, zdxNode node, zdxPoseStatef* poseState) {
    if (poseState == nullptr) {
        return zdxResult_InvalidArgument;
    }
    if (!GetAppHasInputFocus()) {
        return zdxResult_OperationFailed;
    }
    switch (node) {
        case zdxNode_EyeLeft:
        case zdxNode_EyeRight: break;
        case zdxNode_HandLeft: return LocateSpaceInAppSpace(seconds, m_xrHandSpace[zdxHand_Left], poseState);
        case zdxNode_HandRight: return LocateSpaceInAppSpace(seconds, m_xrHandSpace[zdxHand_Right], poseState);
        case zdxNode_Head: return LocateSpaceInAppSpace(seconds, m_xrViewSpace, poseState);
        default: return zdxResult_NotImplemented;
    }

    // The negated form refuses NaN along with 0 and negative times; a test for seconds <= 0 would
    // let NaN through.
    if (!(seconds > 0)) {
        return zdxResult_InvalidArgument;
    }
    // The index below is 0 for the left eye and needs the right eye's node to be the next number,
    // giving 1. Located views carry no velocity, hence the resting state.
    XrViewState viewState;
    EyeViews views;
    if (XR_FAILED(LocateEyeViewsInternal(ToXrTime(seconds), viewState, views))) {
        return zdxResult_OperationFailed;
    }
    *poseState = RestingPoseState(FromXr(views[static_cast<size_t>(node - zdxNode_EyeLeft)].pose), seconds);
    return zdxResult_Success;
}

zdxResult CompositorOpenXR::LocateSpaceInAppSpace(double seconds, XrSpace space, zdxPoseStatef* poseState) const {
    if (!(seconds > 0)) {
        return zdxResult_InvalidArgument;
    }
    NodeBlock node;
    if (XR_FAILED(LocateNode(space, ToXrTime(seconds), node,
                             {"xrLocateSpace(space, m_xrAppSpace, xrTime, &spaceLocation)"}))) {
        return zdxResult_OperationFailed;
    }
    *poseState = node.poseState;
    // LocateNode's time has been through XrTime's whole nanoseconds and back, so this restores the
    // exact value that was asked for.
    poseState->Time = seconds;
    return zdxResult_Success;
}

// `node` is not touched on failure. The velocity is chained to the location, so one call to the
// runtime fills both.
XrResult CompositorOpenXR::LocateNode(XrSpace space, XrTime xrTime, NodeBlock& node, XrCallText callText) const {
    XrSpaceVelocity velocity{XR_TYPE_SPACE_VELOCITY};
    XrSpaceLocation spaceLocation{XR_TYPE_SPACE_LOCATION, &velocity};
    const XrResult result = CHECK_XR_WITH(callText, xrLocateSpace(space, m_xrAppSpace, xrTime, &spaceLocation));
    if (XR_FAILED(result)) {
        return result;
    }

    node = {ToNodeFlags(spaceLocation.locationFlags), RestingPoseState(FromXr(spaceLocation.pose), ToSeconds(xrTime))};
    // The hand spaces sit at the aim pose, so the position moves back by 0.055 along the pose's
    // own Z axis. Unrotated, (0.2, 1, -0.3) becomes (0.2, 1, -0.245). The orientation stays.
    if (space == m_xrHandSpace[zdxHand_Left] || space == m_xrHandSpace[zdxHand_Right]) {
        node.poseState.Pose.Position = TransformPoint(node.poseState.Pose, kAimToController);
    }
    // Without its valid bit a velocity has no meaning, so the resting state's value stays in
    // place.
    if ((velocity.velocityFlags & XR_SPACE_VELOCITY_LINEAR_VALID_BIT) != 0) {
        node.poseState.Velocity = FromXr(velocity.linearVelocity);
    }
    if ((velocity.velocityFlags & XR_SPACE_VELOCITY_ANGULAR_VALID_BIT) != 0) {
        node.poseState.AngularVelocity = FromXr(velocity.angularVelocity);
    }
    return result;
}

XrResult CompositorOpenXR::LocateEyeViewsInternal(XrTime displayTime, XrViewState& outViewState,
                                                  EyeViews& outViews) const {
    const XrViewLocateInfo locateInfo{XR_TYPE_VIEW_LOCATE_INFO, nullptr, kViewConfigurationType, displayTime,
                                      m_xrAppSpace};
    // The outputs are blanked first and the runtime writes into locals, so after a failure the
    // caller holds blank views and not a mixture.
    XrViewState viewState = outViewState = {XR_TYPE_VIEW_STATE};
    EyeViews located = outViews = kBlankEyeViews;
    // m_xrAppSpace was read once into locateInfo, so this test and the call below see the same
    // handle even if SetTrackingOriginType swaps it in between.
    if (locateInfo.space == XR_NULL_HANDLE) {
        return XR_ERROR_HANDLE_INVALID;
    }
    if (displayTime <= 0) {
        return XR_ERROR_TIME_INVALID;
    }
    XrView* views = located.data();
    uint32_t viewCount = kEyeCount;
    const XrResult result = CHECK_XR(xrLocateViews(m_xrSession, &locateInfo, &viewState, viewCount, &viewCount, views));
    if (XR_SUCCEEDED(result)) {
        outViewState = viewState;
        outViews = located;
    }
    return result;
}

}  // namespace Yot::Util
