/*
 * Turns the rows of the action table into OpenXR paths, actions and suggested bindings, and reads
 * the synced inputs back into a controller record. Create makes the paths first, then the set,
 * then the actions in it, since each action names its hands by subaction path. The binding lists
 * and Read draw on the handles and paths stored then, with a row's index in the table as the key.
 * Destroy undoes this from the actions up to the set. Binding paths, lists and reads share one
 * walk over the table, so each handles the left hand before the right.
 */
#include "util/compositoropenxr/input/action_set.h"

#include <string>
#include <string_view>
#include <utility>

#include "util/base/text.h"
#include "util/compositoropenxr/runtime/calls.h"

namespace Yot::Util {
namespace {

using ActionTable::kRows;

constexpr const char* kActionSetName = "default";
// Indexed by zdxHand, so the order must be that of the enum. The same texts serve as subaction
// paths and as the front part of each binding path.
constexpr const char* kHandPaths[zdxHand_Count] = {"/user/hand/left", "/user/hand/right"};

const char* HandName(zdxHand hand) {
    return hand == zdxHand_Left ? "zdxHand_Left" : "zdxHand_Right";
}

/// The call that makes an action's path for one hand, as it reads in the log.
std::string DescribePathCall(const ActionInfo& info, zdxHand hand) {
    if (info.group == kPoseActions) {
        return FormattedString("xrStringToPath(m_xrInstance, \"%s/%s\", &m_xrHandGetPosePath[%s])", kHandPaths[hand],
                               info.component, HandName(hand));
    }
    // The member of a path is named as that of its action: m_xrLeftHandXClickPath for LeftHandXClickAction.
    const std::string_view label = info.label;
    // Cuts the label at its last "Action": LeftHandXClickAction gives LeftHandXClick, and the text
    // ends in &m_xrLeftHandXClickPath.
    const std::string member(label.substr(0, label.rfind("Action")));
    if ((info.group & kOneSidedActions) != 0) {
        return FormattedString("xrStringToPath(m_xrInstance, \"%s/%s\", &m_xr%sPath)", kHandPaths[hand], info.component,
                               member.c_str());
    }
    // This text is the same for both hands, as the doubled percent sign leaves a literal %s where
    // the hand would stand. HandSqueezeValueAction reads as m_xrHandSqueezeValuePath[handIndex]
    // for either.
    return FormattedString(
        "xrStringToPath( m_xrInstance, FormattedString(\"/user/hand/%%s/%s\", handDesc).c_str(), "
        "&m_xr%sPath[handIndex])",
        info.component, member.c_str());
}

/// Calls `visit(id, hand)` for the left hand's actions of these groups, and then for the right hand's.
template <class Visit>
void ForEachAction(ActionGroups groups, Visit visit) {
    // The hand is the outer loop, so the left hand's rows are all done before the right's begin. A
    // row that serves both hands is visited twice, a one-sided row once: kCommonActions has 9 rows
    // and gives 18 visits.
    for (const zdxHand hand : {zdxHand_Left, zdxHand_Right}) {
        for (ActionId id = 0; id < kActionCount; ++id) {
            if ((kRows[id].group & groups) != 0 && kRows[id].Serves(hand)) {
                visit(id, hand);
            }
        }
    }
}

/// The pro controller senses proximity whether or not the standard one does.
ActionGroups OfferedGroups() {
    // These three groups need no extension and come to 0xF. The pro extension alone raises that to
    // 0x3F, the proximity one alone to 0x2F.
    ActionGroups groups = kPoseActions | kOneSidedActions | kCommonActions;
    if (IsAvailable(Extension::ZQ_vextal_controller_pro)) {
        groups |= kProActions | kProximityActions;
    }
    if (IsAvailable(Extension::ZQ_vextal_controller_proximity)) {
        groups |= kProximityActions;
    }
    return groups;
}

// Only proximity labels get the side in front, as in LeftHandTriggerProximityAction. For other
// rows the message carries the bare label.
void LogFailedRead(const char* function, XrResult result, const ActionInfo& info, zdxHand hand) {
    const char* side = hand == zdxHand_Left ? "Left" : "Right";
    LOG_ERROR("%s() failed: %s. actionName %s%s", function, ToXrResultString(result),
              info.group == kProximityActions ? side : "", info.label);
}

// A failed read counts as not pressed, so one refused input does not stop Read from going on to
// the rest.
bool GetActionStateBoolean(XrSession session, const XrActionStateGetInfo& getInfo, const ActionInfo& info,
                           zdxHand hand) {
    XrActionStateBoolean actionStateBoolean{XR_TYPE_ACTION_STATE_BOOLEAN};
    const XrResult result = CHECK_XR(xrGetActionStateBoolean(session, &getInfo, &actionStateBoolean));
    if (XR_FAILED(result)) {
        LogFailedRead("xrGetActionStateBoolean", result, info, hand);
        return false;
    }
    return actionStateBoolean.currentState != XR_FALSE;
}

// A failed read gives 0, which the row's store then writes like any other value.
float GetActionStateFloat(XrSession session, const XrActionStateGetInfo& getInfo, const ActionInfo& info,
                          zdxHand hand) {
    XrActionStateFloat actionStateFloat{XR_TYPE_ACTION_STATE_FLOAT};
    const XrResult result = CHECK_XR(xrGetActionStateFloat(session, &getInfo, &actionStateFloat));
    if (XR_FAILED(result)) {
        LogFailedRead("xrGetActionStateFloat", result, info, hand);
        return 0;
    }
    return actionStateFloat.currentState;
}

}  // namespace

void ActionSet::Create(XrInstance instance) {
    const ActionGroups offered = OfferedGroups();
    m_xrInstance = instance;
    m_standardProfilePath = ToPath(kStandardProfile, [] {
        return FormattedString(
            "xrStringToPath( m_xrInstance, \"%s\", &m_xrInteractionProfileVelmoraVextalControllerPath)",
            kStandardProfile);
    });
    // Without the extension the pro profile is not asked for, and Suggest passes over a null
    // profile.
    if ((offered & kProActions) != 0) {
        m_proProfilePath = ToPath(kProProfile, [] {
            return FormattedString(
                "xrStringToPath( m_xrInstance, \"%s\", &m_xrInteractionProfileQuorvelVextalControllerProPath)",
                kProProfile);
        });
    }
    // Must come before the actions are made: CreateAction gives up on an action if the path of a
    // hand it serves is null.
    for (const zdxHand hand : {zdxHand_Left, zdxHand_Right}) {
        m_xrHandSubactionPath[hand] = ToPath(kHandPaths[hand], [hand] {
            return FormattedString("xrStringToPath(m_xrInstance, \"%s\", &m_xrHandSubactionPath[%s])", kHandPaths[hand],
                                   HandName(hand));
        });
    }
    CreatePaths(offered);

    XrActionSetCreateInfo actionSetCreateInfo{XR_TYPE_ACTION_SET_CREATE_INFO};
    CopyText(actionSetCreateInfo.actionSetName, kActionSetName);
    CopyText(actionSetCreateInfo.localizedActionSetName, kActionSetName);
    // Without a set there is nothing to make actions in, so their handles stay null and the
    // binding lists come out empty. The handle is put back to null for Destroy and
    // AttachXrActions, which test it.
    if (XR_FAILED(CHECK_XR_ERROR(xrCreateActionSet(m_xrInstance, &actionSetCreateInfo, &m_xrActionSet)))) {
        m_xrActionSet = XR_NULL_HANDLE;
        return;
    }
    for (ActionId id = 0; id < kActionCount; ++id) {
        if ((kRows[id].group & offered) != 0) {
            m_actions[id].handle = CreateAction(kRows[id]);
        }
    }
}

void ActionSet::Destroy() {
    // The actions go before their set, because destroying an OpenXR handle also ends its children,
    // and their own handles would then be invalid.
    for (ActionId id = 0; id < kActionCount; ++id) {
        // The stored handle is cleared before the call, so a second Destroy finds nothing to do,
        // even after a failure.
        if (XrAction action = std::exchange(m_actions[id].handle, XR_NULL_HANDLE)) {
            const XrResult result = g_xr.xrDestroyAction(action);
            if (XR_FAILED(result)) {
                // By the action's name, as the handle alone would not tell which one it was.
                const std::string call = FormattedString("xrDestroyAction(m_xr%s)", kRows[id].label);
                LogXrCallError(result, {call.c_str(), __FILE__, __LINE__});
            }
        }
    }
    if (m_xrActionSet != XR_NULL_HANDLE) {
        CHECK_XR_ERROR(xrDestroyActionSet(m_xrActionSet));
        m_xrActionSet = XR_NULL_HANDLE;
    }
}

template <class Describe>
XrPath ActionSet::ToPath(const char* text, Describe describe) const {
    XrPath path = XR_NULL_PATH;
    // Called directly, without a checking macro, so that describe() builds its text only when
    // there is a failure to log.
    const XrResult result = g_xr.xrStringToPath(m_xrInstance, text, &path);
    if (XR_FAILED(result)) {
        const std::string call = describe();
        LogXrCallError(result, {call.c_str(), __FILE__, __LINE__});
        return XR_NULL_PATH;
    }
    return path;
}

void ActionSet::CreatePaths(ActionGroups groups) {
    // For a one-sided row only its own hand's path is made. The other entry stays null, and
    // AppendBindings leaves it out.
    ForEachAction(groups, [&](ActionId id, zdxHand hand) {
        const std::string text = FormattedString("%s/%s", kHandPaths[hand], kRows[id].component);
        m_actions[id].paths[hand] = ToPath(text.c_str(), [&] { return DescribePathCall(kRows[id], hand); });
    });
}

XrAction ActionSet::CreateAction(const ActionInfo& info) const {
    XrPath subactionPaths[zdxHand_Count]{};
    XrActionCreateInfo actionCreateInfo{XR_TYPE_ACTION_CREATE_INFO};
    CopyText(actionCreateInfo.actionName, info.name);
    CopyText(actionCreateInfo.localizedActionName, info.name);
    actionCreateInfo.actionType = info.type;
    // The array is filled below, after its address is taken. That is fine because xrCreateAction
    // reads it only during the call, while this frame is alive.
    actionCreateInfo.subactionPaths = subactionPaths;
    for (const zdxHand hand : {zdxHand_Left, zdxHand_Right}) {
        if (info.Serves(hand)) {
            if (SubactionPath(hand) == XR_NULL_PATH) {
                return XR_NULL_HANDLE;
            }
            // The count starts at zero and doubles as the next free slot. right_hand_a_click puts
            // the right hand in slot 0 with a count of 1; hand_squeeze_value fills both slots.
            subactionPaths[actionCreateInfo.countSubactionPaths++] = SubactionPath(hand);
        }
    }
    XrAction action = XR_NULL_HANDLE;
    const XrResult result = CHECK_XR_ERROR(xrCreateAction(m_xrActionSet, &actionCreateInfo, &action));
    return XR_SUCCEEDED(result) ? action : XR_NULL_HANDLE;
}

ActionSet::Bindings ActionSet::BuildStandardProfileBindings() const {
    // The group may have been made for the pro controller's sake alone. The standard profile gets
    // it only with the proximity extension itself, as its paths are not otherwise known there.
    const bool sensesProximity = IsAvailable(Extension::ZQ_vextal_controller_proximity);
    Bindings bindings;
    AppendBindings(kPoseActions, bindings);
    AppendBindings(kOneSidedActions, bindings);
    AppendBindings(sensesProximity ? kCommonActions | kProximityActions : kCommonActions, bindings);
    return bindings;
}

ActionSet::Bindings ActionSet::BuildProProfileBindings() const {
    // Proximity is added here only if the standard list has not brought it already; otherwise each
    // proximity input would be in the list twice.
    const bool proximityIsBound = IsAvailable(Extension::ZQ_vextal_controller_proximity);
    // A profile inherits nothing from another one's suggestion, so the list has to carry the
    // standard bindings as well.
    Bindings bindings = BuildStandardProfileBindings();
    AppendBindings(proximityIsBound ? kProActions : kProActions | kProximityActions, bindings);
    return bindings;
}

void ActionSet::AppendBindings(ActionGroups groups, Bindings& bindings) const {
    ForEachAction(groups, [&](ActionId id, zdxHand hand) {
        // One null entry would make the runtime refuse the whole list.
        const CreatedAction& action = m_actions[id];
        if (action.handle != XR_NULL_HANDLE && action.paths[hand] != XR_NULL_PATH) {
            bindings.push_back({action.handle, action.paths[hand]});
        }
    });
}

// Must run before the set is attached to a session, as OpenXR refuses suggestions after that.
void ActionSet::SuggestBindings() const {
    // A failure names the profile that the runtime refused.
    Suggest(m_standardProfilePath, BuildStandardProfileBindings(),
            "xrSuggestInteractionProfileBindings(m_xrInstance, &vextalSuggestedBindings)");
    Suggest(m_proProfilePath, BuildProProfileBindings(),
            "xrSuggestInteractionProfileBindings(m_xrInstance, &proSuggestedBindings)");
}

void ActionSet::Suggest(XrPath profile, const Bindings& bindings, const char* call) const {
    if (profile != XR_NULL_PATH && !bindings.empty()) {
        const XrInteractionProfileSuggestedBinding suggestedBindings{
            XR_TYPE_INTERACTION_PROFILE_SUGGESTED_BINDING, nullptr, profile, static_cast<uint32_t>(bindings.size()),
            bindings.data()};
        CHECK_XR_ERROR_AS(call, xrSuggestInteractionProfileBindings(m_xrInstance, &suggestedBindings));
    }
}

void ActionSet::Read(XrSession session, ActionGroups groups, zdxControllerState5& state) const {
    ForEachAction(groups, [&](ActionId id, zdxHand hand) {
        const ActionInfo& info = kRows[id];
        // Poses and outputs have no store. This test also keeps them from the boolean read below,
        // which takes every type other than float.
        if (info.store == nullptr || Action(id) == XR_NULL_HANDLE) {
            return;
        }
        // The subaction path narrows a shared action to one hand. Without it the runtime would
        // combine the state of both.
        const XrActionStateGetInfo getInfo{XR_TYPE_ACTION_STATE_GET_INFO, nullptr, Action(id), SubactionPath(hand)};
        info.store(state, hand,
                   info.type == XR_ACTION_TYPE_FLOAT_INPUT
                       ? GetActionStateFloat(session, getInfo, info, hand)
                       : static_cast<float>(GetActionStateBoolean(session, getInfo, info, hand)));
    });
}

}  // namespace Yot::Util
