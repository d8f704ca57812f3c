#include <chrono>
#include <thread>

#include "util/compositoropenxr/compositor_openxr.h"

namespace Yot::Util {

zdxResult CompositorOpenXR::CreateXrSession() {
    m_sessionState = XR_SESSION_STATE_UNKNOWN;
    XrSession session = g_runtime.externalSession;
    if (!m_useExternalXrObjects) {
        const XrSessionCreateInfo createInfo{XR_TYPE_SESSION_CREATE_INFO, GetGraphicsBinding(), 0, m_xrSystemId};
        if (createInfo.next == nullptr || Before_XrCreateSession() < 0) {
            return zdxResult_OperationFailed;
        }
        // A runtime that is not ready yet may be by the next layer set-up, which tries again. Until then there is no
        // session, and nothing to build on it.
        if (XR_FAILED(CHECK_XR_ERROR_AS("xrCreateSession(m_xrInstance, &createInfo, &m_xrSession)",
                                        xrCreateSession(m_xrInstance, &createInfo, &session)))) {
            return zdxResult_Success;
        }
    }
    if (session == XR_NULL_HANDLE) {
        return zdxResult_OperationFailed;
    }

    {
        // Another thread's poll would begin the session, and its frames would then meet half of this.
        const std::lock_guard lock(m_pollMutex);
        m_xrSession = session;
        m_xrViewSpace = CreateReferenceSpace(XR_REFERENCE_SPACE_TYPE_VIEW);
        m_xrLocalSpace = CreateReferenceSpace(XR_REFERENCE_SPACE_TYPE_LOCAL);
        m_xrStageSpace = CreateReferenceSpace(XR_REFERENCE_SPACE_TYPE_STAGE);
        if (!m_useExternalXrObjects) {
            SetTrackingOriginType(m_trackingOrigin);
        }
        AttachXrActions();
        CreateXrHandTracking();
        if (const auto manager = GetPassthroughManager()) {
            manager->OnVrModeEnter();
        }
        ReadRenderModelPaths();
        EnablePerfMetrics();
    }
    PollXrEvents();
    return zdxResult_Success;
}

void CompositorOpenXR::DestroyXrSession() {
    if (m_xrSession == XR_NULL_HANDLE) {
        return;
    }
    // A frame that the engine began and will not end now is ended first, as long as the session runs: also when the
    // runtime is losing it, which then may answer so. The engine's own session and frames are the engine's.
    if (!m_useExternalXrObjects && IsSessionRunning()) {
        CloseRuntimeFrame();
    }
    ReleaseLayers();
    if (const auto manager = GetPassthroughManager()) {
        manager->OnVrModeLeave();
    }
    DestroyXrHandTracking();
    StopFaceTracking();
    StopEyeTracking();
    StopBodyTracking();
    DestroyKeyboards();
    // The keyboard's textures went with the keyboard, above.
    for (LiveHandles* given :
         {&m_engineSpaces, &m_spaceUsers, &m_spaceQueries, &m_keyboardIds, &m_modelKeys, &m_keyboardSounds}) {
        given->Clear();
    }
    // What waits for the engine tells of this session: its spaces and requests end with it, and so do its keyboards.
    m_events.Clear();
    m_foveation.Lock()->SetProfile(XR_NULL_HANDLE);

    if (m_useExternalXrObjects) {
        m_xrAppSpace = XR_NULL_HANDLE;  // the engine's to destroy
    }
    for (std::atomic<XrSpace>* space : {&m_xrHandSpace[zdxHand_Left], &m_xrHandSpace[zdxHand_Right], &m_xrAppSpace,
                                        &m_xrViewSpace, &m_xrLocalSpace, &m_xrStageSpace}) {
        DestroyReferenceSpace(space->exchange(XR_NULL_HANDLE));
    }

    if (!m_useExternalXrObjects) {
        CHECK_XR_ERROR(xrDestroySession(m_xrSession));
        LOG_DEBUG("m_xrSession destroyed");
    }
    m_xrSession = XR_NULL_HANDLE;
    m_isSessionRunning = false;
    m_frameLives.SessionStopped();
}

XrSpace CompositorOpenXR::CreateReferenceSpace(XrReferenceSpaceType type, XrCallText callText) const {
    const XrReferenceSpaceCreateInfo spaceCreateInfo{XR_TYPE_REFERENCE_SPACE_CREATE_INFO, nullptr, type,
                                                     ToXr(kIdentityPose)};
    XrSpace outSpace = XR_NULL_HANDLE;
    const XrResult result = CHECK_XR_WITH(callText, xrCreateReferenceSpace(m_xrSession, &spaceCreateInfo, &outSpace));
    return XR_SUCCEEDED(result) ? outSpace : XR_NULL_HANDLE;
}

void CompositorOpenXR::DestroyReferenceSpace(XrSpace refSpace, XrCallText callText) {
    if (refSpace != XR_NULL_HANDLE) {
        CHECK_XR_WITH(callText, xrDestroySpace(refSpace));
    }
}

zdxResult CompositorOpenXR::Before_SetupLayer(void* device) {
    constexpr int kMaxPolls = 20;
    constexpr std::chrono::milliseconds kPollInterval(5);
    if (IsSessionRunning()) {
        return zdxResult_Success;
    }
    {
        const std::lock_guard lock(m_sessionMutex);
        SetGraphicsDevice(device);
        // Without a session there is nothing for the layer to be made in, nor anything to wait for.
        if (m_xrSession == XR_NULL_HANDLE && (CreateXrSession() < 0 || m_xrSession == XR_NULL_HANDLE)) {
            LOG_ERROR("CreateXrSession() failed");
            return zdxResult_OperationFailed;
        }
    }
    for (int poll = 0; poll < kMaxPolls && !IsSessionRunning(); ++poll) {
        std::this_thread::sleep_for(kPollInterval);
        PollXrEvents();
    }
    return zdxResult_Success;
}

zdxResult CompositorOpenXR::After_DestroyLayer() {
    // Without layers the engine ends no more frames, and may not wait for any either.
    const bool noLayerLeft = m_layers.Lock()->layers.empty();
    if (noLayerLeft) {
        PollXrEvents();
    }
    return zdxResult_Success;
}

}  // namespace Yot::Util
