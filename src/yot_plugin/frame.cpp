#include "yot_plugin/export.h"

using namespace Yot::Plugin;
using namespace Yot::Util;

namespace {

// Without `windowless`, these are the older calls that need the distortion window.

/// Numbers the successful begins, for the frame-begun flag.
std::atomic<uint64_t> g_begins;

zdxResult BeginFrame(int32_t frameIndex, bool windowless, void* frameArgument) {
    return Call([&](Compositor& compositor) -> zdxResult {
        if (!windowless && !g_distortionWindow) {
            return zdxResult_WrongState;
        }
        // Also a frame that the older calls leave alone counts as begun here, so that their end of it answers too.
        const zdxResult result = compositor.BeginFrame(frameIndex, windowless, frameArgument);
        if (result >= 0) {
            g_frameBegun = ++g_begins;
        }
        return result;
    });
}

zdxResult EndFrame(const char* function, int32_t frameIndex, const zdxLayerSubmit* const* layerSubmits, int32_t count,
                   bool windowless, void* frameArgument) {
    return CallIf(count == 0 || (count > 0 && layerSubmits != nullptr), [&](Compositor& compositor) -> zdxResult {
        uint64_t begun = g_frameBegun;
        if (begun == 0 || (!windowless && !g_distortionWindow)) {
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
        // The flag follows the compositor's begun frame: an end that did nothing, was refused, or failed while the
        // runtime still holds the frame leaves it set, so that the end may be tried again.
        const zdxResult result = compositor.EndFrame(frameIndex, submits, windowless, frameArgument);
        if (result != Compositor::kFrameLeftAlone && result != zdxResult_WrongState &&
            !compositor.HoldsBegunFrame(frameIndex)) {
            g_frameBegun.compare_exchange_strong(begun, 0);
        }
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
