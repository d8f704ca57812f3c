#include "api/faults/sweep.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "support/fixture.h"

namespace Support {
namespace {

std::map<std::string, uint64_t> CountCalls() {
    std::map<std::string, uint64_t> counts;
    for (const std::string& function : Sim::CalledFunctions()) {
        counts[function] = Sim::CallCount(function);
    }
    return counts;
}

// The library's messages on the standard output would bury a failure under megabytes.
Outcome PlayQuietly(const Player& play) {
    testing::internal::CaptureStdout();
    Outcome outcome = play();
    testing::internal::GetCapturedStdout();
    return outcome;
}

// False if the fault would be the same as that of another case.
bool ScriptFault(const std::string& function, uint64_t callCount, FailingCalls calls) {
    switch (calls) {
        case FailingCalls::All: Sim::FailAlways(function); return true;
        case FailingCalls::First: Sim::FailOnce(function); return callCount > 1;
        case FailingCalls::Middle: Sim::FailNth(function, callCount / 2 + 1); return callCount > 2;
        case FailingCalls::Last: Sim::FailNth(function, callCount); return callCount > 1;
    }
    return false;
}

}  // namespace

Outcome PlayCleanly(const Player& play) {
    Outcome outcome = PlayQuietly(play);
    EXPECT_THAT(outcome.failedCalls, testing::IsEmpty());
    // The eye layer, two for each of the four queued layers with images, and the two passthrough layers.
    EXPECT_THAT(outcome.layersShown, testing::Contains(1 + 2 * 4 + 2));
    ExpectHeadsetLeftClean();
    return outcome;
}

void PlayWithFault(const Player& play, const std::string& failing) {
    // Tells which run it was if it crashes or hangs.
    std::fprintf(stderr, "\n[Sweep] %s fails\n", failing.c_str());
    PlayQuietly(play);
    Sim::StopAllFailures();

    std::set<std::string> misuses;
    for (const Sim::Violation& violation : Sim::TakeViolations()) {
        misuses.insert(violation.text);
    }
    // An object that the runtime refused to destroy can only go with the session, and so must those that it uses.
    const auto isRefusedObject = [&](const std::string& text) {
        constexpr std::string_view kDestroy = "xrDestroy";
        return failing.starts_with(kDestroy) && text.starts_with("leak: Xr" + failing.substr(kDestroy.size()) + " ");
    };
    if (std::ranges::any_of(misuses, isRefusedObject)) {
        std::erase_if(misuses, [](const std::string& text) { return text.starts_with("leak: "); });
    }
    EXPECT_THAT(misuses, testing::IsEmpty());
    ExpectHeadsetLeftClean();
}

void Sweep(const Player& play, const SweepCase& sweep) {
    // The first run in a process makes calls that no later one repeats.
    PlayCleanly(play);
    Sim::Reset();
    const Outcome clean = PlayCleanly(play);
    ASSERT_FALSE(testing::Test::HasFailure());

    size_t index = 0;
    for (const auto& [function, callCount] : CountCalls()) {
        SCOPED_TRACE(function + " fails");
        Sim::Reset();
        if (index++ % sweep.stride == sweep.offset && ScriptFault(function, callCount, sweep.calls)) {
            PlayWithFault(play, function);
            EXPECT_EQ(PlayCleanly(play).layersShown, clean.layersShown);
        }
    }
}

}  // namespace Support
