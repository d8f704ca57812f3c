// Sequences of frame steps, as an engine makes them through the exports, each with the answer that it must give.
#pragma once

#include <zendrix/zendrix.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace Support {

enum class FrameCall {
    Wait,    // zdx_WaitToBeginFrame
    Update,  // zdx_Update3 of the frame's own state
    Begin,   // zdx_BeginFrame4
    End,     // zdx_EndFrame4 with the eye buffers
    // The oldest calls, which answer 1 for true: zdx_Update, zdx_BeginFrame and zdx_EndFrame.
    OldestUpdate,
    OldestBegin,
    OldestEnd,
    // The runtime loses the session, and the engine shuts the library down and starts it again.
    LoseSession,
    // The engine's own OpenXR calls, through the hooks; they answer an XrResult.
    EngineWait,
    EngineBegin,
    EngineEnd,
};

struct FrameStep {
    FrameCall call;
    int32_t index = 0;
    int32_t answer = 0;
};

struct FrameStepRow {
    std::string name;
    std::vector<FrameStep> steps;
    uint64_t shown;  // the frames that reach the headset
};

// How a row is run.
struct FrameStepOptions {
    // Waits and updates on a game thread, begins and ends on a render thread. A wait runs beside the end that comes
    // right after it in the steps, as when the game thread waits for the next frame while the render thread ends this
    // one; every other step starts once the steps before it have returned.
    bool twoThreads = false;
    // How long the headset holds each wait. An end beside a wait may spend no more than half of that outside the
    // headset: it must not wait for another frame's wait.
    std::chrono::milliseconds heldWait{0};
    // Before each wait, the colour scale is set to a value of that wait's own, which the frame's eye layer must show:
    // for the oldest end, whose eye layer takes the frame's settings.
    bool checksSettings = false;
};

// `count` times the steps of `frame`, after `before`, and then `after`.
std::vector<FrameStep> Repeat(std::vector<FrameStep> before, int count, const std::vector<FrameStep>& frame,
                              const std::vector<FrameStep>& after = {});

// Makes one of the library's calls; `eyes` is the submit of an end.
int32_t CallLibrary(const FrameStep& step, const zdxLayerSubmit& eyes);

// Runs the steps on threads of their own, so that a step that blocks fails the row instead of hanging the run: the
// headset's patience must be short. Answers what went wrong: each step whose answer differs, and each frame that
// reached the headset with another display time, or other eye views, than those of the wait that its begin used, as
// the runtime counts them. Then expects the row's frames to have reached the headset, and no violation.
void ExpectFrameSteps(const FrameStepRow& row, const std::function<int32_t(const FrameStep&)>& perform,
                      const FrameStepOptions& options = {});

}  // namespace Support
