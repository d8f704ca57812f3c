// Every action of the library: what it is called, what it is bound to, and where its state goes.
#pragma once

#include <zendrix/controllers.h>

#include <iterator>
#include <stdexcept>
#include <string_view>

#include "util/compositoropenxr/runtime/openxr.h"

namespace Yot::Util {

/// Sets of actions that are made, bound and read together.
using ActionGroups = uint32_t;
// Each group is a bit of its own, so that groups can be joined with | and tested with &. A row
// carries exactly one of them.
inline constexpr ActionGroups kPoseActions = 0x1;
inline constexpr ActionGroups kLeftActions = 0x2;   // what only the left controller has
inline constexpr ActionGroups kRightActions = 0x4;  // what only the right one has
// What both controllers have: one action per row, told apart by the subaction path of the hand.
inline constexpr ActionGroups kCommonActions = 0x8;
// Made only with the pro controller's extension, and bound only in its profile.
inline constexpr ActionGroups kProActions = 0x10;
// Kept apart from the pro group because either of two extensions brings it, and the standard
// profile binds it only with one of them.
inline constexpr ActionGroups kProximityActions = 0x20;
// Comes to 0x6. It is for selecting rows, not for marking one: a row with both bits would pass
// Serves for either hand.
inline constexpr ActionGroups kOneSidedActions = kLeftActions | kRightActions;

// A row is plain constant data, which lets ActionNamed search the table while compiling. The store
// comes last with a default, so that rows without an input to record can leave it out.
struct ActionInfo {
    // Compares the whole value instead of testing a bit. For the left hand 0x4 fails while 0x2 and
    // 0x8 pass. A row that joined kRightActions with another group, such as 0x14, would wrongly
    // pass for the left.
    constexpr bool Serves(zdxHand hand) const { return group != (hand == zdxHand_Left ? kRightActions : kLeftActions); }

