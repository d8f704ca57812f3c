#include <gmock/gmock.h>

#include "bare_compositor.h"
#include "support/log_capture.h"

using namespace Yot::Util;
using testing::ElementsAre;

namespace {

constexpr int32_t kEngineLayer = 99;
constexpr zdxQueuedLayerFlags kOverlay = zdxQueuedLayerFlag_Overlay;

class LayerQueueTest : public testing::Test {
protected:
    int32_t NewLayer(int32_t priority = 0) {
        int32_t layerId = 0;
        EXPECT_EQ(m_compositor.SetupLayer(nullptr, kQuad, priority, &layerId), zdxResult_Success);
        return layerId;
    }

    /// The ids in the frame, around one submit of the engine's.
    std::vector<int32_t> EndFrame(int32_t frameIndex,
                                  zdxLayerSubmitFlags flags = zdxLayerSubmitFlag_MergeQueuedLayers) {
        const zdxLayerSubmit submit{.LayerId = kEngineLayer, .LayerSubmitFlags = flags};
        m_merged.clear();
        m_compositor.CombineLayerSubmits(frameIndex, {&submit, 1}, m_merged);
        std::vector<int32_t> ids;
        std::ranges::transform(m_merged, std::back_inserter(ids), &zdxLayerSubmit::LayerId);
        return ids;
    }

    static constexpr zdxLayerDesc kQuad{zdxShape_Quad, zdxLayout_Mono, {64, 32}};

