// Seeded random walks of the frame loop, checked step by step against a small model of OpenXR's rules and of the
// frame states that frame.h promises. An engine waits for, updates, begins and ends frames, from one thread or with
// each wait beside the end of the frame before on a render thread; it repeats and skips a step now and then, retries a
// failed end or goes on without it, and gives its frames indices that count up, stay the same, are -1, lie 64 apart or
// go back. Meanwhile the runtime fails a call now and then with each answer that it can give, the wearer takes the
// headset off and puts it on, the runtime asks the application to quit or loses the session, and the engine starts
// the library again.
//
// A failure names its seed and step. ZDX_FRAME_WALK_SEED=N runs that seed alone; ZDX_FRAME_WALK_SEEDS=N runs seeds 1
// to N (run the test program itself for many, as ctest gives a test two minutes).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <functional>
#include <future>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/fixture.h"

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZDX_WALK_UNDER_TSAN 1
#endif
#endif

namespace Support {
namespace {

#ifdef ZDX_WALK_UNDER_TSAN
constexpr int kSteps = 2'000;  // the thread sanitizer makes each step many times slower
#else
constexpr int kSteps = 10'000;
#endif
constexpr uint64_t kSeedsInCi = 3;
constexpr int kHistory = 16;  // the items that a failure report lists before the failing one

// ---- The states of a frame ------------------------------------------------------------------------------------------

enum class State { None, Waiting, Waited, Begun, EndFailed, BeginFailed, Ended, Discarded, Passed, Abandoned };

const char* NameOf(State state) {
    constexpr const char* kNames[] = {"none",         "waiting", "waited",    "begun",  "end-failed",
                                      "begin-failed", "ended",   "discarded", "passed", "abandoned"};
    return kNames[static_cast<size_t>(state)];
}

bool InFlight(State state) {
    return state == State::Waiting || state == State::Waited || state == State::Begun;
}

struct ModelFrame {
    uint64_t id = 0;  // the order of its wait among all waits; 0 for a slot that never held a frame
    int32_t index = 0;
    State state = State::None;
    bool noOp = false;  // its steps answer without reaching the runtime
    bool waitFailed = false;
    uint64_t run = 0;  // the session's run in which its wait reached the runtime
    XrTime displayTime = 0;
    std::optional<zdxVector3f> views;  // the left eye that the engine read after its last update
};

std::string Describe(const ModelFrame& frame) {
    return frame.id == 0
               ? "none"
               : std::to_string(frame.index) + ", " + (frame.noOp ? "a no-op frame " : "") + NameOf(frame.state);
}

struct Slot {
    ModelFrame frame;
    std::vector<int32_t> refusedWaits;  // the indices whose wait this frame refused
};

// What the library holds by the rules, and what the headset holds by OpenXR's.
struct Model {
    std::array<Slot, 64> slots{};
    int32_t current = 0;
    uint64_t lastId = 0;
    bool running = false;        // the session runs, as the library and the headset both see it between steps
    uint64_t run = 0;            // counts the session's begins and ends
    XrResult lost = XR_SUCCESS;  // what the runtime answers every call once it lost the session
    uint64_t held = 0;           // the frame that the runtime holds begun
    XrTime heldTime = 0;
    Sim::FrameCounts counts{};    // what the headset must have counted
    std::set<XrTime> shownTimes;  // the frames that the headset was handed, by display time
};

int32_t Resolve(const Model& model, int32_t index) {
    return index == -1 ? model.current : index;
}

Slot& SlotOf(Model& model, int32_t index) {
    return model.slots[static_cast<size_t>(((index % 64) + 64) % 64)];
}

ModelFrame* FindFrame(Model& model, uint64_t id) {
    for (Slot& slot : model.slots) {
        if (id != 0 && slot.frame.id == id) {
            return &slot.frame;
        }
    }
    return nullptr;
}

int32_t Map(XrResult result) {
    if (result >= XR_SUCCESS) {
        return zdxResult_Success;
    }
    if (result == XR_ERROR_RUNTIME_FAILURE) {
        return zdxResult_OperationFailed;
    }
    return result == XR_ERROR_VALIDATION_FAILURE ? zdxResult_InvalidArgument : zdxResult_Failure;
}

// A failure after which the runtime no longer holds the frame.
bool TakesTheFrame(XrResult result) {
    return result == XR_ERROR_SESSION_LOST || result == XR_ERROR_SESSION_NOT_RUNNING ||
           result == XR_ERROR_INSTANCE_LOST;
}

// ---- Steps and what the headset saw of them
// --------------------------------------------------------------------------

enum class Call { Wait, Update, Begin, End };

struct Step {
    Call call = Call::Wait;
    int32_t index = 0;
    const char* failing = nullptr;  // the runtime function that this step's call makes fail, if any
    XrResult failure = XR_SUCCESS;
    bool badSubmit = false;  // the eye layer's submit holds a value that is refused where it enters
    bool noSubmits = false;
};

std::string Describe(const Step& step) {
    constexpr const char* kCalls[] = {"wait", "update", "begin", "end"};
    std::string text = std::string(kCalls[static_cast<size_t>(step.call)]) + "(" + std::to_string(step.index) + ")";
    if (step.failing != nullptr) {
        text += " with " + std::string(step.failing) + " failing " + std::to_string(step.failure);
    }
    text += step.badSubmit ? " with a bad submit" : step.noSubmits ? " with no submits" : "";
    return text;
}

// What the headset has seen so far.
struct Seen {
    uint64_t waits = Sim::CallCount("xrWaitFrame");
    uint64_t begins = Sim::CallCount("xrBeginFrame");
    uint64_t ends = Sim::CallCount("xrEndFrame");
    uint64_t sessionBegins = Sim::CallCount("xrBeginSession");
    uint64_t sessionEnds = Sim::CallCount("xrEndSession");
    Sim::FrameCounts counts = Sim::Read<Sim::FrameCounts>();
    XrTime predicted = Sim::Read<Sim::Display>().predictedTime;
    bool running = Sim::SessionRunning();
    XrSessionState state = Sim::SessionState();

