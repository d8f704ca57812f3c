// The engine-OpenXR mode's session lock as an engine meets it: reports and resolvers that change hands on one thread
// while the hooked frame calls run on another, and a report made from within one of the library's calls.
#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <future>

#include "sim/headset/frame.h"
#include "support/engine_fixture.h"

namespace {

using testing::IsEmpty;

void* Hook(PFN_xrGetInstanceProcAddr resolver) {
    return zdx_UnityOpenXR_HookGetInstanceProcAddr(reinterpret_cast<void*>(resolver));
}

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
    // Runs `reports` over and over on another thread while the engine runs this many frames, each of which must
    // reach the headset. Returns how often the reports ran.
    int RunFramesBeside(int frames, const std::function<void()>& reports) {
        std::atomic<bool> done = false;
        std::atomic<int> rounds = 0;
        auto other = std::async(std::launch::async, [&] {
            while (!done) {
                reports();
                ++rounds;
            }
        });
        const uint64_t first = Sim::LastFrame().number;
        for (int frame = 0; frame < frames; ++frame) {
            const XrResult result = m_engine->RunFrame();
            EXPECT_EQ(result, XR_SUCCESS) << "frame " << frame;
            if (result != XR_SUCCESS) {
                break;
            }
        }
        done = true;
        other.get();
        EXPECT_EQ(Sim::LastFrame().number, first + frames);
        return rounds;
    }
};

TEST_F(EngineSessionLock, AResolverHandedOverWhileFramesRunOnAnotherThreadLosesNoFrameAndNoLayer) {
    StartEngineWithAQueuedQuad();

    int turn = 0;
    const int rounds =
        RunFramesBeside(150, [&] { Hook(++turn % 2 == 0 ? &ForwardingResolver : Sim::Engine::LoaderResolver()); });
    EXPECT_GT(rounds, 1);
    RunEngineFrame();
    EXPECT_EQ(Sim::LastFrame().layers.size(), 1u + 2u) << "the queued layer, once for each eye, is still merged";
    EXPECT_THAT(m_log.Errors(), IsEmpty());
}

TEST_F(EngineSessionLock, CompositorsThatComeAndGoWhileFramesRunOnAnotherThreadLeaveTheEnginesFramesWhole) {
    StartEngine();
    const uint64_t instance = ValueOf(m_engine->Instance());
    const uint64_t session = ValueOf(m_engine->Session());
    const uint64_t appSpace = ValueOf(m_engine->AppSpace());
    const int rounds = RunFramesBeside(150, [&] {
        EXPECT_EQ(zdx_UnityOpenXR_OnInstanceCreate(instance), zdxResult_Success);
        zdx_UnityOpenXR_OnSessionCreate(session);
        zdx_UnityOpenXR_OnAppSpaceChange(appSpace);
        for (const XrSessionState state : {XR_SESSION_STATE_READY, XR_SESSION_STATE_SYNCHRONIZED,
                                           XR_SESSION_STATE_VISIBLE, XR_SESSION_STATE_FOCUSED}) {
            zdx_UnityOpenXR_OnSessionStateChange(state - 1, state);
        }
    });
    EXPECT_GT(rounds, 1);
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
                endedMeanwhile = report.wait_for(std::chrono::milliseconds(300)) == std::future_status::ready;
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
    });
    RunEngineFrame();
    Sim::BeforeCall("xrLocateSpace", {});
    for (const char* report : {"zdx_UnityOpenXR_OnSessionDestroy", "zdx_UnityOpenXR_OnInstanceDestroy"}) {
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
