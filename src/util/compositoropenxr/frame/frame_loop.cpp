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
// on a second wait before the begin and refuses a step out of order, so in the library's own mode such a step is
// answered here without calling it. What a slot holds from an earlier frame of the same index does not count: a
// wait starts its frame's steps afresh.

/// The slot holds this frame index, and not the frame 64 before or after it.
bool Holds(const OpenXRFrameState& state, int32_t frameIndex) {
    return state.m_frameIndex == frameIndex;
}

/// The frame's wait has succeeded and no begin has used it yet.
bool HasUnusedWait(const OpenXRFrameState& state, int32_t frameIndex) {
    return Holds(state, frameIndex) && state.m_waitFrameCalled && !state.m_beginFrameCalled;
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

}  // namespace

bool CompositorOpenXR::HoldsOpenFrame(const OpenXRState& state) const {
    return state.m_beginNumber != 0 && m_openFrame.Lock()->open == state.m_beginNumber;
}

zdxResult CompositorOpenXR::WaitToBeginFrame(int32_t frameIndex) {
    return ToOwnResult(WaitToBeginFrame_Internal(frameIndex));
}

zdxResult CompositorOpenXR::BeginFrame(int32_t frameIndex, bool windowless, void* /*frameArgument*/) {
    const FrameCaller caller = windowless ? FrameCaller::Current : FrameCaller::Oldest;
    return ToOwnResult(BeginFrameStep(frameIndex, caller, XR_NULL_HANDLE, nullptr));
}

