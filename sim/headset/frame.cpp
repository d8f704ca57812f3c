/*
 * Runs the frame loop as flags on the session: a wait sets frameWaited, a begin trades it for
 * frameBegun, and an accepted end clears that and replaces the stored Frame. A wait blocks while
 * the frame of the wait before it is still to be begun. When a scripted failure keeps a begin or
 * an end from running, a notice adjusts the session instead.
 */
#include "sim/headset/frame.h"

#include "sim/headset/clock.h"
#include "sim/headset/framework/feature.h"
#include "sim/headset/framework/unseen.h"
#include "sim/headset/session.h"
#include "sim/headset/system.h"

namespace Sim {
namespace {

// Swapped with the last frame's list, so that a warm frame allocates nothing.
struct IncomingLayers {
    std::vector<Layer> layers;
};

void SleepUntilFrameIsDue() {
    const Display& display = State<Display>();
    // Sleeps for one period at most, however far ahead the prediction lies. Rounding up keeps it
    // from waking early: 11'111'111 ns becomes 12 ms.
    const auto ahead = std::chrono::nanoseconds(std::min(display.predictedTime - Now(), display.period));
    WaitUntil([] { return false; }, std::chrono::ceil<std::chrono::milliseconds>(ahead));
}

XrResult WaitFrame(XrSession handle, const XrFrameWaitInfo* waitInfo, XrFrameState* frameState) {
    GetRunningSession(handle);
    CheckOptional(waitInfo, XR_TYPE_FRAME_WAIT_INFO);
    Checked(frameState, XR_TYPE_FRAME_STATE);
    Display& display = State<Display>();
    if (display.paced) {
        SleepUntilFrameIsDue();
    }
    // Looks the session up on each check, since it may be destroyed during the wait. A missing
    // session ends the wait too, and is left to the lookup below.
    const auto previousFrameWasBegun = [handle] {
        const Session* session = Find<Session>(handle);
        return session == nullptr || !session->frameWaited || session->beginFrameFailed;
    };
    Require(WaitUntil(previousFrameWasBegun, display.patience), XR_ERROR_CALL_ORDER_INVALID,
            "the frame that was waited for before is never begun");

    Session& session = GetRunningSession(handle);
    // A real runtime, too, learns of the begin that it waited for through its own synchronisation.
    Detail::HappensAfter(&session);
    session.frameWaited = true;
    session.beginFrameFailed = false;
    // Predictions never go back, and missed time is skipped. With a period of 11.1 ms, a last
    // prediction of 100 ms gives 111.1 ms when it is 95 ms now, but 161.1 ms when it is 150 ms.
    display.predictedTime = std::max(display.predictedTime, Now()) + display.period;
    frameState->predictedDisplayTime = display.predictedTime;
    frameState->predictedDisplayPeriod = display.period;
    frameState->shouldRender = session.state == XR_SESSION_STATE_VISIBLE || session.state == XR_SESSION_STATE_FOCUSED;
    return XR_SUCCESS;
}

XrResult BeginFrame(XrSession handle, const XrFrameBeginInfo* beginInfo) {
    Session& session = GetRunningSession(handle);
    CheckOptional(beginInfo, XR_TYPE_FRAME_BEGIN_INFO);
    Require(session.frameWaited, XR_ERROR_CALL_ORDER_INVALID, "no frame was waited for");
    session.frameWaited = false;
    Detail::HappensBefore(&session);
    FrameCounts& counts = State<FrameCounts>();
    ++counts.begun;
    // If a frame was already begun, the new one takes its place: the flag stays true, and both
    // begun and discarded go up.
    if (std::exchange(session.frameBegun, true)) {
        ++counts.discarded;
        return XR_FRAME_DISCARDED;
    }
    return XR_SUCCESS;
}

// Runs in place of BeginFrame, so frameWaited is still set. Without this flag the next WaitFrame
// would wait for a begin that has already failed, until its patience ran out.
void NoteFailedBeginFrame(XrResult /*result*/) {
    if (Session* session = CurrentSession()) {
        session->beginFrameFailed = true;
    }
}

XrResult EndFrame(XrSession handle, const XrFrameEndInfo* endInfo) {
    Session& session = GetRunningSession(handle);
    const XrFrameEndInfo& info = Checked(endInfo, XR_TYPE_FRAME_END_INFO);
    Require(session.frameBegun, XR_ERROR_CALL_ORDER_INVALID, "no frame was begun");
    CheckedTime(info.displayTime);
    Require(info.environmentBlendMode == XR_ENVIRONMENT_BLEND_MODE_OPAQUE, XR_ERROR_ENVIRONMENT_BLEND_MODE_UNSUPPORTED,
            "the blend mode is not opaque");
    // A plain return, so RunChecked reports no violation. The frame stays begun, and the
    // application can end it again with fewer layers.
    if (info.layerCount > kMaxLayerCount) {
        return XR_ERROR_LAYER_LIMIT_EXCEEDED;
    }
    // The layers are gathered in the spare list, so the last frame stays whole until all of them
    // have been received.
    std::vector<Layer>& incoming = State<IncomingLayers>().layers;
    incoming.clear();
    for (const XrCompositionLayerBaseHeader* layer : CheckedArray(info.layers, info.layerCount)) {
        incoming.push_back(ReceiveLayer(layer));
    }

    session.frameBegun = false;
    ++State<FrameCounts>().ended;
    Frame& frame = State<Frame>();
    ++frame.number;
    frame.displayTime = info.displayTime;
    frame.layers.swap(incoming);
    return XR_SUCCESS;
}

// A runtime that answers that the session is not running holds no frame of it begun any more.
void NoteFailedEndFrame(XrResult result) {
    Session* session = CurrentSession();
    if (result == XR_ERROR_SESSION_NOT_RUNNING && session != nullptr) {
        LetBegunFrameGo(*session, &FrameCounts::dropped);
    }
}

SIM_FEATURE {
    SIM_ENTRY(WaitFrame, kCore).group = CallGroup::FrameWaits;
    EntryOptions& begin = SIM_ENTRY(BeginFrame, kCore);
    begin.afterFailure = NoteFailedBeginFrame;
    begin.group = CallGroup::FrameSubmissions;
    EntryOptions& end = SIM_ENTRY(EndFrame, kCore);
    end.afterFailure = NoteFailedEndFrame;
    end.group = CallGroup::FrameSubmissions;
}

}  // namespace

// Hands out a copy, which later frames do not change.
Frame LastFrame() {
    return Read<Frame>();
}

}  // namespace Sim
