// The engine's reports, and the instance that it makes through the hook, while the library's own mode runs its frames
// on two threads. They take no session lock alone then, so no frame waits for them, and they leave the library's own
// instance and session alone.
#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "sim/engine/engine.h"
#include "sim/headset/frame.h"
#include "sim/headset/instance.h"
#include "support/engine_fixture.h"

namespace {

using Support::Hook;
using namespace std::chrono_literals;
using testing::Each;
using testing::HasSubstr;

constexpr auto kLimit = 10s;

struct Report {
    const char* name;
    // Makes the report, as the engine's OpenXR plug-in would, and checks its answer.
    std::function<void()> make;
    // Whether it is refused with a line of its name: all but the resolver, which is only kept.
    bool refused = true;
};

void PrintTo(const Report& report, std::ostream* out) {
    *out << report.name;
}

constexpr uint64_t kEngineHandle = 0x1234;

const Report kReports[] = {
    {"zdx_UnityOpenXR_HookGetInstanceProcAddr", [] { EXPECT_NE(Hook(Sim::Engine::LoaderResolver()), nullptr); }, false},
    {"zdx_UnityOpenXR_OnInstanceCreate",
     [] { EXPECT_EQ(zdx_UnityOpenXR_OnInstanceCreate(kEngineHandle), zdxResult_WrongState); }},
    {"zdx_UnityOpenXR_OnSessionCreate", [] { zdx_UnityOpenXR_OnSessionCreate(kEngineHandle); }},
    {"zdx_UnityOpenXR_OnAppSpaceChange", [] { zdx_UnityOpenXR_OnAppSpaceChange(kEngineHandle); }},
    {"zdx_UnityOpenXR_OnSessionStateChange",
     [] { zdx_UnityOpenXR_OnSessionStateChange(XR_SESSION_STATE_FOCUSED, XR_SESSION_STATE_STOPPING); }},
    {"zdx_UnityOpenXR_OnSessionDestroy", [] { zdx_UnityOpenXR_OnSessionDestroy(kEngineHandle); }},
    {"zdx_UnityOpenXR_OnInstanceDestroy", [] { zdx_UnityOpenXR_OnInstanceDestroy(kEngineHandle); }},
    // No report, but the hook takes the instance that it made as the report of it would. The engine lets it go again.
    {"xrCreateInstance",
     [] {
         Sim::Script<Sim::InstanceLimit>()->allowsSeveral = true;
         XrInstance instance = XR_NULL_HANDLE;
         EXPECT_EQ(Support::CreateInstanceThroughTheHook({}, instance), XR_SUCCESS);
         EXPECT_EQ(Support::DestroyInstanceUnseen(instance), XR_SUCCESS);
     }},
};

class OwnModeReports : public Support::HeadsetTest, public testing::WithParamInterface<Report> {
protected:
    // Runs `frames` frames as an engine with a game thread and a render thread does: the game thread waits for and
    // updates frame n + 1 while the render thread begins and ends frame n, and the runtime holds that wait until the
    // begin. The report starts on a third thread just before the game thread's wait for frame `reportFrame` goes to the
    // runtime, and the render thread begins the frame before only once the report has had time to queue.
    void RunFramesAroundTheReport(int frames, int reportFrame, const std::function<void()>& report) {
        const auto limit = std::chrono::steady_clock::now() + kLimit;
        std::atomic<int> updated = 0;
        std::atomic<bool> reportQueued = false;
        std::future<void> reported;
        int waits = 0;
        Sim::BeforeCall("xrWaitFrame", [&] {
            if (++waits == reportFrame) {
                reported = std::async(std::launch::async, report);
                reported.wait_for(300ms);
                reportQueued = true;
            }
        });
        auto game = std::async(std::launch::async, [&] {
            for (int frame = 1; frame <= frames; ++frame) {
                EXPECT_EQ(zdx_WaitToBeginFrame(frame), zdxResult_Success) << "frame " << frame;
                EXPECT_EQ(zdx_Update3(zdxStateSource_Frame, frame, 0), zdxResult_Success) << "frame " << frame;
                updated = frame;
            }
        });
        const uint64_t first = Sim::LastFrame().number;
        int ended = 0;
        for (int frame = 1; frame <= frames; ++frame) {
            const auto due = [&] { return updated >= frame && (frame != reportFrame - 1 || reportQueued); };
            while (!due() && std::chrono::steady_clock::now() < limit) {
                std::this_thread::sleep_for(1ms);
            }
            if (!due()) {
                ADD_FAILURE() << "frame " << frame << " was never waited for";
                break;
            }
            EXPECT_EQ(zdx_BeginFrame4(frame, nullptr), zdxResult_Success) << "frame " << frame;
            EXPECT_EQ(EndFrame(frame, {Submit(m_eyeLayer, frame)}), zdxResult_Success) << "frame " << frame;
            ++ended;
        }
        ASSERT_EQ(game.wait_for(kLimit), std::future_status::ready) << "the game thread is stuck";
        game.get();
        Sim::BeforeCall("xrWaitFrame", {});
        ASSERT_TRUE(reported.valid());
        ASSERT_EQ(reported.wait_for(kLimit), std::future_status::ready) << "the report never answered";
        reported.get();
        EXPECT_EQ(Sim::LastFrame().number, first + static_cast<uint64_t>(frames));
        EXPECT_EQ(ended, frames);
    }
};

TEST_P(OwnModeReports, NeitherWaitForTheFramesOnTwoThreadsNorChangeTheLibrarysSession) {
    const Report& report = GetParam();
    Sim::Script<Sim::Display>()->patience = 3s;  // a wait that is never let through fails instead of hanging
    StartSession();
    const std::vector<std::string> handles = Sim::LiveHandles();

    RunFramesAroundTheReport(6, 3, report.make);

    const std::string refusal =
        std::string("[") + report.name + "] the library's own mode runs, and keeps its instance and session; refused";
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error, refusal), report.refused ? 1 : 0);
    if (report.refused) {
        EXPECT_THAT(m_log.Errors(), Each(HasSubstr(refusal)));
    } else {
        EXPECT_THAT(m_log.Errors(), testing::IsEmpty());
    }
    EXPECT_EQ(Sim::LiveHandles(), handles);
    EXPECT_EQ(zdx_GetInitialized(), zdxBool_True);
    m_frameIndex = 7;
    RunFrame();
}

INSTANTIATE_TEST_SUITE_P(EachReport, OwnModeReports, testing::ValuesIn(kReports),
                         [](const auto& info) { return std::string(info.param.name); });

// A report from within the log line of its own refusal, as from an engine's callback that reports from every line.
int g_nestedReports = 0;

void ReportAgain(int32_t /*level*/, const char* /*text*/, size_t /*length*/) {
    ++g_nestedReports;
    EXPECT_EQ(zdx_UnityOpenXR_OnInstanceCreate(kEngineHandle), zdxResult_WrongState);
}

TEST_F(OwnModeReports, AReportFromTheLogLineOfItsOwnRefusalIsRefusedOnceMore) {
    StartSession();
    zdx_SetLogCallback2(ReportAgain);
    EXPECT_EQ(zdx_UnityOpenXR_OnInstanceCreate(kEngineHandle), zdxResult_WrongState);
    zdx_SetLogCallback2(nullptr);
    // The report's own line and its refusal each reach the callback; what the callback's reports log does not.
    EXPECT_EQ(g_nestedReports, 2);
    EXPECT_EQ(zdx_GetInitialized(), zdxBool_True);
    RunFrame();
}

}  // namespace
