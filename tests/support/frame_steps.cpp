/*
 * Plays a row of frame calls against the library and compares the outcome with a model of the
 * runtime's own frame count. StepRunner sends each step to a game thread or a render thread, takes
 * a snapshot of the headset before and after it, and collects failures as text. A wait adds a
 * display time to a queue, a begin takes the oldest one, and a shown frame must carry the time
 * that was begun. With two threads, a wait directly followed by an end runs beside it.
 * ExpectFrameSteps turns the collected texts into test failures and counts the frames shown.
 */
#include "support/frame_steps.h"

#include <gmock/gmock.h>

#include <cmath>
#include <condition_variable>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "sim/headset/headset.h"

namespace Support {
namespace {

const char* NameOf(FrameCall call) {
    // Indexed by the value of the call, so the names must stay in the order of the enumeration.
    constexpr const char* kNames[] = {"wait",        "update",       "begin",     "end",
                                      "old update",  "old begin",    "old end",   "session loss",
                                      "engine wait", "engine begin", "engine end"};
    return kNames[static_cast<size_t>(call)];
}

bool IsWait(FrameCall call) {
    return call == FrameCall::Wait || call == FrameCall::EngineWait;
}

bool IsUpdate(FrameCall call) {
    return call == FrameCall::Update || call == FrameCall::OldestUpdate;
}

bool IsEnd(FrameCall call) {
    return call == FrameCall::End || call == FrameCall::OldestEnd || call == FrameCall::EngineEnd;
}

bool OnRenderThread(FrameCall call) {
    return call == FrameCall::Begin || call == FrameCall::OldestBegin || IsEnd(call);
}

// A thread of the engine's, which makes one call at a time.
class EngineThread {
public:
    EngineThread() : m_thread([this] { Run(); }) {}
    ~EngineThread() {
        {
            // Set under the lock so that Run cannot test its condition, miss the change and then
            // sleep through the notification.
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_ready.notify_one();
        m_thread.join();
    }
    EngineThread(const EngineThread&) = delete;
    EngineThread& operator=(const EngineThread&) = delete;

    template <class Call>
    auto Start(Call call) {
        std::packaged_task<decltype(call())()> task(std::move(call));
        auto result = task.get_future();
        {
            const std::lock_guard lock(m_mutex);
            // A packaged_task can only be moved, while std::function needs something it can copy,
            // so the task is held by a shared pointer. An exception from the call ends up in the
            // future and is thrown again by get().
            m_tasks.emplace_back([task = std::make_shared<decltype(task)>(std::move(task))] { (*task)(); });
        }
        m_ready.notify_one();
        return result;
    }

private:
    void Run() {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock lock(m_mutex);
                m_ready.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
                // After the wait, an empty queue can only mean stopping. Tasks still queued when
                // the destructor runs are therefore carried out before the thread ends.
                if (m_tasks.empty()) {
                    return;
                }
                task = std::move(m_tasks.front());
                m_tasks.pop_front();
            }
            // Runs without the lock, so that Start can queue more in the meantime.
            task();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<std::function<void()>> m_tasks;
    bool m_stopping = false;
    // Declared last, because the thread starts in the constructor and uses all the members above
    // at once.
    std::thread m_thread;
};

// What the headset has seen so far.
struct Seen {
    // The initializers read the headset whenever a Seen is constructed, so declaring one takes the
    // snapshot.
    XrTime predictedTime = Sim::Read<Sim::Display>().predictedTime;
    uint64_t waits = Sim::CallCount("xrWaitFrame");
    uint64_t begins = Sim::CallCount("xrBeginFrame");
    uint64_t frames = Sim::LastFrame().number;
};

// What one call answered, and how long it spent outside the headset.
struct Made {
    int32_t answer = 0;
    std::chrono::nanoseconds ownTime{};
};

XrTime ToXrTime(double seconds) {
    // Rounded rather than cut off, because a product a hair below a whole number would otherwise
    // lose a nanosecond and miss its key in the map. 1.5 seconds give 1500000000.
    return std::llround(seconds * 1e9);
}

// The result points into the given frame and is valid only as long as that is; null if there is no
// projection layer.
const Sim::Layer* ProjectionOf(const Sim::Frame& frame) {
    for (const Sim::Layer& layer : frame.layers) {
        if (layer.type == XR_TYPE_COMPOSITION_LAYER_PROJECTION) {
            return &layer;
        }
    }
    return nullptr;
}

class StepRunner {
public:
    StepRunner(const std::function<int32_t(const FrameStep&)>& perform, const FrameStepOptions& options)
        : m_perform(perform), m_options(options) {}

