// Wait, begin and end. Each holds its frame's writer lock throughout, so the steps of one frame run one after the other
// and those of different frames side by side.
#include "util/compositoropenxr/frame/frame_layers.h"
#include "util/compositoropenxr/frame/layer.h"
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

}  // namespace

zdxResult CompositorOpenXR::WaitToBeginFrame(int32_t frameIndex) {
    return ToFrameResult(WaitToBeginFrame_Internal(frameIndex, XR_NULL_HANDLE, nullptr, nullptr));
}

// A frame that the engine did not wait for is not begun: the runtime would refuse the begin.
zdxResult CompositorOpenXR::BeginFrame(int32_t frameIndex, bool /*windowless*/, void* /*frameArgument*/) {
    return ToFrameResult(BeginFrame_Internal(frameIndex, XR_NULL_HANDLE, nullptr));
}

zdxResult CompositorOpenXR::EndFrame(int32_t frameIndex, std::span<const zdxLayerSubmit> submits, bool /*windowless*/,
                                     void* /*frameArgument*/) {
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
    ApplyPerformanceLevels();

    const XrFrameEndInfo frameEndInfo{.type = XR_TYPE_FRAME_END_INFO,
                                      .displayTime = state.m_xrFrameState.predictedDisplayTime,
                                      .environmentBlendMode = m_environmentBlendMode,
                                      .layerCount = layers.Count(),
                                      .layers = layers.Headers()};
    const XrResult result = CHECK_XR(xrEndFrame(m_xrSession, &frameEndInfo));
    // The runtime takes a frame whose eye buffers had no space to be shown in, but that is no success for the engine.
    const bool lacksSpace = !m_useExternalXrObjects && m_xrAppSpace == XR_NULL_HANDLE;
    return XR_SUCCEEDED(result) && lacksSpace ? XR_ERROR_HANDLE_INVALID : result;
}

}  // namespace Yot::Util
