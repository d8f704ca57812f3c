#include <gmock/gmock.h>

#include <chrono>
#include <future>
#include <thread>

#include "support/fixture.h"
#include "support/frame_steps.h"

using namespace testing;

namespace {

bool Flag(zdxResult (*get)(zdxBool*)) {
    zdxBool value = -1;
    EXPECT_EQ(get(&value), zdxResult_Success);
    return value == zdxBool_True;
}

class FrameLoop : public Support::HeadsetTest {
protected:
    void SetUp() override { StartSession(); }

    void ExpectFramesArrive() {
        const uint64_t before = Sim::LastFrame().number;
        RunFrame();
        EXPECT_EQ(Sim::LastFrame().number, before + 1);
    }
};

TEST_F(FrameLoop, RefusesStepsOutOfOrderAndBadSubmits) {
    const zdxLayerSubmit* nothing = nullptr;
    EXPECT_EQ(EndFrame({Submit(m_eyeLayer)}), zdxResult_WrongState);
    EXPECT_EQ(zdx_BeginFrame2(m_frameIndex), zdxResult_WrongState) << "it needs the distortion window";
    Sim::FailOnce("xrWaitFrame");
    EXPECT_EQ(zdx_WaitToBeginFrame(m_frameIndex), zdxResult_OperationFailed);
    EXPECT_EQ(zdx_BeginFrame3(m_frameIndex), zdxResult_Failure);

    BeginFrame();
    const zdxLayerSubmit unknown{.LayerId = 42};
    const zdxLayerSubmit eye = Submit(m_eyeLayer);
    const zdxLayerSubmit* const submits[] = {&eye, &unknown};
    EXPECT_EQ(zdx_EndFrame3(m_frameIndex, submits, 2), zdxResult_OperationFailed);
    EXPECT_EQ(zdx_EndFrame3(m_frameIndex, submits, -1), zdxResult_InvalidArgument);
    EXPECT_EQ(zdx_EndFrame3(m_frameIndex, &nothing, 1), zdxResult_InvalidArgument);
    EXPECT_EQ(zdx_EndFrame3(m_frameIndex, nullptr, 0), zdxResult_InvalidArgument);
    EXPECT_EQ(zdx_EndFrame3(m_frameIndex, nullptr, 0), zdxResult_InvalidArgument);
    EXPECT_EQ(m_log.Count("no layerSubmits"), 1);
    EXPECT_EQ(Sim::CallCount("xrEndFrame"), 0u);

    EXPECT_EQ(zdx_EndFrame3(m_frameIndex, submits, 1), zdxResult_Success);
    EXPECT_EQ(Sim::LastFrame().displayTime, Sim::Read<Sim::Display>().predictedTime);
    EXPECT_EQ(zdx_EndFrame3(m_frameIndex, submits, 1), zdxResult_WrongState);
}

TEST_F(FrameLoop, MapsTheRuntimesResults) {
    const std::pair<XrResult, zdxResult> cases[] = {{XR_ERROR_RUNTIME_FAILURE, -1006},
                                                    {XR_ERROR_VALIDATION_FAILURE, -1001},
                                                    {XR_ERROR_SESSION_LOST, -1000},
                                                    {XR_SESSION_LOSS_PENDING, 0}};
    for (const auto& [fromRuntime, expected] : cases) {
        BeginFrame();
        Sim::FailOnce("xrEndFrame", fromRuntime);
        EXPECT_EQ(EndFrame({Submit(m_eyeLayer)}), expected) << fromRuntime;
    }
    ExpectFramesArrive();
}

TEST_F(FrameLoop, FollowsFocusAndTheRequestToQuit) {
    const auto status = [&] {
        RunFrame();
        return std::array{Flag(zdx_GetAppHasVrFocus2), Flag(zdx_GetAppHasInputFocus), Flag(zdx_GetAppShouldQuit2)};
    };
    EXPECT_THAT(status(), ElementsAre(true, true, false));
    Sim::SetFocused(false);
    EXPECT_THAT(status(), ElementsAre(true, false, false));
    Sim::SetVisible(false);
    EXPECT_THAT(status(), ElementsAre(false, false, false));
    Sim::RequestExit();
    EXPECT_THAT(status(), ElementsAre(false, false, true));
}

TEST_F(FrameLoop, FinishesItsFrameWhenTheHeadsetIsTakenOffAndResumesLater) {
    const Support::TestLayer other = SetupLayer(zdxShape_Quad);
    BeginFrame();
    Sim::TakeOff();
    ASSERT_EQ(zdx_WaitToBeginFrame(m_frameIndex + 1), zdxResult_Success);  // sees STOPPING in mid-frame
    EXPECT_EQ(Sim::CallCount("xrEndSession"), 0u);
    EXPECT_EQ(EndFrame({Submit(m_eyeLayer), Submit(other)}), zdxResult_Success);
    EXPECT_EQ(Sim::LastFrame().number, 1u);
    EXPECT_EQ(Sim::SessionState(), XR_SESSION_STATE_IDLE);

    RunFrame();
    RunFrame();
    EXPECT_EQ(Sim::CallCount("xrWaitFrame"), 1u);

    Sim::PutOn();
    ExpectFramesArrive();
    EXPECT_THAT(m_log.Errors(), IsEmpty());
}

// Without submits there is nothing to show, whether or not the runtime would be told.
TEST_F(FrameLoop, RefusesAnEndWithoutSubmitsAlsoWhileTheSessionIsStopped) {
    RunFrame();
    Sim::TakeOff();
    RunFrame();
    ASSERT_EQ(Sim::SessionState(), XR_SESSION_STATE_IDLE);
    const uint64_t framesBefore = Sim::CallCount("xrEndFrame");

    BeginFrame();
    EXPECT_EQ(zdx_EndFrame4(m_frameIndex, nullptr, 0, nullptr), zdxResult_InvalidArgument);
    EXPECT_EQ(EndFrame({Submit(m_eyeLayer)}), zdxResult_Success) << "the frame is still begun";
    EXPECT_EQ(Sim::CallCount("xrEndFrame"), framesBefore);

    Sim::PutOn();
    ExpectFramesArrive();
}

TEST_F(FrameLoop, StopsEvenIfTheFrameInFlightIsNeverEnded) {
    BeginFrame();
    Sim::TakeOff();
    ++m_frameIndex;
    RunFrame();
    EXPECT_EQ(Sim::SessionState(), XR_SESSION_STATE_IDLE);
    Sim::PutOn();
    ExpectFramesArrive();
}

TEST_F(FrameLoop, DoesNotRunASessionThatFailedToBegin) {
    RunFrame();
    Sim::TakeOff();
    RunFrame();
    Sim::FailOnce("xrBeginSession");
    Sim::PutOn();
    RunFrame();
    EXPECT_EQ(Sim::CallCount("xrBeginSession"), 2u);
    EXPECT_EQ(Sim::CallCount("xrWaitFrame"), 1u);
}

TEST_F(FrameLoop, ShowsTheStageThatTheEngineChoseAndLeavesOutOneThatDoesNotExist) {
    const Support::TestLayer quad = SetupLayer(zdxShape_Quad);
    zdxLayerSubmit submit = Submit(quad);
    for (const int32_t stage : {2, 2, 0, 1, 0}) {
        submit.TextureStage = stage;
        RunFrame({submit});
        EXPECT_EQ(Sim::LastFrame().layers.at(1).image.imageIndex, static_cast<uint32_t>(stage));
    }
    for (const int32_t stage : {3, -1}) {
        submit.TextureStage = stage;
        BeginFrame();
        EXPECT_EQ(EndFrame({Submit(m_eyeLayer), submit}), zdxResult_InvalidArgument);
        EXPECT_THAT(Sim::LastFrame().layers, SizeIs(1));
    }
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error, "zdx_EndFrame4: invalid TextureStage"), 2);
}

