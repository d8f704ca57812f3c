#include "support/frame_steps.h"

#include <gmock/gmock.h>

#include <chrono>
#include <deque>
#include <future>
#include <optional>

#include "sim/headset/headset.h"

namespace Support {
namespace {

const char* NameOf(FrameCall call) {
    constexpr const char* kNames[] = {"wait",        "update",       "begin",     "end",
                                      "old update",  "old begin",    "old end",   "session loss",
                                      "engine wait", "engine begin", "engine end"};
    return kNames[static_cast<size_t>(call)];
}

// What the headset has seen so far.
struct Seen {
    XrTime predictedTime = Sim::Read<Sim::Display>().predictedTime;
    uint64_t begins = Sim::CallCount("xrBeginFrame");
    uint64_t frames = Sim::LastFrame().number;
};

std::vector<std::string> RunFrameSteps(const std::vector<FrameStep>& steps,
                                       const std::function<int32_t(const FrameStep&)>& perform) {
    std::vector<std::string> failures;
    // The runtime's count: the display times of the waits that no begin has used yet, and that of the begun frame.
    std::deque<XrTime> waited;
    std::optional<XrTime> begun;
    for (size_t i = 0; i < steps.size(); ++i) {
        const FrameStep& step = steps[i];
        const Seen before;
        const int32_t answer = perform(step);
        const Seen after;
        const std::string what =
            "step " + std::to_string(i) + " (" + NameOf(step.call) + " of frame " + std::to_string(step.index) + ")";
        if (answer != step.answer) {
            failures.push_back(what + " answered " + std::to_string(answer) + ", not " + std::to_string(step.answer));
        }
        if (step.call == FrameCall::LoseSession) {
            waited.clear();
            begun.reset();
            continue;
        }
        if (after.predictedTime != before.predictedTime) {
            waited.push_back(after.predictedTime);
        }
        if (after.begins != before.begins && !waited.empty()) {
            begun = waited.front();
            waited.pop_front();
        }
        if (after.frames != before.frames) {
            const XrTime shownAt = Sim::LastFrame().displayTime;
            if (!begun || shownAt != *begun) {
                failures.push_back(what + " showed a frame at " + std::to_string(shownAt) + ", not at " +
                                   (begun ? std::to_string(*begun) : "a begun frame's time"));
            }
            begun.reset();
        }
        if (failures.size() > 3) {
            break;  // each further step could wait the headset's patience out
        }
    }
    return failures;
}

}  // namespace

std::vector<FrameStep> Repeat(std::vector<FrameStep> before, int count, const std::vector<FrameStep>& frame,
                              const std::vector<FrameStep>& after) {
    for (int i = 0; i < count; ++i) {
        before.insert(before.end(), frame.begin(), frame.end());
    }
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

int32_t CallLibrary(const FrameStep& step, const zdxLayerSubmit& eyes) {
    const zdxLayerSubmit* const submits[] = {&eyes};
    switch (step.call) {
        case FrameCall::Wait: return zdx_WaitToBeginFrame(step.index);
        case FrameCall::Update: return zdx_Update3(zdxStateSource_Frame, step.index, 0);
        case FrameCall::Begin: return zdx_BeginFrame4(step.index, nullptr);
        case FrameCall::End: return zdx_EndFrame4(step.index, submits, 1, nullptr);
        case FrameCall::OldestUpdate: return zdx_Update(step.index);
        case FrameCall::OldestBegin: return zdx_BeginFrame(step.index);
        case FrameCall::OldestEnd: return zdx_EndFrame(step.index);
        default: ADD_FAILURE() << NameOf(step.call) << " is not a call of the library's"; return 0;
    }
}

void ExpectFrameSteps(const FrameStepRow& row, const std::function<int32_t(const FrameStep&)>& perform) {
    using namespace std::chrono_literals;
    SCOPED_TRACE(row.name);
    const uint64_t before = Sim::LastFrame().number;
    auto run = std::async(std::launch::async, [&] { return RunFrameSteps(row.steps, perform); });
    ASSERT_EQ(run.wait_for(60s), std::future_status::ready) << "the steps hang";
    EXPECT_THAT(run.get(), testing::IsEmpty());
    EXPECT_EQ(Sim::LastFrame().number - before, row.shown) << "frames that reached the headset";
    for (const Sim::Violation& violation : Sim::TakeViolations()) {
        ADD_FAILURE() << "The headset was misused: " << violation.text;
    }
}

}  // namespace Support
