// Syncing and reading actions, and the spaces of pose actions.
#include "sim/headset/actions.h"
#include "sim/headset/clock.h"
#include "sim/headset/framework/feature.h"
#include "sim/headset/instance.h"
#include "sim/headset/session.h"

namespace Sim {
namespace {

// As of the latest sync, by side.
struct ChosenModels {
    // Empty where no bound model suits the controller held, and on both sides before the first
    // sync.
    std::array<std::optional<ControllerModel>, 2> sides;
};

// A source without an entry counts as being at rest.
float InputValue(XrPath source) {
    const auto& inputs = State<Controllers>().inputs;
    const auto found = inputs.find(source);
    return found != inputs.end() ? found->second : 0;
}

// Of several sources, the one that is furthest from rest decides.
XrVector2f Stronger(const XrVector2f& a, const XrVector2f& b) {
    // Squared lengths order the same way as lengths and ignore the sign: -0.8 beats 0.5, as 0.64 >
    // 0.25. On a tie the first one stays.
    return b.x * b.x + b.y * b.y > a.x * a.x + a.y * a.y ? b : a;
}

// Reduces the sources to one value. Types other than vectors use x alone and leave y at 0.
XrVector2f Sample(XrActionType type, const std::vector<XrPath>& sources) {
    constexpr float kPressThreshold = 0.5f;
    const bool twoAxes = type == XR_ACTION_TYPE_VECTOR2F_INPUT;
    XrVector2f value{};
    // The sources of a vector come in pairs of x and y, as Resolve makes them. Comparing whole
    // pairs keeps the x of one stick from being joined with the y of another.
    for (size_t i = 0; i < sources.size(); i += twoAxes ? 2 : 1) {
        value = Stronger(value, {InputValue(sources[i]), twoAxes ? InputValue(sources[i + 1]) : 0});
    }
    // The threshold comes after the strongest source is found. Exactly 0.5 is not a press; 0.51
    // is, and gives 1.
    if (type == XR_ACTION_TYPE_BOOLEAN_INPUT) {
        value.x = std::abs(value.x) > kPressThreshold ? 1 : 0;
    }
    return value;
}

// Updates one side of an action. It is active if its set is listened to and the chosen model has a
// source for it; otherwise its value returns to zero.
void SyncSide(Action& action, size_t side, bool listening, XrTime now) {
    const std::vector<XrPath>& sources = BoundSources(action, side);
    const bool active = listening && !sources.empty();
    const XrVector2f value = active ? Sample(action.type, sources) : XrVector2f{};
    ActionSide& state = action.sides[side];
    // Must be worked out before the old state is overwritten. A side that was inactive until now
    // does not count as changed, even if its value differs from zero.
    state.changed = active && state.active && (value.x != state.value.x || value.y != state.value.y);
    if (state.changed || active != state.active) {
        // Becoming active sets the time too, although changed stays false. Becoming inactive
        // resets it to 0, and without either the earlier time is kept.
        state.changedAt = active ? now : 0;
    }
    state.active = active;
    state.value = value;
}

size_t CheckedSide(XrPath userPath) {
    const std::string& text = PathText(userPath);
    Require(text == kHandPaths[kLeft] || text == kHandPaths[kRight], XR_ERROR_PATH_UNSUPPORTED,
            "the user path is not a hand's");
    return text == kHandPaths[kLeft] ? kLeft : kRight;
}

// An entry without a subaction path lists the set for both sides. CheckedSide has already accepted
// the stored paths in SyncActions.
bool IsListedFor(XrActionSet set, size_t side) {
    const auto& synced = State<Actions>().synced;
    return std::any_of(synced.begin(), synced.end(), [&](const XrActiveActionSet& listed) {
        return listed.actionSet == set &&
               (listed.subactionPath == XR_NULL_PATH || CheckedSide(listed.subactionPath) == side);
    });
}

// Without focus neither side listens, so every action of the set turns inactive.
void SyncSet(const ActionSet& set, bool focused, XrTime now) {
    const bool left = focused && IsListedFor(HandleOf(set), kLeft);
    const bool right = focused && IsListedFor(HandleOf(set), kRight);
    for (XrAction handle : set.actions) {
        // The set may still hold the handle of an action that can no longer be found; it is
        // skipped.
        if (Action* action = Find<Action>(handle)) {
            SyncSide(*action, kLeft, left, now);
            SyncSide(*action, kRight, right, now);
        }
    }
}

XrResult SyncActions(XrSession session, const XrActionsSyncInfo* syncInfo) {
    const bool focused = Get<Session>(session).state == XR_SESSION_STATE_FOCUSED;
    Checked(syncInfo, XR_TYPE_ACTIONS_SYNC_INFO);
    const auto listed = CheckedArray(syncInfo->activeActionSets, syncInfo->countActiveActionSets);
    // All entries are checked before any state changes, so a refused call leaves the results of
    // the previous sync in place.
    for (const XrActiveActionSet& entry : listed) {
        CheckAttached(Get<ActionSet>(entry.actionSet));
        if (entry.subactionPath != XR_NULL_PATH) {
            CheckedSide(entry.subactionPath);
        }
    }

    // The listed sets and the models must be stored before SyncSet runs, because IsListedFor and
    // BoundSources read them from there. Models are chosen nowhere else, so a change of controller
    // shows only at the next sync.
    State<Actions>().synced.assign(listed.begin(), listed.end());
    State<ChosenModels>().sides = {ChooseModel(kLeft), ChooseModel(kRight)};
    const XrTime now = Now();
    // Goes through the attached sets rather than the listed ones, so that actions of a set left
    // out this time turn inactive.
    for (XrActionSet handle : State<Actions>().attached) {
        if (const ActionSet* set = Find<ActionSet>(handle)) {
            SyncSet(*set, focused, now);
        }
    }
    // Losing focus is not an error: this is a success code, and the actions have been updated to
    // inactive by now.
    return focused ? XR_SUCCESS : XR_SESSION_NOT_FOCUSED;
}

// Fills what all action states have in common, and returns the value.
template <class Out>
XrVector2f ReadState(XrSession session, const XrActionStateGetInfo* getInfo, XrActionType type, Out& out) {
    const Action& action = GetAttachedAction(session, Checked(getInfo, XR_TYPE_ACTION_STATE_GET_INFO).action, type);
    const std::array<bool, 2> selected = SelectSides(action, getInfo->subactionPath);
    // Keeps the header and zeroes the rest, so an action with no active side reads as inactive,
    // unchanged and at rest.
    out = {out.type, out.next};
    XrVector2f value{};
    for (const size_t side : {kLeft, kRight}) {
        const ActionSide& state = action.sides[side];
        if (selected[side] && state.active) {
            // If both sides are selected, the one further from rest gives the value: 0.3 on the
            // left and -0.7 on the right read as -0.7. A change on either side counts, with the
            // later time.
            value = Stronger(value, state.value);
            out.isActive = XR_TRUE;
            // A pose state has no fields for changes.
            if constexpr (!std::is_same_v<Out, XrActionStatePose>) {
                out.changedSinceLastSync |= state.changed;
                out.lastChangeTime = std::max(out.lastChangeTime, state.changedAt);
            }
        }
    }
    return value;
}

XrResult GetActionStateBoolean(XrSession session, const XrActionStateGetInfo* getInfo, XrActionStateBoolean* state) {
    auto& out = Checked(state, XR_TYPE_ACTION_STATE_BOOLEAN);
    out.currentState = ReadState(session, getInfo, XR_ACTION_TYPE_BOOLEAN_INPUT, out).x != 0;
    return XR_SUCCESS;
}

XrResult GetActionStateFloat(XrSession session, const XrActionStateGetInfo* getInfo, XrActionStateFloat* state) {
    auto& out = Checked(state, XR_TYPE_ACTION_STATE_FLOAT);
    out.currentState = ReadState(session, getInfo, XR_ACTION_TYPE_FLOAT_INPUT, out).x;
    return XR_SUCCESS;
}

XrResult GetActionStateVector2f(XrSession session, const XrActionStateGetInfo* getInfo, XrActionStateVector2f* state) {
    auto& out = Checked(state, XR_TYPE_ACTION_STATE_VECTOR2F);
    out.currentState = ReadState(session, getInfo, XR_ACTION_TYPE_VECTOR2F_INPUT, out);
    return XR_SUCCESS;
}

XrResult GetActionStatePose(XrSession session, const XrActionStateGetInfo* getInfo, XrActionStatePose* state) {
    // The value is dropped, as a pose state tells only whether the action is active.
    ReadState(session, getInfo, XR_ACTION_TYPE_POSE_INPUT, Checked(state, XR_TYPE_ACTION_STATE_POSE));
    return XR_SUCCESS;
}

XrResult GetCurrentInteractionProfile(XrSession session, XrPath userPath, XrInteractionProfileState* state) {
    static const std::array kPaths{ToPath(kProfiles[0]), ToPath(kProfiles[1]), ToPath(kProfiles[2])};
    Get<Session>(session);
    Require(!State<Actions>().attached.empty(), XR_ERROR_ACTIONSET_NOT_ATTACHED, "no action set is attached");
    // Tells the model chosen at the latest sync, not the controller held right now, and gives the
    // null path if there is none.
    const std::optional<ControllerModel> model = State<ChosenModels>().sides[CheckedSide(userPath)];
    Checked(state, XR_TYPE_INTERACTION_PROFILE_STATE).interactionProfile =
        model ? kPaths[static_cast<size_t>(*model)] : XR_NULL_PATH;
    return XR_SUCCESS;
}

XrResult EnumerateBoundSourcesForAction(XrSession session, const XrBoundSourcesForActionEnumerateInfo* info,
                                        uint32_t capacity, uint32_t* count, XrPath* paths) {
    XrAction handle = Checked(info, XR_TYPE_BOUND_SOURCES_FOR_ACTION_ENUMERATE_INFO).action;
    // Passing the action's own type makes the type check pass, which leaves the checks of the
    // session and the attachment.
    const Action& action = GetAttachedAction(session, handle, Get<Action>(handle).type);
    // Copied, because the right side's sources are appended and the action's own list must stay as
    // it is. Only sources of the models chosen at the latest sync are listed.
    std::vector<XrPath> sources = BoundSources(action, kLeft);
    const std::vector<XrPath>& right = BoundSources(action, kRight);
    sources.insert(sources.end(), right.begin(), right.end());
    return Enumerate(capacity, count, paths, sources);
}

// It can be located only while its action is active.
struct ActionSpace : Space {
    Location Origin(XrTime time) const override {
        // Looked up anew on each call, so a space whose action is gone is untracked rather than an
        // error.
        const Action* found = Find<Action>(action);
        for (const size_t side : {kLeft, kRight}) {
            // A space for both sides follows the left hand while that is active, and the right one
            // otherwise.
            if (found != nullptr && sides[side] && found->sides[side].active) {
                // front() counts on SyncSide marking a side active only if it has sources. The
                // first source decides between the grip pose and the other one.
                return LocateController(side, PathText(BoundSources(*found, side).front()).ends_with("/grip/pose"),
                                        time);
            }
        }
        return kUntracked;
    }

