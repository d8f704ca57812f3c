// What the library keeps of a session once it has been shut down, in either mode. Each instance that it makes and
// destroys, and each compositor, must give back all that it took, or memory grows with every re-initialization. A
// setting that a cycle replaces may stay, but not more of it after three cycles than after one.
#include <gmock/gmock.h>

#include <utility>

#include "allocation/counter.h"
#include "support/engine_fixture.h"

namespace {

// What the library still holds of what it took in one cycle, and in three.
template <class Cycle>
std::pair<Support::KeptMemory, Support::KeptMemory> KeptAfterOneAndThree(Cycle cycle) {
    cycle();  // the first also makes what lasts as long as the process
    const Support::KeptMemory one = Support::MemoryKeptByLibrary(cycle);
    const Support::KeptMemory three = Support::MemoryKeptByLibrary([&] {
        for (int count = 0; count < 3; ++count) {
            cycle();
        }
    });
    return {one, three};
}

class KeptAfterShutdown : public Support::EachApiTest {
protected:
    void RunSession() {
        StartSession();
        const Support::TestLayer quad = SetupLayer(zdxShape_Quad);
        for (int frame = 0; frame < 3; ++frame) {
            RunFrame({Submit(quad)});
        }
        Shutdown();
        m_log.Clear();
    }
};

INSTANTIATE_FOR_EACH_API(KeptAfterShutdown);

TEST_P(KeptAfterShutdown, IsNothing) {
    const auto [one, three] = KeptAfterOneAndThree([&] { RunSession(); });
    EXPECT_EQ(one, Support::KeptMemory{});
    EXPECT_EQ(three, Support::KeptMemory{});
}

class KeptAfterTheEnginesInstance : public Support::EngineTest {
protected:
    void RunInstance() {
        StartEngine();
        int32_t layerId = 0;
        SetupQueuedLayer(DescribeLayer(zdxShape_Quad), layerId);
        SubmitQueuedLayer(layerId, zdxQueuedLayerFlag_Overlay);
        RunEngineFrame();
        m_engine->DestroyInstance();
        m_log.Clear();
    }
};

TEST_F(KeptAfterTheEnginesInstance, DoesNotGrow) {
    const auto [one, three] = KeptAfterOneAndThree([&] { RunInstance(); });
    EXPECT_EQ(three, one);
}

}  // namespace