zdxResult CompositorOpenXR::EndFrame(int32_t frameIndex, std::span<const zdxLayerSubmit> submits, bool windowless,
                                     void* /*frameArgument*/) {
    const FrameCaller caller = windowless ? FrameCaller::Current : FrameCaller::Oldest;
    const zdxResult result = ToOwnResult(EndFrameStep(frameIndex, caller, submits, XR_NULL_HANDLE, nullptr, {}));
    if (result >= 0) {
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
    PrepareFrameState(zdxStateSource_Frame, frameIndex);
    FrameWriter frame(GetFrameStateSlot(zdxStateSource_Frame, frameIndex));
    // A wait of the next frame before this one's begin goes on to the runtime, which holds it until that begin.
    if (HasUnusedWait(*frame, frameIndex)) {
        LOG_ERROR("Frame %d is waited for a second time before its begin", frameIndex);
        return kOutOfOrder;
    }
    StartFrameSteps(frameIndex, frame);
    if (!frame->m_sessionRunning) {
        return XR_SUCCESS;
    }
    XrFrameState frameState{XR_TYPE_FRAME_STATE};
    const XrResult result = CHECK_XR(xrWaitFrame(m_xrSession, nullptr, &frameState));
    if (XR_SUCCEEDED(result)) {
        RecordWaitedFrame(frame, frameState);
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
    // What the slot holds from an earlier frame of the same index does not count. Until the wait succeeds, there is
    // nothing for a begin to use.
    const auto state = frame.Edit();
    state->m_waitFrameCalled = false;
    state->m_beginFrameCalled = false;
    state->m_endFrameCalled = false;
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
        state->m_waitFrameCalled = true;
    }
    ApplyRequestedColorSpace();
}

XrResult CompositorOpenXR::BeginFrameStep(int32_t frameIndex, FrameCaller caller, XrSession inSession,
                                          const XrFrameBeginInfo* inFrameBeginInfo) {
    const ProfilerScope scope("CompositorOpenXR::BeginFrame", frameIndex);
    FrameWriter frame(GetFrameStateSlot(zdxStateSource_Frame, frameIndex));
    if (frame->m_heldBack) {
        // The engine has moved on, so if the frame that the stop waits for has not ended by now, it never will.
        CompleteDeferredStop();
    }
    // A wait that failed leaves the frame here unbegun; its begin fails below.
    if (caller != FrameCaller::Engine && (!Holds(*frame, frameIndex) || frame->m_beginFrameCalled)) {
        return RefuseStep(caller == FrameCaller::Oldest, frameIndex, "begun");
    }
    if (IsNoOpFrame(*frame) || !IsSessionRunning()) {
        return m_useExternalXrObjects ? CHECK_XR(xrBeginFrame(inSession, inFrameBeginInfo)) : XR_SUCCESS;
    }
    if (!frame->m_waitFrameCalled) {
        LOG_DEBUG("CompositorOpenXR::BeginFrame() failed - !m_waitFrameCalled");
        return XR_ERROR_CALL_ORDER_INVALID;
    }

    const XrResult result = m_useExternalXrObjects ? CHECK_XR(xrBeginFrame(inSession, inFrameBeginInfo))
                                                   : CHECK_XR(xrBeginFrame(m_xrSession, nullptr));
    if (XR_FAILED(result)) {
        LOG_DEBUG("CompositorOpenXR::BeginFrame() failed: %d", result);
        return result;
    }
    AcquireLayerImages();
    uint64_t number = 0;
    {
        // A frame that the runtime held begun until now is discarded by this begin.
        const auto openFrame = m_openFrame.Lock();
        number = ++openFrame->lastBegin;
        openFrame->open = number;
    }
    const auto state = frame.Edit();
    state->m_beginFrameCalled = true;
    state->m_beginNumber = number;
    return XR_SUCCESS;
}

void CompositorOpenXR::AcquireLayerImages() {
    const auto registry = m_layers.Lock();
    for (const auto& [layerId, layer] : registry->layers) {
        static_cast<Layer&>(*layer).AcquireImages();
    }
}

XrResult CompositorOpenXR::EndFrameStep(int32_t frameIndex, FrameCaller caller, std::span<const zdxLayerSubmit> submits,
                                        XrSession inSession, const XrFrameEndInfo* inFrameEndInfo,
                                        EngineLayers engineLayers) {
    const ProfilerScope scope("CompositorOpenXR::EndFrame", frameIndex);
    if (!m_useExternalXrObjects && submits.empty()) {
        LOG_ERROR_ONCE("CompositorOpenXR::EndFrame() - no layerSubmits");
        return XR_ERROR_VALIDATION_FAILURE;
    }
    FrameWriter frame(GetFrameStateSlot(zdxStateSource_Frame, frameIndex));
    // An end of a frame that the runtime does not hold begun (never waited for, ended already, or replaced by the
    // next frame's begin) would end the runtime's next frame with this one's layers.
    const auto refuse = [&] { return RefuseStep(caller == FrameCaller::Oldest, frameIndex, "ended"); };
    if (caller != FrameCaller::Engine && !Holds(*frame, frameIndex)) {
        return refuse();
    }
    if (IsNoOpFrame(*frame) || !IsSessionRunning()) {
        return m_useExternalXrObjects ? CHECK_XR(xrEndFrame(inSession, inFrameEndInfo)) : XR_SUCCESS;
    }
    if (caller != FrameCaller::Engine && !HoldsOpenFrame(*frame)) {
        return refuse();
    }
    if (!frame->m_beginFrameCalled) {
        return XR_ERROR_CALL_ORDER_INVALID;
    }

    LayerSubmitList combined;
    CombineLayerSubmits(frameIndex, submits, combined);
    const XrResult result = SubmitFrame(combined, engineLayers, *frame);
    {
        const auto openFrame = m_openFrame.Lock();
        if (openFrame->open == frame->m_beginNumber) {
            openFrame->open = 0;
        }
    }
    frame.Edit()->m_endFrameCalled = true;
    PollXrEvents();
    return result;
}

XrResult CompositorOpenXR::SubmitFrame(std::span<const zdxLayerSubmit> submits, EngineLayers engineLayers,
                                       const OpenXRState& state) {
    const auto composition = LockComposition();
    UpdatePassthroughLayerVisibility(submits);
    FrameLayers layers(submits.size());
    CollectFrameLayers(submits, engineLayers, state, layers);
    // A layer that the runtime would refuse would cost the frame; the engine's own are the engine's to answer for.
    const bool leftOut = layers.LeaveOutRefused();
    ApplyPerformanceLevels();

    const XrFrameEndInfo frameEndInfo{.type = XR_TYPE_FRAME_END_INFO,
                                      .displayTime = state.m_xrFrameState.predictedDisplayTime,
                                      .environmentBlendMode = m_environmentBlendMode,
                                      .layerCount = layers.Count(),
                                      .layers = layers.Headers()};
    const XrResult result = CHECK_XR(xrEndFrame(m_xrSession, &frameEndInfo));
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
