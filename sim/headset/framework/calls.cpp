/*
 * Takes headset calls from their entry to the function behind them, and lets a test count them,
 * make them fail, hide them or run actions around them. Functions sit in one table by name, each
 * with its script. Dispatch takes the lock, counts the call, runs the before action, then the
 * scripted failure or the function itself, and last the after action. Actions run with Dispatch's
 * lock released, so they may change scripts themselves.
 */
#include "sim/headset/framework/calls.h"

#include <atomic>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "sim/headset/framework/entry.h"
#include "sim/headset/framework/extensions.h"
#include "sim/headset/framework/handles.h"
#include "sim/headset/framework/state.h"

namespace Sim {
namespace {

// Shared, so that an action may replace itself while it runs.
using Action = std::shared_ptr<const std::function<void()>>;

// Spares the next callsToSpare calls, then answers result for callsToFail calls. Nothing is
// scripted while callsToFail is 0.
struct Failure {
    uint64_t callsToSpare = 0;
    uint64_t callsToFail = 0;
    XrResult result = XR_SUCCESS;
};

struct CallScript {
    uint64_t calls = 0;
    Failure failure;
    Action before;
    Action after;
    bool hidden = false;
};

}  // namespace

struct Detail::Function {
    const char* name = nullptr;
    const char* extension = nullptr;
    PFN_xrVoidFunction address = nullptr;
    EntryOptions options;
    CallScript script;
};

namespace {

using Detail::Function;

// What TimeInHeadset answers.
thread_local std::chrono::nanoseconds t_timeInHeadset{};

using Functions = std::map<std::string, Function, std::less<>>;

// An unknown name is reported and gets a spare script that belongs to no function, so callers can
// read or write it without affecting a call. Callers hold the lock.
CallScript& ScriptOf(const std::string& name) {
    const auto found = Forever<Functions>().find(name);
    if (found == Forever<Functions>().end()) {
        ReportViolation(XR_ERROR_FUNCTION_UNSUPPORTED, "the test names " + name + ", which the headset lacks");
        return Forever<CallScript>();
    }
    return found->second.script;
}

// An empty action becomes null, so setting one removes the action that was there.
Action Share(std::function<void()> action) {
    return action ? std::make_shared<const std::function<void()>>(std::move(action)) : nullptr;
}

// With 1 to spare and 2 to fail, the first call runs, the second and third fail, and the fourth
// finds callsToFail at 0 and runs again.
std::optional<XrResult> NextScriptedResult(Failure& failure) {
    if (failure.callsToFail == 0) {
        return std::nullopt;
    }
    if (failure.callsToSpare > 0) {
        --failure.callsToSpare;
        return std::nullopt;
    }
    --failure.callsToFail;
    return failure.result;
}

XrResult RunChecked(const Function& function, XrResult (*run)(const void*), const void* body) {
    try {
        // Within the try, so that a missing extension is handled just like a failed check in the
        // function itself.
        Require(IsEnabled(function.extension), XR_ERROR_FUNCTION_UNSUPPORTED, "its extension is not enabled");
        // Unavailable passes as a plain result, Misuse is also reported as a violation, and other
        // standard exceptions are printed and become a runtime failure.
        return run(body);
    } catch (const Unavailable& unavailable) {
        return unavailable.Result();
    } catch (const Misuse& misuse) {
        ReportViolation(misuse.Result(), std::string(function.name) + ": " + misuse.what());
        return misuse.Result();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "[Headset] %s: %s\n", function.name, error.what());
        return XR_ERROR_RUNTIME_FAILURE;
    }
}

using FailureNotice = void (*)(std::string_view function, XrResult result);

XrResult RunScripted(Function& function, XrResult (*run)(const void*), const void* body) {
    const std::optional<XrResult> scripted = NextScriptedResult(function.script.failure);
    if (!scripted) {
        return RunChecked(function, run, body);
    }
    // XR_FRAME_DISCARDED and XR_SESSION_LOSS_PENDING are success codes in OpenXR, so the call must
    // still have its effect. What the run itself returns is dropped for the scripted result.
    if (function.options.runsDespiteFailure || *scripted == XR_FRAME_DISCARDED ||
        *scripted == XR_SESSION_LOSS_PENDING) {
        RunChecked(function, run, body);
    } else if (function.options.afterFailure != nullptr) {
        function.options.afterFailure(*scripted);
    }
    for (const FailureNotice notice : Forever<std::vector<FailureNotice>>()) {
        notice(function.name, *scripted);
    }
    return *scripted;
}

}  // namespace

Function& Detail::AddFunction(const char* name, const char* extension, PFN_xrVoidFunction address) {
    // A std::map does not move its elements, so this reference stays good as more functions are
    // added.
    Function& function = Forever<Functions>()[name];
    function = {name, extension, address};
    // Set after the assignment above, which clears the options. By default a scripted failure of
    // xrDestroySession, say, still runs the function.
    function.options.runsDespiteFailure = std::string_view(name).starts_with("xrDestroy");
    return function;
}

EntryOptions& Detail::OptionsOf(Function& function) {
    return function.options;
}

void OnScriptedFailure(FailureNotice notice) {
    Forever<std::vector<FailureNotice>>().push_back(notice);
}

namespace {

// Counts the calls of a group that are under way, from their entry to their return, whether or not they hold the lock.
class CallUnderWay {
public:
    explicit CallUnderWay(CallGroup group) : m_count(group == CallGroup::None ? nullptr : &CountOf(group)) {
        // fetch_add gives the count from before: 0 for a call that is alone in its group, 1 or
        // more for one that comes in while another is under way.
        m_overlaps = m_count != nullptr && m_count->fetch_add(1) > 0;
    }
    ~CallUnderWay() {
        if (m_count != nullptr) {
            m_count->fetch_sub(1);
        }
    }
    CallUnderWay(const CallUnderWay&) = delete;
    CallUnderWay& operator=(const CallUnderWay&) = delete;

