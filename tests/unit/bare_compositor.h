#pragma once

#include <functional>

#include "util/compositoropenxr/compositor_openxr.h"

/// The compositor framework without a runtime: its layers have three made-up stages, and frames are filled by hand.
/// It derives from CompositorOpenXR only to be spared the hundred operations that these tests never call.
class BareCompositor : public Yot::Util::CompositorOpenXR {
public:
    BareCompositor() : CompositorOpenXR({.clientVersion = {1, 83, 0}}) { CreateFrameStates(); }

    /// Prepares a frame, lets `fill` write it, and makes it the current one.
    void Record(
        int32_t frameIndex, const std::function<void(State&)>& fill = [](State&) {}) {
        PrepareFrameState(zdxStateSource_Frame, frameIndex);
        Yot::Util::FrameStateSlot::Writer<> frame(GetFrameStateSlot(zdxStateSource_Frame, frameIndex));
        fill(*frame.Edit());
        AdvanceFrameIndex(zdxStateSource_Frame, frameIndex);
    }

    /// The runtime takes a frame of its own, which counts for the queued commands.
    void CountEndedFrame() {
        constexpr int32_t kCountedFrame = 1 << 30;
        using namespace Yot::Util;
        const uint64_t life = m_frameLives.ClaimForWait(kCountedFrame, Reach::Runtime, false).life;
        m_frameLives.WaitDone(kCountedFrame, life, RuntimeAnswer::Took);
        m_frameLives.BeginDone(kCountedFrame, life, RuntimeAnswer::Took, true, 1);
        m_frameLives.EndDone(kCountedFrame, life, RuntimeAnswer::Took, true);
    }

    bool HasLayer(int32_t layerId) const { return m_layers.Lock()->Find(layerId) != nullptr; }

    zdxResult Before_SetupLayer(void*) override { return zdxResult_Success; }
    zdxResult After_DestroyLayer() override { return zdxResult_Success; }

    zdxResult CreateLayer(void*, const zdxLayerDesc& desc, int32_t priority,
                          std::shared_ptr<Compositor::Layer>& layer) override {
        layer = std::make_shared<Compositor::Layer>(desc, priority);
        layer->m_textureStages[0].resize(3);
        return createResult;
    }

    zdxSizei GetRecommendedEyeTextureSize(const zdxFovf&, float scale) const override {
        return {static_cast<int32_t>(1210 * scale), static_cast<int32_t>(2500 * scale)};
    }

    zdxResult createResult = zdxResult_Success;

private:
    std::vector<const char*> GetRequiredGraphicsExtensions() const override { return {}; }
    const void* GetGraphicsBinding() override { return nullptr; }
};
