// Setting actions up, from their creation to their attachment. Reading them is in action_states.cpp.
#include "sim/headset/actions.h"

#include "sim/headset/framework/feature.h"
#include "sim/headset/instance.h"
#include "sim/headset/session.h"

namespace Sim {
namespace {

// The models, by side, that an attached action has a binding for.
struct BoundModels {
    // Filled by Bind while action sets are attached, and read by ChooseModel at each sync.
    std::array<std::array<bool, kProfiles.size()>, 2> sides{};
};

template <class Items, class Item>
bool Contains(const Items& items, const Item& item) {
    return std::find(items.begin(), items.end(), item) != items.end();
}

// The cast is unchecked; it holds because CreateAction makes every action with a set as its
// parent.
ActionSet& SetOf(const Action& action) {
    return static_cast<ActionSet&>(*action.parent);
}

// Makes an action or a set, whose two names must differ from those of its siblings.
template <class T>
T& CreateNamed(Object& parent, std::string_view name, std::string_view localizedName) {
    Require(!name.empty(), XR_ERROR_NAME_INVALID, "the name is empty");
    // Capital letters and spaces are refused too: "grab_left" passes, "Grab" does not.
    Require(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-_.") == std::string_view::npos,
            XR_ERROR_PATH_FORMAT_INVALID, "the name could not be part of a path");
    Require(!localizedName.empty(), XR_ERROR_LOCALIZED_NAME_INVALID, "the localized name is empty");
    for (const T* other : All<T>()) {
        // Only siblings compete for names, so two sets may each have an action called "grab".
        if (other->parent == &parent) {
            Require(other->name != name, XR_ERROR_NAME_DUPLICATED, "the name is taken");
            Require(other->localizedName != localizedName, XR_ERROR_LOCALIZED_NAME_DUPLICATED,
                    "the localized name is taken");
        }
    }
    // Created only after all checks, so a refused name leaves no object behind.
    T& created = Create<T>(&parent);
    created.name = name;
    created.localizedName = localizedName;
    return created;
}

XrResult CreateActionSet(XrInstance instance, const XrActionSetCreateInfo* createInfo, XrActionSet* handle) {
    const XrActionSetCreateInfo& info = Checked(createInfo, XR_TYPE_ACTION_SET_CREATE_INFO);
    // The result pointer is checked first, so that no set is made whose handle could not be handed
    // over.
    Checked(handle);
    *handle = HandleOf(CreateNamed<ActionSet>(Get<Instance>(instance), CheckedText(info.actionSetName),
                                              CheckedText(info.localizedActionSetName)));
    return XR_SUCCESS;
}

constexpr auto DestroyActionSet = DestroyHandle<ActionSet>;

XrResult CreateAction(XrActionSet actionSet, const XrActionCreateInfo* createInfo, XrAction* handle) {
    constexpr std::array kTypes{XR_ACTION_TYPE_BOOLEAN_INPUT, XR_ACTION_TYPE_FLOAT_INPUT, XR_ACTION_TYPE_VECTOR2F_INPUT,
                                XR_ACTION_TYPE_POSE_INPUT, XR_ACTION_TYPE_VIBRATION_OUTPUT};
    ActionSet& set = Get<ActionSet>(actionSet);
    const XrActionCreateInfo& info = Checked(createInfo, XR_TYPE_ACTION_CREATE_INFO);
    Checked(handle);
    // Actions get their sources only during attachment, so one added to the set later would stay
    // without any.
    Require(!set.frozen, XR_ERROR_ACTIONSETS_ALREADY_ATTACHED, "the action set has been attached");
    Require(Contains(kTypes, info.actionType), "the action type is unknown");
    std::vector<XrPath> subactionPaths;
    for (const XrPath path : CheckedArray(info.subactionPaths, info.countSubactionPaths)) {
        // Comparing with the paths taken so far finds a path that is given twice.
        Require(Contains(kHandPaths, PathText(path)) && !Contains(subactionPaths, path), XR_ERROR_PATH_UNSUPPORTED,
                "a subaction path is not a hand's, or is given twice");
        subactionPaths.push_back(path);
    }

    // The paths are collected and checked before this, so a bad one does not leave a half-made
    // action in the set.
    auto& action = CreateNamed<Action>(set, CheckedText(info.actionName), CheckedText(info.localizedActionName));
    action.leftToParent = true;
    action.type = info.actionType;
    action.subactionPaths = std::move(subactionPaths);
    *handle = set.actions.emplace_back(HandleOf(action));
    return XR_SUCCESS;
}

constexpr auto DestroyAction = DestroyHandle<Action>;

// The position in kProfiles is taken as the value of the enum, so the two must keep the same
// order.
std::optional<ControllerModel> ModelOf(std::string_view profile) {
    const auto* found = std::find(kProfiles.begin(), kProfiles.end(), profile);
    return found != kProfiles.end() ? std::optional(static_cast<ControllerModel>(found - kProfiles.begin()))
                                    : std::nullopt;
}

// What a binding path stands for; nothing if it does not suit the type. A path may leave out its last part, which the
// action's type then implies.
std::vector<XrPath> Resolve(ControllerModel model, XrActionType type, const std::string& path) {
    // Tries the endings in order and takes the first one that the model has and that suits the
    // type.
    const auto firstOf = [&](std::initializer_list<const char*> endings) -> std::vector<XrPath> {
        for (const char* ending : endings) {
            const std::string full = path + ending;
            // Each comparison demands both or neither: a pose path goes only with a pose action,
            // and an output path only with a vibration action.
            if (HasComponent(model, full) && full.ends_with("/pose") == (type == XR_ACTION_TYPE_POSE_INPUT) &&
                (full.find("/output/") != std::string::npos) == (type == XR_ACTION_TYPE_VIBRATION_OUTPUT)) {
                return {ToPath(full)};
            }
        }
        return {};
    };
    switch (type) {
        // The empty ending comes first, so a complete path is taken as it is. After that a boolean
        // prefers a click and a float prefers a value. On a model with only "/value", a boolean
        // gets that, and Sample turns it into a press.
        case XR_ACTION_TYPE_BOOLEAN_INPUT: return firstOf({"", "/click", "/value"});
        case XR_ACTION_TYPE_FLOAT_INPUT: return firstOf({"", "/value", "/click"});
        case XR_ACTION_TYPE_VECTOR2F_INPUT:
            // Having x is taken to mean having y as well. Sample counts on exactly this pair, in
            // this order.
            return HasComponent(model, path + "/x") ? std::vector{ToPath(path + "/x"), ToPath(path + "/y")}
                                                    : std::vector<XrPath>();
        // Poses and vibrations come here. For a vibration the "/pose" ending can't pass the test
        // in firstOf, so only the path as given can match.
        default: return firstOf({"", "/pose"});
    }
}

XrResult SuggestInteractionProfileBindings(XrInstance instance, const XrInteractionProfileSuggestedBinding* suggested) {
    Get<Instance>(instance);
    Require(Checked(suggested, XR_TYPE_INTERACTION_PROFILE_SUGGESTED_BINDING).countSuggestedBindings > 0,
            "there are no bindings");
    Suggestion suggestion{PathText(suggested->interactionProfile)};
    const std::optional<ControllerModel> model = ModelOf(suggestion.profile);
    // The Pro profile is known only while its extension is enabled.
    Require(model && (model != ControllerModel::Pro || IsEnabled(kProExtension)), XR_ERROR_PATH_UNSUPPORTED,
            "the interaction profile is unknown");
    if (model != ControllerModel::Simple && !State<Controllers>().knowsMakersProfiles) {
        return XR_ERROR_PATH_UNSUPPORTED;
    }
    // The suggestion is stored only after every binding has passed. A single bad one refuses the
    // whole call and leaves the profile's earlier suggestion in force.
    for (const auto& binding : CheckedArray(suggested->suggestedBindings, suggested->countSuggestedBindings)) {
        const Action& action = Get<Action>(binding.action);
        const std::string& path = PathText(binding.binding);
        Require(!SetOf(action).frozen, XR_ERROR_ACTIONSETS_ALREADY_ATTACHED, "an action's set has been attached");
        // Only whether something is found matters here; Bind resolves the path again when the sets
        // are attached.
        if (Resolve(*model, action.type, path).empty()) {
            Refuse(XR_ERROR_PATH_UNSUPPORTED, suggestion.profile + " has no " + path + " for " + action.name);
        }
        suggestion.bindings.push_back({binding.action, action.name, path});
    }

    auto& suggestions = State<Actions>().suggestions;
    // A new suggestion replaces the profile's older one as a whole; bindings from the two are not
    // merged.
    std::erase_if(suggestions, [&](const Suggestion& older) { return older.profile == suggestion.profile; });
    suggestions.push_back(std::move(suggestion));
    return XR_SUCCESS;
}

// Adds the sources of one suggested binding to its action, under the binding's side and the model.
void Bind(ControllerModel model, const SuggestedBinding& binding) {
    Action* action = Find<Action>(binding.action);
    // A suggestion may name actions that are gone by now, or whose set is not among those
    // attached. Such bindings are passed over.
    if (action == nullptr || !Contains(State<Actions>().attached, HandleOf(SetOf(*action)))) {
        return;
    }
    // The path must belong to a hand; value() throws if SideOf finds no side.
    const size_t side = SideOf(binding.path).value();
    // An action without subaction paths takes bindings from both hands. One made for the left hand
    // only ignores a binding for the right.
    if (action->subactionPaths.empty() || Contains(action->subactionPaths, ToPath(std::string(kHandPaths[side])))) {
        for (const XrPath source : Resolve(model, action->type, binding.path)) {
            // Several bindings for the same side and model add up, and Sample later picks the
            // strongest of them.
            action->sides[side].sources[static_cast<size_t>(model)].push_back(source);
        }
        State<BoundModels>().sides[side][static_cast<size_t>(model)] = true;
    }
}

XrResult AttachSessionActionSets(XrSession session, const XrSessionActionSetsAttachInfo* attachInfo) {
    Get<Session>(session);
    Actions& actions = State<Actions>();
    Require(Checked(attachInfo, XR_TYPE_SESSION_ACTION_SETS_ATTACH_INFO).countActionSets > 0, "there are no sets");
    // Sets can be attached once per session, as the list stays filled until Detach.
    Require(actions.attached.empty(), XR_ERROR_ACTIONSETS_ALREADY_ATTACHED, "the session has its action sets");
    const auto sets = CheckedArray(attachInfo->actionSets, attachInfo->countActionSets);
    // A first pass that only checks the handles, so that a bad one at the end does not leave the
    // sets before it frozen.
    for (XrActionSet set : sets) {
        Get<ActionSet>(set);
    }
    for (XrActionSet set : sets) {
        Get<ActionSet>(set).frozen = true;
        actions.attached.push_back(set);
    }
    // Runs after all sets are in the attached list, since Bind looks there. Bindings are made for
    // all suggested models, not just the one held, so a sync can switch models without binding
    // again.
    for (const Suggestion& suggestion : actions.suggestions) {
        for (const SuggestedBinding& binding : suggestion.bindings) {
            Bind(ModelOf(suggestion.profile).value(), binding);
        }
    }
    return XR_SUCCESS;
}

// Undoes the attachment when the session ends. The sets stay frozen and the suggestions are kept,
// so a later session can attach the same sets and have them bound anew.
void Detach() {
    State<Actions>().attached.clear();
    State<Actions>().synced.clear();
    State<BoundModels>() = {};
    for (Action* action : All<Action>()) {
        // Drops the sources along with the states. Bind only appends, so old sources would
        // otherwise be there twice after the next attachment.
        action->sides = {};
    }
}

SIM_FEATURE {
    OnSessionDestroyed(Detach);
    SIM_ENTRY(CreateActionSet, kCore);
    SIM_ENTRY(DestroyActionSet, kCore);
    SIM_ENTRY(CreateAction, kCore);
    SIM_ENTRY(DestroyAction, kCore);
    SIM_ENTRY(SuggestInteractionProfileBindings, kCore);
    SIM_ENTRY(AttachSessionActionSets, kCore);
}

}  // namespace

void CheckAttached(const ActionSet& set) {
    Require(Contains(State<Actions>().attached, HandleOf(set)), XR_ERROR_ACTIONSET_NOT_ATTACHED,
            "an action set is not attached");
}

// The order of the checks decides which error is reported if several apply: an unattached set
// comes before a wrong type.
Action& GetAttachedAction(XrSession session, XrAction handle, XrActionType type) {
    Get<Session>(session);
    Action& action = Get<Action>(handle);
    CheckAttached(SetOf(action));
    Require(action.type == type, XR_ERROR_ACTION_TYPE_MISMATCH, "the action is of another type");
    return action;
}

// Tells which sides a call is about, indexed by kLeft and kRight; the null path means both.
std::array<bool, 2> SelectSides(const Action& action, XrPath subactionPath) {
    if (subactionPath == XR_NULL_PATH) {
        return {true, true};
    }
    const std::optional<size_t> side = SideOf(PathText(subactionPath));
    // Even a valid hand path is refused if the action was created without it.
    Require(Contains(action.subactionPaths, subactionPath), XR_ERROR_PATH_UNSUPPORTED,
            "the action was not created with that subaction path");
    return {side == kLeft, side == kRight};
}

// Takes the first model of the list that has a binding on this side and does not rank above the
// one held. A held Pro controller without Pro bindings thus falls through to the models after it.
std::optional<ControllerModel> ChooseModel(size_t side) {
    const std::optional<ControllerModel> held = State<Controllers>().sides[side].model;
    for (const ControllerModel model : {ControllerModel::Pro, ControllerModel::Standard, ControllerModel::Simple}) {
        // An empty optional compares less than any value, so without a controller no model is
        // chosen. The test relies on the order of the enum's values.
        if (held >= model && State<BoundModels>().sides[side][static_cast<size_t>(model)]) {
            return model;
        }
    }
    return std::nullopt;
}

}  // namespace Sim
