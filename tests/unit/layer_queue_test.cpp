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

    /// Ends a frame, with one submit of the engine's, and answers the ids in it.
    std::vector<int32_t> EndFrame(zdxLayerSubmitFlags flags = zdxLayerSubmitFlag_MergeQueuedLayers) {
        return EndFrameOf(m_compositor, m_merged, flags);
    }

    static std::vector<int32_t> EndFrameOf(BareCompositor& compositor, LayerSubmitList& merged,
                                           zdxLayerSubmitFlags flags = zdxLayerSubmitFlag_MergeQueuedLayers) {
        const zdxLayerSubmit submit{.LayerId = kEngineLayer, .LayerSubmitFlags = flags};
        merged.clear();
        compositor.CombineLayerSubmits({&submit, 1}, merged);
        compositor.CountEndedFrame();
        std::vector<int32_t> ids;
        std::ranges::transform(merged, std::back_inserter(ids), &zdxLayerSubmit::LayerId);
        return ids;
    }

    static constexpr zdxLayerDesc kQuad{zdxShape_Quad, zdxLayout_Mono, {64, 32}};

    BareCompositor m_compositor;
    LayerSubmitList m_merged;
    int32_t m_slot = 0;
};

// Commands come due by the frames that were ended, whatever indices the engine gives them.
TEST_F(LayerQueueTest, ALayerIsMadeAtTheNextEndAndDestroyedTwoEndsAfterItsRemoval) {
    const std::vector<int32_t> rows[] = {
        {9, 9, 9, 9, 9, 9},
        {9, 10, 11, 12, 13, 14},
        {9, 3, 2, 1, 0, 0},
        {INT32_MAX - 1, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
    };
    for (const auto& indices : rows) {
        SCOPED_TRACE(testing::PrintToString(indices));
        BareCompositor compositor;  // one per row
        int32_t slot = 0;
        size_t frame = 0;
        const auto end = [&](zdxLayerSubmitFlags flags = zdxLayerSubmitFlag_MergeQueuedLayers) {
            compositor.Record(indices.at(frame++));
            return EndFrameOf(compositor, m_merged, flags);
        };

        EXPECT_TRUE(compositor.EnqueueSetupLayer(kQuad, 0, &slot));
        end(0);
        EXPECT_TRUE(compositor.EnqueueSetupLayer(kQuad, 0, &slot));
        EXPECT_EQ(slot, 0) << "an end without the queued layers runs no command";
        end();
        EXPECT_EQ(slot, 0) << "nothing is written later through the engine's pointer";
        EXPECT_TRUE(compositor.EnqueueSetupLayer(kQuad, 0, &slot));
        const int32_t id = slot;
        ASSERT_TRUE(compositor.HasLayer(id)) << "made at the end after it was queued";
        compositor.EnqueueSubmitLayer("EnqueueSubmitLayer", id, {});
        EXPECT_THAT(end(), ElementsAre(id, kEngineLayer));

        EXPECT_TRUE(compositor.EnqueueDestroyLayer(&slot));
        EXPECT_THAT(end(), ElementsAre(kEngineLayer)) << "removed at the next end";
        end();
        EXPECT_TRUE(compositor.HasLayer(id)) << "one end after its removal";
        end();
        EXPECT_FALSE(compositor.HasLayer(id)) << "two ends after its removal";
    }
}

TEST_F(LayerQueueTest, ADestroyBeforeTheSetupCancelsIt) {
    m_compositor.EnqueueSetupLayer(kQuad, 0, &m_slot);
    m_compositor.EnqueueDestroyLayer(&m_slot);
    EndFrame();
    EXPECT_EQ(NewLayer(), 1);
}

TEST_F(LayerQueueTest, AFailedSetupIsReportedOnceAndCanBeTriedAgain) {
    const Support::LogCapture log;
    m_compositor.createResult = zdxResult_OperationFailed;
    m_compositor.EnqueueSetupLayer(kQuad, 0, &m_slot);
    EndFrame();
    EXPECT_EQ(log.Count(zdxLogLevel_Error, "set-up failed: -1006"), 1);
    EXPECT_FALSE(m_compositor.EnqueueSetupLayer(kQuad, 0, &m_slot));

    m_compositor.createResult = zdxResult_Success;
    EXPECT_TRUE(m_compositor.EnqueueSetupLayer(kQuad, 0, &m_slot));
    EndFrame();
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

    EXPECT_THAT(EndFrame(), ElementsAre(high, low, other, kEngineLayer, low, other));
    EXPECT_EQ(m_merged[3].LayerSubmitFlags, 0u);
}

TEST_F(LayerQueueTest, AQueuedSubmitTakesItsStageAndViewportFromTheLayer) {
    m_compositor.EnqueueSubmitLayer(
        "EnqueueSubmitLayer", NewLayer(),
        {.legacyFlags = 0xFFFFFDFE, .textureStage = 7, .size = {2, 3, 4}, .colorScale = {9, 9, 9, 9}});
    EndFrame();
    const zdxLayerSubmit& submit = m_merged[0];
    EXPECT_EQ(submit.TextureStage, 1);
    EXPECT_EQ(submit.LayerSubmitFlags, 0x3B109u);
    EXPECT_THAT(submit.ViewportRect[1].Size, testing::FieldsAre(64, 32));
    EXPECT_THAT(submit.Shape.Quad.Size, testing::FieldsAre(2, 3));
    EXPECT_EQ(submit.ColorScale.x, 1) << "no colour was given";
}

}  // namespace
