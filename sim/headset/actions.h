// The action system: sets, actions and bindings, and what they read of the controllers (controllers.h).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "sim/headset/controllers.h"

namespace Sim {

struct SuggestedBinding {
    XrAction action;
    std::string actionName;
    std::string path;
};

struct Suggestion {
    std::string profile;
    std::vector<SuggestedBinding> bindings;
};

// What the application asked for and was granted.
struct Actions {
    std::vector<Suggestion> suggestions;    // the latest for each profile, oldest first
    std::vector<XrActionSet> attached;      // to the live session
    std::vector<XrActiveActionSet> synced;  // by its latest xrSyncActions
};

// The rest is for features, under the lock.

// One controller's part in an action.
struct ActionSide {
    // The inputs or outputs that the action is bound to, by model. A two-axis source is two entries, x and y.
    std::array<std::vector<XrPath>, kProfiles.size()> sources;

    // As of the latest sync.
    bool active = false;
    bool changed = false;
    XrVector2f value{};
    XrTime changedAt = 0;
};

struct Action : Object {
    using Handle = XrAction;
    static constexpr const char* kKind = "XrAction";

    std::string name;
    std::string localizedName;
    XrActionType type = XR_ACTION_TYPE_MAX_ENUM;
    std::vector<XrPath> subactionPaths;
    std::array<ActionSide, 2> sides;
};

struct ActionSet : Object {
    using Handle = XrActionSet;
    static constexpr const char* kKind = "XrActionSet";

    std::string name;
    std::string localizedName;
    std::vector<XrAction> actions;  // destroyed ones too
    bool frozen = false;            // by its first attachment, for good
};

// Refuses the call unless the set is attached to the live session.
void CheckAttached(const ActionSet& set);
// The action of a call, which must be attached and of that type.
Action& GetAttachedAction(XrSession session, XrAction action, XrActionType type);
// Which sides a subaction path of the action means; the null path means both.
std::array<bool, 2> SelectSides(const Action& action, XrPath subactionPath);

// The best model that a side's controller can act as and the session has bindings for.
std::optional<ControllerModel> ChooseModel(size_t side);
// What the action is bound to on a side, under the model that the latest sync chose.
const std::vector<XrPath>& BoundSources(const Action& action, size_t side);

}  // namespace Sim
