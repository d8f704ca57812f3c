/*
 * Runs the life of the one session as a state machine. Calls of the application and changes to the
 * wearer only set flags; Settle then takes the session step by step to the state that NextState
 * derives from them, and Enter queues an event for each step. Loss is the exception: it is entered
 * directly and no step leads out of it. The registry points to the live session from its
 * constructor to its destructor. The session also remembers which state the application has
 * polled, to tell a late call from a wrong one.
 */
#include "sim/headset/session.h"

#include <cstring>
#include <utility>

#include "sim/headset/clock.h"
#include "sim/headset/frame.h"
#include "sim/headset/framework/feature.h"
#include "sim/headset/graphics/graphics.h"
#include "sim/headset/instance.h"
#include "sim/headset/system.h"

namespace Sim {
namespace {

struct Wearer {
    bool present = true;
    bool seesApplication = true;
    bool focusesApplication = true;
};

struct SessionRegistry {
    // Doesn't own the session; the constructor sets it and the destructor clears it.
    Session* current = nullptr;
    std::vector<void (*)()> notices;
};

// The state that the session moves to next, or its own if it is where the wearer wants it.
XrSessionState NextState(const Session& session) {
    const Wearer& wearer = State<Wearer>();
    // Each of these three includes the one before: a session can't be focused without being
    // visible, nor visible while the headset is off or an exit is requested.
    const bool wanted = wearer.present && !session.exitRequested;
    const bool visible = wanted && wearer.seesApplication;
    const bool focused = visible && wearer.focusesApplication;
    switch (session.state) {
        case XR_SESSION_STATE_UNKNOWN: return XR_SESSION_STATE_IDLE;
        case XR_SESSION_STATE_IDLE:
            if (session.exitRequested) {
                return XR_SESSION_STATE_EXITING;
            }
            // The passing of time moves nothing by itself: once the moment has come, something
            // must settle the session again.
            return wanted && std::chrono::steady_clock::now() >= State<SessionTiming>().notReadyBefore
                       ? XR_SESSION_STATE_READY
                       : session.state;
        // Waits for BeginSession even if the wearer has left meanwhile. The session then passes
        // through SYNCHRONIZED to STOPPING at once.
        case XR_SESSION_STATE_READY: return session.running ? XR_SESSION_STATE_SYNCHRONIZED : session.state;
        case XR_SESSION_STATE_SYNCHRONIZED:
            if (!wanted) {
                return XR_SESSION_STATE_STOPPING;
            }
            return visible ? XR_SESSION_STATE_VISIBLE : session.state;
        case XR_SESSION_STATE_VISIBLE:
            if (!visible) {
                return XR_SESSION_STATE_SYNCHRONIZED;
            }
            return focused ? XR_SESSION_STATE_FOCUSED : session.state;
        // Goes down one step at a time. Taking the headset off here leads over VISIBLE and
        // SYNCHRONIZED to STOPPING, with an event for each.
        case XR_SESSION_STATE_FOCUSED: return focused ? session.state : XR_SESSION_STATE_VISIBLE;
        // There is no way back from here, even if the headset is put on again: EndSession must
        // clear `running` first. From IDLE the session can then become READY again, or EXITING.
        case XR_SESSION_STATE_STOPPING: return session.running ? session.state : XR_SESSION_STATE_IDLE;
        // EXITING and LOSS_PENDING are final.
        default: return session.state;
    }
}

void Enter(Session& session, XrSessionState state) {
    session.state = state;
    PushEvent(XrEventDataSessionStateChanged{XR_TYPE_EVENT_DATA_SESSION_STATE_CHANGED, nullptr, HandleOf(session),
                                             state, Now()});
}

void Settle(Session& session) {
    // Asks again after each step, because the application has to see every state in between and
    // not just the last.
    for (XrSessionState next = NextState(session); next != session.state; next = NextState(session)) {
        Enter(session, next);
    }
}

void SetWearer(bool Wearer::*field, bool value) {
    const Lock lock;
    // Kept even without a session, so one that is created later starts from it.
    State<Wearer>().*field = value;
    if (Session* session = CurrentSession()) {
        Settle(*session);
    }
}

XrResult CreateSession(XrInstance instance, const XrSessionCreateInfo* createInfo, XrSession* handle) {
    CheckSystem(instance, Checked(createInfo, XR_TYPE_SESSION_CREATE_INFO).systemId);
    Checked(handle);
    // The registry has room for a single session.
    Require(CurrentSession() == nullptr, XR_ERROR_LIMIT_REACHED, "a session exists already");
    Session& session = Create<Session>(&Get<Instance>(instance), BindGraphics(instance, createInfo->next));
    Settle(session);
    *handle = HandleOf(session);
    return XR_SUCCESS;
}

constexpr auto DestroySession = DestroyHandle<Session>;

// The session moved on from the state that the application was told last, and the application has not polled that
// yet. A call that the told state asks for races the change: the runtime refuses it, but the application could not
// have known.
bool RacesAChange(const Session& session, XrSessionState told) {
    return session.told == told && session.state != told;
}

XrResult BeginSession(XrSession handle, const XrSessionBeginInfo* beginInfo) {
    Session& session = Get<Session>(handle);
    CheckViewConfiguration(Checked(beginInfo, XR_TYPE_SESSION_BEGIN_INFO).primaryViewConfigurationType);
    Require(!session.running, XR_ERROR_SESSION_RUNNING, "the session is running");
    // For example, the application polled READY, then LoseSession moved the session to
    // LOSS_PENDING. Beginning it now is refused, but is not held against the application.
    if (RacesAChange(session, XR_SESSION_STATE_READY)) {
        return XR_ERROR_SESSION_NOT_READY;
    }
    Require(session.state == XR_SESSION_STATE_READY, XR_ERROR_SESSION_NOT_READY, "the session is not READY");
    // Must come before Settle, since READY is left only while running. With an attentive wearer
    // the session then goes straight through SYNCHRONIZED and VISIBLE to FOCUSED.
    session.running = true;
    Settle(session);
    return XR_SUCCESS;
}

XrResult EndSession(XrSession handle) {
    Session& session = GetRunningSession(handle);
    if (RacesAChange(session, XR_SESSION_STATE_STOPPING)) {
        return XR_ERROR_SESSION_NOT_STOPPING;
    }
    Require(session.state == XR_SESSION_STATE_STOPPING, XR_ERROR_SESSION_NOT_STOPPING, "the session is not STOPPING");
    // Lets Settle leave STOPPING. A frame that was begun but not ended is given up and counted
    // here.
    session.running = false;
    session.frameWaited = false;
    LetBegunFrameGo(session, &FrameCounts::leftBegun);
    Settle(session);
    return XR_SUCCESS;
}

XrResult RequestExitSession(XrSession handle) {
    GetRunningSession(handle);
    RequestExit();
    return XR_SUCCESS;
}

// An answer that the session or the instance is lost holds for the session from then on, as it would at a runtime
// that really lost it; the frame that it held begun goes with it.
void NoteLoss(std::string_view /*function*/, XrResult result) {
    Session* session = CurrentSession();
    // The first loss counts; later ones don't change the result that the session answers with.
    if ((result != XR_ERROR_SESSION_LOST && result != XR_ERROR_INSTANCE_LOST) || session == nullptr ||
        session->lostWith != XR_SUCCESS) {
        return;
    }
    session->lostWith = result;
    session->frameWaited = false;
    LetBegunFrameGo(*session, &FrameCounts::dropped);
    // LoseSession may have announced the loss already, and a second event would repeat it.
    if (session->state != XR_SESSION_STATE_LOSS_PENDING) {
        Enter(*session, XR_SESSION_STATE_LOSS_PENDING);
    }
}

SIM_FEATURE {
    OnScriptedFailure(NoteLoss);
    SIM_ENTRY(CreateSession, kCore);
    SIM_ENTRY(DestroySession, kCore);
    SIM_ENTRY(BeginSession, kCore);
    SIM_ENTRY(EndSession, kCore).runsDespiteFailure = true;
    SIM_ENTRY(RequestExitSession, kCore);
}

}  // namespace

Session::Session(std::unique_ptr<Graphics> device) : graphics(std::move(device)) {
    Forever<SessionRegistry>().current = this;
}

Session::~Session() {
    LetBegunFrameGo(*this, &FrameCounts::leftBegun);
    // Cleared before the notices run, so CurrentSession() gives them null and not a half-destroyed
    // session.
    Forever<SessionRegistry>().current = nullptr;
    DiscardEvents();
    for (const auto notice : Forever<SessionRegistry>().notices) {
        notice();
    }
}

Session* CurrentSession() {
    return Forever<SessionRegistry>().current;
}

// Loss is tested first, so a lost session answers with its loss even when it isn't running.
Session& GetRunningSession(XrSession handle) {
    Session& session = Get<Session>(handle);
    if (session.lostWith != XR_SUCCESS) {
        throw Unavailable(session.lostWith);
    }
    Require(session.running, XR_ERROR_SESSION_NOT_RUNNING, "the session is not running");
    return session;
}

void LetBegunFrameGo(Session& session, uint64_t FrameCounts::*reason) {
    // Clears the flag and counts in one go, so a frame is counted once: after NoteLoss has counted
    // it as dropped, the destructor adds nothing.
    if (std::exchange(session.frameBegun, false)) {
        ++(State<FrameCounts>().*reason);
    }
}

// Takes no lock itself, unlike RequestExit and the setters for the wearer.
void SettleCurrentSession() {
    if (Session* session = CurrentSession()) {
        Settle(*session);
    }
}

// The notice stays registered and runs at the end of each session, in the order of registration.
// Being a plain function pointer, it can't be a lambda with captures.
void OnSessionDestroyed(void (*notice)()) {
    Forever<SessionRegistry>().notices.push_back(notice);
}

void NoteStatePolled(const XrEventDataBuffer& event) {
    if (event.type != XR_TYPE_EVENT_DATA_SESSION_STATE_CHANGED) {
        return;
    }
    XrEventDataSessionStateChanged change;
    std::memcpy(&change, &event, sizeof(change));
    Session* session = CurrentSession();
    // An event can name another session than the live one, whose `told` it must not change.
    if (session != nullptr && change.session == HandleOf(*session)) {
        session->told = change.state;
    }
}

void TakeOff() {
    SetWearer(&Wearer::present, false);
}

void PutOn() {
    SetWearer(&Wearer::present, true);
}

void SetFocused(bool focused) {
    SetWearer(&Wearer::focusesApplication, focused);
}

// Leaves the wish for focus alone: hiding a FOCUSED session takes it to SYNCHRONIZED, and showing
// it again brings it back to FOCUSED.
void SetVisible(bool visible) {
    SetWearer(&Wearer::seesApplication, visible);
}

void RequestExit() {
    const Lock lock;
    if (Session* session = CurrentSession()) {
        // Nothing here takes this back. An IDLE session exits at once, a running one first goes
        // down to STOPPING and waits for EndSession, and a READY one stays until it is begun.
        session->exitRequested = true;
        Settle(*session);
    }
}

void LoseSession() {
    const Lock lock;
    if (Session* session = CurrentSession()) {
        // Only announces the loss. `lostWith` stays unset, so GetRunningSession still accepts a
        // running session until NoteLoss records a real failure.
        Enter(*session, XR_SESSION_STATE_LOSS_PENDING);
    }
}

XrSession SessionHandle() {
    const Lock lock;
    return CurrentSession() != nullptr ? HandleOf(*CurrentSession()) : XR_NULL_HANDLE;
}

bool SessionRunning() {
    const Lock lock;
    return CurrentSession() != nullptr && CurrentSession()->running;
}

XrSessionState SessionState() {
    const Lock lock;
    return CurrentSession() != nullptr ? CurrentSession()->state : XR_SESSION_STATE_UNKNOWN;
}

}  // namespace Sim
