// The engine-OpenXR mode's session lock as an engine meets it: reports and resolvers that change hands on one thread
// while the hooked frame calls run on another, and a report made from within one of the library's calls.
#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <future>

#include "sim/headset/frame.h"
#include "support/engine_fixture.h"

namespace {

using Support::Hook;
using testing::IsEmpty;

// Another resolver of the engine's, which leads to the same loader.
XrResult XRAPI_CALL ForwardingResolver(XrInstance instance, const char* name, PFN_xrVoidFunction* function) {
    return Sim::Engine::LoaderResolver()(instance, name, function);
}

template <class Handle>
uint64_t ValueOf(Handle handle) {
    return reinterpret_cast<uint64_t>(handle);
}

class EngineSessionLock : public Support::EngineTest {
protected:
    // Runs `reports` over and over on another thread while the engine runs frames, each of which must reach the
    // headset: at least `frames` of them, and on until the reports have run `rounds` times, so that the two threads
    // interleave however the machine schedules them. Reports that the frames keep out fail the time limit.
    void RunFramesBeside(int frames, int rounds, const std::function<void()>& reports) {
        std::atomic<bool> done = false;
        std::atomic<int> reported = 0;
        auto other = std::async(std::launch::async, [&] {
            while (!done) {
                reports();
                ++reported;
            }
        });
        const uint64_t first = Sim::LastFrame().number;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        int ran = 0;
        while ((ran < frames || reported < rounds) && std::chrono::steady_clock::now() < limit) {
            const XrResult result = m_engine->RunFrame();
            EXPECT_EQ(result, XR_SUCCESS) << "frame " << ran;
            if (result != XR_SUCCESS) {
                break;
            }
            ++ran;
        }
        EXPECT_GE(reported, rounds) << "the reports were kept out for " << ran << " frames";
        done = true;
        other.get();
        EXPECT_EQ(Sim::LastFrame().number, first + ran);
    }
};

TEST_F(EngineSessionLock, AResolverHandedOverWhileFramesRunOnAnotherThreadLosesNoFrameAndNoLayer) {
    StartEngineWithAQueuedQuad();

    int turn = 0;
    RunFramesBeside(150, 20, [&] { Hook(++turn % 2 == 0 ? &ForwardingResolver : Sim::Engine::LoaderResolver()); });
    RunEngineFrame();
    EXPECT_EQ(Sim::LastFrame().layers.size(), 1u + 2u) << "the queued layer, once for each eye, is still merged";
    EXPECT_THAT(m_log.Errors(), IsEmpty());
}

TEST_F(EngineSessionLock, CompositorsThatComeAndGoWhileFramesRunOnAnotherThreadLeaveTheEnginesFramesWhole) {
    StartEngine();
    const uint64_t instance = ValueOf(m_engine->Instance());
    const uint64_t session = ValueOf(m_engine->Session());
    const uint64_t appSpace = ValueOf(m_engine->AppSpace());
    RunFramesBeside(150, 20, [&] {
        EXPECT_EQ(zdx_UnityOpenXR_OnInstanceCreate(instance), zdxResult_Success);
        zdx_UnityOpenXR_OnSessionCreate(session);
        zdx_UnityOpenXR_OnAppSpaceChange(appSpace);
        for (const XrSessionState state : {XR_SESSION_STATE_READY, XR_SESSION_STATE_SYNCHRONIZED,
                                           XR_SESSION_STATE_VISIBLE, XR_SESSION_STATE_FOCUSED}) {
            zdx_UnityOpenXR_OnSessionStateChange(state - 1, state);
        }
    });
    EXPECT_THAT(m_log.Errors(), IsEmpty());
}

// A report waits for the hooked calls that are under way, so that none of them works on a compositor, a space or a
// dispatch entry that the report ends or rewrites. The runtime's wait is the exception: it may wait for a begin on the
// thread that reports.
TEST_F(EngineSessionLock, AReportWaitsForTheHookedBeginAndEndButNotForTheRuntimesWait) {
    struct Case {
        const char* call;
        bool reportMayEnd;
    };
    StartEngine();
    const uint64_t appSpace = ValueOf(m_engine->AppSpace());
    for (const Case& test : {Case{"xrBeginFrame", false}, Case{"xrEndFrame", false}, Case{"xrWaitFrame", true}}) {
        SCOPED_TRACE(test.call);
        std::future<void> report;
        bool endedMeanwhile = false;
        Sim::BeforeCall(test.call, [&] {
            if (!report.valid()) {
                report = std::async(std::launch::async, [&] { zdx_UnityOpenXR_OnAppSpaceChange(appSpace); });
                // Long enough for a report that nothing keeps out to end on a busy machine.
                const auto patience = test.reportMayEnd ? std::chrono::seconds(10) : std::chrono::milliseconds(300);
                endedMeanwhile = report.wait_for(patience) == std::future_status::ready;
            }
        });
        RunEngineFrame();
        Sim::BeforeCall(test.call, {});
        ASSERT_TRUE(report.valid());
        report.get();
        EXPECT_EQ(endedMeanwhile, test.reportMayEnd);
    }
    RunEngineFrame();
    EXPECT_THAT(m_log.Errors(), IsEmpty());
}

TEST_F(EngineSessionLock, AReportFromWithinACallOfTheLibrarysIsRefusedAndChangesNothing) {
    StartEngineWithAQueuedQuad();
    const std::vector<std::string> handles = Sim::LiveHandles();

    // As the engine's code that runs inside a runtime call that only the library makes, as a log handler would.
    const uint64_t session = ValueOf(m_engine->Session());
    const uint64_t instance = ValueOf(m_engine->Instance());
    Sim::BeforeCall("xrLocateSpace", [&] {
        zdx_UnityOpenXR_OnSessionDestroy(session);
        zdx_UnityOpenXR_OnInstanceDestroy(instance);
        EXPECT_EQ(zdx_UnityOpenXR_OnInstanceCreate(instance), zdxResult_WrongState);
    });
    RunEngineFrame();
    Sim::BeforeCall("xrLocateSpace", {});
    for (const char* report : {"zdx_UnityOpenXR_OnSessionDestroy", "zdx_UnityOpenXR_OnInstanceDestroy",
                               "zdx_UnityOpenXR_OnInstanceCreate"}) {
        EXPECT_GE(m_log.Count(zdxLogLevel_Error,
                              std::string("[") + report +
                                  "] reported from within a call of the library's, which holds the session lock; "
                                  "refused"),
                  1)
            << report;
    }

    EXPECT_EQ(zdx_GetInitialized(), zdxBool_True);
    EXPECT_EQ(Sim::LiveHandles(), handles);
    RunEngineFrame();
    EXPECT_EQ(Sim::LastFrame().layers.size(), 1u + 2u);
}

}  // namespace
