// The session, of which there is one at a time, and what its wearer does to its state.
#pragma once

#include <chrono>
#include <memory>

#include "sim/headset/framework/handles.h"

namespace Sim {

class Graphics;

struct Session : Object {
    using Handle = XrSession;
    static constexpr const char* kKind = "XrSession";

    explicit Session(std::unique_ptr<Graphics> device);
    ~Session() override;

    std::unique_ptr<Graphics> graphics;
    XrSessionState state = XR_SESSION_STATE_UNKNOWN;  // the latest that was queued, polled or not
    XrSessionState told = XR_SESSION_STATE_UNKNOWN;   // the latest that the application has polled
    bool running = false;                             // between xrBeginSession and xrEndSession
    bool exitRequested = false;
    bool frameWaited = false;  // xrWaitFrame has returned and xrBeginFrame has not followed yet
    bool frameBegun = false;
    bool beginFrameFailed = false;  // by script; the next xrWaitFrame does not block then
    // Once a test made a call answer XR_ERROR_SESSION_LOST or XR_ERROR_INSTANCE_LOST, what every call that needs the
    // session running answers from then on.
    XrResult lostWith = XR_SUCCESS;
};

struct FrameCounts;

// For tests: when the runtime lets sessions become READY.
struct SessionTiming {
    // No session is READY before then, as with a runtime that is still bringing its display up. A session that is
    // waiting moves on at the first xrPollEvent after that time.
    std::chrono::steady_clock::time_point notReadyBefore{};
};

// The live session, or null. Needs the lock.
Session* CurrentSession();

// For features: the session of a call that needs it to be running.
Session& GetRunningSession(XrSession session);

// For features: the frame that the session holds begun, if any, is over, and counted under `reason`.
void LetBegunFrameGo(Session& session, uint64_t FrameCounts::*reason);

// For features: lets the session take the states that are due by now. Needs the lock.
void SettleCurrentSession();

// For features: `notice` runs when a session is destroyed, after its child handles have gone.
void OnSessionDestroyed(void (*notice)());

// For xrPollEvent: the application now knows the state that the event tells of. Needs the lock.
void NoteStatePolled(const XrEventDataBuffer& event);

// For tests. The headset starts worn and focused; a session that is begun goes straight to FOCUSED. Each of these
// queues the states that lie on the way, and all but the last two also hold for later sessions.
void TakeOff();  // down to STOPPING, and IDLE after xrEndSession
void PutOn();    // READY, once the session is idle
void SetFocused(bool focused);
void SetVisible(bool visible);
void RequestExit();  // down to STOPPING, and IDLE and EXITING after xrEndSession
void LoseSession();  // LOSS_PENDING

XrSession SessionHandle();      // null without a session
XrSessionState SessionState();  // UNKNOWN without a session
bool SessionRunning();          // between xrBeginSession and xrEndSession

}  // namespace Sim
