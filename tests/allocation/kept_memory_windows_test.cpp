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

// The OpenXR loader linked into the library lets go of its record of each destroyed instance without freeing it, so
// every initialization leaves that one record behind (4.5 KiB with Debian's loader 1.0.20). Whatever the library keeps
// of a session would come on top of it, and grow with what the session did.
TEST_P(KeptAfterShutdown, IsOnlyTheLoadersRecordOfTheInstance) {
    constexpr size_t kLoaderRecordLimit = 8 * 1024;
    const auto [one, three] = KeptAfterOneAndThree([&] { RunSession(); });
    EXPECT_LE(one.bytes, kLoaderRecordLimit);
    EXPECT_EQ(three.blocks, 3 * one.blocks);
    EXPECT_EQ(three.bytes, 3 * one.bytes);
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