TEST_F(FrameLoop, RecoversFromFailedSwapchainSteps) {
    RunFrame();
    for (const char* function : {"xrAcquireSwapchainImage", "xrWaitSwapchainImage", "xrReleaseSwapchainImage"}) {
        SCOPED_TRACE(function);
        Sim::FailAlways(function);
        ExpectFramesArrive();
        Sim::StopFailing(function);
        RunFrame();
        EXPECT_EQ(Sim::LastFrame().layers.at(0).views[1].image.imageIndex, static_cast<uint32_t>(m_frameIndex - 1) % 3);
    }

    Sim::FailNth("xrWaitSwapchainImage", 1, XR_TIMEOUT_EXPIRED, 9);
    RunFrame();
    EXPECT_EQ(m_log.Count("timeout after"), 0);
    Sim::FailNth("xrWaitSwapchainImage", 1, XR_TIMEOUT_EXPIRED, 10);
    RunFrame();
    EXPECT_EQ(m_log.Count("xrWaitSwapchainImage() timeout after 10 rounds"), 1);
}

// ---- Frame steps as the runtime counts them, whatever indices the engine gives its frames

using Support::FrameCall;
using Support::FrameStep;
using Support::Repeat;

constexpr int32_t kRefused = zdxResult_WrongState;
constexpr int32_t kTrue = zdxBool_True;

