/*
 * Counts the library's allocations in warm frames when the engine owns the frame loop. The busy
 * game plays between the engine's BeginFrame and EndFrame, and the tests vary how many layers come
 * from the engine and how many from the queue.
 */
#include <gmock/gmock.h>

#include "allocation/busy_game.h"
#include "support/engine_fixture.h"

namespace {

class EngineAllocations : public Support::EngineTest {
protected:
    // The engine's layers are its projection layer and quads; one of the queued layers is a passthrough layer.
    int CountInWarmFrames(size_t engineLayers, size_t queued) {
        StartEngine();
        // Needs at least one engine layer, as the first quad gives its place to the projection
        // layer.
        std::vector layers(engineLayers, m_engine->QuadLayer());
        layers.front() = m_engine->ProjectionLayer();
        Support::BusyGame game([&] {
            MUST_SUCCEED(m_engine->PollEvents());
            MUST_SUCCEED(m_engine->SyncActions());
            MUST_SUCCEED(m_engine->WaitFrame());
            MUST_SUCCEED(m_engine->BeginFrame());
            game.Play();
            MUST_SUCCEED(m_engine->EndFrame(layers));
        });
        for (size_t index = 0; index < queued; ++index) {
            game.AddQueuedLayer(DescribeLayer(index == 0 ? zdxShape_SurfaceProjectedPassthrough : zdxShape_Quad));
        }
        m_log.Clear();

        // At least one layer must be queued for the sum below, which takes the passthrough layer
        // as handed over once: 15 and 1 give 16, 1 and 15 give 30.
        const int count = game.CountAllocationsOfWarmFrames();
        // A queued quad is handed over once for each eye.
        EXPECT_EQ(Sim::LastFrame().layers.size(), engineLayers + 2 * queued - 1);
        EXPECT_THAT(m_log.Errors(), testing::IsEmpty());
        return count;
    }
};

TEST_F(EngineAllocations, NoneWithSixteenLayersOfWhichMostAreTheEngines) {
    EXPECT_EQ(CountInWarmFrames(15, 1), 0);
}

TEST_F(EngineAllocations, NoneWithSixteenLayersOfWhichMostAreQueued) {
    EXPECT_EQ(CountInWarmFrames(1, 15), 0);
}

TEST_F(EngineAllocations, AreSeenInAFrameTooLargeForTheStack) {
    // One allocation or more per counted frame shows that the counter works, so that the zeros
    // above mean something.
    EXPECT_GE(CountInWarmFrames(15, 15), Support::kWarmUpFrames);
}

}  // namespace
