// The action set's part in the life of the instance, the session and the frame.
#include "util/compositoropenxr/compositor_openxr.h"

namespace Yot::Util {

// Succeeds whenever there is an instance. An action or binding that the runtime refuses does not
// show in the result.
zdxResult CompositorOpenXR::CreateXrActions() {
    if (m_xrInstance == XR_NULL_HANDLE) {
        return zdxResult_Failure;
    }
    m_actionSet.Create(m_xrInstance);
    if (!m_useExternalXrObjects) {
        m_actionSet.SuggestBindings();
    }
    return zdxResult_Success;
}

void CompositorOpenXR::DestroyXrActions() {
    m_actionSet.Destroy();
}

// Needs the session, and the actions from CreateXrActions. The hand spaces are made for an
// engine's session too, but attaching the set is then left to the engine.
void CompositorOpenXR::AttachXrActions() {
    constexpr ActionId kHandPose = ActionNamed("get_hand_pose");
    if (XrAction poseAction = m_actionSet.Action(kHandPose)) {
        for (const zdxHand hand : {zdxHand_Left, zdxHand_Right}) {
            const XrActionSpaceCreateInfo actionSpaceCreateInfo{XR_TYPE_ACTION_SPACE_CREATE_INFO, nullptr, poseAction,
                                                                m_actionSet.SubactionPath(hand), ToXr(kIdentityPose)};
            XrSpace handSpace = XR_NULL_HANDLE;
            const char* text =
                hand == zdxHand_Left
                    ? "xrCreateActionSpace(m_xrSession, &actionSpaceCreateInfo, &m_xrHandSpace[zdxHand_Left])"
                    : "xrCreateActionSpace(m_xrSession, &actionSpaceCreateInfo, &m_xrHandSpace[zdxHand_Right])";
            if (XR_SUCCEEDED(
                    CHECK_XR_ERROR_AS(text, xrCreateActionSpace(m_xrSession, &actionSpaceCreateInfo, &handSpace)))) {
                // Stored only on success. UpdateControllerPoses reports a hand whose space is null
                // as not present.
                m_xrHandSpace[hand] = handSpace;
            }
        }
    }

    XrActionSet actionSet = m_actionSet.Handle();
    if (!m_useExternalXrObjects && actionSet != XR_NULL_HANDLE) {
        const XrSessionActionSetsAttachInfo attachInfo{XR_TYPE_SESSION_ACTION_SETS_ATTACH_INFO, nullptr, 1, &actionSet};
        if (XR_SUCCEEDED(CHECK_XR_ERROR(xrAttachSessionActionSets(m_xrSession, &attachInfo)))) {
            // Keeps the session itself and not a flag, so that a later session does not pass for
            // one with the set attached.
            m_sessionWithActionSet = m_xrSession.load();
        }
    }
}

bool CompositorOpenXR::AreActionsAttached() const {
    // Read once, so that both tests below see the same session even if another thread changes it.
    // The null test keeps two null handles from counting as attached.
    XrSession session = m_xrSession;
    return session != XR_NULL_HANDLE && session == m_sessionWithActionSet;
}

void CompositorOpenXR::SyncXrActions() const {
    if (!AreActionsAttached()) {
        return;
    }
    const XrActiveActionSet activeSet{m_actionSet.Handle(), XR_NULL_PATH};
    const XrActionsSyncInfo syncInfo{XR_TYPE_ACTIONS_SYNC_INFO, nullptr, 1, &activeSet};
    if (CHECK_XR(xrSyncActions(m_xrSession, &syncInfo)) == XR_ERROR_ACTIONSET_NOT_ATTACHED) {
        LOG_ERROR_ONCE(
            "xrSyncActions() return XR_ERROR_ACTIONSET_NOT_ATTACHED. If you are using Unity OpenXR Plugin, you may "
            "need to setup the Interaction Profiles.");
    }
}

void CompositorOpenXR::UpdateControllerPoses(XrTime displayTime, OpenXRState& state) {
    // Update clears the mark when the spell of focus changes. Within a spell, a frame state that
    // is updated again therefore does not sync again, and its inputs stay those of the first sync.
    if (!state.m_actionsSynced && !m_useExternalXrObjects) {
        SyncXrActions();
        // Set whatever the outcome, so a sync that fails is not repeated for this frame state.
        state.m_actionsSynced = true;
    }
    for (const zdxHand hand : {zdxHand_Left, zdxHand_Right}) {
        NodeBlock& node = state.m_hands[hand];
        XrSpace space = m_xrHandSpace[hand];
        if (space != XR_NULL_HANDLE &&
            XR_SUCCEEDED(LocateNode(space, displayTime, node,
                                    {"xrLocateSpace( m_xrHandSpace[handIndex], m_xrAppSpace, "
                                     "outState.m_xrFrameState.predictedDisplayTime, "
                                     "&spaceLocation)"}))) {
            // The pose carries the frame's predicted display time, as the eyes' do, even if it was
            // located for the fallback time.
            node.poseState.Time = state.m_predictedDisplayTime;
        } else {
            node.flags.present = false;
        }
    }
}

}  // namespace Yot::Util
