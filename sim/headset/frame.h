// The frame loop, and the last frame that it was handed.
#pragma once

#include <chrono>
#include <vector>

#include "sim/headset/layers.h"

namespace Sim {

struct Display {
    XrDuration period = 1'000'000'000 / 90;
    bool paced = false;  // whether xrWaitFrame sleeps until its frame is due
    // How long xrWaitFrame waits for the previous frame to be begun before it calls that a deadlock.
    std::chrono::milliseconds patience{20'000};
    XrTime predictedTime = 0;  // the latest that xrWaitFrame gave; the next is at least a period later
};

struct Frame {
    uint64_t number = 0;  // how many frames xrEndFrame has accepted, this one included
    XrTime displayTime = 0;
    std::vector<Layer> layers;
};

// The last frame that xrEndFrame accepted.
Frame LastFrame();

}  // namespace Sim
