// Fills a frame's state with everything that is tracked.
#include "util/compositoropenxr/compositor_openxr.h"
#include "util/profilerutils/profiler.h"

namespace Yot::Util {
namespace {

float EyeDistance(const EyeViews& views) {
    return Length(FromXr(views[zdxEye_Left].pose.position) - FromXr(views[zdxEye_Right].pose.position));
}

zdxPosef WithUnitOrientation(zdxPosef pose) {
    constexpr float kTolerance = 1e-5f;
    if (std::abs(Dot(pose.Orientation, pose.Orientation) - 1) >= kTolerance) {
        pose.Orientation = Normalize(pose.Orientation);
    }
    return pose;
}

}  // namespace

zdxResult CompositorOpenXR::Update(zdxStateSource source, int32_t frameIndex, double /*time*/) {
    PROFILE_FRAME_SCOPE("CompositorOpenXR::Update", frameIndex, 300);
    if (!IsSessionRunning()) {
        return zdxResult_Success;
    }
    if (source == zdxStateSource_Latest) {
        PrepareFrameState(source, frameIndex);
    }
    {
        // -1 resolved once, as another thread's update may make a later frame current meanwhile.
        const int32_t index = source == zdxStateSource_Latest ? frameIndex : ResolveFrameIndex(frameIndex);
        FrameWriter frame(GetFrameStateSlot(source, index));
        if (source != zdxStateSource_Latest) {
            // Another frame keeps its slot to its end, with its own tracking; this one has none to be kept in. So does
            // the frame in flight when this one's wait was refused: the update is for the refused frame.
            const FrameLives::UpdateClaim claim = m_frameLives.ClaimForUpdate(index);
            if (claim.refused) {
                LOG_ERROR("Frame %d is updated while frame %d, in its slot of the ring, is in flight; refused",
                          frameIndex, claim.inFlight);
                return zdxResult_WrongState;
            }
            if (claim.startsNew) {
                StartFrameState(frame, index);
            }
            if (claim.heldBack) {
                return zdxResult_Success;  // the session is as good as stopped
            }
        }
        // Readers go on seeing the old state while the runtime is asked, and then the new one all at once.
        OpenXRState state = *frame;
        XrTime displayTime = state.m_xrFrameState.predictedDisplayTime;
        if (!state.HasDisplayTime()) {
            LOG_INFO("Warning : CompositorOpenXR::Update called for frame %d outside of frame bounds", frameIndex);
            displayTime = kFallbackDisplayTime;
        }

        UpdateEyes(displayTime, state);
        if (source == zdxStateSource_Frame) {
            m_userIpd = EyeDistance(state.m_xrViews);
        }
        // Input counts only in the spell of focus that it was read in, and the runtime's actions are synced again in
        // each spell, also for a frame that was read before.
        const InputFocus::Spell spell = m_inputFocus.Current();
        state.m_actionsSynced = state.m_actionsSynced && state.m_inputSpell == spell;
        state.m_inputSpell = spell;
        if (spell != InputFocus::kNone) {
            UpdateControllerPoses(displayTime, state);
            UpdateHandTracking(displayTime, state);
            UpdateFaceTracking(displayTime, state);
            UpdateEyeTracking(displayTime, state);
            UpdateBodyTracking(displayTime, state);
            UpdateKeyboardTracking(displayTime, state);
        }
        *frame.Edit() = state;
        AdvanceFrameIndex(source, frameIndex);
    }
    if (const auto manager = GetPassthroughManager()) {
        manager->OnReferenceSpaceUpdate();
    }
    return zdxResult_Success;
}

void CompositorOpenXR::UpdateEyes(XrTime displayTime, OpenXRState& state) const {
    XrViewState& viewState = state.m_xrViewState;
    EyeViews& views = state.m_xrViews;
    state.m_headLost = XR_FAILED(CHECK_XR_STEP(LocateEyeViewsInternal(displayTime, viewState, views)));

    const bool followOrientation = GetTrackingOrientationEnabled();
    const bool followPosition = GetTrackingPositionEnabled();
    state.m_headOrientationTracked =
        followOrientation && (viewState.viewStateFlags & XR_VIEW_STATE_ORIENTATION_TRACKED_BIT) != 0;
    state.m_headPositionTracked =
        followPosition && (viewState.viewStateFlags & XR_VIEW_STATE_POSITION_TRACKED_BIT) != 0;
    if (!followOrientation) {
        views[zdxEye_Left].pose.orientation = views[zdxEye_Right].pose.orientation = ToXr(kIdentityPose).orientation;
    }
    if (!followPosition) {
        const float halfDistance = EyeDistance(views) / 2;
        views[zdxEye_Left].pose.position = {-halfDistance, 0, 0};
        views[zdxEye_Right].pose.position = {halfDistance, 0, 0};
    }

    // The eyes move as the head does.
    NodeBlock head;
    LocateNode(m_xrViewSpace, displayTime, head,
               {"xrLocateSpace(m_xrViewSpace, m_xrAppSpace, displayTime, &viewSpaceLocation)", &LogXrCallError});
    for (size_t eye = 0; eye < kEyeCount; ++eye) {
        EyeBlock& block = state.m_eyes[eye];
        block.poseState = head.poseState;
        block.poseState.Pose = WithUnitOrientation(FromXr(views[eye].pose));
        block.poseState.Time = state.m_predictedDisplayTime;
        block.fov = FromXr(views[eye].fov);
    }
}

}  // namespace Yot::Util
