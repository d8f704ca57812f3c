#include <gmock/gmock.h>

#include <functional>

#include "util/compositor/frame_lives.h"

using namespace Yot::Util;

namespace {

constexpr int32_t kFrame = 5;
constexpr int32_t kSameSlot = kFrame + 64;
constexpr int64_t kDisplayTime = 1000;

/// Drives one frame through its steps as the frame loop does, and keeps the life that its wait was given.
struct Engine {
    FrameLives lives;
    uint64_t life = 0;

    void Wait(int32_t frame = kFrame, Reach reach = Reach::Runtime) {
        life = lives.ClaimForWait(frame, reach, false).life;
    }
    void Waited(RuntimeAnswer answer = RuntimeAnswer::Took, int32_t frame = kFrame) {
        lives.WaitDone(frame, life, answer);
    }
    void Begin(RuntimeAnswer answer = RuntimeAnswer::Took, int32_t frame = kFrame) {
        const FrameLives::StepCheck check = lives.CheckBegin(frame);
        lives.BeginDone(frame, check.life, answer, check.verdict == Verdict::CallRuntime, kDisplayTime);
    }
    void End(RuntimeAnswer answer = RuntimeAnswer::Took, int32_t frame = kFrame) {
        const FrameLives::StepCheck check = lives.CheckEnd(frame);
        lives.EndDone(frame, check.life, answer, check.verdict == Verdict::CallRuntime);
    }
    /// Frame 6 waited for and begun.
    void NextFrameBegun() {
        const uint64_t next = lives.ClaimForWait(kFrame + 1, Reach::Runtime, false).life;
        lives.WaitDone(kFrame + 1, next, RuntimeAnswer::Took);
        lives.BeginDone(kFrame + 1, next, RuntimeAnswer::Took, true, kDisplayTime + 1);
    }
};

struct PhaseRow {
    const char* name;
    std::function<void(Engine&)> reach;
    FramePhase phase;
    // What each step of the frame, or of another frame in its slot, finds there.
    Verdict wait;
    bool updateOfAnotherRefused;
    Verdict begin;
    Verdict end;
    bool stopWaits;
};

// The machine as a table: each phase that a frame can reach, and the answer of each step from there.
TEST(FrameLives, EachPhaseAnswersEachStep) {
    using enum Verdict;
    using enum FramePhase;
    const auto took = RuntimeAnswer::Took;
    const auto failed = RuntimeAnswer::Failed;
    const auto dropped = RuntimeAnswer::Dropped;
    const PhaseRow rows[] = {
        {"never waited for", [](Engine&) {}, None, CallRuntime, false, Refuse, Refuse, false},
        {"its wait at the runtime", [](Engine& e) { e.Wait(); }, Waiting, Refuse, true, Refuse, Refuse, true},
        {"waited for", [](Engine& e) { e.Wait(), e.Waited(); }, Waited, Refuse, true, CallRuntime, Refuse, true},
        {"waited for without a session", [](Engine& e) { e.Wait(kFrame, Reach::NoSession); }, Waited, CallRuntime,
         false, Skip, Refuse, false},
        {"its wait failed", [=](Engine& e) { e.Wait(), e.Waited(failed); }, Abandoned, CallRuntime, false, WaitFailed,
         Refuse, false},
        {"its begin failed", [=](Engine& e) { e.Wait(), e.Waited(), e.Begin(failed); }, BeginFailed, CallRuntime, false,
         CallRuntime, Refuse, true},
        {"its begin dropped", [=](Engine& e) { e.Wait(), e.Waited(), e.Begin(dropped); }, Abandoned, CallRuntime, false,
         Refuse, Refuse, false},
        {"begun", [](Engine& e) { e.Wait(), e.Waited(), e.Begin(); }, Begun, Refuse, true, Refuse, CallRuntime, true},
        {"begun without a session", [](Engine& e) { e.Wait(kFrame, Reach::NoSession), e.Begin(); }, Begun, Refuse, true,
         Refuse, Skip, false},
        {"its end failed", [=](Engine& e) { e.Wait(), e.Waited(), e.Begin(), e.End(failed); }, EndFailed, CallRuntime,
         false, Refuse, CallRuntime, true},
        {"its end handed nothing",
         [](Engine& e) {
             e.Wait(), e.Waited(), e.Begin();
             e.lives.EndNotTried(kFrame, e.life);
         },
         EndFailed, CallRuntime, false, Refuse, CallRuntime, true},
        {"ended", [=](Engine& e) { e.Wait(), e.Waited(), e.Begin(), e.End(took); }, Ended, CallRuntime, false, Refuse,
         Refuse, false},
        {"its end dropped", [=](Engine& e) { e.Wait(), e.Waited(), e.Begin(), e.End(dropped); }, Abandoned, CallRuntime,
         false, Refuse, Refuse, false},
        {"discarded by a later begin", [](Engine& e) { e.Wait(), e.Waited(), e.Begin(), e.NextFrameBegun(); },
         Discarded, CallRuntime, false, Refuse, Refuse, true},
        {"passed by a later begin", [](Engine& e) { e.Wait(), e.Waited(), e.NextFrameBegun(); }, Passed, CallRuntime,
         false, Refuse, Refuse, true},
        {"begin failed, then passed", [=](Engine& e) { e.Wait(), e.Waited(), e.Begin(failed), e.NextFrameBegun(); },
         Passed, CallRuntime, false, Refuse, Refuse, true},
    };
    for (const PhaseRow& row : rows) {
        SCOPED_TRACE(row.name);
        const auto fresh = [&] {
            auto engine = std::make_unique<Engine>();
            row.reach(*engine);
            return engine;
        };
        EXPECT_EQ(fresh()->lives.PhaseOf(kFrame), row.phase);
        EXPECT_EQ(fresh()->lives.ClaimForWait(kFrame, Reach::Runtime, false).verdict, row.wait) << "a wait";
        EXPECT_EQ(fresh()->lives.ClaimForWait(kSameSlot, Reach::Runtime, false).verdict, row.wait)
            << "a wait of a frame 64 away";
        EXPECT_FALSE(fresh()->lives.ClaimForUpdate(kFrame).refused) << "an update of the frame";
        EXPECT_EQ(fresh()->lives.ClaimForUpdate(kSameSlot).refused, row.updateOfAnotherRefused)
            << "an update of a frame 64 away";
        EXPECT_EQ(fresh()->lives.CheckBegin(kFrame).verdict, row.begin) << "a begin";
        EXPECT_EQ(fresh()->lives.CheckEnd(kFrame).verdict, row.end) << "an end";
        // The stop waits for a frame that the runtime holds begun also when it was passed or discarded by the
        // engine's view only: here the later frame is the runtime's begun one.
        EXPECT_EQ(fresh()->lives.StopMustWait(), row.stopWaits) << "a stop";
        EXPECT_EQ(fresh()->lives.ClaimForWait(kFrame, Reach::Runtime, true).verdict,
                  row.wait == Refuse ? CallRuntime : row.wait)
            << "the engine's own wait goes to the runtime whatever the slot holds";
    }
}

TEST(FrameLives, ARefusedWaitRefusesTheUpdatesOfItsIndexUntilTheFrameInFlightLeaves) {
    Engine engine;
    engine.Wait(), engine.Waited(), engine.Begin();
    EXPECT_FALSE(engine.lives.ClaimForUpdate(kFrame).refused) << "fresher poses for the frame in flight";
    EXPECT_EQ(engine.lives.ClaimForWait(kFrame, Reach::Runtime, false).verdict, Verdict::Refuse);
    const FrameLives::UpdateClaim refused = engine.lives.ClaimForUpdate(kFrame);
    EXPECT_TRUE(refused.refused) << "the update is for the frame that was refused";
    EXPECT_EQ(refused.inFlight, kFrame);
    engine.End();
    EXPECT_FALSE(engine.lives.ClaimForUpdate(kFrame).refused);
    EXPECT_EQ(engine.lives.ClaimForWait(kFrame, Reach::Runtime, false).verdict, Verdict::CallRuntime);
}

TEST(FrameLives, AFrameGivenUpStaysTheRuntimesUntilTheNextBeginOrTheLibraryClosesIt) {
    Engine engine;
    engine.Wait(), engine.Waited(), engine.Begin(), engine.End(RuntimeAnswer::Failed);
    EXPECT_TRUE(engine.lives.HoldsBegun(kFrame)) << "its end may be tried again";
    const uint64_t givenUp = engine.life;

    engine.Wait();  // the same index: the slot starts a new frame
    EXPECT_EQ(engine.lives.PhaseOf(kFrame), FramePhase::Waiting);
    EXPECT_FALSE(engine.lives.HoldsBegun(kFrame)) << "the new frame is not begun";
    EXPECT_EQ(engine.lives.CheckEnd(kFrame).verdict, Verdict::Refuse);
    ASSERT_TRUE(engine.lives.RuntimeBegun());
    EXPECT_EQ(engine.lives.RuntimeBegun()->life, givenUp);
    EXPECT_EQ(engine.lives.RuntimeBegun()->displayTime, kDisplayTime);

    engine.Waited(), engine.Begin();
    EXPECT_EQ(engine.lives.RuntimeBegun()->life, engine.life) << "the begin discarded it";

    engine.lives.RuntimeFrameClosed(engine.life);
    EXPECT_FALSE(engine.lives.RuntimeBegun());
    EXPECT_EQ(engine.lives.PhaseOf(kFrame), FramePhase::Discarded);
    EXPECT_EQ(engine.lives.CheckEnd(kFrame).verdict, Verdict::Refuse) << "the engine's end would end another frame";
}

TEST(FrameLives, OnlyEndsThatTheRuntimeTookCountForTheQueuedCommands) {
    Engine engine;
    engine.Wait(), engine.Waited(), engine.Begin(), engine.End(RuntimeAnswer::Failed);
    EXPECT_EQ(engine.lives.Ends(), 0);
    engine.End();  // tried again
    EXPECT_EQ(engine.lives.Ends(), 1);
    engine.Wait(kFrame, Reach::NoSession), engine.Begin(), engine.End();
    EXPECT_EQ(engine.lives.PhaseOf(kFrame), FramePhase::Ended);
    EXPECT_EQ(engine.lives.Ends(), 1) << "a frame that did not reach the runtime";
}

TEST(FrameLives, AStoppedSessionLeavesItsFramesNothingToDoAtTheRuntime) {
    Engine engine;
    engine.Wait(kFrame + 1), engine.Waited(RuntimeAnswer::Took, kFrame + 1);
    engine.Wait(), engine.Waited(), engine.Begin();
    EXPECT_EQ(engine.lives.PhaseOf(kFrame + 1), FramePhase::Passed) << "its wait came first";
    EXPECT_TRUE(engine.lives.StopMustWait());

    engine.lives.SessionStopped();
    EXPECT_FALSE(engine.lives.StopMustWait());
    EXPECT_FALSE(engine.lives.RuntimeBegun());
    EXPECT_EQ(engine.lives.CheckEnd(kFrame).verdict, Verdict::Skip);
    engine.End();
    EXPECT_EQ(engine.lives.PhaseOf(kFrame), FramePhase::Ended);
    EXPECT_EQ(engine.lives.Ends(), 0);
}

// A step that finds the session lost leaves the runtime no frame of it, whichever frame the step was for.
TEST(FrameLives, ALostSessionTakesEveryFrameWithIt) {
    Engine engine;
    engine.Wait(), engine.Waited(), engine.Begin();
    engine.Wait(kFrame + 1), engine.Waited(RuntimeAnswer::Took, kFrame + 1);
    engine.Wait(kFrame + 2), engine.Waited(RuntimeAnswer::Lost, kFrame + 2);
    EXPECT_EQ(engine.lives.PhaseOf(kFrame + 2), FramePhase::Abandoned);
    EXPECT_FALSE(engine.lives.RuntimeBegun());
    EXPECT_FALSE(engine.lives.StopMustWait());
    EXPECT_EQ(engine.lives.CheckEnd(kFrame).verdict, Verdict::Skip);
    EXPECT_EQ(engine.lives.CheckBegin(kFrame + 1).verdict, Verdict::Skip);

    Engine notRunning;
    notRunning.Wait(), notRunning.Waited(), notRunning.Begin();
    notRunning.Wait(kFrame + 1), notRunning.Waited(RuntimeAnswer::Dropped, kFrame + 1);
    EXPECT_EQ(notRunning.lives.CheckEnd(kFrame).verdict, Verdict::CallRuntime) << "only the wait's frame went";
}

TEST(FrameLives, TheOrderOfFramesIsTheRuntimesWhateverTheirIndices) {
    Engine engine;
    for (const int32_t frame : {40, 3, 7}) {
        engine.Wait(frame), engine.Waited(RuntimeAnswer::Took, frame);
    }
    const FrameLives::Order order = engine.lives.FrameOrder();
    EXPECT_LT(order.sequence[40], order.sequence[3]);
    EXPECT_LT(order.sequence[3], order.sequence[7]);
    EXPECT_EQ(order.frame[40], 40);
    EXPECT_EQ(order.sequence[0], 0) << "a slot that never held a frame";
}

}  // namespace
