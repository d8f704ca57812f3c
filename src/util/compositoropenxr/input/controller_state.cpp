// Turns the synced actions, and the gestures of tracked hands, into the controller state records.
#include <cstddef>
#include <cstring>

#include "util/compositoropenxr/compositor_openxr.h"
#include "util/profilerutils/profiler.h"

namespace Yot::Util {
namespace {

/// What a frame says of the controllers, apart from their actions.
struct Presence {
    // Holds one bit for each side that is present. Whether it names a controller or a tracked hand
    // follows the one handsTracked setting, so both sides are of the same kind. While it is
    // zdxController_None, ReadControllerState reads no actions.
    zdxController connected = zdxController_None;
    // Stays 0 unless hands are tracked, since pinches and the menu gesture are looked at in that
    // case alone.
    zdxButton gestureButtons = 0;
};

/// Nothing unless the frame's controllers were read in the spell of input focus that lasts.
Presence FindPresence(const FrameState& frame, InputFocus::Spell spell, bool handsTracked) {
    // kNone needs its own test: a frame marked kNone would equal a current spell of kNone and pass
    // the comparison.
    if (spell == InputFocus::kNone || frame.m_inputSpell != spell) {
        return {};
    }
    const HandBlock& left = frame.m_hands[zdxHand_Left];
    const HandBlock& right = frame.m_hands[zdxHand_Right];
    Presence presence;
    if (left.flags.present) {
        presence.connected |= handsTracked ? zdxController_LeftHand : zdxController_Left;
        if (handsTracked && (left.handState.Pinches & zdxHandPinch_Index) != 0) {
            presence.gestureButtons |= zdxButton_X;
        }
        // Menu comes from the left hand alone; the right hand's block has no such test.
        if (handsTracked && (left.handState.Status & zdxHandStatus_MenuPressed) != 0) {
            presence.gestureButtons |= zdxButton_Menu;
        }
    }
    if (right.flags.present) {
        presence.connected |= handsTracked ? zdxController_RightHand : zdxController_Right;
        if (handsTracked && (right.handState.Pinches & zdxHandPinch_Index) != 0) {
            presence.gestureButtons |= zdxButton_A;
        }
    }
    return presence;
}

/// Curl, slide and proximity do not count: they follow a finger that merely rests there.
bool IsControllerInUse(const zdxControllerState5& state) {
    // A value has to exceed this, so 0.5 is not use, but a thumbstick at -0.6 is, because the sign
    // is dropped before the comparison.
    constexpr float kThreshold = 0.5f;
    for (const zdxHand hand : {zdxHand_Left, zdxHand_Right}) {
        for (const float value : {state.Trigger[hand], state.Squeeze[hand], state.Thumbstick[hand].x,
                                  state.Thumbstick[hand].y, state.ThumbRestForce[hand], state.StylusForce[hand]}) {
            if (std::abs(value) > kThreshold) {
                return true;
            }
        }
    }
    // Gesture buttons count as well, since ReadControllerState stores them in Buttons before it
    // asks.
    return state.Buttons != 0 || state.Touches != 0;
}

// Fills the newer record even on behalf of GetControllerState4, so that one ReadControllerState
// can serve both getters.
void MapControllerState4(const ActionSet& actions, XrSession session, zdxControllerState5& state) {
    PROFILE_SCOPE("Yot::Util::CompositorOpenXR::MapControllerState4", 100);
    actions.Read(session, kOneSidedActions, state);
    actions.Read(session, kCommonActions, state);
}

// Adds the proximity and Pro actions to what the older mapping reads.
void MapControllerState5(const ActionSet& actions, XrSession session, zdxControllerState5& state) {
    PROFILE_SCOPE("Yot::Util::CompositorOpenXR::MapControllerState5", 100);
    MapControllerState4(actions, session, state);
    actions.Read(session, kProximityActions, state);
    actions.Read(session, kProActions, state);
}

}  // namespace

// The mask is not looked at: both sides are read whatever the caller names.
zdxControllerState4 CompositorOpenXR::GetControllerState4(zdxController /*controllerMask*/) {
    PROFILE_SCOPE("Yot::Util::CompositorOpenXR::GetControllerState4", 150);
    constexpr size_t kSharedSize = offsetof(zdxControllerState4, Reserved);
    // The copy below is a plain copy of bytes, so the part before Reserved must be equally long in
    // both records. This checks the length, not the order of the fields within it.
    static_assert(kSharedSize == offsetof(zdxControllerState5, Reserved));
    const zdxControllerState5 newer = ReadControllerState(MapControllerState4);
    zdxControllerState4 state{};
    std::memcpy(&state, &newer, kSharedSize);
    return state;
}

zdxControllerState5 CompositorOpenXR::GetControllerState5(zdxController /*controllerMask*/) {
    PROFILE_SCOPE("Yot::Util::CompositorOpenXR::GetControllerState5", 150);
    return ReadControllerState(MapControllerState5);
}

// Without a session the record is all zeros and m_controllers is not told anything.
zdxControllerState5 CompositorOpenXR::ReadControllerState(ControllerMapping map) {
    zdxControllerState5 state{};
    XrSession session = m_xrSession;
    if (session == XR_NULL_HANDLE) {
        return state;
    }
    // Read once, so that the frame is judged by the same spell that UpdateActiveControllers is
    // given.
    const InputFocus::Spell spell = m_inputFocus.Current();
    const Presence presence = FindPresence(*GetFrameState(), spell, GetHandTrackingEnabled());
    if (presence.connected != zdxController_None) {
        state.ConnectedControllers = presence.connected;
        // Has to precede the mapping, as this assignment would wipe out any buttons that the
        // actions had set.
        state.Buttons = presence.gestureButtons;
        if (AreActionsAttached()) {
            map(m_actionSet, session, state);
        }
    }
    // Comes last because it judges the finished record. It also runs when nothing is connected,
    // with a record of zeros that does not count as use.
    m_controllers.UpdateActiveControllers(presence.connected, IsControllerInUse(state), spell);
    return state;
}

// The output is left alone for a missing session or a bad hand; past those checks it is None until
// a known profile is found.
zdxResult CompositorOpenXR::GetCurrentInteractionProfile(zdxHand hand, zdxInteractionProfile* interactionProfile) {
    PROFILE_SCOPE("Yot::Util::CompositorOpenXR::GetCurrentInteractionProfile", 50);
    if (m_xrSession == XR_NULL_HANDLE) {
        return zdxResult_WrongState;
    }
    if (!IsHand(hand)) {
        return zdxResult_InvalidArgument;
    }
    *interactionProfile = zdxInteractionProfile_None;
    const XrPath handPath = m_actionSet.SubactionPath(hand);
    XrInteractionProfileState interactionProfileState{XR_TYPE_INTERACTION_PROFILE_STATE};
    if (!AreActionsAttached() || handPath == XR_NULL_PATH ||
        XR_FAILED(CHECK_XR_AS(
            "xrGetCurrentInteractionProfile(m_xrSession, m_xrHandSubactionPath[hand], &interactionProfileState)",
            xrGetCurrentInteractionProfile(m_xrSession, handPath, &interactionProfileState)))) {
        return zdxResult_Failure;
    }

    const XrPath profile = interactionProfileState.interactionProfile;
    // No profile bound to the hand is a success that leaves None, unlike a profile that is neither
    // of the two known ones, which is a failure.
    if (profile == XR_NULL_PATH) {
        return zdxResult_Success;
    }
    if (profile == m_actionSet.StandardProfilePath()) {
        *interactionProfile = zdxInteractionProfile_VextalController;
    } else if (profile == m_actionSet.ProProfilePath()) {
        *interactionProfile = zdxInteractionProfile_VextalControllerPro;
    } else {
        return zdxResult_Failure;
    }
    return zdxResult_Success;
}

}  // namespace Yot::Util