FrameStep Wait(int32_t index, int32_t answer = 0) {
    return {FrameCall::Wait, index, answer};
}
FrameStep Update(int32_t index) {
    return {FrameCall::Update, index};
}
FrameStep Begin(int32_t index, int32_t answer = 0) {
    return {FrameCall::Begin, index, answer};
}
FrameStep End(int32_t index, int32_t answer = 0) {
    return {FrameCall::End, index, answer};
}
FrameStep OldestUpdate(int32_t index) {
    return {FrameCall::OldestUpdate, index, kTrue};
}
FrameStep OldestBegin(int32_t index) {
    return {FrameCall::OldestBegin, index, kTrue};
}
FrameStep OldestEnd(int32_t index) {
    return {FrameCall::OldestEnd, index, kTrue};
}

// Each frame waited for before the one before it is ended, as OpenXR allows.
std::vector<FrameStep> Pipelined(std::vector<int32_t> indices) {
    std::vector<FrameStep> steps{Wait(indices[0]), Update(indices[0]), Begin(indices[0])};
    for (size_t i = 1; i < indices.size(); ++i) {
        steps.insert(steps.end(), {Wait(indices[i]), Update(indices[i]), End(indices[i - 1]), Begin(indices[i])});
    }
    steps.push_back(End(indices.back()));
    return steps;
}

// ---- Index patterns

struct IndexPattern {
    const char* name;
    std::vector<int32_t> indices;
    /// Consecutive frames fall into one slot of the ring (the index modulo 64, -1 being the current frame).
    bool oneSlot;
};

const IndexPattern kIndexPatterns[] = {
    {"indices that count up", {1, 2, 3, 4, 5, 6}, false},
    {"the same index", {7, 7, 7, 7, 7, 7}, true},
    {"-1", {-1, -1, -1, -1, -1, -1}, true},
    {"indices 64 apart", {3, 67, 131, 195, 259, 323}, true},
    {"indices that go back, as a counter restarted", {40, 41, 42, 0, 1, 2}, false},
};

/// The answers of one generation of calls. The oldest ones answer a frame that they leave alone with success.
struct CallSet {
    const char* name;
    FrameCall update, begin, end;
    int32_t done;             // the answer of a step that was made
    int32_t updateRefused;    // the answer of an update that another frame's slot refuses
    int32_t beginRefused;     // the answer of a begin or an end of a frame whose wait was refused
};

const CallSet kCurrentCalls{"the current calls", FrameCall::Update, FrameCall::Begin, FrameCall::End, 0,
                            kRefused,            kRefused};
const CallSet kOldestCalls{"the oldest calls", FrameCall::OldestUpdate, FrameCall::OldestBegin, FrameCall::OldestEnd,
                           kTrue,              zdxBool_False,          kTrue};

/// How the frames of a row follow each other.
enum class Pace {
    FrameAtATime,
    // Each frame waited for and updated before the one before it ends.
    Pipelined,
    // Each frame waited for while the one before it ends, and updated after that: a game thread and a render thread.
    Overlapping,
};

/// Two frames in flight need two slots: where the pattern gives them one, the second one's wait is refused at once,
/// and with it its begin and end, while the first is shown as usual, with its own views and display time.
Support::FrameStepRow MakeRow(const IndexPattern& pattern, const CallSet& calls, Pace pace) {
    const std::vector<int32_t>& indices = pattern.indices;
    const auto step = [](FrameCall call, int32_t index, int32_t answer) { return FrameStep{call, index, answer}; };
    constexpr const char* kPaces[] = {"a frame at a time", "pipelined", "overlapping"};
    Support::FrameStepRow row{
        std::string(pattern.name) + ", " + kPaces[static_cast<int>(pace)] + ", through " + calls.name, {}, 0};
    if (pace == Pace::FrameAtATime) {
        for (const int32_t index : indices) {
            row.steps.insert(row.steps.end(), {Wait(index), step(calls.update, index, calls.done),
                                               step(calls.begin, index, calls.done), step(calls.end, index, calls.done)});
        }
        row.shown = indices.size();
        return row;
    }
    row.steps = {Wait(indices[0]), step(calls.update, indices[0], calls.done), step(calls.begin, indices[0], calls.done)};
    bool previousInFlight = true;
    for (size_t i = 1; i < indices.size(); ++i) {
        const bool refused = pattern.oneSlot && previousInFlight;
        const FrameStep wait = Wait(indices[i], refused ? kRefused : 0);
        const FrameStep end = step(calls.end, indices[i - 1], previousInFlight ? calls.done : calls.beginRefused);
        // An update of the frame in flight by its own index updates it; by another index, it is refused.
        const bool updateRefused = pace == Pace::Pipelined && refused && indices[i] != indices[i - 1];
        const FrameStep update = step(calls.update, indices[i], updateRefused ? calls.updateRefused : calls.done);
        const FrameStep begin = step(calls.begin, indices[i], refused ? calls.beginRefused : calls.done);
        if (pace == Pace::Pipelined) {
            row.steps.insert(row.steps.end(), {wait, update, end, begin});
        } else {
            row.steps.insert(row.steps.end(), {wait, end, update, begin});
        }
        row.shown += previousInFlight ? 1 : 0;
        previousInFlight = !refused;
    }
    row.steps.push_back(step(calls.end, indices.back(), previousInFlight ? calls.done : calls.beginRefused));
    row.shown += previousInFlight ? 1 : 0;
    return row;
}

