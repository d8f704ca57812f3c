// Anchors, and the components of spatial entities. Handles and request ids are the caller's; the library only knows
// which spaces are alive, so as to hand the runtime no other.
#include "util/compositoropenxr/compositor_openxr.h"
#include "util/compositoropenxr/runtime/preconditions.h"
#include "util/compositoropenxr/runtime/two_call.h"
#include "util/compositoropenxr/spatial/values.h"

namespace Yot::Util {

// Starts the making of an anchor at a pose given relative to one of the tracking origins. Success
// means that the runtime took the request, not that the anchor exists: the caller gets a request
// id and no space handle, and so nothing is added to m_engineSpaces here. The checks on
// PoseInSpace and Time are lambdas because they read through info, which the Given before them
// must have accepted first.
zdxResult CompositorOpenXR::CreateSpatialAnchor(const zdxSpatialAnchorCreateInfo* info, uint64_t* requestId) {
    RETURN_IF_REFUSED(Preconditions()
                          .Offered(Extension::ZQ_spatial_entity)
                          .Session(m_xrSession)
                          .Given(requestId, "requestId")
                          .Given(info, "createInfo")
                          .Field("PoseInSpace", [&] { return IsValid(info->PoseInSpace); })
                          .Field("Time", [&] { return IsXrTime(info->Time); }));
    // The two ways of having no space are told apart. An empty optional means that the caller's
    // value names no origin, hence zdxResult_InvalidArgument. A null handle means that the origin
    // is known but has no space at present, as CreateReferenceSpace yields when the runtime
    // refuses.
    const auto origin = static_cast<zdxTrackingOrigin>(info->ReferenceSpace);
    const std::optional<XrSpace> space = GetOriginSpace(origin);
    if (!space) {
        LOG_ERROR("[CreateSpatialAnchor] Invalid zdxReferenceSpaceType: %d", origin);
        return zdxResult_InvalidArgument;
    }
    if (*space == XR_NULL_HANDLE) {
        return zdxResult_OperationFailed;
    }
    // OpenXR takes only poses whose quaternion has unit length, so the orientation is normalized
    // after the check and before the conversion.
    const XrSpatialAnchorCreateInfoZQ xrCreateInfo{
        .space = *space, .poseInSpace = ToXr(NormalizeOrientation(info->PoseInSpace)), .time = ToXrTime(info->Time)};
    return ToResult(CHECK_XR_AS("xrCreateSpatialAnchorZQ(m_xrSession, &xrCreateInfo, (XrAsyncRequestIdZQ*)requestId)",
                                xrCreateSpatialAnchorZQ(m_xrSession, &xrCreateInfo, requestId)));
}

// Goes without Preconditions, so that a release works with no session too. Null and 0 count as
// already released. Remove decides who destroys: of two calls with the same handle, only the one
// that takes it out of m_engineSpaces reaches the runtime.
zdxResult CompositorOpenXR::DestroySpace(uint64_t* space) {
    if (space == nullptr || *space == 0) {
        return zdxResult_Success;
    }
    // A space that is no longer alive (destroyed before, ended with its session, or never handed out) is not the
    // runtime's to destroy; the caller's handle is cleared all the same, as an engine releases its spaces late.
    if (!m_engineSpaces.Remove(*space)) {
        LOG_DEBUG("[DestroySpace] the space is not alive; nothing to destroy");
        *space = 0;
        return zdxResult_Success;
    }
    // The handle is read through the same pointer that the next line clears, so this order
    // matters. DestroyReferenceSpace returns nothing, so a failure in the runtime does not change
    // the result.
    DestroyReferenceSpace(ToXrSpace(space), {"xrDestroySpace(*refSpace)", &LogXrCallError});
    *space = 0;
    return zdxResult_Success;
}

// Asks for a component to be switched on or off. The answer is only whether the request was
// accepted; GetSpaceComponentStatus reports through changePending whether a change is still under
// way.
zdxResult CompositorOpenXR::SetSpaceComponentStatus(const uint64_t* space, zdxSpaceComponentType type, zdxBool enable,
                                                    double timeoutSeconds, uint64_t* requestId) {
    RETURN_IF_REFUSED(Preconditions()
                          .Offered(Extension::ZQ_spatial_entity)
                          .Session(m_xrSession)
                          .Given(space, "space")
                          .Given(requestId, "requestId")
                          .Live("space", m_engineSpaces, space)
                          .Field("componentType", [&] { return IsComponentType(type); })
                          .Field("timeoutSeconds", [&] { return IsDuration(timeoutSeconds); }));
    // OpenXR counts both times and durations in whole nanoseconds, so ToXrTime serves for the
    // timeout as well: 0.5 seconds is 500000000.
    const XrSpaceComponentStatusSetInfoZQ request{
        .componentType = type, .enabled = ToXrBool(enable), .timeout = ToXrTime(timeoutSeconds)};
    return ToResult(
        CHECK_XR_AS("xrSetSpaceComponentStatusZQ(*(XrSpace*)space, &request, (XrAsyncRequestIdZQ*)requestId)",
                    xrSetSpaceComponentStatusZQ(ToXrSpace(space), &request, requestId)));
}

// Reads into a local status first, so that neither output changes when the runtime fails.
zdxResult CompositorOpenXR::GetSpaceComponentStatus(const uint64_t* space, zdxSpaceComponentType type, zdxBool* enabled,
                                                    zdxBool* changePending) {
    RETURN_IF_REFUSED(Preconditions()
                          .Offered(Extension::ZQ_spatial_entity)
                          .Session(m_xrSession)
                          .Given(space, "space")
                          .Given(enabled, "enabled")
                          .Given(changePending, "changePending")
                          .Live("space", m_engineSpaces, space)
                          .Field("componentType", [&] { return IsComponentType(type); }));
    XrSpaceComponentStatusZQ status;
    if (XR_FAILED(
            CHECK_XR_AS("xrGetSpaceComponentStatusZQ(*(XrSpace*)space, (XrSpaceComponentTypeZQ)componentType, &status)",
                        xrGetSpaceComponentStatusZQ(ToXrSpace(space), type, &status)))) {
        return zdxResult_OperationFailed;
    }
    *enabled = status.enabled != XR_FALSE;
    *changePending = status.changePending != XR_FALSE;
    return zdxResult_Success;
}

// The runtime writes straight into the caller's count and array, with no StagingArray between, so
// the component types need the same layout on both sides.
zdxResult CompositorOpenXR::EnumerateSpaceSupportedComponents(const uint64_t* space, uint32_t capacity, uint32_t* count,
                                                              zdxSpaceComponentType* components) {
    RETURN_IF_REFUSED(Preconditions()
                          .Offered(Extension::ZQ_spatial_entity)
                          .Session(m_xrSession)
                          .Given(space, "space")
                          .Given(count, "componentTypesCountOutput")
                          .GivenArray(components, capacity, "componentTypes")
                          .Live("space", m_engineSpaces, space));
    if (XR_FAILED(CHECK_XR_AS("xrEnumerateSpaceSupportedComponentsZQ( *(XrSpace*)space, componentTypesCapacityInput, "
                              "componentTypesCountOutput, (XrSpaceComponentTypeZQ*)componentTypes)",
                              xrEnumerateSpaceSupportedComponentsZQ(ToXrSpace(space), capacity, count, components)))) {
        return zdxResult_OperationFailed;
    }
    // The count is already written here, unlike with AnswerCount. With 6 components, a capacity of
    // 0 gives success and 6; if the runtime reports 6 for a capacity of 4, the caller gets
    // zdxResult_BufferTooSmall and still sees the 6.
    return CheckCapacity(capacity, *count);
}

}  // namespace Yot::Util
