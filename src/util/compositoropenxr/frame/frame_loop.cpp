// Wait, begin and end. Each holds its frame's writer lock throughout, so the steps of one frame run one after the other
// and those of different frames side by side.
#include "util/compositoropenxr/frame/frame_layers.h"
#include "util/compositoropenxr/frame/layer.h"
#include "util/compositoropenxr/frame/record_checks.h"
#include "util/profilerutils/profiler.h"

namespace Yot::Util {
namespace {

zdxResult ToFrameResult(XrResult result) {
    switch (result) {
        case XR_ERROR_RUNTIME_FAILURE: return zdxResult_OperationFailed;
        case XR_ERROR_VALIDATION_FAILURE: return zdxResult_InvalidArgument;
        default: return XR_SUCCEEDED(result) ? zdxResult_Success : zdxResult_Failure;
    }
}

// The engine's steps of one frame come in the order wait, begin, end, and the runtime counts them: a begin uses a
// wait that no begin has used yet, and an end closes the one frame that the runtime holds begun. The runtime blocks
// on a wait while the frame waited for before it is not begun, and refuses a step out of order, so in the library's own
// mode such a step is answered here without calling it. -1 stands for the current frame in every check. A slot
// carries what its frame's wait gave; the begun frame is kept apart from it, so that the next frame's wait may come
// before this frame's end, in the same slot or in any other.

/// The slot holds the wait of this frame, and not that of an earlier frame of the index or of one 64 away.
bool Holds(const OpenXRFrameState& state, int32_t frame) {
    return state.m_waitedFrame == frame;
}

/// The slot's wait has succeeded and no begin has used it yet.
bool HasUnusedWait(const OpenXRFrameState& state) {
    return state.m_waitFrameCalled && !state.m_beginFrameCalled;
}

/// A frame that the wait found without a running session does nothing, in any order.
bool IsNoOpFrame(const OpenXRFrameState& state) {
    return !state.m_sessionRunning;
}

/// Answered without the runtime: the step is out of order.
constexpr XrResult kOutOfOrder = static_cast<XrResult>(zdxResult_WrongState);

/// The answer to a step out of order: the oldest calls leave a frame that was not waited for alone, as it is neither
/// begun nor ended nor shown; the current ones are refused. `step` is "begun" or "ended".
XrResult RefuseStep(bool oldest, int32_t frameIndex, const char* step) {
    if (oldest) {
        return XR_SUCCESS;
    }
    LOG_ERROR("Frame %d is %s before its wait, or a second time", frameIndex, step);
    return kOutOfOrder;
}

zdxResult ToOwnResult(XrResult result) {
    return result == kOutOfOrder ? zdxResult_WrongState : ToFrameResult(result);
}

/// In the engine-OpenXR mode the session and its frames are the engine's, and the library's own frame calls have no
/// session to call the runtime on: each answers as the runtime answers a call without one, and calls nothing.
XrResult WithoutSession(const char* callText) {
    return CheckXrCall(XR_ERROR_HANDLE_INVALID, &LogXrCallFailure, callText, __FILE__, __LINE__);
}

}  // namespace

bool CompositorOpenXR::HoldsBegunFrame(int32_t frameIndex) const {
    return !m_useExternalXrObjects && m_frameCount.Lock()->Begun(ResolveFrameIndex(frameIndex));
}

zdxResult CompositorOpenXR::WaitToBeginFrame(int32_t frameIndex) {
    if (m_useExternalXrObjects) {
        return ToFrameResult(WithoutSession("xrWaitFrame(inSession, inFrameWaitInfo, inFrameState)"));
    }
    return ToOwnResult(WaitToBeginFrame_Internal(frameIndex));
}

zdxResult CompositorOpenXR::BeginFrame(int32_t frameIndex, bool windowless, void* /*frameArgument*/) {
    if (m_useExternalXrObjects) {
        return ToFrameResult(WithoutSession("xrBeginFrame(inSession, inFrameBeginInfo)"));
    }
    const FrameCaller caller = windowless ? FrameCaller::Current : FrameCaller::Oldest;
    return ToOwnResult(BeginFrameStep(frameIndex, caller, XR_NULL_HANDLE, nullptr));
}

zdxResult CompositorOpenXR::EndFrame(int32_t frameIndex, std::span<const zdxLayerSubmit> submits, bool windowless,
                                     void* /*frameArgument*/) {
    if (m_useExternalXrObjects) {
        return ToFrameResult(WithoutSession("xrEndFrame(inSession, inFrameEndInfo)"));
    }
    const FrameCaller caller = windowless ? FrameCaller::Current : FrameCaller::Oldest;
    bool taken = false;
    const zdxResult result =
        ToOwnResult(EndFrameStep(frameIndex, caller, submits, XR_NULL_HANDLE, nullptr, {}, &taken));
    // Also when a layer was left out of it: the runtime has shown the frame.
    if (taken) {
        UpdatePerfMetrics();
    }
    return result;
}

XrResult CompositorOpenXR::BeginFrame_Internal(int32_t frameIndex, XrSession inSession,
                                               const XrFrameBeginInfo* inFrameBeginInfo) {
    return BeginFrameStep(frameIndex, FrameCaller::Engine, inSession, inFrameBeginInfo);
}

XrResult CompositorOpenXR::EndFrame_Internal(int32_t frameIndex, std::span<const zdxLayerSubmit> submits,
                                             XrSession inSession, const XrFrameEndInfo* inFrameEndInfo,
                                             EngineLayers engineLayers) {
    return EndFrameStep(frameIndex, FrameCaller::Engine, submits, inSession, inFrameEndInfo, engineLayers);
}

XrResult CompositorOpenXR::WaitToBeginFrame_Internal(int32_t frameIndex) {
    const ProfilerScope scope("CompositorOpenXR::WaitToBeginFrame", frameIndex);
    PollXrEvents();
    const int32_t frame = ResolveFrameIndex(frameIndex);
    {
        // A wait into a slot whose wait no begin has used would lose that wait, and the runtime would hold this one,
        // under the slot's lock, until a begin that could no longer find its wait. A wait of another slot goes on to
        // the runtime, which holds it until that begin.
        const FrameWriter earlier(GetFrameStateSlot(zdxStateSource_Frame, frame));
        if (HasUnusedWait(*earlier)) {
            LOG_ERROR("Frame %d is waited for while the wait of frame %d in its slot is not begun", frameIndex,
                      earlier->m_waitedFrame);
            return kOutOfOrder;
        }
    }
    PrepareFrameState(zdxStateSource_Frame, frameIndex);
    FrameWriter slot(GetFrameStateSlot(zdxStateSource_Frame, frame));
    StartFrameSteps(frame, slot);
    if (!slot->m_sessionRunning) {
        return XR_SUCCESS;
    }
    XrFrameState frameState{XR_TYPE_FRAME_STATE};
    const XrResult result = CHECK_XR(xrWaitFrame(m_xrSession, nullptr, &frameState));
    if (XR_SUCCEEDED(result)) {
        RecordWaitedFrame(slot, frameState);
    }
    return result;
}

bool CompositorOpenXR::PrepareEngineFrameWait(int32_t frameIndex) {
    const ProfilerScope scope("CompositorOpenXR::WaitToBeginFrame", frameIndex);
    PollXrEvents();
    PrepareFrameState(zdxStateSource_Frame, frameIndex);
    FrameWriter frame(GetFrameStateSlot(zdxStateSource_Frame, frameIndex));
    StartFrameSteps(frameIndex, frame);
    return frame->m_sessionRunning;
}

void CompositorOpenXR::RecordEngineFrameWait(int32_t frameIndex, const XrFrameState& engineFrameState) {
    FrameWriter frame(GetFrameStateSlot(zdxStateSource_Frame, frameIndex));
    // Another compositor may have taken the prepared one's place meanwhile.
    if (!Holds(*frame, frameIndex) || IsNoOpFrame(*frame) || frame->m_waitFrameCalled) {
        return;
    }
    XrFrameState frameState = engineFrameState;
    frameState.next = nullptr;  // the engine's chain does not outlive its call
    RecordWaitedFrame(frame, frameState);
}

void CompositorOpenXR::StartFrameSteps(int32_t frameIndex, FrameWriter& frame) {
    AdmitFrame(frameIndex, frame);
    // What the slot holds from an earlier wait does not count. Until this one succeeds, there is nothing for a begin
    // to use. A frame that is begun keeps what its end needs apart from the slot.
    const auto state = frame.Edit();
    state->m_waitedFrame = frameIndex;
    state->m_waitNumber = 0;
    state->m_waitFrameCalled = false;
    state->m_beginFrameCalled = false;
    state->m_endFrameCalled = false;
}

void CompositorOpenXR::RecordWaitedFrame(FrameWriter& frame, const XrFrameState& frameState) {
    XrViewState viewState;
    EyeViews views;
    CHECK_XR_STEP(LocateEyeViewsInternal(frameState.predictedDisplayTime, viewState, views));
    const uint64_t waitNumber = ++m_frameCount.Lock()->waits;
    {
        const auto state = frame.Edit();
        state->m_xrFrameState = frameState;
        state->m_xrViewState = viewState;
        state->m_xrViews = views;
        state->m_predictedDisplayTime = ToSeconds(frameState.predictedDisplayTime);
        state->m_waitFrameCalled = true;
        state->m_waitNumber = waitNumber;
    }
    ApplyRequestedColorSpace();
}

XrResult CompositorOpenXR::BeginFrameStep(int32_t frameIndex, FrameCaller caller, XrSession inSession,
                                          const XrFrameBeginInfo* inFrameBeginInfo) {
    const ProfilerScope scope("CompositorOpenXR::BeginFrame", frameIndex);
    const int32_t frame = ResolveFrameIndex(frameIndex);
    FrameWriter slot(GetFrameStateSlot(zdxStateSource_Frame, frame));
    if (slot->m_heldBack) {
        // The engine has moved on, so if the frame that the stop waits for has not ended by now, it never will.
        CompleteDeferredStop();
    }
    // A wait that failed leaves the frame here unbegun; its begin fails below.
    if (caller != FrameCaller::Engine && (!Holds(*slot, frame) || slot->m_beginFrameCalled)) {
        return RefuseStep(caller == FrameCaller::Oldest, frameIndex, "begun");
    }
    XrResult result = XR_SUCCESS;
    const bool noOp = IsNoOpFrame(*slot) || !IsSessionRunning();
    if (noOp) {
        if (m_useExternalXrObjects) {
            result = CHECK_XR(xrBeginFrame(inSession, inFrameBeginInfo));
        }
    } else if (!slot->m_waitFrameCalled) {
        LOG_DEBUG("CompositorOpenXR::BeginFrame() failed - !m_waitFrameCalled");
        return XR_ERROR_CALL_ORDER_INVALID;
    } else {
        result = m_useExternalXrObjects ? CHECK_XR(xrBeginFrame(inSession, inFrameBeginInfo))
                                        : CHECK_XR(xrBeginFrame(m_xrSession, nullptr));
        if (XR_FAILED(result)) {
            LOG_DEBUG("CompositorOpenXR::BeginFrame() failed: %d", result);
            return result;
        }
        AcquireLayerImages();
    }
    if (XR_FAILED(result)) {
        return result;
    }
    {
        // A frame that the runtime held begun until now is discarded by this begin.
        const auto count = m_frameCount.Lock();
        count->begun = ++count->begins;
        count->begunFrame = frame;
        count->begunWait = slot->m_waitNumber;
        count->displayTime = slot->m_xrFrameState.predictedDisplayTime;
        count->noOp = noOp;
    }
    slot.Edit()->m_beginFrameCalled = true;
    return noOp ? result : XR_SUCCESS;
}

void CompositorOpenXR::AcquireLayerImages() {
    const auto registry = m_layers.Lock();
    for (const auto& [layerId, layer] : registry->layers) {
        static_cast<Layer&>(*layer).AcquireImages();
    }
}

XrResult CompositorOpenXR::EndFrameStep(int32_t frameIndex, FrameCaller caller, std::span<const zdxLayerSubmit> submits,
                                        XrSession inSession, const XrFrameEndInfo* inFrameEndInfo,
                                        EngineLayers engineLayers, bool* taken) {
    const ProfilerScope scope("CompositorOpenXR::EndFrame", frameIndex);
    if (!m_useExternalXrObjects && submits.empty()) {
        LOG_ERROR_ONCE("CompositorOpenXR::EndFrame() - no layerSubmits");
        return XR_ERROR_VALIDATION_FAILURE;
    }
    const int32_t frame = ResolveFrameIndex(frameIndex);
    FrameWriter slot(GetFrameStateSlot(zdxStateSource_Frame, frame));
    const FrameCount count = m_frameCount.Load();
    // An end of a frame that the runtime does not hold begun (never begun, ended already, or replaced by the next
    // frame's begin) would end the runtime's next frame with this one's layers.
    const bool begun = count.Begun(frame);
    if (caller != FrameCaller::Engine && !begun) {
        return RefuseStep(caller == FrameCaller::Oldest, frameIndex, "ended");
    }
    // The slot's wait may be the next frame's by now, whose end this is not.
    const bool ownWait = begun && slot->m_waitNumber == count.begunWait;
    const auto close = [&] {
        if (begun) {
            const auto now = m_frameCount.Lock();
            if (now->begun == count.begun) {
                now->begun = 0;
            }
        }
        if (ownWait) {
            slot.Edit()->m_endFrameCalled = true;
        }
    };
    if ((begun ? count.noOp : IsNoOpFrame(*slot)) || !IsSessionRunning()) {
        close();
        return m_useExternalXrObjects ? CHECK_XR(xrEndFrame(inSession, inFrameEndInfo)) : XR_SUCCESS;
    }
    if (!begun) {
        return XR_ERROR_CALL_ORDER_INVALID;
    }

    LayerSubmitList combined;
    CombineLayerSubmits(frameIndex, submits, combined);
    bool frameTaken = false;
    const XrResult result = SubmitFrame(combined, engineLayers, *slot, count.displayTime, frameTaken);
    close();
    if (taken != nullptr) {
        *taken = frameTaken;
    }
    PollXrEvents();
    return result;
}

XrResult CompositorOpenXR::SubmitFrame(std::span<const zdxLayerSubmit> submits, EngineLayers engineLayers,
                                       const OpenXRState& state, XrTime displayTime, bool& taken) {
    const auto composition = LockComposition();
    UpdatePassthroughLayerVisibility(submits);
    FrameLayers layers(submits.size());
    CollectFrameLayers(submits, engineLayers, state, layers);
    // A layer that the runtime would refuse would cost the frame; the engine's own are the engine's to answer for.
    const bool leftOut = layers.LeaveOutRefused();
    ApplyPerformanceLevels();

    const XrFrameEndInfo frameEndInfo{.type = XR_TYPE_FRAME_END_INFO,
                                      .displayTime = displayTime,
                                      .environmentBlendMode = m_environmentBlendMode,
                                      .layerCount = layers.Count(),
                                      .layers = layers.Headers()};
    const XrResult result = CHECK_XR(xrEndFrame(m_xrSession, &frameEndInfo));
    taken = XR_SUCCEEDED(result);
    // The runtime takes a frame whose eye buffers had no space to be shown in, but that is no success for the engine.
    const bool lacksSpace = !m_useExternalXrObjects && m_xrAppSpace == XR_NULL_HANDLE;
    if (XR_SUCCEEDED(result) && lacksSpace) {
        return XR_ERROR_HANDLE_INVALID;
    }
    // As for a submit that was refused where it entered. In the engine-OpenXR mode the engine's call answers as the
    // runtime did: its frame went through.
    return XR_SUCCEEDED(result) && leftOut && !m_useExternalXrObjects ? XR_ERROR_VALIDATION_FAILURE : result;
}

}  // namespace Yot::Util
