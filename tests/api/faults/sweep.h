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

// Which of a function's calls fail. Each is a test case of its own, so that they run side by side.
enum class FailingCalls { All, First, Middle, Last };

std::string NameOf(FailingCalls calls);
inline const auto kFailingCalls =
    testing::Values(FailingCalls::All, FailingCalls::First, FailingCalls::Middle, FailingCalls::Last);

// Plays without a fault, and fails the test unless every call succeeds and the frames reach the headset.
Outcome PlayCleanly(const Player& play);

// Plays while `failing` is scripted to fail, and then ends that. Fails the test if the headset was misused or is left
// with a handle.
void PlayWithFault(const Player& play, const std::string& failing);

// Learns from a clean run what is called, and then tries each function. After each fault, the next run in the same
// process must go as the clean one did.
void Sweep(const Player& play, FailingCalls calls);

}  // namespace Support