class FrameSteps : public Support::HeadsetTest {
protected:
    void SetUp() override {
        // A wait that the headset holds for want of a begin fails soon, so that a hang shows as a failure.
        Sim::Script<Sim::Display>()->patience = std::chrono::seconds(2);
    }

    // Each row on a library started afresh, with the distortion window of the oldest calls.
    void Expect(const Support::FrameStepRow& row, const Support::FrameStepOptions& options = {}) {
        Restart();
        Support::ExpectFrameSteps(
            row,
            [this](const FrameStep& step) -> int32_t {
                if (step.call == FrameCall::LoseSession) {
                    Sim::LoseSession();
                    Restart();
                    return 0;
                }
                return Support::CallLibrary(step, Submit(m_eyeLayer, m_ends++));
            },
            options);
    }

    // Every index pattern at each pace, through the calls.
    void ExpectIndexPatterns(const CallSet& calls, Support::FrameStepOptions options) {
        options.checksSettings = calls.end == FrameCall::OldestEnd;
        for (const IndexPattern& pattern : kIndexPatterns) {
            for (const Pace pace : {Pace::FrameAtATime, Pace::Pipelined, Pace::Overlapping}) {
                // The headset holds the waits only where an end runs beside one.
                Support::FrameStepOptions paced = options;
                if (pace != Pace::Overlapping) {
                    paced.heldWait = {};
                }
                Sim::BeforeCall("xrWaitFrame", paced.heldWait.count() == 0 ? std::function<void()>() : [&paced] {
                    std::this_thread::sleep_for(paced.heldWait);
                });
                Expect(MakeRow(pattern, calls, pace), paced);
            }
        }
        Sim::BeforeCall("xrWaitFrame", nullptr);
    }

private:
    void Restart() {
        if (zdx_GetInitialized() == zdxBool_True) {
            Shutdown();
        }
        StartSession();
        MUST_SUCCEED(zdx_SetupDistortionWindow3(0));
    }

    std::atomic<int32_t> m_ends = 0;
};

// Each frame in flight is shown once, with its own views, display time and settings; a wait that would share a slot
// with a frame in flight is refused at once.
TEST_F(FrameSteps, IndexPatternsThroughTheCurrentCalls) {
    ExpectIndexPatterns(kCurrentCalls, {});
}

TEST_F(FrameSteps, IndexPatternsThroughTheOldestCalls) {
    ExpectIndexPatterns(kOldestCalls, {});
}

// The game thread waits while the render thread ends the frame before; the headset holds each wait a while, and no
// end waits for it.
TEST_F(FrameSteps, IndexPatternsOnTheGameAndRenderThreads) {
    for (const CallSet& calls : {kCurrentCalls, kOldestCalls}) {
        ExpectIndexPatterns(calls, {.twoThreads = true, .heldWait = std::chrono::milliseconds(200)});
    }
}