    // The library has seen the stop and waits for a frame to end.
    bool StopPending() const { return running && state == XR_SESSION_STATE_STOPPING; }
};

// What one step answered, and what the headset saw of it.
struct Observed {
    int32_t answer = 0;
    uint64_t waits = 0;  // the step's own calls of xrWaitFrame, xrBeginFrame and xrEndFrame
    uint64_t begins = 0;
    uint64_t ends = 0;
    XrTime predicted = 0;
    bool running = false;
    XrSessionState state = XR_SESSION_STATE_UNKNOWN;
    std::optional<Sim::Frame> shown;  // the frame that the headset was handed during the step
    std::optional<zdxVector3f> views;
    uint64_t waitRun = 0;  // the session's run when the last xrWaitFrame started
    bool stopped = false;  // the session stopped during the step's item, as the end beside the wait completed a stop
};

// The runs of the session, as the runtime's calls start: a wait beside an end may come before or after the stop that
// the end completes, and the restart that follows.
struct RunClock {
    std::atomic<uint64_t> runs{0};
    std::atomic<uint64_t> lastWaitRun{0};

    static RunClock& Get() {
        static RunClock clock;
        return clock;
    }
    static void Install() {
        const auto next = [] { ++Get().runs; };
        Sim::BeforeCall("xrBeginSession", next);
        Sim::BeforeCall("xrEndSession", next);
        Sim::BeforeCall("xrWaitFrame", [] { Get().lastWaitRun = Get().runs.load(); });
    }
};

struct Judge {
    std::vector<std::string> faults;