    XrAction action = XR_NULL_HANDLE;
    std::array<bool, 2> sides{};
};

XrResult CreateActionSpace(XrSession session, const XrActionSpaceCreateInfo* createInfo, XrSpace* handle) {
    Session& parent = Get<Session>(session);
    // The action need not be attached yet. Until a sync makes it active, the space is untracked.
    const Action& action = Get<Action>(Checked(createInfo, XR_TYPE_ACTION_SPACE_CREATE_INFO).action);
    Require(action.type == XR_ACTION_TYPE_POSE_INPUT, XR_ERROR_ACTION_TYPE_MISMATCH, "the action is not a pose");
    // Everything is checked before Create, so a refused call leaves no space behind.
    const std::array<bool, 2> sides = SelectSides(action, createInfo->subactionPath);
    CheckedPose(createInfo->poseInActionSpace);
    Checked(handle);
    auto& space = Create<ActionSpace>(&parent);
    space.action = createInfo->action;
    space.sides = sides;
    space.offset = createInfo->poseInActionSpace;
    *handle = HandleOf(space);
    return XR_SUCCESS;
}

SIM_FEATURE {
    OnSessionDestroyed([] { State<ChosenModels>() = {}; });
    SIM_ENTRY(SyncActions, kCore);
    SIM_ENTRY(GetActionStateBoolean, kCore);
    SIM_ENTRY(GetActionStateFloat, kCore);
    SIM_ENTRY(GetActionStateVector2f, kCore);
    SIM_ENTRY(GetActionStatePose, kCore);
    SIM_ENTRY(GetCurrentInteractionProfile, kCore);
    SIM_ENTRY(EnumerateBoundSourcesForAction, kCore);
    SIM_ENTRY(CreateActionSpace, kCore);
}

}  // namespace

// The sources of the model chosen at the latest sync. The result refers to the action's own list,
// or to a shared empty one, and is not a copy.
const std::vector<XrPath>& BoundSources(const Action& action, size_t side) {
    static const std::vector<XrPath> kNone;
    const std::optional<ControllerModel> model = State<ChosenModels>().sides[side];
    return model ? action.sides[side].sources[static_cast<size_t>(*model)] : kNone;
}

}  // namespace Sim
