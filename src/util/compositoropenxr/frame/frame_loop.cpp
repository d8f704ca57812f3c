// Wait, begin and end. A frame is the runtime's from a wait that succeeds to its end, and its slot of the ring is its
// own meanwhile. Each step holds its slot's writer lock, but for the runtime's wait, which holds no slot: the runtime
// may hold it until the frame before is begun.
#include <algorithm>

#include "util/compositoropenxr/frame/frame_layers.h"
#include "util/compositoropenxr/frame/layer.h"
#include "util/compositoropenxr/frame/record_checks.h"
#include "util/profilerutils/profiler.h"

namespace Yot::Util {
namespace {

using Own = FrameStepAnswer::Own;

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
// mode such a step is answered here without calling it. -1 stands for the current frame in every check.

/// The slot holds the wait of this frame, and not that of an earlier frame of the index or of one 64 away.
bool Holds(const OpenXRFrameState& state, int32_t frame) {
    return state.m_waitedFrame == frame;
}

/// A frame that the wait found without a running session does nothing, in any order.
bool IsNoOpFrame(const OpenXRFrameState& state) {
    return !state.m_sessionRunning;
}

/// The answer to a begin or an end out of order: the older calls leave a frame that was not waited for alone, as it is
/// neither begun nor ended nor shown; the current ones are refused. `step` is "begun" or "ended".
FrameStepAnswer RefuseStep(bool older, int32_t frameIndex, const char* step) {
    if (older) {
        return {.own = Own::LeftAlone};
    }
    LOG_ERROR("Frame %d is %s before its wait, or a second time", frameIndex, step);
    return {.own = Own::Refused};
}

zdxResult ToOwnResult(FrameStepAnswer answer) {
    switch (answer.own) {
        case Own::Refused: return zdxResult_WrongState;
        case Own::LeftAlone: return Compositor::kFrameLeftAlone;
        case Own::None: break;
    }
    return ToFrameResult(answer.result);
}

/// After such a failure of xrEndFrame the runtime no longer holds the frame begun, so it cannot be ended again. After
/// any other failure it still does, and the engine may try the end again.
bool RuntimeDroppedFrame(XrResult result) {
    return result == XR_ERROR_SESSION_LOST || result == XR_ERROR_SESSION_NOT_RUNNING ||
           result == XR_ERROR_INSTANCE_LOST;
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

bool CompositorOpenXR::IsInFlight(const OpenXRState& state) const {
    if (state.m_waitUnderWay) {
        return true;
    }
    if (state.m_waitNumber == 0 || state.m_endFrameCalled) {
        return false;
    }
    const auto count = m_frameCount.Lock();
    if (state.m_beginFrameCalled) {
        return count->IsBegunWait(state.m_waitNumber);
    }
    // A wait of the runtime's that no begin used is the runtime's until a later frame is begun. One that found no
    // running session holds nothing, and the next wait may take its place.
    return state.m_waitFrameCalled && state.m_waitNumber > count->lastBegunWait;
}

zdxResult CompositorOpenXR::WaitToBeginFrame(int32_t frameIndex) {
    if (m_useExternalXrObjects) {
        return ToFrameResult(WithoutSession("xrWaitFrame(inSession, inFrameWaitInfo, inFrameState)"));
    }
    return ToOwnResult(WaitStep(frameIndex));
}

zdxResult CompositorOpenXR::BeginFrame(int32_t frameIndex, bool windowless, void* /*frameArgument*/) {
    if (m_useExternalXrObjects) {
        return ToFrameResult(WithoutSession("xrBeginFrame(inSession, inFrameBeginInfo)"));
    }
    const FrameCaller caller = windowless ? FrameCaller::Current : FrameCaller::Older;
    return ToOwnResult(BeginFrameStep(frameIndex, caller, XR_NULL_HANDLE, nullptr));
}

zdxResult CompositorOpenXR::EndFrame(int32_t frameIndex, std::span<const zdxLayerSubmit> submits, bool windowless,
                                     void* /*frameArgument*/) {
    if (m_useExternalXrObjects) {
        return ToFrameResult(WithoutSession("xrEndFrame(inSession, inFrameEndInfo)"));
    }
    const FrameCaller caller = windowless ? FrameCaller::Current : FrameCaller::Older;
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
    return BeginFrameStep(frameIndex, FrameCaller::Engine, inSession, inFrameBeginInfo).result;
}

XrResult CompositorOpenXR::EndFrame_Internal(int32_t frameIndex, std::span<const zdxLayerSubmit> submits,
                                             XrSession inSession, const XrFrameEndInfo* inFrameEndInfo,
                                             EngineLayers engineLayers) {
    return EndFrameStep(frameIndex, FrameCaller::Engine, submits, inSession, inFrameEndInfo, engineLayers).result;
}

std::unique_lock<std::mutex> CompositorOpenXR::OrderBeginsAndEnds(FrameCaller caller) {
    // The engine's own calls reach the runtime as the engine makes them.
    return caller == FrameCaller::Engine ? std::unique_lock(m_beginEndMutex, std::defer_lock)
                                         : std::unique_lock(m_beginEndMutex);
}

FrameStepAnswer CompositorOpenXR::WaitStep(int32_t frameIndex) {
    const ProfilerScope scope("CompositorOpenXR::WaitToBeginFrame", frameIndex);
    PollXrEvents();
    const int32_t frame = ResolveFrameIndex(frameIndex);
    FrameStateSlot& slotOfFrame = GetFrameStateSlot(zdxStateSource_Frame, frame);
    {
        // The check and the claim are one step, so that of two waits for one slot only one gets it. The frame in
        // flight keeps its slot, with its own views and display time, to its end.
        FrameWriter slot(slotOfFrame);
        if (IsInFlight(*slot)) {
            LOG_ERROR("Frame %d is waited for while frame %d, in its slot of the ring, is in flight; refused",
                      frameIndex, slot->m_waitedFrame);
            return {.own = Own::Refused};
        }
        // A new frame, with the settings of now, unless the slot was prepared for it by an update and no more.
        if (slot->m_frameIndex != frame || slot->m_waitNumber != 0) {
            StartFrameState(slot, frame);
        }
        StartFrameSteps(frame, slot);
        if (!slot->m_sessionRunning) {
            const uint64_t waitNumber = ++m_frameCount.Lock()->waits;
            slot.Edit()->m_waitNumber = waitNumber;
            return {};
        }
        slot.Edit()->m_waitUnderWay = true;
    }
    // However the wait ends, so does the claim: a slot left under way would refuse every later wait.
    struct EndClaim {
        FrameStateSlot& slot;
        ~EndClaim() { FrameWriter(slot).Edit()->m_waitUnderWay = false; }
    } const endClaim{slotOfFrame};
    const std::lock_guard waits(m_waitMutex);
    XrFrameState frameState{XR_TYPE_FRAME_STATE};
    const XrResult result = CHECK_XR(xrWaitFrame(m_xrSession, nullptr, &frameState));
    FrameWriter slot(slotOfFrame);
    if (XR_SUCCEEDED(result)) {
        RecordWaitedFrame(slot, frameState);
    }
    return {result};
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
    // to use.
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
    const uint64_t sequence = NextFrameSequence();
    {
        const auto state = frame.Edit();
        state->m_xrFrameState = frameState;
        state->m_xrViewState = viewState;
        state->m_xrViews = views;
        state->m_predictedDisplayTime = ToSeconds(frameState.predictedDisplayTime);
        state->m_waitFrameCalled = true;
        state->m_waitNumber = waitNumber;
        state->m_sequence = sequence;
    }
    ApplyRequestedColorSpace();
}

FrameStepAnswer CompositorOpenXR::BeginFrameStep(int32_t frameIndex, FrameCaller caller, XrSession inSession,
                                                 const XrFrameBeginInfo* inFrameBeginInfo) {
    const ProfilerScope scope("CompositorOpenXR::BeginFrame", frameIndex);
    const int32_t frame = ResolveFrameIndex(frameIndex);
    // The end of the frame before, which may be under way on another thread, reaches the runtime first.
    const auto order = OrderBeginsAndEnds(caller);
    FrameWriter slot(GetFrameStateSlot(zdxStateSource_Frame, frame));
    if (slot->m_heldBack) {
        // The engine has moved on, so if the frame that the stop waits for has not ended by now, it never will.
        CompleteDeferredStop();
    }
    // A wait that failed leaves the frame here unbegun; its begin fails below.
    if (caller != FrameCaller::Engine && (!Holds(*slot, frame) || slot->m_beginFrameCalled || slot->m_waitUnderWay)) {
        return RefuseStep(caller == FrameCaller::Older, frameIndex, "begun");
    }
    XrResult result = XR_SUCCESS;
    const bool noOp = IsNoOpFrame(*slot) || !IsSessionRunning();
    if (noOp) {
        if (m_useExternalXrObjects) {
            result = CHECK_XR(xrBeginFrame(inSession, inFrameBeginInfo));
        }
    } else if (!slot->m_waitFrameCalled) {
        LOG_DEBUG("CompositorOpenXR::BeginFrame() failed - !m_waitFrameCalled");
        return {XR_ERROR_CALL_ORDER_INVALID};
    } else if (caller != FrameCaller::Engine && !IsInFlight(*slot)) {
        // A later frame has been begun since this wait, and the runtime has no wait left for this begin.
        return RefuseStep(caller == FrameCaller::Older, frameIndex, "begun");
    } else {
        result = m_useExternalXrObjects ? CHECK_XR(xrBeginFrame(inSession, inFrameBeginInfo))
                                        : CHECK_XR(xrBeginFrame(m_xrSession, nullptr));
        if (XR_FAILED(result)) {
            LOG_DEBUG("CompositorOpenXR::BeginFrame() failed: %d", result);
            return {result};
        }
        AcquireLayerImages();
    }
    if (XR_FAILED(result)) {
        return {result};
    }
    {
        // A frame that the runtime held begun until now is discarded by this begin.
        const auto count = m_frameCount.Lock();
        count->begun = ++count->begins;
        count->begunFrame = frame;
        count->begunWait = slot->m_waitNumber;
        count->lastBegunWait = std::max(count->lastBegunWait, slot->m_waitNumber);
        count->displayTime = slot->m_xrFrameState.predictedDisplayTime;
        count->noOp = noOp;
    }
    slot.Edit()->m_beginFrameCalled = true;
    return {noOp ? result : XR_SUCCESS};
}

void CompositorOpenXR::AcquireLayerImages() {
    const std::lock_guard images(m_layerImagesMutex);
    // The runtime may keep each wait for an image, so the registry is let go first: the other threads' layer calls go
    // on meanwhile, and a layer destroyed meanwhile lives until this frame lets go of it.
    SharedLayers layers;
    m_layers.Lock()->ShareAll(layers);
    for (const auto& layer : layers) {
        static_cast<Layer&>(*layer).AcquireImages();
    }
}

FrameStepAnswer CompositorOpenXR::EndFrameStep(int32_t frameIndex, FrameCaller caller,
                                               std::span<const zdxLayerSubmit> submits, XrSession inSession,
                                               const XrFrameEndInfo* inFrameEndInfo, EngineLayers engineLayers,
                                               bool* taken) {
    const ProfilerScope scope("CompositorOpenXR::EndFrame", frameIndex);
    if (!m_useExternalXrObjects && submits.empty()) {
        LOG_ERROR_ONCE("CompositorOpenXR::EndFrame() - no layerSubmits");
        return {XR_ERROR_VALIDATION_FAILURE};
    }
    const int32_t frame = ResolveFrameIndex(frameIndex);
    // A begin of the next frame, on another thread, waits for this end.
    const auto order = OrderBeginsAndEnds(caller);
    FrameWriter slot(GetFrameStateSlot(zdxStateSource_Frame, frame));
    const FrameCount count = m_frameCount.Load();
    // An end of a frame that the runtime does not hold begun (never begun, ended already, or replaced by the next
    // frame's begin) would end the runtime's next frame with this one's layers.
    const bool begun = count.Begun(frame);
    if (caller != FrameCaller::Engine && !begun) {
        return RefuseStep(caller == FrameCaller::Older, frameIndex, "ended");
    }
    // In the engine-OpenXR mode the slot may hold a later frame of the engine's by now, whose end this is not.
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
        return {m_useExternalXrObjects ? CHECK_XR(xrEndFrame(inSession, inFrameEndInfo)) : XR_SUCCESS};
    }
    if (!begun) {
        return {XR_ERROR_CALL_ORDER_INVALID};
    }

    LayerSubmitList combined;
    CombineLayerSubmits(submits, combined);
    bool frameTaken = false;
    const XrResult result = SubmitFrame(combined, engineLayers, *slot, count.displayTime, frameTaken);
    if (frameTaken) {
        CountEndedFrame();
    }
    // A frame that the runtime still holds begun stays so, and its end may be tried again.
    if (frameTaken || RuntimeDroppedFrame(result)) {
        close();
    }
    if (taken != nullptr) {
        *taken = frameTaken;
    }
    PollXrEvents();
    return {result};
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
