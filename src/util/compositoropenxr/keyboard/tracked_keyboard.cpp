#include "util/compositoropenxr/compositor_openxr.h"

namespace Yot::Util {

XrResult TrackedKeyboard::Start(XrSession session, uint64_t trackedKeyboardId) {
    const std::lock_guard lock(m_mutex);
    if (IsTracking()) {
        return XR_SUCCESS;
    }
    const XrKeyboardSpaceCreateInfoZQ createInfo{.trackedKeyboardId = trackedKeyboardId};
    XrSpace space = XR_NULL_HANDLE;
    const XrResult result = CHECK_XR(xrCreateKeyboardSpaceZQ(session, &createInfo, &space));
    if (XR_SUCCEEDED(result)) {
        m_xrKeyboardSpace = space;
    }
    return result;
}

void TrackedKeyboard::Stop() {
    const std::lock_guard lock(m_mutex);
    if (IsTracking()) {
        CHECK_XR(xrDestroySpace(m_xrKeyboardSpace));
        m_xrKeyboardSpace = XR_NULL_HANDLE;
    }
}

void TrackedKeyboard::Locate(XrSpace baseSpace, double seconds, zdxKeyboardState& state) {
    const std::lock_guard lock(m_mutex);
    if (!IsTracking()) {
        return;
    }
    XrSpaceLocation location{XR_TYPE_SPACE_LOCATION};
    if (XR_FAILED(CHECK_XR(xrLocateSpace(m_xrKeyboardSpace, baseSpace, ToXrTime(seconds), &location)))) {
        location = {};
    }
    const NodeFlags flags = ToNodeFlags(location.locationFlags);
    state = {.IsActive = flags.orientationValid && flags.positionValid,
             .OrientationValid = flags.orientationValid,
             .PositionValid = flags.positionValid,
             .OrientationTracked = flags.orientationTracked,
             .PositionTracked = flags.positionTracked,
             .PoseState = RestingPoseState(FromXr(location.pose), seconds),
             .Parameters = {0, 1, 0, 1}};
}

bool CompositorOpenXR::CanTrackKeyboard() const {
    return m_capabilities.keyboardTracking && m_xrSession != XR_NULL_HANDLE;
}

zdxResult CompositorOpenXR::StartKeyboardTracking(uint64_t keyboardId) {
    return CanTrackKeyboard() ? ToResult(m_trackedKeyboard.Start(m_xrSession, keyboardId), zdxResult_Failure)
                              : zdxResult_Failure;
}

zdxResult CompositorOpenXR::StopKeyboardTracking() {
    m_trackedKeyboard.Stop();
    return zdxResult_Success;
}

void CompositorOpenXR::UpdateKeyboardTracking(OpenXRState& state) {
    if (m_trackedKeyboard.IsTracking()) {
        m_trackedKeyboard.Locate(m_xrAppSpace, state.m_predictedDisplayTime, state.m_keyboardState);
    }
}

zdxResult CompositorOpenXR::GetKeyboardState(zdxStateSource source, int32_t frameIndex, zdxKeyboardState* state) {
    if (!m_trackedKeyboard.IsTracking()) {
        return zdxResult_WrongState;
    }
    *state = GetFrameState(source, frameIndex)->m_keyboardState;
    return zdxResult_Success;
}

zdxResult CompositorOpenXR::GetSystemKeyboardDescription(uint32_t queryFlags, zdxKeyboardDescription* description) {
    if (!CanTrackKeyboard()) {
        return zdxResult_Failure;
    }
    *description = {};
    const XrKeyboardTrackingQueryZQ queryInfo{.flags = queryFlags};
    XrKeyboardDescriptionZQ desc;
    if (XR_FAILED(CHECK_XR(xrQuerySystemTrackedKeyboardZQ(m_xrSession, &queryInfo, &desc)))) {
        return zdxResult_Failure;
    }
    if ((desc.flags & XR_KEYBOARD_TRACKING_EXISTS_BIT_ZQ) != 0) {
        static_assert(sizeof(description->Name) == sizeof(desc.name));
        std::ranges::copy(desc.name, description->Name);
        description->TrackedKeyboardId = desc.trackedKeyboardId;
        description->Dimensions = FromXr(desc.size);
        description->KeyboardFlags = static_cast<zdxKeyboardFlags>(desc.flags);
        description->PresentationFlags = zdxKeyboardPresentationFlag_All;
    }
    return zdxResult_Success;
}

}  // namespace Yot::Util