    // Handed to the runtime as both the name and the localized name, and looked up by ActionNamed.
    // It has to be unique within the set, as OpenXR refuses duplicates, and a renamed row must be
    // renamed in the lookups too.
    const char* name;
    /// For messages.
    const char* label;
    // Must suit the store: Read asks for a float if this is kFloat, and for a boolean in any other
    // row with a store.
    XrActionType type;
    ActionGroups group;
    /// Below a hand's user path.
    const char* component;
    /// Puts a hand's input into the record; a pressed button is 1. Null for poses and outputs.
    void (*store)(zdxControllerState5& state, zdxHand hand, float value) = nullptr;
};

namespace ActionTable {

using State = zdxControllerState5;

inline constexpr XrActionType kBoolean = XR_ACTION_TYPE_BOOLEAN_INPUT;
inline constexpr XrActionType kFloat = XR_ACTION_TYPE_FLOAT_INPUT;
inline constexpr XrActionType kVibration = XR_ACTION_TYPE_VIBRATION_OUTPUT;

// Mask is a pointer to the member that holds the bits. A button found on one controller gives a
// single bit, which RightBit repeats; a shared one gives two, as zdxTouch_LIndexTrigger and
// zdxTouch_RIndexTrigger do.
template <auto Mask, uint32_t LeftBit, uint32_t RightBit = LeftBit>
void Bit(State& state, zdxHand hand, float value) {
    // Bits are only ever added, so that many rows and both hands can gather in one mask. A
    // released button does not clear its bit, so the record must come in with the masks cleared.
    if (value != 0) {
        state.*Mask |= hand == zdxHand_Left ? LeftBit : RightBit;
    }
}

// Overwrites the hand's element, also with the 0 of a failed read, and leaves the other hand's
// alone.
template <auto Values>
void Analog(State& state, zdxHand hand, float value) {
    (state.*Values)[hand] = value;
}

// Two rows fill one vector, each its own axis. A right-hand value of 0.5 from hand_thumbstick_x
// sets Thumbstick[zdxHand_Right].x and leaves y as it is.
template <auto Axis>
void Stick(State& state, zdxHand hand, float value) {
    state.Thumbstick[hand].*Axis = value;
}

/// In the order of creation.
// clang-format off
inline constexpr ActionInfo kRows[] = {
    {"get_hand_pose", "GetHandPoseAction", XR_ACTION_TYPE_POSE_INPUT, kPoseActions,
     "input/aim/pose"},

    {"left_hand_x_click", "LeftHandXClickAction", kBoolean, kLeftActions,
     "input/x/click", Bit<&State::Buttons, zdxButton_X>},
    {"left_hand_x_touch", "LeftHandXTouchAction", kBoolean, kLeftActions,
     "input/x/touch", Bit<&State::Touches, zdxTouch_X>},
    {"left_hand_y_click", "LeftHandYClickAction", kBoolean, kLeftActions,
     "input/y/click", Bit<&State::Buttons, zdxButton_Y>},
    {"left_hand_y_touch", "LeftHandYTouchAction", kBoolean, kLeftActions,
     "input/y/touch", Bit<&State::Touches, zdxTouch_Y>},
    {"left_hand_menu_click", "LeftHandMenuClickAction", kBoolean, kLeftActions,
     "input/menu/click", Bit<&State::Buttons, zdxButton_Menu>},

    {"right_hand_a_click", "RightHandAClickAction", kBoolean, kRightActions,
     "input/a/click", Bit<&State::Buttons, zdxButton_A>},
    {"right_hand_a_touch", "RightHandATouchAction", kBoolean, kRightActions,
     "input/a/touch", Bit<&State::Touches, zdxTouch_A>},
    {"right_hand_b_click", "RightHandBClickAction", kBoolean, kRightActions,
     "input/b/click", Bit<&State::Buttons, zdxButton_B>},
    {"right_hand_b_touch", "RightHandBTouchAction", kBoolean, kRightActions,
     "input/b/touch", Bit<&State::Touches, zdxTouch_B>},
    {"right_hand_system_click", "RightHandSystemClickAction", kBoolean, kRightActions,
     "input/system/click", Bit<&State::Buttons, zdxButton_System>},

    {"hand_squeeze_value", "HandSqueezeValueAction", kFloat, kCommonActions,
     "input/squeeze/value", Analog<&State::Squeeze>},
    {"hand_trigger_value", "HandTriggerValueAction", kFloat, kCommonActions,
     "input/trigger/value", Analog<&State::Trigger>},
    {"hand_trigger_touch", "HandTriggerTouchAction", kBoolean, kCommonActions,
     "input/trigger/touch", Bit<&State::Touches, zdxTouch_LIndexTrigger, zdxTouch_RIndexTrigger>},
    {"hand_thumbstick_x", "HandThumbstickXAction", kFloat, kCommonActions,
     "input/thumbstick/x", Stick<&zdxVector2f::x>},
    {"hand_thumbstick_y", "HandThumbstickYAction", kFloat, kCommonActions,
     "input/thumbstick/y", Stick<&zdxVector2f::y>},
    {"hand_thumbstick_click", "HandThumbstickClickAction", kBoolean, kCommonActions,
     "input/thumbstick/click", Bit<&State::Buttons, zdxButton_LThumbstick, zdxButton_RThumbstick>},
    {"hand_thumbstick_touch", "HandThumbstickTouchAction", kBoolean, kCommonActions,
     "input/thumbstick/touch", Bit<&State::Touches, zdxTouch_LThumbstick, zdxTouch_RThumbstick>},
    {"hand_thumbrest_touch", "HandThumbRestTouchAction", kBoolean, kCommonActions,
     "input/thumbrest/touch", Bit<&State::Touches, zdxTouch_LThumbRest, zdxTouch_RThumbRest>},
    {"hand_haptic_vibration", "HandHapticVibrationAction", kVibration, kCommonActions,
     "output/haptic"},

    {"hand_thumbrest_force", "HandThumbRestForceAction", kFloat, kProActions,
     "input/thumbrest/force", Analog<&State::ThumbRestForce>},
    {"hand_stylus_force", "HandStylusForceAction", kFloat, kProActions,
     "input/stylus_zq/force", Analog<&State::StylusForce>},
    {"hand_trigger_curl", "HandTriggerCurlAction", kFloat, kProActions,
     "input/trigger/curl_zq", Analog<&State::TriggerCurl>},
    {"hand_trigger_slide", "HandTriggerSlideAction", kFloat, kProActions,
     "input/trigger/slide_zq", Analog<&State::TriggerSlide>},
    {"hand_index_haptic_vibration", "HandIndexHapticVibrationAction", kVibration, kProActions,
     "output/trigger_haptic_zq"},
    {"hand_thumb_haptic_vibration", "HandThumbHapticVibrationAction", kVibration, kProActions,
     "output/thumb_haptic_zq"},

    {"hand_trigger_proximity", "HandTriggerProximityAction", kBoolean, kProximityActions,
     "input/trigger/proximity_zq", Bit<&State::Proximity, zdxProximity_LTrigger, zdxProximity_RTrigger>},
    {"hand_thumb_proximity", "HandThumbProximityAction", kBoolean, kProximityActions,
     "input/thumb_zq/proximity_zq", Bit<&State::Proximity, zdxProximity_LThumb, zdxProximity_RThumb>},
};
// clang-format on

}  // namespace ActionTable

/// A row of the table.
using ActionId = size_t;

// Also the size of ActionSet's array of created actions, so an id that is valid for the table is
// valid there. Ids shift when rows are moved or inserted, so look them up by name.
inline constexpr size_t kActionCount = std::size(ActionTable::kRows);

/// An unknown name does not compile.
consteval ActionId ActionNamed(std::string_view name) {
    // The first match wins. As the table stands, get_hand_pose gives 0 and left_hand_x_click gives
    // 1.
    for (ActionId id = 0; id < kActionCount; ++id) {
        if (name == ActionTable::kRows[id].name) {
            return id;
        }
    }
    // Never thrown at run time. Reaching a throw ends constant evaluation, and that makes the call
    // an error of compilation.
    throw std::invalid_argument("no such action");
}

}  // namespace Yot::Util
