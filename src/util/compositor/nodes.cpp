/*
 * Answers queries about the poses, tracking flags and frusta of nodes: the head and its eyes,
 * hands, trackers and the extra device. Head nodes are built from a frame state's two eye poses
 * and head flags, while the other nodes get a copy of their own block in that state. A hand pose
 * can also be taken from a moment in the past, by blending the frames that the ring still holds.
 * The head modifier and hand latency set here take effect in later pose queries.
 */
#include <algorithm>
#include <cmath>

#include "util/compositor/compositor.h"
#include "util/log/log.h"

namespace Yot::Util {
namespace {

constexpr float kFrustumNear = 0.001f;
constexpr float kFrustumFar = 1000;
// In seconds; the limit itself is still accepted.
constexpr double kMaxHandPoseLatency = 0.5;

bool IsHeadNode(zdxNode node) {
    return node == zdxNode_EyeLeft || node == zdxNode_EyeRight || node == zdxNode_EyeCenter || node == zdxNode_Head;
}

bool IsHandNode(zdxNode node) {
    return node == zdxNode_HandLeft || node == zdxNode_HandRight;
}

// Relies on the tracker nodes having consecutive values, as do the subtractions that turn a node
// into an array index.
bool IsTrackerNode(zdxNode node) {
    return node >= zdxNode_Tracker0 && node <= zdxNode_Tracker3;
}

/// For every node but those of the head; an unknown node is absent and at the identity.
NodeBlock DeviceBlock(const FrameState& state, zdxNode node) {
    // The block is returned by value, so callers can go on using it after they let go of the frame
    // state.
    if (IsHandNode(node)) {
        return static_cast<const NodeBlock&>(state.m_hands[node - zdxNode_HandLeft]);
    }
    if (IsTrackerNode(node)) {
        return static_cast<const NodeBlock&>(state.m_trackers[node - zdxNode_Tracker0]);
    }
    return node == zdxNode_ExtraDevice ? state.m_extraDevice : NodeBlock();
}

}  // namespace

zdxFrustumLegacyf ToLegacyFrustum(const zdxFrustumf& frustum) {
    const zdxFovf& fov = frustum.Fov;
    return {frustum.zNear,
            frustum.zFar,
            {2 * std::atan(std::max(fov.LeftTan, fov.RightTan)), 2 * std::atan(std::max(fov.UpTan, fov.DownTan))}};
}

// Takes the outermost horizontal edges of both eyes. Up and down come from the left eye alone, so
// the result covers both eyes only if their vertical tangents agree.
zdxFovf CombineEyeFovs(const zdxFovf& left, const zdxFovf& right) {
    return {left.UpTan, left.DownTan, std::max(left.LeftTan, right.LeftTan), std::max(left.RightTan, right.RightTan)};
}

NodeFlags Compositor::GetNodeFlags(zdxNode node) const {
    const bool hmdPresent = GetHmdPresent();
    const auto state = GetFrameState();
    if (!IsHeadNode(node)) {
        return DeviceBlock(*state, node).flags;
    }
    // Position stays valid while untracked, until the head counts as lost; orientation has no such
    // middle state.
    return {.present = hmdPresent,
            .orientationTracked = state->m_headOrientationTracked,
            .orientationValid = state->m_headOrientationTracked,
            .positionTracked = state->m_headPositionTracked,
            .positionValid = !state->m_headLost};
}

zdxResult Compositor::SetNodePositionTracked(zdxNode node, bool tracked) {
    if (node == zdxNode_Head) {
        return Set(m_positionTrackingEnabled, tracked);
    }
    // Hands accept either value and nothing changes; every other node but the head is refused.
    return IsHandNode(node) ? zdxResult_Success : zdxResult_InvalidArgument;
}

// The modifier reaches only the head nodes; hands, trackers and the extra device ignore
// applyModifier.
zdxPoseStatef Compositor::GetNodePoseState(zdxStateSource source, int32_t frameIndex, zdxNode node,
                                           bool applyModifier) const {
    switch (node) {
        case zdxNode_EyeLeft: return GetEyePoseState(source, frameIndex, zdxEye_Left, applyModifier);
        case zdxNode_EyeRight: return GetEyePoseState(source, frameIndex, zdxEye_Right, applyModifier);
        case zdxNode_EyeCenter:
        case zdxNode_Head: return GetEyePoseState(source, frameIndex, zdxEye_Both, applyModifier);
        default: break;
    }
    // Read once, so that the test and the call below work with the same latency.
    const double latency = m_handPoseLatency;
    if (source == zdxStateSource_Frame && IsHandNode(node) && latency > 0) {
        return GetHandPoseStateWithLatency(frameIndex, node - zdxNode_HandLeft, latency);
    }
    return DeviceBlock(*GetFrameState(source, frameIndex), node).poseState;
}

zdxPoseStatef Compositor::GetEyePoseState(zdxStateSource source, int32_t frameIndex, zdxEye eye,
                                          bool applyModifier) const {
    // In monoscopic mode either eye gets the same pose as the centre, halfway between the two.
    const bool oneEye = !m_legacy.appMonoscopic && (eye == zdxEye_Left || eye == zdxEye_Right);
    zdxPoseStatef poseState = [&] {
        const auto state = GetFrameState(source, frameIndex);
        return oneEye ? state->m_eyes[eye].poseState
                      : InterpolatePoseState(state->m_eyes[0].poseState, state->m_eyes[1].poseState, 0.5f);
    }();
    if (applyModifier) {
        // The modifier is the left operand, so it acts on the finished eye pose from outside;
        // swapping the operands would apply it in the eye's own space.
        poseState.Pose = MultiplyPoses(m_headPoseModifier.Load(), poseState.Pose);
    }
    return poseState;
}

// Finds the hand pose at the asked frame's pose time minus the latency, by interpolating between
// the two ring samples around that moment.
zdxPoseStatef Compositor::GetHandPoseStateWithLatency(int32_t frameIndex, zdxHand hand, double latency) const {
    constexpr double kSameMoment = 1e-6;
    struct Sample {
        uint64_t sequence = 0;
        zdxPoseStatef poseState{};
    };
    // A slot's place in the order counts only while it still holds the frame that it was given for.
    const FrameLives::Order order = m_frameLives.FrameOrder();
    // Sequence 0 marks a slot that was given to another frame after the order was read; such
    // samples are dropped below.
    const auto sampleOf = [&](size_t slot) {
        const auto state = m_frameSlots[slot].Read();
        const uint64_t sequence = state->m_frameIndex == order.frame[slot] ? order.sequence[slot] : 0;
        return Sample{sequence, state->m_hands[hand].poseState};
    };
    // The frames of the ring from the asked one back, in the order that the runtime counted them, whatever their
    // indices.
    const int32_t asked = ResolveFrameIndex(frameIndex);
    const size_t askedSlot = SlotOfResolved(zdxStateSource_Frame, asked);
    // The asked frame has no place in the order, so there is no history to search and its plain
    // pose is returned.
    if (order.frame[askedSlot] != asked) {
        return GetFrameState(zdxStateSource_Frame, asked)->m_hands[hand].poseState;
    }
    const Sample newest = sampleOf(askedSlot);
    const double target = newest.poseState.Time - latency;
    std::array<Sample, kFrameRingSize> samples;
    size_t count = 0;
    for (size_t slot = 0; slot < kFrameRingSize; ++slot) {
        const Sample sample = sampleOf(slot);
        // Frames counted after the asked one are left out, so asking for an older frame never
        // blends in a later pose.
        if (sample.sequence != 0 && sample.sequence <= newest.sequence) {
            samples[count++] = sample;
        }
    }
    // Newest first, so the search below walks back in time from the asked frame.
    std::sort(samples.begin(), samples.begin() + count,
              [](const Sample& a, const Sample& b) { return a.sequence > b.sequence; });
    if (count < 2) {
        // A sequence of 1 is the very first frame, for which a missing predecessor is normal and
        // not worth a warning.
        if (newest.sequence > 1) {
            LOG_INFO_ONCE(
                "Warning : the hand-pose latency has no earlier frame to look back to, because each frame "
                "took the ring slot of the one before it (the same frame index); it acts as 0");
        }
        return newest.poseState;
    }

    // The pair of samples around the target; before the oldest sample, the oldest.
    for (size_t i = 1; i < count; ++i) {
        const zdxPoseStatef& newer = samples[i - 1].poseState;
        const zdxPoseStatef& older = samples[i].poseState;
        // A sample without a time cannot be blended, so the search ends at the last one that has a
        // time.
        if (older.Time == 0) {
            return newer;
        }
        // With a latency of 0.03, a newest time of 10.00 gives a target of 9.97. Between samples
        // at 9.96 and 9.98 the weight is 0.01 / 0.02, so the result lies halfway.
        if (newer.Time >= target && target >= older.Time) {
            const double interval = newer.Time - older.Time;
            // Two samples of practically the same time would make the division below blow up.
            return interval < kSameMoment
                       ? newer
                       : InterpolatePoseState(older, newer, static_cast<float>((target - older.Time) / interval));
        }
    }
    return samples[count - 1].poseState;
}

zdxFrustumf Compositor::GetNodeFrustum(zdxNode node) const {
    if (IsTrackerNode(node)) {
        return GetTrackerFrustum(node - zdxNode_Tracker0);
    }
    // The head node itself has no frustum; it gets an empty one, like hands and unknown nodes.
    if (node != zdxNode_EyeLeft && node != zdxNode_EyeRight && node != zdxNode_EyeCenter) {
        return {};
    }
    const auto [left, right] = GetEyeFovs();
    if (node == zdxNode_EyeCenter || m_legacy.appMonoscopic) {
        return {kFrustumNear, kFrustumFar, CombineEyeFovs(left, right)};
    }
    return {kFrustumNear, kFrustumFar, node == zdxNode_EyeLeft ? left : right};
}

// An index out of range yields a default block instead of reading past the array.
TrackerBlock Compositor::GetTrackerBlock(int32_t tracker) const {
    return tracker >= 0 && tracker < kTrackerCount ? GetFrameState()->m_trackers[tracker] : TrackerBlock();
}

// Both pointers must be valid, since they are read without a check.
void Compositor::SetHeadPoseModifier(const zdxQuaternionf* orientation, const zdxVector3f* position) {
    m_headPoseModifier.Store({*orientation, *position});
}

void Compositor::GetHeadPoseModifier(zdxQuaternionf* orientation, zdxVector3f* position) const {
    const zdxPosef modifier = m_headPoseModifier.Load();
    *orientation = modifier.Orientation;
    *position = modifier.Position;
}

zdxResult Compositor::SetHandNodePoseStateLatency(double seconds) {
    // NaN needs its own test, because both comparisons are false for it and it would be stored.
    if (std::isnan(seconds) || seconds < 0 || seconds > kMaxHandPoseLatency) {
        return zdxResult_InvalidArgument;
    }
    m_handPoseLatency = seconds;
    return zdxResult_Success;
}

double Compositor::GetPredictedDisplayTime(int32_t frameIndex) const {
    return GetFrameState(zdxStateSource_Frame, frameIndex)->m_predictedDisplayTime;
}

}  // namespace Yot::Util