    void Expect(bool condition, const std::string& fault) {
        if (!condition) {
            faults.push_back(fault);
        }
    }
    void Answer(const std::string& what, int32_t answer, int32_t expected) {
        Expect(answer == expected, what + " answered " + std::to_string(answer) + ", not " + std::to_string(expected));
    }
};

// ---- Readings of what the rules leave open: each is consulted in one place only
// ---------------------------------------

// An update that answers Success makes its index current when it is the highest, but not while the session does not
// run, when it reads nothing.
bool UpdateRaisesTheCurrentFrame(const Model& model) {
    return model.running;
}

// The begin of a frame that its own begin or end left abandoned, as the runtime answered that the session was lost or
// not running: either it is tried at the runtime again, or it answers Failure or WrongState at once. (That of a frame
// whose wait failed answers Failure at once.)
bool BeginOfAnAbandonedFrameAnswers(Judge& judge, const Observed& observed) {
    if (observed.begins > 0) {
        return false;
    }
    judge.Expect(observed.answer == zdxResult_Failure || observed.answer == zdxResult_WrongState,
                 "the begin of an abandoned frame answered " + std::to_string(observed.answer));
    return true;
}

// A begin discards every frame that is begun or whose end failed, no-op ones too, whether or not it reaches the
// runtime. One that the runtime takes also passes every waited or begin-failed frame whose wait came earlier.
bool DiscardedByABegin(const ModelFrame& frame) {
    return frame.state == State::Begun || frame.state == State::EndFailed;
}

void DiscardTheFramesBegunBefore(Model& model, const ModelFrame& begun) {
    for (Slot& slot : model.slots) {
        if (slot.frame.id != 0 && slot.frame.id != begun.id && DiscardedByABegin(slot.frame)) {
            slot.frame.state = State::Discarded;
        }
    }
}

// While the runtime is about to lose the session, a wait may still reach it or answer at once. A wait that met a
// pending stop is held back, also when the end beside it completed that stop and the session runs again by now.
bool WaitMayLeaveTheRuntimeOut(const Observed& observed) {
    return !observed.running || observed.stopped || observed.state == XR_SESSION_STATE_STOPPING ||
           observed.state == XR_SESSION_STATE_LOSS_PENDING;
}

// An end whose only submit was refused where it entered, or that has none, hands the runtime nothing: it keeps its
// frame begun for a retry (its end counts as tried, so the next wait of the slot gives it up), whether or not the frame
// reaches the runtime.
bool EndHandsNothing(const Step& step) {
    return step.noSubmits || step.badSubmit;
}

// An end that does not reach the runtime (refused, or of a no-op frame) may answer for its bad submit instead.
void AnswerOfAnEndBesideTheRuntime(Judge& judge, const std::string& what, const Step& step, int32_t answer,
                                   int32_t expected) {
    if (!step.badSubmit || answer != zdxResult_InvalidArgument) {
        judge.Answer(what, answer, expected);
    }
}

// ---- The model's steps ---------------------------------------------------------------------------------------------

bool Fails(const Step& step, std::string_view function) {
    return step.failing != nullptr && step.failing == function;
}

XrResult RuntimeAnswer(const Model& model, const Step& step, const char* function) {
    if (Fails(step, function)) {
        return step.failure;
    }
    return model.lost;
}

void DropHeldFrame(Model& model) {
    if (model.held != 0) {
        ++model.counts.dropped;
        model.held = 0;
    }
}

// The headset's consequences of a failure that the step scripted.
void NoteScriptedFailure(Model& model, const Step& step, const char* function, XrResult result) {
    if (!Fails(step, function)) {
        return;
    }
    if ((result == XR_ERROR_SESSION_LOST || result == XR_ERROR_INSTANCE_LOST) && model.lost == XR_SUCCESS) {
        model.lost = result;
        DropHeldFrame(model);
        // The library learns of it too: no frame of the session reaches the runtime any more.
        for (Slot& slot : model.slots) {
            slot.frame.noOp = true;
        }
    }
    if (std::string_view(function) == "xrEndFrame" && result == XR_ERROR_SESSION_NOT_RUNNING) {
        DropHeldFrame(model);
    }
}

void CheckShown(Model& model, const ModelFrame& frame, const Observed& observed, Judge& judge) {
    if (!observed.shown) {
        judge.Expect(false, "the runtime took the frame, but the headset was handed none");
        return;
    }
    const Sim::Frame& shown = *observed.shown;
    judge.Expect(shown.displayTime == frame.displayTime, "the headset was handed the frame at " +
                                                             std::to_string(shown.displayTime) + ", not at " +
                                                             std::to_string(frame.displayTime));
    judge.Expect(model.shownTimes.insert(shown.displayTime).second, "the frame was shown twice");
    const auto projection = std::find_if(shown.layers.begin(), shown.layers.end(), [](const Sim::Layer& layer) {
        return layer.type == XR_TYPE_COMPOSITION_LAYER_PROJECTION;
    });
    judge.Expect(projection != shown.layers.end(), "the frame was shown without its eye buffer");
    if (projection != shown.layers.end() && frame.views) {
        const XrVector3f& eye = projection->views[0].pose.position;
        const zdxVector3f& read = *frame.views;
        judge.Expect(
            std::abs(eye.x - read.x) < 1e-5f && std::abs(eye.y - read.y) < 1e-5f && std::abs(eye.z - read.z) < 1e-5f,
            "the frame was shown with other eye views than the engine read for it");
    }
}

void ApplyWait(Model& model, const Step& step, const Observed& observed, Judge& judge) {
    const int32_t index = Resolve(model, step.index);
    Slot& slot = SlotOf(model, index);
    const ModelFrame& frame = slot.frame;
    if (frame.state == State::Waiting || (frame.state == State::Waited && !frame.noOp) || frame.state == State::Begun) {
        judge.Answer("the wait of a slot whose frame is " + Describe(frame), observed.answer, zdxResult_WrongState);
        judge.Expect(observed.waits == 0, "a refused wait reached the runtime");
        slot.refusedWaits.push_back(index);
        return;
    }
    ModelFrame next{++model.lastId, index};
    if (observed.waits == 0) {
        judge.Answer("a wait that did not reach the runtime", observed.answer, zdxResult_Success);
        judge.Expect(WaitMayLeaveTheRuntimeOut(observed), "the wait left the runtime out while the session ran");
        next.state = State::Waited;
        next.noOp = true;
    } else {
        judge.Expect(!observed.running || observed.state != XR_SESSION_STATE_STOPPING,
                     "the wait reached the runtime while a stop was pending");
        const XrResult result = RuntimeAnswer(model, step, "xrWaitFrame");
        judge.Answer("the wait", observed.answer, Map(result));
        next.state = result >= XR_SUCCESS ? State::Waited : State::Abandoned;
        next.waitFailed = result < XR_SUCCESS;
        next.run = observed.waitRun;
        next.displayTime = observed.predicted;
        NoteScriptedFailure(model, step, "xrWaitFrame", result);
    }
    slot = {next, {}};
}

void ApplyUpdate(Model& model, const Step& step, const Observed& observed, Judge& judge) {
    const int32_t index = Resolve(model, step.index);
    Slot& slot = SlotOf(model, index);
    ModelFrame& frame = slot.frame;
    const bool inFlight = InFlight(frame.state);
    const bool refusedWait =
        std::find(slot.refusedWaits.begin(), slot.refusedWaits.end(), index) != slot.refusedWaits.end();
    if (inFlight && (frame.index != index || refusedWait)) {
        judge.Answer(
            refusedWait ? "the update of a frame whose wait was refused" : "the update of another frame's slot",
            observed.answer, zdxResult_WrongState);
        return;
    }
    judge.Answer("the update", observed.answer, zdxResult_Success);
    if (UpdateRaisesTheCurrentFrame(model)) {
        model.current = std::max(model.current, index);
    }
    if (inFlight && frame.index == index && !frame.noOp && model.running && observed.views) {
        frame.views = observed.views;
    }
}

void ApplyBegin(Model& model, const Step& step, const Observed& observed, Judge& judge) {
    const int32_t index = Resolve(model, step.index);
    ModelFrame& frame = SlotOf(model, index).frame;
    const bool startable = frame.state == State::Waited || frame.state == State::BeginFailed;
    if (frame.id == 0 || frame.index != index || (!startable && frame.state != State::Abandoned)) {
        judge.Answer("the begin of a slot whose frame is " + Describe(frame), observed.answer, zdxResult_WrongState);
        judge.Expect(observed.begins == 0, "a refused begin reached the runtime");
        return;
    }
    if (frame.state == State::Abandoned && frame.waitFailed) {
        judge.Answer("the begin of a frame whose wait failed", observed.answer, zdxResult_Failure);
        judge.Expect(observed.begins == 0, "the begin of a frame whose wait failed reached the runtime");
        return;
    }
    if (frame.state == State::Abandoned && BeginOfAnAbandonedFrameAnswers(judge, observed)) {
        return;
    }
    if (frame.noOp || !model.running || observed.begins == 0) {
        // Also the begin at which a pending stop completes, once the engine has moved on.
        judge.Answer("a begin that did not reach the runtime", observed.answer, zdxResult_Success);
        judge.Expect(frame.noOp || !model.running || !observed.running,
                     "the begin left the runtime out while the session ran");
        judge.Expect(observed.begins == 0, "the begin of a no-op frame reached the runtime");
        DiscardTheFramesBegunBefore(model, frame);
        frame.state = State::Begun;
        frame.noOp = true;
        return;
    }
    const XrResult result = RuntimeAnswer(model, step, "xrBeginFrame");
    if (result < XR_SUCCESS) {
        judge.Answer("the begin", observed.answer, Map(result));
        frame.state = TakesTheFrame(result) ? State::Abandoned : State::BeginFailed;
        NoteScriptedFailure(model, step, "xrBeginFrame", result);
        return;
    }
    judge.Answer("the begin", observed.answer, zdxResult_Success);
    ++model.counts.begun;
    if (model.held != 0) {
        ++model.counts.discarded;
    }
    for (Slot& slot : model.slots) {
        ModelFrame& other = slot.frame;
        if (other.id == frame.id || other.id == 0) {
            continue;
        }
        if (DiscardedByABegin(other)) {
            other.state = State::Discarded;
        } else if ((other.state == State::Waited || other.state == State::BeginFailed) && other.id < frame.id) {
            other.state = State::Passed;
        }
    }
    frame.state = State::Begun;
    model.held = frame.id;
    model.heldTime = frame.displayTime;
}

void ApplyEnd(Model& model, const Step& step, const Observed& observed, Judge& judge) {
    const int32_t index = Resolve(model, step.index);
    ModelFrame& frame = SlotOf(model, index).frame;
    if (frame.id == 0 || frame.index != index || (frame.state != State::Begun && frame.state != State::EndFailed)) {
        AnswerOfAnEndBesideTheRuntime(judge, "the end of a slot whose frame is " + Describe(frame), step,
                                      observed.answer, zdxResult_WrongState);
        judge.Expect(observed.ends == 0, "a refused end reached the runtime");
        return;
    }
    if (EndHandsNothing(step)) {
        judge.Answer("an end with no submit left", observed.answer, zdxResult_InvalidArgument);
        judge.Expect(observed.ends == 0, "an end with no submit left reached the runtime");
        frame.state = State::EndFailed;
        return;
    }
    if (model.lost != XR_SUCCESS && observed.ends > 0) {
        // Beside the wait that learned of the loss, the end reached the runtime first: it answers as its own scripted
        // failure says, or as the lost session does.
        const XrResult result = RuntimeAnswer(model, step, "xrEndFrame");
        judge.Answer("the end of a lost session", observed.answer, Map(result));
        frame.state = TakesTheFrame(result) ? State::Abandoned : State::EndFailed;
        return;
    }
    if (frame.noOp || !model.running) {
        AnswerOfAnEndBesideTheRuntime(judge, "the end of a no-op frame", step, observed.answer, zdxResult_Success);
        judge.Expect(observed.ends == 0, "the end of a no-op frame reached the runtime");
        frame.state = State::Ended;
        return;
    }
    if (observed.ends == 0) {
        judge.Expect(false, "the end left the runtime out while the session ran");
        return;
    }
    const XrResult result = RuntimeAnswer(model, step, "xrEndFrame");
    judge.Answer("the end", observed.answer, Map(result));
    if (result < XR_SUCCESS) {
        frame.state = TakesTheFrame(result) ? State::Abandoned : State::EndFailed;
        NoteScriptedFailure(model, step, "xrEndFrame", result);
        return;
    }
    judge.Expect(model.held == frame.id, "the runtime took the end of a frame that it did not hold begun");
    ++model.counts.ended;
    model.held = 0;
    frame.state = State::Ended;
    CheckShown(model, frame, observed, judge);
}

void Apply(Model& model, const Step& step, const Observed& observed, Judge& judge) {
    switch (step.call) {
        case Call::Wait: ApplyWait(model, step, observed, judge); break;
        case Call::Update: ApplyUpdate(model, step, observed, judge); break;
        case Call::Begin: ApplyBegin(model, step, observed, judge); break;
        case Call::End: ApplyEnd(model, step, observed, judge); break;
    }
}

// What happened beside the steps of an item: the library's own end of a frame at a stop or a shutdown, a session that
// ended or began, and what the headset counted.
void Reconcile(Model& model, const Seen& before, const Seen& after, uint64_t ownEnds, bool shuttingDown, Judge& judge) {
    const bool sessionEnded = after.sessionEnds > before.sessionEnds || shuttingDown;
    if (const uint64_t libraryEnds = after.ends - before.ends - ownEnds; libraryEnds > 0) {
        judge.Expect(libraryEnds == 1 && model.held != 0, "the library called xrEndFrame with no frame begun");
        judge.Expect(before.StopPending() || sessionEnded, "the library ended a frame by itself, with no stop");
        if (model.held != 0) {
            judge.Expect(model.shownTimes.insert(model.heldTime).second, "the library's end showed a frame twice");
            if (ModelFrame* frame = FindFrame(model, model.held)) {
                frame->noOp = true;
            }
            ++model.counts.ended;
            model.held = 0;
        }
    }
    if (sessionEnded) {
        judge.Expect(model.held == 0, "the session ended while the runtime held a frame begun");
    }
    // The unfinished frames of a run that ended are no-op frames.
    model.run = RunClock::Get().runs;
    for (Slot& slot : model.slots) {
        slot.frame.noOp = slot.frame.noOp || slot.frame.run != model.run || shuttingDown;
    }
    model.running = after.running;
    const Sim::FrameCounts& seen = after.counts;
    const Sim::FrameCounts& expected = model.counts;
    judge.Expect(seen.begun == expected.begun && seen.ended == expected.ended && seen.discarded == expected.discarded &&
                     seen.dropped == expected.dropped && seen.leftBegun == expected.leftBegun,
                 "the headset counted " + std::to_string(seen.begun) + " frames begun, " + std::to_string(seen.ended) +
                     " ended, " + std::to_string(seen.discarded) + " discarded, " + std::to_string(seen.dropped) +
                     " dropped and " + std::to_string(seen.leftBegun) + " left begun at the session's end, not " +
                     std::to_string(expected.begun) + ", " + std::to_string(expected.ended) + ", " +
                     std::to_string(expected.discarded) + ", " + std::to_string(expected.dropped) + " and " +
                     std::to_string(expected.leftBegun));
    for (const Sim::Violation& violation : Sim::TakeViolations()) {
        judge.Expect(false, "the headset was misused: " + violation.text);
    }
}

// ---- Running steps -------------------------------------------------------------------------------------------------

enum class Pattern { CountUp, OneIndex, Current, SixtyFourApart, GoingBack };

class FrameWalk : public HeadsetTest {
protected:
    void WalkEachSeed(bool twoThreads);

private:
    void Walk(uint64_t seed, bool twoThreads);