    BareCompositor m_compositor;
    LayerSubmitList m_merged;
    int32_t m_slot = 0;
};

TEST_F(LayerQueueTest, ALayerIsMadeAtTheEndOfItsFrameAndDestroyedTwoFramesAfterItsRemoval) {
    m_compositor.Record(9);
    EXPECT_TRUE(m_compositor.EnqueueSetupLayer(kQuad, 0, &m_slot));
    EndFrame(8);
    EndFrame(9, 0);
    EXPECT_TRUE(m_compositor.EnqueueSetupLayer(kQuad, 0, &m_slot));
    EXPECT_FALSE(m_compositor.HasLayer(1));

    EndFrame(9);
    EXPECT_EQ(m_slot, 0) << "nothing is written later through the engine's pointer";
    EXPECT_TRUE(m_compositor.EnqueueSetupLayer(kQuad, 0, &m_slot));
    ASSERT_EQ(m_slot, 1);
    m_compositor.EnqueueSubmitLayer("EnqueueSubmitLayer", m_slot, {});
    EXPECT_THAT(EndFrame(9), ElementsAre(1, kEngineLayer));
    EXPECT_THAT(EndFrame(9, 0), ElementsAre(kEngineLayer));

    m_compositor.Record(10);
    EXPECT_TRUE(m_compositor.EnqueueDestroyLayer(&m_slot));
    EXPECT_THAT(EndFrame(9), ElementsAre(1, kEngineLayer));
    EXPECT_THAT(EndFrame(10), ElementsAre(kEngineLayer));
    EndFrame(11);
    EXPECT_TRUE(m_compositor.HasLayer(1));
    EndFrame(12);
    EXPECT_FALSE(m_compositor.HasLayer(1));
}

TEST_F(LayerQueueTest, ADestroyBeforeTheSetupCancelsIt) {
    m_compositor.EnqueueSetupLayer(kQuad, 0, &m_slot);
    m_compositor.EnqueueDestroyLayer(&m_slot);
    EndFrame(0);
    EXPECT_EQ(NewLayer(), 1);
}

TEST_F(LayerQueueTest, AFailedSetupIsReportedOnceAndCanBeTriedAgain) {
    const Support::LogCapture log;
    m_compositor.createResult = zdxResult_OperationFailed;
    m_compositor.EnqueueSetupLayer(kQuad, 0, &m_slot);
    EndFrame(0);
    EXPECT_EQ(log.Count(zdxLogLevel_Error, "set-up failed: -1006"), 1);
    EXPECT_FALSE(m_compositor.EnqueueSetupLayer(kQuad, 0, &m_slot));

    m_compositor.createResult = zdxResult_Success;
    EXPECT_TRUE(m_compositor.EnqueueSetupLayer(kQuad, 0, &m_slot));
    EndFrame(0);
    EXPECT_TRUE(m_compositor.EnqueueSetupLayer(kQuad, 0, &m_slot));
    EXPECT_EQ(m_slot, 1);
}

TEST_F(LayerQueueTest, PendingSubmitsAreOrderedByPriorityAndThenByPosition) {
    const int32_t low = NewLayer();
    const int32_t high = NewLayer(5);
    const int32_t other = NewLayer();
    m_compositor.EnqueueSubmitLayer("EnqueueSubmitLayer", high, {.queueIndex = 0});
    m_compositor.EnqueueSubmitLayer("EnqueueSubmitLayer", other, {.queueIndex = 1});
    m_compositor.EnqueueSubmitLayer("EnqueueSubmitLayer", low, {.queueIndex = INT32_MAX});
    m_compositor.EnqueueSubmitLayer("EnqueueSubmitLayer", other, {.legacyFlags = kOverlay, .queueIndex = INT32_MAX});
    m_compositor.EnqueueSubmitLayer("EnqueueSubmitLayer", high, {.legacyFlags = kOverlay, .queueIndex = 3});
    m_compositor.EnqueueSubmitLayer("EnqueueSubmitLayer", low,
                                    {.legacyFlags = kOverlay, .queueIndex = 3});  // replaces the one before
    // None of these is drawn or replaces anything.
    m_compositor.EnqueueSubmitLayer("EnqueueSubmitLayer", high,
                                    {.legacyFlags = zdxQueuedLayerFlag_Skip, .queueIndex = 5});
    m_compositor.EnqueueSubmitLayer("EnqueueSubmitLayer", low, {.textureStage = -1, .queueIndex = 0});
    m_compositor.EnqueueSubmitLayer("EnqueueSubmitLayer", 77, {.queueIndex = 0});

    EXPECT_THAT(EndFrame(0), ElementsAre(high, low, other, kEngineLayer, low, other));
    EXPECT_EQ(m_merged[3].LayerSubmitFlags, 0u);
}

TEST_F(LayerQueueTest, AQueuedSubmitTakesItsStageAndViewportFromTheLayer) {
    m_compositor.EnqueueSubmitLayer(
        "EnqueueSubmitLayer", NewLayer(),
        {.legacyFlags = 0xFFFFFDFE, .textureStage = 7, .size = {2, 3, 4}, .colorScale = {9, 9, 9, 9}});
    EndFrame(0);
    const zdxLayerSubmit& submit = m_merged[0];
    EXPECT_EQ(submit.TextureStage, 1);
    EXPECT_EQ(submit.LayerSubmitFlags, 0x3B109u);
    EXPECT_THAT(submit.ViewportRect[1].Size, testing::FieldsAre(64, 32));
    EXPECT_THAT(submit.Shape.Quad.Size, testing::FieldsAre(2, 3));
    EXPECT_EQ(submit.ColorScale.x, 1) << "no colour was given";
}

TEST_F(LayerQueueTest, ADestroyInTheLastFrameIndexIsNotDueAtOnce) {
    m_slot = NewLayer();
    m_compositor.Record(INT32_MAX - 1);
    m_compositor.EnqueueDestroyLayer(&m_slot);
    EndFrame(INT32_MAX - 1);
    EXPECT_TRUE(m_compositor.HasLayer(m_slot));
    EndFrame(zdxFrameIndex_Current);
    m_compositor.Record(INT32_MAX);
    EndFrame(zdxFrameIndex_Current);
    EXPECT_FALSE(m_compositor.HasLayer(m_slot));
}

}  // namespace