    std::vector<std::string> Run(const std::vector<FrameStep>& steps) {
        for (size_t i = 0; i < steps.size() && m_failures.size() <= 3; ++i) {
            // Each further step could wait the headset's patience out, so a row stops after a few failures.
            const bool beside =
                m_options.twoThreads && IsWait(steps[i].call) && i + 1 < steps.size() && IsEnd(steps[i + 1].call);
            // Taken before the wait starts, since the loop below recognizes the wait's arrival at
            // the headset by a change from this count.
            const Seen before;
            if (beside) {
                // The end starts once the wait has claimed its frame and is at the headset, or has returned.
                auto wait = StartStep(steps[i]);
                // Polls in steps of a millisecond. The first condition ends the loop for a wait
                // that returns without reaching the headset, where the count would never change.
                while (wait.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready &&
                       Sim::CallCount("xrWaitFrame") == before.waits) {
                }
                auto end = StartStep(steps[i + 1]);
                // Both calls must have returned before either check, because Check takes its own
                // snapshot of the headset and compares it with the one from before the pair.
                const Made ended = end.get();
                const Made waited = wait.get();
                Check(i + 1, steps[i + 1], ended, before);
                Check(i, steps[i], waited, before);
                // The end has run already, so the loop must not make it again.
                ++i;
            } else {
                Check(i, steps[i], StartStep(steps[i]).get(), before);
            }
        }
        return std::move(m_failures);
    }

private:
    std::future<Made> StartStep(const FrameStep& step) {
        if (IsWait(step.call) && m_options.checksSettings) {
            // The value belongs to the frame that this wait starts.
            ++m_setting;
            // A multiple of 1/64 is exact in a float, so the shown value can later be compared for
            // equality. The third wait sets 3/64, which is 0.046875. An end beside this wait must
            // still show its own frame's older value.
            const float x = static_cast<float>(m_setting) / 64;
            const zdxVector4f scale{x, x, x, 1};
            const zdxVector4f offset{};
            EXPECT_EQ(zdx_SetColorScaleAndOffset(&scale, &offset, zdxBool_False), zdxResult_Success);
        }
        // Without the two threads, every call is made on the game thread.
        EngineThread& thread = m_options.twoThreads && OnRenderThread(step.call) ? m_renderThread : m_gameThread;
        return thread.Start([this, step] {
            const auto start = std::chrono::steady_clock::now();
            const auto inHeadset = Sim::TimeInHeadset();
            Made made{m_perform(step)};
            // Subtracts what the headset's own counter grew by: a call of 12 ms during which it
            // grew by 10 ms has 2 ms of its own.
            made.ownTime = std::chrono::steady_clock::now() - start - (Sim::TimeInHeadset() - inHeadset);
            if (IsUpdate(step.call)) {
                // Recorded on the same thread right after the update, before the runner can start
                // another step.
                RecordViews(step.index);
            }
            return made;
        });
    }

    // What the library gives the engine to render the frame with, by the frame's display time.
    void RecordViews(int32_t index) {
        zdxPoseStatef left{};
        // If the pose is not available nothing is stored, and CheckShownFrame then skips the
        // comparison of views.
        if (zdx_GetNodePoseState3(zdxStateSource_Frame, index, zdxNode_EyeLeft, &left) == zdxResult_Success) {
            const std::lock_guard lock(m_viewsMutex);
            m_views[ToXrTime(left.Time)] = left.Pose.Position;
        }
    }

    void Check(size_t i, const FrameStep& step, const Made& made, const Seen& before) {
        const Seen after;
        const std::string what =
            "step " + std::to_string(i) + " (" + NameOf(step.call) + " of frame " + std::to_string(step.index) + ")";
        if (made.answer != step.answer) {
            m_failures.push_back(what + " answered " + std::to_string(made.answer) + ", not " +
                                 std::to_string(step.answer));
        }
        if (step.call == FrameCall::LoseSession) {
            // Waits and a begun frame belong to the lost session; if they stayed, the next begin
            // would be matched with an old display time.
            m_waited.clear();
            m_begun.reset();
            return;
        }
        if (IsWait(step.call)) {
            // An unchanged predicted time means that the wait brought no new frame, so there is
            // nothing for a begin to use.
            if (after.predictedTime != before.predictedTime) {
                m_waited.push_back(after.predictedTime);
                m_settings[after.predictedTime] = m_setting;
            }
            return;
        }
        // Goes by the headset's count and not by the kind of step, so a begin counts in whichever
        // step it arrives. With waits for times 100 and 200 outstanding, it takes 100 and leaves
        // 200.
        if (after.begins != before.begins && !m_waited.empty()) {
            m_begun = m_waited.front();
            m_waited.pop_front();
        }
        // Applies only if a held wait is set. With one of 100 ms, an end that spends more than 50
        // ms of its own fails, as it was evidently kept waiting.
        if (IsEnd(step.call) && m_options.heldWait.count() > 0 && made.ownTime > m_options.heldWait / 2) {
            m_failures.push_back(what + " took " + std::to_string(made.ownTime.count() / 1'000'000) +
                                 " ms beside the headset's wait");
        }
        if (after.frames != before.frames) {
            CheckShownFrame(what);
            m_begun.reset();
        }
    }