    int32_t Perform(const Step& step) const;
    // Runs one step, or a wait beside an end, and checks them; false once the model has found a fault.
    bool Run(const std::vector<Step>& item);
    bool Restart();
    bool Fail(const Judge& judge);
    void Note(const std::string& item);
    int32_t NextIndex(int32_t index);
    Step Make(enum Call call, int32_t index);
    bool Chance(double probability) { return std::uniform_real_distribution<>(0, 1)(m_random) < probability; }

    std::mt19937_64 m_random;
    uint64_t m_seed = 0;
    int m_step = 0;
    Model m_model;
    std::deque<std::string> m_history;
    Pattern m_pattern = Pattern::CountUp;
    std::vector<int32_t> m_answers;
};

int32_t FrameWalk::Perform(const Step& step) const {
    switch (step.call) {
        case Call::Wait: return zdx_WaitToBeginFrame(step.index);
        case Call::Update: return zdx_Update3(zdxStateSource_Frame, step.index, 0);
        case Call::Begin: return zdx_BeginFrame4(step.index, nullptr);
        case Call::End: {
            zdxLayerSubmit eyes = Submit(m_eyeLayer, std::max(step.index, 0));
            if (step.badSubmit) {
                eyes.ColorScale.x = std::nanf("");
            }
            const zdxLayerSubmit* const submits[] = {&eyes};
            return zdx_EndFrame4(step.index, submits, step.noSubmits ? 0 : 1, nullptr);
        }
    }
    return 0;
}

bool FrameWalk::Run(const std::vector<Step>& item) {
    std::string text;
    for (const Step& step : item) {
        text += (text.empty() ? "" : " beside ") + Describe(step);
        if (step.failing != nullptr) {
            Sim::FailOnce(step.failing, step.failure);
        }
    }
    Note(text);
    const Seen before;
    const uint64_t runsBefore = RunClock::Get().runs;
    m_answers.assign(item.size(), 0);
    if (item.size() == 2) {
        // The render thread's end, beside the game thread's wait.
        auto end = std::async(std::launch::async, [this, &item] { return Perform(item[1]); });
        m_answers[0] = Perform(item[0]);
        m_answers[1] = end.get();
    } else {
        m_answers[0] = Perform(item[0]);
    }
    std::optional<zdxVector3f> views;
    if (item[0].call == Call::Update && m_answers[0] == zdxResult_Success) {
        zdxPoseStatef eye{};
        if (zdx_GetNodePoseState3(zdxStateSource_Frame, item[0].index, zdxNode_EyeLeft, &eye) == zdxResult_Success) {
            views = eye.Pose.Position;
        }
    }
    for (const Step& step : item) {
        if (step.failing != nullptr) {
            Sim::StopFailing(step.failing);
        }
    }
    const Seen after;
    m_step += static_cast<int>(item.size());
    m_history.back() +=
        " answered " + std::to_string(m_answers[0]) + (item.size() == 2 ? " and " + std::to_string(m_answers[1]) : "") +
        "; the runtime saw " + std::to_string(after.waits - before.waits) + " waits, " +
        std::to_string(after.begins - before.begins) + " begins, " + std::to_string(after.ends - before.ends) +
        " ends" + (after.running ? "" : "; the session is not running");

    // Each step's own calls of the runtime; an xrEndFrame beyond the end's own is the library's.
    std::vector<Observed> observed(item.size());
    uint64_t ownEnds = 0;
    for (size_t i = 0; i < item.size(); ++i) {
        Observed& seen = observed[i];
        seen.answer = m_answers[i];
        seen.predicted = after.predicted;
        seen.running = after.running;
        seen.state = after.state;
        seen.waitRun = RunClock::Get().lastWaitRun;
        seen.stopped = RunClock::Get().runs != runsBefore;
        switch (item[i].call) {
            case Call::Wait: seen.waits = after.waits - before.waits; break;
            case Call::Begin: seen.begins = after.begins - before.begins; break;
            case Call::End:
                seen.ends = std::min<uint64_t>(after.ends - before.ends, 1);
                ownEnds += seen.ends;
                if (after.counts.ended > before.counts.ended) {
                    seen.shown = Sim::LastFrame();
                }
                break;
            case Call::Update: seen.views = views; break;
        }
    }
    // Two steps on two threads: either may have come first.
    Judge judge;
    for (const bool reversed : {false, true}) {
        if (reversed && item.size() == 1) {
            break;
        }
        Model model = m_model;
        Judge tried;
        for (size_t n = 0; n < item.size(); ++n) {
            const size_t i = reversed ? item.size() - 1 - n : n;
            Apply(model, item[i], observed[i], tried);
        }
        if (tried.faults.empty()) {
            m_model = std::move(model);
            judge = {};
            break;
        }
        judge.faults.insert(judge.faults.end(), tried.faults.begin(), tried.faults.end());
    }
    if (!judge.faults.empty()) {
        return Fail(judge);
    }
    Reconcile(m_model, before, after, ownEnds, false, judge);
    return judge.faults.empty() || Fail(judge);
}

bool FrameWalk::Restart() {
    Note("shutdown and initialize again");
    const Seen before;
    zdx_Shutdown2();
    Judge judge;
    // The session and its frames are gone: whatever the runtime held begun was ended, or left begun.
    const Seen between;
    Reconcile(m_model, before, between, 0, true, judge);
    const Sim::FrameCounts counts = m_model.counts;
    const std::set<XrTime> shown = m_model.shownTimes;
    m_model = {};
    m_model.counts = counts;
    m_model.shownTimes = shown;
    StartSession();
    m_model.running = Sim::SessionRunning();
    m_model.run = RunClock::Get().runs;
    return judge.faults.empty() || Fail(judge);
}

bool FrameWalk::Fail(const Judge& judge) {
    std::string report = "Seed " + std::to_string(m_seed) + " (ZDX_FRAME_WALK_SEED=" + std::to_string(m_seed) +
                         " runs it alone), step " + std::to_string(m_step) + ":";
    for (const std::string& fault : judge.faults) {
        report += "\n  " + fault;
    }
    report += "\nThe last items, the failing one last:";
    for (const std::string& item : m_history) {
        report += "\n  " + item;
    }
    ADD_FAILURE() << report;
    return false;
}

void FrameWalk::Note(const std::string& item) {
    m_history.push_back(std::to_string(m_step) + ": " + item);
    if (m_history.size() > kHistory) {
        m_history.pop_front();
    }
}

int32_t FrameWalk::NextIndex(int32_t index) {
    switch (m_pattern) {
        case Pattern::CountUp: return index + 1;
        case Pattern::OneIndex: return index;
        case Pattern::Current: return -1;
        case Pattern::SixtyFourApart: return index + 64;
        case Pattern::GoingBack:
            return Chance(0.1) ? std::max(0, index - std::uniform_int_distribution<int32_t>(1, 300)(m_random))
                               : index + 1;
    }
    return index;
}

Step FrameWalk::Make(enum Call call, int32_t index) {
    Step step{call, index};
    if (!Chance(0.05)) {
        return step;
    }
    if (call == Call::Update) {
        // The update goes on without the views, and the frame must be shown with what the engine then read.
        step.failing = "xrLocateViews";
        step.failure = XR_ERROR_RUNTIME_FAILURE;
        return step;
    }
    // The runtime's answers for the call, the more common ones more often.
    const std::vector<XrResult> failures = {XR_ERROR_RUNTIME_FAILURE, XR_ERROR_RUNTIME_FAILURE,
                                            XR_ERROR_RUNTIME_FAILURE, XR_ERROR_SESSION_NOT_RUNNING,
                                            XR_ERROR_SESSION_LOST,    XR_ERROR_INSTANCE_LOST};
    constexpr const char* kFunctions[] = {"xrWaitFrame", nullptr, "xrBeginFrame", "xrEndFrame"};
    step.failing = kFunctions[static_cast<size_t>(call)];
    step.failure = call == Call::End && Chance(0.25)
                       ? XR_ERROR_LAYER_INVALID
                       : failures[std::uniform_int_distribution<size_t>(0, failures.size() - 1)(m_random)];
    return step;
}

void FrameWalk::Walk(uint64_t seed, bool twoThreads) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    m_random.seed(seed);
    m_seed = seed;
    m_step = 0;
    m_history.clear();
    Sim::Script<Sim::Display>()->patience = std::chrono::milliseconds(3000);
    RunClock::Install();
    StartSession();
    m_model = {};
    m_model.run = RunClock::Get().runs;
    m_model.counts = Sim::Read<Sim::FrameCounts>();
    m_model.running = Sim::SessionRunning();

