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

// What became of the frames that xrBeginFrame began, since the headset was last reset. Every begun frame is in one of
// the last four counts, but for the one that the session holds begun.
struct FrameCounts {
    uint64_t begun = 0;      // xrBeginFrame succeeded, XR_FRAME_DISCARDED included
    uint64_t ended = 0;      // xrEndFrame accepted the frame
    uint64_t discarded = 0;  // an xrBeginFrame came while the frame was begun, and answered XR_FRAME_DISCARDED
    uint64_t dropped = 0;    // the runtime let the frame go, as it answered that the session was lost or not running
    uint64_t leftBegun = 0;  // xrEndSession or xrDestroySession found the frame begun, which OpenXR does not forbid
};

// The last frame that xrEndFrame accepted.
Frame LastFrame();

}  // namespace Sim
