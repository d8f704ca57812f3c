// Wait, begin and end. A frame is the runtime's from a wait that succeeds to its end, and its slot of the ring is its
// own meanwhile. Each step holds its slot's writer lock, but for the runtime's wait, which holds no slot: the runtime
// may hold it until the frame before is begun.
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
// mode such a step is answered here without calling it. Which step fits is the frame lives' to say (frame_lives.h);
// -1 stands for the current frame in every check.

/// The answer to a begin or an end out of order: the older calls leave the frame alone, as it is neither begun nor
/// ended nor shown; the current ones are refused. `step` is "begun" or "ended".
FrameStepAnswer RefuseStep(bool older, int32_t frameIndex, const char* step, FramePhase phase) {
    if (older) {
        return {.own = Own::LeftAlone};
    }
    LOG_ERROR("Frame %d cannot be %s: it is %s; refused", frameIndex, step, ToString(phase));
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

/// After a lost session or instance the runtime holds no frame of the session, and after a session that is not
/// running not this one: it cannot be begun or ended again. After any other failure the runtime still holds what it
/// held, and the engine may try the step again.
RuntimeAnswer ToRuntimeAnswer(XrResult result) {
    if (XR_SUCCEEDED(result)) {
        return RuntimeAnswer::Took;
    }
    switch (result) {
        case XR_ERROR_SESSION_LOST:
        case XR_ERROR_INSTANCE_LOST: return RuntimeAnswer::Lost;
        case XR_ERROR_SESSION_NOT_RUNNING: return RuntimeAnswer::Dropped;
        default: return RuntimeAnswer::Failed;
    }
}

/// In the engine-OpenXR mode the session and its frames are the engine's, and the library's own frame calls have no
/// session to call the runtime on: each answers as the runtime answers a call without one, and calls nothing.
XrResult WithoutSession(const char* callText) {
    return CheckXrCall(XR_ERROR_HANDLE_INVALID, &LogXrCallFailure, callText, __FILE__, __LINE__);
}

/// Reports a wait's answer to the frame lives, also when the wait ends without one, so that no frame is left waiting.
class WaitReport {
public:
    WaitReport(FrameLives& lives, int32_t frame, uint64_t life) : m_lives(lives), m_frame(frame), m_life(life) {}
    WaitReport(const WaitReport&) = delete;
    WaitReport& operator=(const WaitReport&) = delete;
    ~WaitReport() {
        if (!m_reported) {
            m_lives.WaitDone(m_frame, m_life, RuntimeAnswer::Failed);
        }
    }

    void operator()(XrResult result) {
        m_lives.WaitDone(m_frame, m_life, ToRuntimeAnswer(result));
        m_reported = true;
    }

private:
    FrameLives& m_lives;
    int32_t m_frame;
    uint64_t m_life;
    bool m_reported = false;
};

}  // namespace

bool CompositorOpenXR::HoldsBegunFrame(int32_t frameIndex) const {
    return !m_useExternalXrObjects && m_frameLives.HoldsBegun(ResolveFrameIndex(frameIndex));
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
    FrameLives::WaitClaim claim;
    {
        // The check and the claim are one step, so that of two waits for one slot only one gets it. The frame in
        // flight keeps its slot, with its own views and display time, to its end.
        FrameWriter slot(slotOfFrame);
        claim = ClaimForWait(frame, false);
        if (claim.verdict == Verdict::Refuse) {
            LOG_ERROR("Frame %d is waited for while frame %d, in its slot of the ring, is in flight; refused",
                      frameIndex, claim.inFlight);
            return {.own = Own::Refused};
        }
        if (claim.startsNew) {
            StartFrameState(slot, frame);
        }
        if (claim.verdict == Verdict::Skip) {
            return {};
        }
    }
    WaitReport report(m_frameLives, frame, claim.life);
    const std::lock_guard waits(m_waitMutex);
    XrFrameState frameState{XR_TYPE_FRAME_STATE};
    const XrResult result = CHECK_XR(xrWaitFrame(m_xrSession, nullptr, &frameState));
    FrameWriter slot(slotOfFrame);
    if (XR_SUCCEEDED(result)) {
        RecordWaitedFrame(slot, frameState);
    }
    report(result);
    return {result};
}

uint64_t CompositorOpenXR::PrepareEngineFrameWait(int32_t frameIndex) {
    const ProfilerScope scope("CompositorOpenXR::WaitToBeginFrame", frameIndex);
    PollXrEvents();
    FrameWriter slot(GetFrameStateSlot(zdxStateSource_Frame, frameIndex));
    const FrameLives::WaitClaim claim = ClaimForWait(frameIndex, true);
    if (claim.startsNew) {
        StartFrameState(slot, frameIndex);
    }
    return claim.verdict == Verdict::CallRuntime ? claim.life : 0;
}

void CompositorOpenXR::FinishEngineFrameWait(int32_t frameIndex, uint64_t life, XrResult result,
                                             const XrFrameState& engineFrameState) {
    FrameWriter slot(GetFrameStateSlot(zdxStateSource_Frame, frameIndex));
    // Another compositor may have taken the prepared one's place meanwhile.
    if (m_frameLives.PhaseOf(frameIndex) != FramePhase::Waiting) {
        return;
    }
    if (XR_SUCCEEDED(result)) {
        XrFrameState frameState = engineFrameState;
        frameState.next = nullptr;  // the engine's chain does not outlive its call
        RecordWaitedFrame(slot, frameState);
    }
    m_frameLives.WaitDone(frameIndex, life, ToRuntimeAnswer(result));
}