    void CheckShownFrame(const std::string& what) {
        const Sim::Frame frame = Sim::LastFrame();
        // Returns after this failure, because the views and settings below are looked up by
        // display time and would belong to another frame.
        if (!m_begun || frame.displayTime != *m_begun) {
            m_failures.push_back(what + " showed a frame at " + std::to_string(frame.displayTime) + ", not at " +
                                 (m_begun ? std::to_string(*m_begun) : "a begun frame's time"));
            return;
        }
        const Sim::Layer* eyes = ProjectionOf(frame);
        // RecordViews writes the map from an engine thread, while this runs on the runner's.
        const std::lock_guard lock(m_viewsMutex);
        if (const auto views = m_views.find(frame.displayTime); views != m_views.end() && eyes != nullptr) {
            const XrVector3f shown = eyes->views[0].pose.position;
            const zdxVector3f& rendered = views->second;
            if (std::abs(shown.x - rendered.x) > 1e-5f || std::abs(shown.y - rendered.y) > 1e-5f ||
                std::abs(shown.z - rendered.z) > 1e-5f) {
                m_failures.push_back(what + " showed the frame with other eye views than it was rendered with");
            }
        }
        if (m_options.checksSettings) {
            const float expected = static_cast<float>(m_settings[frame.displayTime]) / 64;
            if (eyes == nullptr || !eyes->colorScaleBias || eyes->colorScaleBias->colorScale.r != expected) {
                m_failures.push_back(what + " showed the frame without the colour scale set before its wait");
            }
        }
    }

    // Only a reference, so the function must outlive the runner.
    const std::function<int32_t(const FrameStep&)>& m_perform;
    const FrameStepOptions m_options;
    EngineThread m_gameThread;
    EngineThread m_renderThread;
    std::vector<std::string> m_failures;
    // The runtime's count: the display times of the waits that no begin has used yet, and that of the begun frame.
    std::deque<XrTime> m_waited;
    std::optional<XrTime> m_begun;
    std::mutex m_viewsMutex;
    std::map<XrTime, zdxVector3f> m_views;  // the left eye's position
    int m_setting = 0;
    std::map<XrTime, int> m_settings;
};

}  // namespace

std::vector<FrameStep> Repeat(std::vector<FrameStep> before, int count, const std::vector<FrameStep>& frame,
                              const std::vector<FrameStep>& after) {
    // With 2 steps before, 3 rounds of a frame of 4 steps and 1 step after, the result has 15
    // steps. A count of zero leaves just the first and last parts.
    for (int i = 0; i < count; ++i) {
        before.insert(before.end(), frame.begin(), frame.end());
    }
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

int32_t CallLibrary(const FrameStep& step, const zdxLayerSubmit& eyes) {
    // Only End passes the eye layer on; OldestEnd takes nothing but the index.
    const zdxLayerSubmit* const submits[] = {&eyes};
    switch (step.call) {
        case FrameCall::Wait: return zdx_WaitToBeginFrame(step.index);
        case FrameCall::Update: return zdx_Update3(zdxStateSource_Frame, step.index, 0);
        case FrameCall::Begin: return zdx_BeginFrame4(step.index, nullptr);
        case FrameCall::End: return zdx_EndFrame4(step.index, submits, 1, nullptr);
        case FrameCall::OldestUpdate: return zdx_Update(step.index);
        case FrameCall::OldestBegin: return zdx_BeginFrame(step.index);
        case FrameCall::OldestEnd: return zdx_EndFrame(step.index);
        // Session losses and the engine's calls land here, so a row that has them needs a
        // `perform` that handles them before it turns to this function.
        default: ADD_FAILURE() << NameOf(step.call) << " is not a call of the library's"; return 0;
    }
}

void ExpectFrameSteps(const FrameStepRow& row, const std::function<int32_t(const FrameStep&)>& perform,
                      const FrameStepOptions& options) {
    using namespace std::chrono_literals;
    SCOPED_TRACE(row.name);
    const uint64_t before = Sim::LastFrame().number;
    // The row runs on another thread, so that this one can report a hang after 60 seconds.
    auto run = std::async(std::launch::async, [&] { return StepRunner(perform, options).Run(row.steps); });
    ASSERT_EQ(run.wait_for(60s), std::future_status::ready) << "the steps hang";
    EXPECT_THAT(run.get(), testing::IsEmpty());
    // The headset's number runs on across rows, so only the difference counts: from 40 to 43 is 3
    // frames.
    EXPECT_EQ(Sim::LastFrame().number - before, row.shown) << "frames that reached the headset";
    for (const Sim::Violation& violation : Sim::TakeViolations()) {
        ADD_FAILURE() << "The headset was misused: " << violation.text;
    }
}

}  // namespace Support
