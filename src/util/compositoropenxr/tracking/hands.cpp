// The hand trackers, and what each frame reads from them.
#include <array>

#include "util/compositoropenxr/compositor_openxr.h"
#include "util/compositoropenxr/tracking/hand_bones.h"

namespace Yot::Util {
namespace {

/// What the runtime says of one hand at one time. It starts as a hand that is not tracked.
struct HandSample {
    // PoseHandBones works on the joints of an untracked hand as well, so they start with identity
    // poses, and with flags of 0, from which Confidence makes 0.
    HandSample() {
        joints.fill({0, ToXr(kIdentityPose), 0});
        aim.aimPose = ToXr(kIdentityPose);
    }

    bool active = false;
    std::array<XrHandJointLocationEXT, XR_HAND_JOINT_COUNT_EXT> joints;
    XrHandTrackingAimStateZQ aim;
    // The joints must fit the skeleton, which has scale 1; the engine applies the measured scale to both.
    XrHandTrackingScaleZQ scale{.overrideHandScale = XR_TRUE, .overrideValueInput = 1};
};

struct AimBit {
    XrHandTrackingAimFlagsZQ flag;
    zdxHandStatus status;
    zdxHandPinch pinches;
};

// A pinching finger brings in the thumb too, as the other half of the pinch. Index and middle
// pinching at once give thumb, index and middle.
constexpr AimBit kAimBits[] = {
    {XR_HAND_TRACKING_AIM_VALID_BIT_ZQ, zdxHandStatus_AimValid, 0},
    {XR_HAND_TRACKING_AIM_SYSTEM_GESTURE_BIT_ZQ, zdxHandStatus_SystemGesture, 0},
    {XR_HAND_TRACKING_AIM_DOMINANT_HAND_BIT_ZQ, zdxHandStatus_DominantHand, 0},
    {XR_HAND_TRACKING_AIM_MENU_PRESSED_BIT_ZQ, zdxHandStatus_MenuPressed, 0},
    {XR_HAND_TRACKING_AIM_INDEX_PINCHING_BIT_ZQ, 0, zdxHandPinch_Thumb | zdxHandPinch_Index},
    {XR_HAND_TRACKING_AIM_MIDDLE_PINCHING_BIT_ZQ, 0, zdxHandPinch_Thumb | zdxHandPinch_Middle},
    {XR_HAND_TRACKING_AIM_RING_PINCHING_BIT_ZQ, 0, zdxHandPinch_Thumb | zdxHandPinch_Ring},
    {XR_HAND_TRACKING_AIM_LITTLE_PINCHING_BIT_ZQ, 0, zdxHandPinch_Thumb | zdxHandPinch_Little},
};

constexpr XrHandJointEXT kFingerTips[zdxHandFinger_Count] = {XR_HAND_JOINT_THUMB_TIP_EXT, XR_HAND_JOINT_INDEX_TIP_EXT,
                                                             XR_HAND_JOINT_MIDDLE_TIP_EXT, XR_HAND_JOINT_RING_TIP_EXT,
                                                             XR_HAND_JOINT_LITTLE_TIP_EXT};

// A null tracker or space gives the untracked default, so callers need not treat it differently
// from a hand that is out of view.
HandSample LocateHand(XrHandTrackerEXT handTracker, XrSpace baseSpace, XrTime time) {
    HandSample sample;
    if (handTracker == XR_NULL_HANDLE || baseSpace == XR_NULL_HANDLE) {
        return sample;
    }
    // The runtime follows the chain from the locations to the aim state to the scale. This link is
    // an address inside the sample itself, so it is cleared again before the sample is returned;
    // in a copy it would point into an object that is gone.
    sample.aim.next = &sample.scale;
    const XrHandJointsLocateInfoEXT handLocateInfo{XR_TYPE_HAND_JOINTS_LOCATE_INFO_EXT, nullptr, baseSpace, time};
    XrHandJointLocationsEXT handJointLocations{XR_TYPE_HAND_JOINT_LOCATIONS_EXT, &sample.aim, XR_FALSE,
                                               XR_HAND_JOINT_COUNT_EXT, sample.joints.data()};
    if (XR_SUCCEEDED(CHECK_XR(xrLocateHandJointsEXT(handTracker, &handLocateInfo, &handJointLocations)))) {
        sample.active = handJointLocations.isActive != XR_FALSE;
        sample.aim.next = nullptr;
    } else {
        sample = HandSample();  // a failed call may have written half an answer
    }
    return sample;
}

float Confidence(const XrHandJointLocationEXT& joint) {
    // All or nothing: a pose that is valid but not tracked, which is how OpenXR marks an inferred
    // or last known one, scores 0 as well.
    const NodeFlags flags = ToNodeFlags(joint.locationFlags);
    return flags.orientationValid && flags.positionValid && flags.orientationTracked && flags.positionTracked ? 1 : 0;
}

// Adds to Status and Pinches instead of setting them, so MapHand has to reset the state and set
// the tracked bit beforehand.
void MapGestures(const XrHandTrackingAimStateZQ& aim, zdxHandState& state) {
    for (const AimBit& bit : kAimBits) {
        if ((aim.status & bit.flag) != 0) {
            state.Status |= bit.status;
            state.Pinches |= bit.pinches;
        }
    }
    state.PinchStrength[zdxHandFinger_Index] = aim.indexPinchStrength;
    state.PinchStrength[zdxHandFinger_Middle] = aim.middlePinchStrength;
    state.PinchStrength[zdxHandFinger_Ring] = aim.ringPinchStrength;
    state.PinchStrength[zdxHandFinger_Little] = aim.littlePinchStrength;
    // The thumb has no strength of its own in the aim state, so it takes the strongest finger's:
    // 0.2, 0.7, 0 and 0 give 0.7. The leading 0 keeps the result from going below zero.
    state.PinchStrength[zdxHandFinger_Thumb] = std::max(
        {0.0f, aim.indexPinchStrength, aim.middlePinchStrength, aim.ringPinchStrength, aim.littlePinchStrength});
    state.AimPose = FromXr(aim.aimPose);
}

// The hand state is rewritten for an untracked hand as well, whereas the node's flags and pose
// change only for an active one. GetHandState can therefore succeed with a state that lacks
// zdxHandStatus_HandTracked.
void MapHand(zdxHand hand, const HandSample& sample, double seconds, HandBlock& block) {
    const XrHandJointLocationEXT& wrist = sample.joints[XR_HAND_JOINT_WRIST_EXT];
    const NodeFlags wristFlags = ToNodeFlags(wrist.locationFlags);
    zdxHandState& state = block.handState = {};
    if (wristFlags.orientationValid && wristFlags.positionValid) {
        state.Status = zdxHandStatus_HandTracked;
    }
    PoseHandBones(hand, sample.joints, state);
    MapGestures(sample.aim, state);
    // A scale of 0 would shrink the hand to a point, so an output left at 0 counts as 1.
    state.HandScale = sample.scale.sensorOutput != 0 ? sample.scale.sensorOutput : 1;
    state.HandConfidence = Confidence(wrist);
    for (zdxHandFinger finger = 0; finger < zdxHandFinger_Count; ++finger) {
        state.FingerConfidences[finger] = Confidence(sample.joints[kFingerTips[finger]]);
    }
    state.TargetTime = state.SampleTime = seconds;

    // Otherwise the node stays the controller's.
    if (sample.active) {
        block.flags = wristFlags;
        // Set whatever the runtime's flag says, so an active hand has a valid orientation even in
        // a frame where the wrist was not located. Status still tells the difference, as it needs
        // both of the wrist's valid flags.
        block.flags.orientationValid = true;
        block.poseState = RestingPoseState(state.RootPose, seconds);
    }
}

}  // namespace

void CompositorOpenXR::CreateXrHandTracking() {
    if (!m_handTracking.supported) {
        return;
    }
    for (const zdxHand hand : {zdxHand_Left, zdxHand_Right}) {
        const XrHandTrackerCreateInfoEXT createInfo{XR_TYPE_HAND_TRACKER_CREATE_INFO_EXT, nullptr,
                                                    hand == zdxHand_Left ? XR_HAND_LEFT_EXT : XR_HAND_RIGHT_EXT,
                                                    XR_HAND_JOINT_SET_DEFAULT_EXT};
        const XrResult result = m_xrHandTrackers[hand].Start([&](XrHandTrackerEXT& handTracker) {
            return CHECK_XR(xrCreateHandTrackerEXT(m_xrSession, &createInfo, &handTracker));
        });
        // The first failure ends the loop: if the left tracker fails, the right one is not tried,
        // while a left tracker that did start is kept.
        if (XR_FAILED(result)) {
            LOG_ERROR("CreateXrHandTracking() failed");
            return;
        }
    }
}

void CompositorOpenXR::DestroyXrHandTracking() {
    for (const zdxHand hand : {zdxHand_Left, zdxHand_Right}) {
        const char* text = hand == zdxHand_Left ? "xrDestroyHandTrackerEXT(m_xrLeftHandTracker)"
                                                : "xrDestroyHandTrackerEXT(m_xrRightHandTracker)";
        m_xrHandTrackers[hand].Stop(
            [&](XrHandTrackerEXT handTracker) { return CHECK_XR_AS(text, xrDestroyHandTrackerEXT(handTracker)); });
    }
    // No update runs without a session, so none would clear it.
    m_handTracking.Found(false, InputFocus::kNone);
}

void CompositorOpenXR::UpdateHandTracking(XrTime displayTime, OpenXRState& state) {
    if (!m_handTracking.supported) {
        return;
    }
    bool active = false;
    for (const zdxHand hand : {zdxHand_Left, zdxHand_Right}) {
        // The object from Use() lives until the end of this statement and so spans the whole call
        // to the runtime.
        const HandSample sample = LocateHand(*m_xrHandTrackers[hand].Use(), m_xrAppSpace, displayTime);
        MapHand(hand, sample, state.m_predictedDisplayTime, state.m_hands[hand]);
        active = active || sample.active;
    }
    m_handTracking.Found(active, state.m_inputSpell);
}

zdxResult CompositorOpenXR::GetHandState(zdxStateSource source, int32_t frameIndex, zdxHand hand,
                                         zdxHandState* handState) const {
    if (m_xrSession == XR_NULL_HANDLE || !m_handTracking.supported) {
        return zdxResult_WrongState;
    }
    if (!IsHand(hand)) {
        return zdxResult_InvalidArgument;
    }
    const auto state = GetFrameState(source, frameIndex);
    // The flags and the hand state are read through the same `state`, so both belong to one frame.
    // `handState` is written on success alone.
    if (!GetHandTrackingEnabled() || !state->m_hands[hand].flags.present) {
        return zdxResult_Failure;
    }
    *handState = state->m_hands[hand].handState;
    return zdxResult_Success;
}

}  // namespace Yot::Util