TEST_F(FrameSteps, FollowTheRuntimesCountWhateverTheIndices) {
    const Support::FrameStepRow rows[] = {
        {"pipelined with skipped and backward indices", Pipelined({10, 30, 7, 8, 2}), 5},
        {"skipped and backward indices, a frame at a time",
         {Wait(10), Update(10), Begin(10), End(10), Wait(40), Update(40), Begin(40), End(40), Wait(3), Update(3),
          Begin(3), End(3)},
         3},
        {"-1 begins and ends the frame that was waited for by its index",
         Repeat({}, 3, {Wait(4), Update(4), Begin(-1), End(-1)}), 3},
        {"-1 waited for, then begun and ended by the index that it stands for",
         {Wait(-1), Update(-1), Begin(0), End(0), Wait(7), Update(7), Begin(-1), End(-1), Wait(-1), Update(-1),
          Begin(7), End(7)},
         3},
        {"-1 updates the frame that was waited for by its index, and keeps its wait",
         Repeat({}, 3, {Wait(4), Update(4), Update(-1), Begin(4), End(-1)}), 3},
        {"an index reused after a lost session",
         {Wait(0),
          Update(0),
          Begin(0),
          {FrameCall::LoseSession},
          Wait(0),
          Update(0),
          Begin(0),
          End(0),
          Wait(0),
          Update(0),
          Begin(0),
          End(0)},
         2},
        {"a discarded frame's slot takes the next wait",
         {Wait(5), Begin(5), Wait(6), Begin(6), End(5, kRefused), Wait(5), End(6), Begin(5), End(5)},
         2},
    };
    for (const auto& row : rows) {
        Expect(row);
    }
}

// None of these reaches the runtime, which would refuse them or hold them for ever.
TEST_F(FrameSteps, StepsOutOfTheRuntimesOrderAreRefused) {
    const Support::FrameStepRow rows[] = {
        {"a begin with no wait", {Begin(5, kRefused), Wait(5), Begin(5), End(5)}, 1},
        {"a second wait before the begin", {Wait(5), Wait(5, kRefused), Begin(5), End(5)}, 1},
        {"a wait 64 away before the begin", {Wait(5), Wait(69, kRefused), Begin(5), End(5)}, 1},
        {"a wait into the slot of the begun frame", {Wait(5), Begin(5), Wait(5, kRefused), End(5)}, 1},
        {"a second begin", {Wait(5), Begin(5), Begin(5, kRefused), End(5)}, 1},
        {"an end with no begin", {Wait(5), End(5, kRefused), Begin(5), End(5)}, 1},
        {"a second end", {Wait(-1), Begin(-1), End(-1), End(-1, kRefused)}, 1},
        {"an end of an ended frame after the next begin",
         {Wait(5), Begin(5), End(5), Wait(6), Begin(6), End(5, kRefused), End(6)},
         2},
        {"an end of a frame that the next begin replaced",
         {Wait(5), Begin(5), Wait(6), Begin(6), End(5, kRefused), End(6)},
         1},
        {"a wait 64 from the begun frame, and an end of a frame 64 before the begun one",
         {Wait(5), Begin(5), Wait(69, kRefused), End(5), Wait(69), Begin(69), End(5, kRefused), End(69)},
         2},
        {"the oldest calls leave a frame that was not waited for alone",
         {OldestBegin(5), OldestEnd(5), Wait(5), OldestUpdate(5), OldestBegin(5), OldestBegin(5), OldestEnd(5),
          OldestEnd(5)},
         1},
    };
    for (const auto& row : rows) {
        Expect(row);
    }
}

class FrameLoopThreads : public FrameLoop {
protected:
    /// Runs `action` on a second thread while this one is inside `function`, and expects it to finish there.
    void During(const char* function, const std::function<void()>& action) {
        Sim::BeforeCall(function, [this, function, action] {
            m_other = std::async(std::launch::async, action);
            EXPECT_EQ(m_other.wait_for(std::chrono::seconds(10)), std::future_status::ready)
                << "stalled by " << function;
        });
    }

    std::future<void> m_other;
};

TEST_F(FrameLoopThreads, QueriesDoNotWaitForTheRuntime) {
    RunFrame();
    for (const char* function : {"xrWaitFrame", "xrLocateViews", "xrBeginFrame", "xrEndFrame"}) {
        During(function, [frame = m_frameIndex] {
            zdxPoseStatef pose;
            zdxEventDataBuffer event;
            EXPECT_EQ(zdx_GetNodePoseState3(zdxStateSource_Frame, frame, zdxNode_Head, &pose), zdxResult_Success);
            EXPECT_GE(zdx_PollEvent(&event), zdxResult_Success);
        });
    }
    RunFrame();
}

TEST_F(FrameLoopThreads, ALayerDestroyedDuringItsFrameLivesUntilTheRuntimeHasIt) {
    const Support::TestLayer quad = SetupLayer(zdxShape_Quad);
    During("xrEndFrame", [&] { EXPECT_EQ(zdx_DestroyLayer(quad.id), zdxResult_Success); });
    RunFrame({Submit(quad)});
    EXPECT_THAT(Sim::LastFrame().layers, SizeIs(3));
    EXPECT_EQ(Sim::CallCount("xrDestroySwapchain"), 1u);
}

}  // namespace
