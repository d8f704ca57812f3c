// Plays a scenario again and again, with each OpenXR function that it calls failing in turn.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "api/faults/scenario.h"

namespace Support {

// Plays a new scenario from its start to the shutdown.
using Player = std::function<Outcome()>;

// Which of a function's calls fail.
enum class FailingCalls { All, First, Middle, Last };

// A sweep is cut into test cases, so that they run side by side.
struct SweepCase {
    const char* name;
    FailingCalls calls;
    // It takes every `stride`th function, from the one at `offset`.
    size_t offset = 0;
    size_t stride = 1;
};

#ifdef _WIN32
// A run is many times slower under Wine, so the single failures are left to the Linux build.
inline constexpr SweepCase kSweepCases[] = {
    {"AllCalls1", FailingCalls::All, 0, 8}, {"AllCalls2", FailingCalls::All, 1, 8},
    {"AllCalls3", FailingCalls::All, 2, 8}, {"AllCalls4", FailingCalls::All, 3, 8},
    {"AllCalls5", FailingCalls::All, 4, 8}, {"AllCalls6", FailingCalls::All, 5, 8},
    {"AllCalls7", FailingCalls::All, 6, 8}, {"AllCalls8", FailingCalls::All, 7, 8}};
#else
inline constexpr SweepCase kSweepCases[] = {{"AllCalls", FailingCalls::All},
                                            {"FirstCall", FailingCalls::First},
                                            {"MiddleCall", FailingCalls::Middle},
                                            {"LastCall", FailingCalls::Last}};
#endif

#define INSTANTIATE_SWEEP(Suite) \
    INSTANTIATE_TEST_SUITE_P(, Suite, testing::ValuesIn(kSweepCases), [](const auto& run) { return run.param.name; })

// Plays without a fault, and fails the test unless every call succeeds and the frames reach the headset.
Outcome PlayCleanly(const Player& play);

// Plays while `failing` is scripted to fail, and then ends that. Fails the test if the headset was misused or is left
// with a handle.
void PlayWithFault(const Player& play, const std::string& failing);

// Learns from a clean run what is called, and then tries each function. After each fault, the next run in the same
// process must go as the clean one did.
void Sweep(const Player& play, const SweepCase& sweep);

}  // namespace Support
