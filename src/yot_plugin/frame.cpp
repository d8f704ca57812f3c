#include "yot_plugin/export.h"

using namespace Yot::Plugin;
using namespace Yot::Util;

namespace {

// Without `windowless`, these are the older calls that need the distortion window.

// Whether a frame may be begun or ended is the compositor's to say, as it knows each frame's life.

zdxResult BeginFrame(int32_t frameIndex, bool windowless, void* frameArgument) {
    return Call([&](Compositor& compositor) -> zdxResult {
        if (!windowless && !g_distortionWindow) {
            return zdxResult_WrongState;
        }
        return compositor.BeginFrame(frameIndex, windowless, frameArgument);
    });
}

zdxResult EndFrame(const char* function, int32_t frameIndex, const zdxLayerSubmit* const* layerSubmits, int32_t count,
                   bool windowless, void* frameArgument) {
    return CallIf(count == 0 || (count > 0 && layerSubmits != nullptr), [&](Compositor& compositor) -> zdxResult {
        if (!windowless && !g_distortionWindow) {
            return zdxResult_WrongState;
        }
        // An end without its begin is told so before its submits are looked at. The older ends leave such a frame
        // alone, which the compositor answers.
        if (windowless && !compositor.HoldsBegunFrame(frameIndex)) {
            return zdxResult_WrongState;
        }
        // A submit with a bad value is left out, so that one bad layer does not cost the frame. When it was the first,
        // its request for the queued layers passes to the new first.
        LayerSubmitList submits;
        bool leftOut = false;
        bool mergeQueued = false;
        for (const void* clientSubmit : std::span(layerSubmits, static_cast<size_t>(count))) {
            zdxLayerSubmit& submit = submits.emplace_back();
            const zdxResult result = compositor.ConvertLayerSubmitFromClient(function, clientSubmit, submit);
            if (result == zdxResult_InvalidArgument) {
                mergeQueued |= !leftOut && submits.size() == 1 &&
                               (submit.LayerSubmitFlags & zdxLayerSubmitFlag_MergeQueuedLayers) != 0;
                submits.pop_back();
                leftOut = true;
            } else if (result < 0) {
                return result;
            }
        }
        if (mergeQueued && !submits.empty()) {
            submits.front().LayerSubmitFlags |= zdxLayerSubmitFlag_MergeQueuedLayers;
        }
        // When every submit was left out, the compositor has none to hand on and keeps the frame begun, so that the
        // end may be tried again.
        const zdxResult result = compositor.EndFrame(frameIndex, submits, windowless, frameArgument);
        const zdxResult answer = result == Compositor::kFrameLeftAlone ? zdxResult_Success : result;
        return leftOut && answer >= 0 ? zdxResult_InvalidArgument : answer;
    });
}

}  // namespace

zdxResult zdx_WaitToBeginFrame(int32_t frameIndex) {
    return Call(&Compositor::WaitToBeginFrame, frameIndex);
}

zdxResult zdx_Update3(zdxStateSource stateSource, int32_t frameIndex, double time) {
    const zdxResult result = Call(&Compositor::Update, stateSource, frameIndex, time);
    const bool frameFollows = result >= 0 && stateSource == zdxStateSource_Latest && frameIndex != 0;
    return frameFollows ? Call(&Compositor::Update, zdxStateSource_Frame, frameIndex, time) : result;
}

zdxResult zdx_BeginFrame4(int32_t frameIndex, void* frameArgument) {
    return BeginFrame(frameIndex, true, frameArgument);
}

zdxResult zdx_BeginFrame3(int32_t frameIndex) {
    return zdx_BeginFrame4(frameIndex, nullptr);
}

zdxResult zdx_BeginFrame2(int32_t frameIndex) {
    return BeginFrame(frameIndex, false, nullptr);
}

zdxBool zdx_BeginFrame(int32_t frameIndex) {
    return zdx_BeginFrame2(frameIndex) >= 0;
}

zdxResult zdx_EndFrame4(int32_t frameIndex, const zdxLayerSubmit* const* layerSubmits, int32_t count,
                        void* frameArgument) {
    return EndFrame(__func__, frameIndex, layerSubmits, count, true, frameArgument);
}

zdxResult zdx_EndFrame3(int32_t frameIndex, const zdxLayerSubmit* const* layerSubmits, int32_t count) {
    return zdx_EndFrame4(frameIndex, layerSubmits, count, nullptr);
}

zdxResult zdx_EndFrame2(int32_t frameIndex, const zdxLayerSubmit* const* layerSubmits, int32_t count) {
    return EndFrame(__func__, frameIndex, layerSubmits, count, false, nullptr);
}

zdxResult zdx_UpdateFoveation(uint32_t value) {
    return Call(&Compositor::UpdateFoveation, value);
}

zdxResult zdx_PollEvent(zdxEventDataBuffer* buffer) {
    return buffer != nullptr ? Pass(&Compositor::PollEvent, buffer) : zdxResult_InvalidArgument;
}

zdxResult zdx_PollEvent2(zdxEventType* eventType, uint8_t** eventData) {
    static zdxEventDataBuffer buffer;
    if (!AllGiven(eventType, eventData)) {
        return zdxResult_InvalidArgument;
    }
    return Pass([&](Compositor& compositor) -> zdxResult {
        const zdxResult result = compositor.PollEvent(&buffer);
        if (result < 0) {
            return zdxResult_OperationFailed;
        }
        *eventType = buffer.EventType;
        *eventData = buffer.EventData;
        return result;
    });
}