void CompositorOpenXR::RecordWaitedFrame(FrameWriter& frame, const XrFrameState& frameState) {
    XrViewState viewState;
    EyeViews views;
    CHECK_XR_STEP(LocateEyeViewsInternal(frameState.predictedDisplayTime, viewState, views));
    {
        const auto state = frame.Edit();
        state->m_xrFrameState = frameState;
        state->m_xrViewState = viewState;
        state->m_xrViews = views;
        state->m_predictedDisplayTime = ToSeconds(frameState.predictedDisplayTime);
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
    const FrameLives::StepCheck check = m_frameLives.CheckBegin(frame);
    if (check.heldBack) {
        // The engine has moved on, so if the frames that the stop waits for have not ended by now, they never will.
        CompleteDeferredStop();
    }
    const XrTime displayTime = slot->m_xrFrameState.predictedDisplayTime;
    const bool tracked = check.verdict == Verdict::CallRuntime && IsSessionRunning();
    if (caller == FrameCaller::Engine) {
        // The engine's begin reaches the runtime as the engine made it; the library follows what it did.
        const XrResult result = CHECK_XR(xrBeginFrame(inSession, inFrameBeginInfo));
        if (XR_SUCCEEDED(result) && tracked) {
            AcquireLayerImages();
        }
        m_frameLives.BeginDone(frame, tracked ? check.life : 0, ToRuntimeAnswer(result), true, displayTime);
        return {result};
    }
    switch (check.verdict) {
        case Verdict::Refuse:
            return RefuseStep(caller == FrameCaller::Older, frameIndex, "begun", m_frameLives.PhaseOf(frame));
        case Verdict::WaitFailed:
            LOG_DEBUG("CompositorOpenXR::BeginFrame() failed - !m_waitFrameCalled");
            return {XR_ERROR_CALL_ORDER_INVALID};
        case Verdict::Skip:
        case Verdict::CallRuntime: break;
    }
    if (!tracked) {
        m_frameLives.BeginDone(frame, check.life, RuntimeAnswer::Took, false, displayTime);
        return {};
    }
    const XrResult result = CHECK_XR(xrBeginFrame(m_xrSession, nullptr));
    if (XR_FAILED(result)) {
        LOG_DEBUG("CompositorOpenXR::BeginFrame() failed: %d", result);
        m_frameLives.BeginDone(frame, check.life, ToRuntimeAnswer(result), true, displayTime);
        return {result};
    }
    AcquireLayerImages();
    // A frame that the runtime held begun until now is discarded by this begin.
    m_frameLives.BeginDone(frame, check.life, RuntimeAnswer::Took, true, displayTime);
    return {XR_SUCCESS};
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
    const int32_t frame = ResolveFrameIndex(frameIndex);
    // A begin of the next frame, on another thread, waits for this end.
    const auto order = OrderBeginsAndEnds(caller);
    FrameWriter slot(GetFrameStateSlot(zdxStateSource_Frame, frame));
    // An end of a frame that is not the begun one (never begun, ended already, or replaced by the next frame's begin)
    // would end the runtime's next frame with this one's layers.
    const FrameLives::StepCheck check = m_frameLives.CheckEnd(frame);
    if (caller != FrameCaller::Engine && check.verdict == Verdict::Refuse) {
        return RefuseStep(caller == FrameCaller::Older, frameIndex, "ended", m_frameLives.PhaseOf(frame));
    }
    if (!m_useExternalXrObjects && submits.empty()) {
        // Nothing reached the runtime, which holds the frame begun still: the end may be tried again, and the next
        // wait of the slot gives the frame up.
        LOG_ERROR_ONCE("CompositorOpenXR::EndFrame() - no layerSubmits");
        m_frameLives.EndNotTried(frame, check.life);
        return {XR_ERROR_VALIDATION_FAILURE};
    }
    if (check.verdict != Verdict::CallRuntime || !IsSessionRunning()) {
        // A frame that does not reach the runtime, or one of the engine's that the library does not hold: the engine's
        // end goes to the runtime as the engine made it.
        m_frameLives.EndDone(frame, check.life, RuntimeAnswer::Took, false);
        return {m_useExternalXrObjects ? CHECK_XR(xrEndFrame(inSession, inFrameEndInfo)) : XR_SUCCESS};
    }

    LayerSubmitList combined;
    CombineLayerSubmits(submits, combined);
    bool frameTaken = false;
    const XrResult result = SubmitFrame(combined, engineLayers, *slot, check.displayTime, frameTaken);
    // A frame that the runtime still holds begun stays so, and its end may be tried again.
    m_frameLives.EndDone(frame, check.life, frameTaken ? RuntimeAnswer::Took : ToRuntimeAnswer(result), true);
    if (taken != nullptr) {
        *taken = frameTaken;
    }
    PollXrEvents();
    return {result};
}

XrResult CompositorOpenXR::SubmitFrame(std::span<const zdxLayerSubmit> submits, EngineLayers engineLayers,
                                       const OpenXRState& state, XrTime displayTime, bool& taken) {
    // The waits for images come first, so that whoever waits for the composition mutex does not wait for them.
    const std::lock_guard images(m_layerImagesMutex);
    CycleLayerImages(submits);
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
