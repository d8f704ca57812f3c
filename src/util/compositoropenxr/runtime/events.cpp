// The OpenXR event loop and the session's state machine.
#include "util/compositoropenxr/compositor_openxr.h"
#include "util/compositoropenxr/runtime/event_records.h"

namespace Yot::Util {

void CompositorOpenXR::PollXrEvents() {
    if (m_useExternalXrObjects) {
        return;
    }
    const std::lock_guard lock(m_pollMutex);
    const bool stopWaited = m_deferredStop.has_value();
    for (;;) {
        XrEventDataBuffer eventDataBuffer{XR_TYPE_EVENT_DATA_BUFFER};
        const XrResult result = CHECK_XR(xrPollEvent(m_xrInstance, &eventDataBuffer));
        if (XR_FAILED(result) || result == XR_EVENT_UNAVAILABLE) {
            break;
        }
        HandleOpenXREvents(eventDataBuffer);
    }
    // After the events that came meanwhile, so that a loss of the session that is queued already overtakes it.
    if (stopWaited && m_deferredStop) {
        HandleSessionStateChanged(*m_deferredStop);
    }
}

void CompositorOpenXR::HandleOpenXREvents(const XrEventDataBuffer& event) {
    if (std::shared_ptr<const void> record = MakeEventRecord(event)) {
        if (event.type == XR_TYPE_EVENT_DATA_VIRTUAL_KEYBOARD_PLAY_SOUND_CORVANE) {
            m_keyboardSounds.Add(EventAs<XrEventDataVirtualKeyboardPlaySoundCORVANE>(event).sound);
        }
        if (event.type == XR_TYPE_EVENT_DATA_SPATIAL_ANCHOR_CREATE_COMPLETE_ZQ) {
            const auto anchor = EventAs<XrEventDataSpatialAnchorCreateCompleteZQ>(event);
            if (XR_SUCCEEDED(anchor.result)) {
                m_engineSpaces.Add(HandleValue(anchor.space));
            }
        }
        m_events.Push(std::move(record));
        return;
    }
    switch (event.type) {
        case XR_TYPE_EVENT_DATA_EVENTS_LOST:
            LOG_ERROR("HandleOpenXREvents(): XrEventDataEventsLost, %u events lost",
                      EventAs<XrEventDataEventsLost>(event).lostEventCount);
            break;
        case XR_TYPE_EVENT_DATA_INSTANCE_LOSS_PENDING:
            LOG_DEBUG("HandleOpenXREvents(): XrEventDataInstanceLossPending by %lld",
                      static_cast<long long>(EventAs<XrEventDataInstanceLossPending>(event).lossTime));
            break;
        case XR_TYPE_EVENT_DATA_SESSION_STATE_CHANGED:
            if (m_useExternalXrObjects) {
                LOG_DEBUG("Using external XR objects. XR_TYPE_EVENT_DATA_SESSION_STATE_CHANGED event ignored");
            } else {
                HandleSessionStateChanged(EventAs<XrEventDataSessionStateChanged>(event));
            }
            break;
        case XR_TYPE_EVENT_DATA_REFERENCE_SPACE_CHANGE_PENDING: {
            const auto change = EventAs<XrEventDataReferenceSpaceChangePending>(event);
            LOG_DEBUG("HandleOpenXREvents(): XrEventDataReferenceSpaceChangePending");
            LOG_DEBUG("HandleReferenceSpaceChangePendingEvent(): spaceType=%d, changeTime=%lld, poseValid=%s",
                      change.referenceSpaceType, static_cast<long long>(change.changeTime),
                      change.poseValid != XR_FALSE ? "true" : "false");
            const int32_t recenterCount = ++m_recenterCount;
            LOG_DEBUG("HandleReferenceSpaceChangePendingEvent(): recenterCount=%d", recenterCount);
            break;
        }
        case XR_TYPE_EVENT_DATA_INTERACTION_PROFILE_CHANGED:
            LOG_DEBUG("HandleOpenXREvents(): XrEventDataInteractionProfileChanged");
            break;
        default: LOG_DEBUG("HandleOpenXREvents():Ignoring event type %d", event.type); break;
    }
}

void CompositorOpenXR::HandleSessionStateChanged(XrEventDataSessionStateChanged event) {
    LOG_INFO("[XR_SESSION] XrEventDataSessionStateChanged: state %s->%s session=%lld time=%lld",
             ToXrSessionStateString(m_sessionState), ToXrSessionStateString(event.state),
             static_cast<long long>(HandleValue(event.session)), static_cast<long long>(event.time));
    if (event.session != XR_NULL_HANDLE && event.session != m_xrSession) {
        LOG_ERROR("[XR_SESSION] XrEventDataSessionStateChanged for unknown session");
        return;
    }
    // A later state overtakes a stop that waits for the frames in flight: before the session's end only its loss can
    // come, and a lost session is not ended.
    m_deferredStop.reset();
    if (event.state == XR_SESSION_STATE_STOPPING) {
        // The frames in flight are shown first, whichever slot they are in and whichever thread ends them.
        if (m_isSessionRunning && m_frameLives.StopMustWait()) {
            m_deferredStop = event;
            LogSessionFlags();
            return;
        }
    }
    EnterSessionState(event.state);
}

void CompositorOpenXR::EnterSessionState(XrSessionState state) {
    m_sessionState = state;
    // Only a focused session gets input. The runtime may lose a session in any state, and an engine's reports may
    // leave states out, so focus ends with every other state, not only with VISIBLE.
    if (state == XR_SESSION_STATE_FOCUSED) {
        m_inputFocus.Gain();
    } else {
        m_inputFocus.Lose();
    }
    switch (state) {
        case XR_SESSION_STATE_READY:
            if (m_isSessionRunning) {
                LOG_ERROR("XR_SESSION_STATE_READY: state error: m_isSessionRunning is true");
            } else {
                const XrSessionBeginInfo sessionBeginInfo{XR_TYPE_SESSION_BEGIN_INFO, nullptr, kViewConfigurationType};
                m_isSessionRunning = m_useExternalXrObjects ||
                                     XR_SUCCEEDED(CHECK_XR_ERROR(xrBeginSession(m_xrSession, &sessionBeginInfo)));
            }
            break;
        case XR_SESSION_STATE_SYNCHRONIZED: m_isSessionVisible = false; break;
        case XR_SESSION_STATE_VISIBLE: m_isSessionVisible = true; break;
        case XR_SESSION_STATE_STOPPING:
            if (!m_isSessionRunning.exchange(false)) {
                LOG_ERROR("XR_SESSION_STATE_STOPPING: state error: m_isSessionRunning is false");
            } else if (!m_useExternalXrObjects) {
                CHECK_XR_ERROR(xrEndSession(m_xrSession));
            }
            // The runtime has let go of every frame of the session, and the steps of those left do nothing.
            m_frameLives.SessionStopped();
            break;
        case XR_SESSION_STATE_LOSS_PENDING:
        case XR_SESSION_STATE_EXITING: m_shouldQuit = true; break;
        default: break;
    }
    LogSessionFlags();
}

void CompositorOpenXR::LogSessionFlags() const {
    LOG_DEBUG("[XR_SESSION] ... running %d visible %d focused %d", m_isSessionRunning.load(), m_isSessionVisible.load(),
              m_inputFocus.Has());
}

// An engine that waits for each frame before it has ended the one before always has a frame in flight. If new frames
// were still admitted once the runtime has asked to stop, the session would never get to stop.
FrameLives::WaitClaim CompositorOpenXR::ClaimForWait(int32_t frame, bool engine) {
    const std::lock_guard lock(m_pollMutex);
    const Reach reach = !IsSessionRunning() ? Reach::NoSession : m_deferredStop ? Reach::HeldBack : Reach::Runtime;
    return m_frameLives.ClaimForWait(frame, reach, engine);
}

void CompositorOpenXR::CompleteDeferredStop() {
    const std::lock_guard lock(m_pollMutex);
    // A wait that is at the runtime comes back first: the runtime's wait may not run beside the end of its session.
    if (!m_deferredStop || m_frameLives.WaitUnderWay()) {
        return;
    }
    CloseRuntimeFrame();
    m_deferredStop.reset();
    EnterSessionState(XR_SESSION_STATE_STOPPING);
}

void CompositorOpenXR::CloseRuntimeFrame() {
    const std::optional<FrameLives::RuntimeFrame> begun = m_frameLives.RuntimeBegun();
    if (!begun) {
        return;
    }
    const XrFrameEndInfo frameEndInfo{.type = XR_TYPE_FRAME_END_INFO,
                                      .displayTime = begun->displayTime,
                                      .environmentBlendMode = m_environmentBlendMode};
    CHECK_XR(xrEndFrame(m_xrSession, &frameEndInfo));
    // However the runtime answered, the engine's end of the frame would now end another one.
    m_frameLives.RuntimeFrameClosed(begun->life);
}

}  // namespace Yot::Util
