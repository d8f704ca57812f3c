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

// The engine's steps of one frame come in the order wait, begin, end. The runtime blocks on a second wait before the
// begin and refuses a step out of order, so such a step is answered here without calling it.

/// The frame's wait has succeeded and its begin has not come yet.
bool IsWaitedNotBegun(const OpenXRFrameState& state, int32_t frameIndex) {
    return state.m_frameIndex == frameIndex && state.m_waitFrameCalled && !state.m_beginFrameCalled;
}

/// The frame was never waited for, or it is begun already.
bool IsUnfitToBegin(const OpenXRFrameState& state, int32_t frameIndex) {
    return state.m_frameIndex != frameIndex || state.m_beginFrameCalled;
}

/// The frame was never waited for, or it is ended already.
bool IsUnfitToEnd(const OpenXRFrameState& state, int32_t frameIndex) {
    return state.m_frameIndex != frameIndex || state.m_endFrameCalled;
}

}  // namespace

bool CompositorOpenXR::IsOutOfOrder(bool (*unfit)(const OpenXRState&, int32_t), int32_t frameIndex) const {
    if (m_useExternalXrObjects) {
        return false;  // the engine's own calls reach the runtime as they are
    }
    return unfit(*GetFrameState<OpenXRState>(zdxStateSource_Frame, frameIndex), frameIndex);
}

zdxResult CompositorOpenXR::WaitToBeginFrame(int32_t frameIndex) {
    if (IsOutOfOrder(IsWaitedNotBegun, frameIndex)) {
        LOG_ERROR("Frame %d is waited for a second time before its begin", frameIndex);
        return zdxResult_WrongState;
    }
    return ToFrameResult(WaitToBeginFrame_Internal(frameIndex, XR_NULL_HANDLE, nullptr, nullptr));
}

// The oldest begins keep their own rule: a frame that the engine did not wait for is neither begun nor shown.
zdxResult CompositorOpenXR::BeginFrame(int32_t frameIndex, bool windowless, void* /*frameArgument*/) {
    if (windowless && IsOutOfOrder(IsUnfitToBegin, frameIndex)) {
        LOG_ERROR("Frame %d is begun before its wait, or a second time", frameIndex);
        return zdxResult_WrongState;
    }
    return ToFrameResult(BeginFrame_Internal(frameIndex, XR_NULL_HANDLE, nullptr));
}

zdxResult CompositorOpenXR::EndFrame(int32_t frameIndex, std::span<const zdxLayerSubmit> submits, bool windowless,
                                     void* /*frameArgument*/) {
    // The oldest ends keep to the oldest begins.
    if (windowless && !submits.empty() && IsOutOfOrder(IsUnfitToEnd, frameIndex)) {
        LOG_ERROR("Frame %d is ended before its wait, or a second time", frameIndex);
        return zdxResult_WrongState;
    }
    const zdxResult result = ToFrameResult(EndFrame_Internal(frameIndex, submits, XR_NULL_HANDLE, nullptr, {}));
    if (result >= 0) {
        UpdatePerfMetrics();
    }
    return result;
}

XrResult CompositorOpenXR::WaitToBeginFrame_Internal(int32_t frameIndex, XrSession inSession,
                                                     const XrFrameWaitInfo* inFrameWaitInfo,
                                                     XrFrameState* inFrameState) {
    const ProfilerScope scope("CompositorOpenXR::WaitToBeginFrame", frameIndex);
    PollXrEvents();
    PrepareFrameState(zdxStateSource_Frame, frameIndex);
    FrameWriter frame(GetFrameStateSlot(zdxStateSource_Frame, frameIndex));
    AdmitFrame(frameIndex, frame);
    if (!frame->m_sessionRunning) {
        return m_useExternalXrObjects ? CHECK_XR(xrWaitFrame(inSession, inFrameWaitInfo, inFrameState)) : XR_SUCCESS;
    }

    XrFrameState frameState{XR_TYPE_FRAME_STATE};
    const XrResult result = m_useExternalXrObjects ? CHECK_XR(xrWaitFrame(inSession, inFrameWaitInfo, inFrameState))
                                                   : CHECK_XR(xrWaitFrame(m_xrSession, nullptr, &frameState));
    if (XR_FAILED(result)) {
        return result;
    }
    if (inFrameState != nullptr) {
        frameState = *inFrameState;
        frameState.next = nullptr;  // the engine's chain does not outlive its call
    }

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
    return result;
}

XrResult CompositorOpenXR::BeginFrame_Internal(int32_t frameIndex, XrSession inSession,
                                               const XrFrameBeginInfo* inFrameBeginInfo) {
    const ProfilerScope scope("CompositorOpenXR::BeginFrame", frameIndex);
    FrameWriter frame(GetFrameStateSlot(zdxStateSource_Frame, frameIndex));
    if (frame->m_heldBack) {
        // The engine has moved on, so if the frame that the stop waits for has not ended by now, it never will.
        CompleteDeferredStop();
    }
    if (!frame->m_sessionRunning || !IsSessionRunning()) {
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
    frame.Edit()->m_beginFrameCalled = true;
    return XR_SUCCESS;
}

void CompositorOpenXR::AcquireLayerImages() {
    const auto registry = m_layers.Lock();
    for (const auto& [layerId, layer] : registry->layers) {
        static_cast<Layer&>(*layer).AcquireImages();
    }
}

XrResult CompositorOpenXR::EndFrame_Internal(int32_t frameIndex, std::span<const zdxLayerSubmit> submits,
                                             XrSession inSession, const XrFrameEndInfo* inFrameEndInfo,
                                             EngineLayers engineLayers) {
    const ProfilerScope scope("CompositorOpenXR::EndFrame", frameIndex);
    if (!m_useExternalXrObjects && submits.empty()) {
        LOG_ERROR_ONCE("CompositorOpenXR::EndFrame() - no layerSubmits");
        return XR_ERROR_VALIDATION_FAILURE;
    }
    FrameWriter frame(GetFrameStateSlot(zdxStateSource_Frame, frameIndex));
    if (!frame->m_sessionRunning || !IsSessionRunning()) {
        return m_useExternalXrObjects ? CHECK_XR(xrEndFrame(inSession, inFrameEndInfo)) : XR_SUCCESS;
    }
    if (!frame->m_beginFrameCalled) {
        return XR_ERROR_CALL_ORDER_INVALID;
    }

    LayerSubmitList combined;
    CombineLayerSubmits(frameIndex, submits, combined);
    const XrResult result = SubmitFrame(combined, engineLayers, *frame);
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