    enum class Phase { Wait, Update, Begin, End };
    Phase phase = Phase::Wait;
    int32_t index = 1;
    std::optional<int32_t> toEnd;  // the render thread's begun frame, which it ends beside the next wait
    std::vector<int32_t> unended;  // the frames that the engine began and has not tried to end
    const auto tried = [&unended](int32_t ended) { std::erase(unended, ended); };
    int refusals = 0;  // the waits refused in a row
    int retries = 0;
    bool wearing = true;
    const auto answer = [this](size_t i) { return m_answers[i]; };

    while (m_step < kSteps) {
        // The wearer, the runtime and the engine's own wish to start again.
        if (Chance(0.004)) {
            wearing ? Sim::TakeOff() : Sim::PutOn();
            Note(wearing ? "the headset is taken off" : "the headset is put on");
            wearing = !wearing;
        } else if (Chance(0.0015)) {
            Note("the runtime asks the application to quit");
            Sim::RequestExit();
        } else if (Chance(0.0015)) {
            Note("the runtime is losing the session");
            Sim::LoseSession();
        }
        zdxBool quit = zdxBool_False;
        EXPECT_EQ(zdx_GetAppShouldQuit2(&quit), zdxResult_Success);
        if (quit == zdxBool_True || Chance(0.0005)) {
            if (!Restart()) {
                return;
            }
            m_pattern = static_cast<Pattern>(std::uniform_int_distribution<int>(0, 4)(m_random));
            index = m_pattern == Pattern::Current ? -1 : std::uniform_int_distribution<int32_t>(0, 500)(m_random);
            phase = Phase::Wait;
            toEnd.reset();
            unended.clear();
            continue;
        }
        if (Chance(0.002)) {
            m_pattern = static_cast<Pattern>(std::uniform_int_distribution<int>(0, 4)(m_random));
            Note("the engine numbers its frames in pattern " + std::to_string(static_cast<int>(m_pattern)));
        }

        switch (phase) {
            case Phase::Wait: {
                std::vector<Step> item = {Make(Call::Wait, index)};
                if (toEnd) {
                    item.push_back(Make(Call::End, *toEnd));
                    item[1].badSubmit = Chance(0.03);
                    tried(*toEnd);
                }
                if (!Run(item)) {
                    return;
                }
                const int32_t waited = answer(0);  // before the end's retry, which answers anew
                if (toEnd) {
                    const int32_t ended = answer(1);
                    if (ended < zdxResult_Success && ended != zdxResult_InvalidArgument &&
                        ended != zdxResult_WrongState && Chance(0.5)) {
                        if (!Run({Make(Call::End, *toEnd)})) {  // the end tried again
                            return;
                        }
                    }
                    toEnd.reset();
                }
                if (waited == zdxResult_WrongState) {
                    // One frame at a time: the engine ends the frame that it has, and waits again.
                    if (++refusals > 4) {
                        Judge judge;
                        judge.Expect(false, "the waits are refused for ever");
                        Fail(judge);
                        return;
                    }
                    const auto inSlot = std::find_if(unended.rbegin(), unended.rend(), [index](int32_t begun) {
                        return begun == index || (begun >= 0 && index >= 0 && begun % 64 == index % 64);
                    });
                    const int32_t stuck = inSlot != unended.rend() ? *inSlot : unended.empty() ? index : unended.back();
                    tried(stuck);
                    if (!Run({Make(Call::End, stuck)})) {
                        return;
                    }
                } else if (waited < zdxResult_Success) {
                    refusals = 0;
                    index = NextIndex(index);  // the engine skips the frame
                } else {
                    refusals = 0;
                    if (Chance(0.03) && !Run({Make(Call::Wait, index)})) {  // a repeated wait, which is refused
                        return;
                    }
                    phase = Chance(0.1) ? Phase::Begin : Phase::Update;
                }
                break;
            }
            case Phase::Update:
                if (!Run({Make(Call::Update, index)})) {
                    return;
                }
                phase = Chance(0.05) ? Phase::Update : Phase::Begin;
                break;
            case Phase::Begin: {
                if (!Run({Make(Call::Begin, index)})) {
                    return;
                }
                const int32_t begun = answer(0);
                if (begun == zdxResult_Success) {
                    unended.push_back(index);
                    retries = 0;
                    if (Chance(0.03) && !Run({Make(Call::Begin, index)})) {  // a repeated begin, which is refused
                        return;
                    }
                    if (twoThreads && Chance(0.8)) {
                        toEnd = index;
                        index = NextIndex(index);
                        phase = Phase::Wait;
                    } else {
                        phase = Phase::End;
                    }
                } else if (retries++ == 0 && !twoThreads && Chance(0.3)) {
                    phase = Phase::Begin;  // tried again at once
                } else {
                    retries = 0;
                    index = NextIndex(index);
                    phase = Phase::Wait;
                }
                break;
            }
            case Phase::End: {
                if (Chance(0.015)) {
                    index = NextIndex(index);  // the engine skips the end, and the next begin discards the frame
                    phase = Phase::Wait;
                    break;
                }
                Step step = Make(Call::End, index);
                tried(index);
                step.noSubmits = Chance(0.01);
                step.badSubmit = !step.noSubmits && Chance(0.03);
                if (!Run({step})) {
                    return;
                }
                const int32_t ended = answer(0);
                if (step.noSubmits) {
                    break;  // the end is made again, with its submit
                }
                if (ended < zdxResult_Success && ended != zdxResult_InvalidArgument && ended != zdxResult_WrongState &&
                    retries++ < 2 && Chance(0.5)) {
                    break;  // the end tried again
                }
                retries = 0;
                if (Chance(0.02) && !Run({Make(Call::End, index)})) {  // a repeated end, which is refused
                    return;
                }
                index = NextIndex(index);
                phase = Phase::Wait;
                break;
            }
        }
    }
}

std::vector<uint64_t> Seeds() {
    if (const char* seed = std::getenv("ZDX_FRAME_WALK_SEED")) {
        return {std::strtoull(seed, nullptr, 10)};
    }
    const char* count = std::getenv("ZDX_FRAME_WALK_SEEDS");
    std::vector<uint64_t> seeds(count != nullptr ? std::strtoull(count, nullptr, 10) : kSeedsInCi);
    for (size_t i = 0; i < seeds.size(); ++i) {
        seeds[i] = i + 1;
    }
    return seeds;
}

void FrameWalk::WalkEachSeed(bool twoThreads) {
    for (const uint64_t seed : Seeds()) {
        Walk(seed, twoThreads);
        // The library and the headset start afresh for the next seed.
        zdx_Shutdown2();
        ExpectHeadsetLeftClean();
        Sim::Reset();
        if (HasFailure()) {
            return;
        }
    }
}

TEST_F(FrameWalk, OnOneThreadKeepsToTheRules) {
    WalkEachSeed(false);
}

using FrameWalkThreads = FrameWalk;

TEST_F(FrameWalkThreads, WithEachWaitBesideTheEndBeforeKeepsToTheRules) {
    WalkEachSeed(true);
}

}  // namespace
}  // namespace Support
