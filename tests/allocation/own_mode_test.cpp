/*
 * Counts the library's allocations in warm frames when the test itself begins and ends them.
 * Layers are set up once and their submits are rewritten in place in each frame, while the busy
 * game adds queued layers on top. The tests stay within sixteen layers and expect none, then go
 * beyond and expect some.
 */
#include <gmock/gmock.h>

#include "allocation/busy_game.h"

namespace {

class Allocations : public Support::EachApiTest {
protected:
    // The eye layer and a passthrough layer are among the `submitted`, and another passthrough layer among the queued.
    int CountInWarmFrames(size_t submitted, size_t queued) {
        Initialize();
        Support::BusyGame game([&] { RunFrameOf(game); });
        zdxLayerDesc eyes = DescribeLayer(zdxShape_EyeFov, zdxLayout_Stereo);
        eyes.DepthFormat = zdxTextureFormat_D16;
        AddLayer(SetupLayer(eyes));
        for (size_t index = 1; index < submitted; ++index) {
            // The shapes go round from the index: 2 is a cubemap, 3 an equirect, 4 a quad again.
            AddLayer(SetupLayer(index == 1 ? kPassthrough : kShapes[index % std::size(kShapes)]));
        }
        for (size_t index = 0; index < queued; ++index) {
            game.AddQueuedLayer(DescribeLayer(index == 0 ? zdxShape_SurfaceProjectedPassthrough : zdxShape_Quad));
        }
        m_log.Clear();

        const int count = game.CountAllocationsOfWarmFrames();
        // Every layer but those three is handed over once for each eye.
        const size_t single = 1 + (submitted > 1 ? 1 : 0) + (queued > 0 ? 1 : 0);
        // With 16 submitted and none queued this is 32 - 2 = 30; with 2 and 14 it is 32 - 3 = 29.
        EXPECT_EQ(Sim::LastFrame().layers.size(), 2 * (submitted + queued) - single);
        EXPECT_THAT(m_log.Errors(), testing::IsEmpty());
        return count;
    }

private:
    static constexpr zdxShape kPassthrough = zdxShape_ReconstructionPassthrough;
    static constexpr zdxShape kShapes[] = {zdxShape_Quad, zdxShape_Cylinder, zdxShape_Cubemap, zdxShape_Equirect};

    void AddLayer(const Support::TestLayer& layer) {
        m_layers.push_back(layer);
        // The pointers outlive later additions because a deque does not move its elements when it
        // grows at the end; a vector would.
        m_pointers.push_back(&m_submits.emplace_back());
    }

    void RunFrameOf(Support::BusyGame& game) {
        BeginFrame();
        game.Play();
        for (size_t index = 0; index < m_layers.size(); ++index) {
            m_submits[index] = Submit(m_layers[index]);
        }
        // Set after the loop and in each frame, since the loop has just overwritten the whole
        // submit and the flag with it.
        m_submits.front().LayerSubmitFlags |= zdxLayerSubmitFlag_MergeQueuedLayers;
        MUST_SUCCEED(
            zdx_EndFrame4(m_frameIndex++, m_pointers.data(), static_cast<int32_t>(m_pointers.size()), nullptr));
    }

    std::vector<Support::TestLayer> m_layers;
    std::deque<zdxLayerSubmit> m_submits;
    std::vector<const zdxLayerSubmit*> m_pointers;
};

TEST_P(Allocations, NoneWithSixteenSubmittedLayers) {
    EXPECT_EQ(CountInWarmFrames(16, 0), 0);
}

TEST_P(Allocations, NoneWithSixteenLayersOfWhichMostAreQueued) {
    EXPECT_EQ(CountInWarmFrames(2, 14), 0);
}

TEST_P(Allocations, AreSeenInAFrameTooLargeForTheStack) {
    // 30 layers are too many here, and one allocation or more per counted frame shows that the
    // counter sees them.
    EXPECT_GE(CountInWarmFrames(16, 14), Support::kWarmUpFrames);
}

INSTANTIATE_FOR_EACH_API(Allocations);

}  // namespace