    bool Overlaps() const { return m_overlaps; }

private:
    static std::atomic<int>& CountOf(CallGroup group) {
        // Indexed by the group's value, so the array has to grow if CallGroup gains a value of 3
        // or more.
        static std::atomic<int> counts[3];
        return counts[static_cast<size_t>(group)];
    }

    std::atomic<int>* m_count;
    bool m_overlaps = false;
};

const char* GroupText(CallGroup group) {
    return group == CallGroup::FrameWaits ? "another xrWaitFrame is under way"
                                          : "an xrBeginFrame or xrEndFrame is under way";
}

}  // namespace

XrResult Detail::Dispatch(Function& function, XrResult (*run)(const void*), const void* body) {
    const auto start = std::chrono::steady_clock::now();
    // Made before the lock is taken, or calls queued at the lock would not be seen to overlap. It
    // is also destroyed after the lock, so the count falls last.
    const CallUnderWay underWay(function.options.group);
    std::optional<Lock> lock(std::in_place);
    ++function.script.calls;
    if (underWay.Overlaps()) {
        ReportViolation(XR_ERROR_VALIDATION_FAILURE, std::string(function.name) + ": called while " +
                                                         GroupText(function.options.group) +
                                                         ", which the application must synchronize");
    }
    // Holds its own share of the action, which stays alive even if the script is changed while the
    // lock is released.
    if (const Action before = function.script.before) {
        lock.reset();
        (*before)();
        lock.emplace();
    }
    // The failure is looked up only now, so a before action can still script the very call that it
    // precedes.
    const XrResult result = RunScripted(function, run, body);
    // Read after the run, so an action set during the call takes effect at once. The result is
    // already settled and the action cannot change it.
    if (const Action after = function.script.after) {
        lock.reset();
        (*after)();
    }
    // Includes the wait for the lock and the time spent in actions. The sum is kept per thread and
    // only grows, so a caller compares two readings.
    t_timeInHeadset += std::chrono::steady_clock::now() - start;
    return result;
}

// An unknown name, a hidden function and one whose extension is not enabled all give null. Hiding
// does not stop an address that was fetched earlier, as Dispatch does not look at the flag.
PFN_xrVoidFunction FindEntry(const char* name) {
    const auto found = Forever<Functions>().find(name);
    if (found == Forever<Functions>().end() || found->second.script.hidden || !IsEnabled(found->second.extension)) {
        return nullptr;
    }
    return found->second.address;
}

std::chrono::nanoseconds TimeInHeadset() {
    return t_timeInHeadset;
}

uint64_t CallCount(const std::string& function) {
    const Lock lock;
    return ScriptOf(function).calls;
}

// The names come in the order of the map, which is alphabetical and not the order of the calls.
std::vector<std::string> CalledFunctions() {
    const Lock lock;
    std::vector<std::string> names;
    for (const auto& [name, function] : Forever<Functions>()) {
        if (function.script.calls > 0) {
            names.push_back(name);
        }
    }
    return names;
}

void ResetCallCounts() {
    const Lock lock;
    for (auto& [name, function] : Forever<Functions>()) {
        function.script.calls = 0;
    }
}

void FailAlways(const std::string& function, XrResult result) {
    FailNth(function, 1, result, std::numeric_limits<uint64_t>::max());
}

void FailOnce(const std::string& function, XrResult result) {
    FailNth(function, 1, result);
}

void FailNth(const std::string& function, uint64_t nth, XrResult result, uint64_t count) {
    const Lock lock;
    // nth counts from 1, starting at the next call and not at the first ever made: nth 3 with
    // count 2 spares two calls and fails the two after them. An nth of 0 would wrap round to a
    // huge number of spared calls. A failure scripted earlier is replaced.
    ScriptOf(function).failure = {nth - 1, count, result};
}

void StopFailing(const std::string& function) {
    const Lock lock;
    ScriptOf(function).failure = {};
}

void StopAllFailures() {
    const Lock lock;
    for (auto& [name, function] : Forever<Functions>()) {
        function.script.failure = {};
    }
}

void BeforeCall(const std::string& function, std::function<void()> action) {
    const Lock lock;
    ScriptOf(function).before = Share(std::move(action));
}

void AfterCall(const std::string& function, std::function<void()> action) {
    const Lock lock;
    ScriptOf(function).after = Share(std::move(action));
}

void RemoveCallActions() {
    const Lock lock;
    for (auto& [name, function] : Forever<Functions>()) {
        function.script.before = nullptr;
        function.script.after = nullptr;
    }
}

void HideFunction(const std::string& function) {
    const Lock lock;
    ScriptOf(function).hidden = true;
}

void Reset() {
    const Lock lock;
    // The list is fetched anew after each Destroy, so an object that went along with another is
    // not destroyed twice.
    for (auto objects = Detail::AllObjects(); !objects.empty(); objects = Detail::AllObjects()) {
        Destroy(*objects.back());
    }
    for (auto& [name, function] : Forever<Functions>()) {
        // Clears the counts, failures, actions and hiding; the address, extension and options
        // stay, so functions need not be added again.
        function.script = {};
    }
    // Comes last, so that whatever the destruction above wrote into the states is wiped as well.
    Detail::ResetStates();
}

}  // namespace Sim
