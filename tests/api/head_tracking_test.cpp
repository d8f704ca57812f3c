/*
 * Scripts a head pose with velocities in the simulated headset and checks what the API reports for
 * head and eyes. SetUp() places the script before the session starts; tests then run a frame and
 * read its record through State() and Flag(). Others ask for the latest state or for a time of
 * their own, which needs no frame but does need input focus. Changes of origin, switched-off
 * tracking, a recenter and failing runtime calls are covered too.
 */
#include <gmock/gmock.h>

#include "sim/headset/clock.h"
#include "support/fixture.h"
#include "support/geometry.h"

using namespace testing;
using Support::IsNear;

namespace {

constexpr float kHalfIpd = 0.03f;

class HeadTracking : public Support::HeadsetTest {
protected:
    void SetUp() override {
        Sim::Script<Sim::Head>()->ipd = 2 * kHalfIpd;
        // The pose is given in local space, where the tests expect it back, but is scripted in
        // stage space.
        const XrPosef onStage = Sim::FromLocal(m_head);
        Sim::Script<Sim::Head>()->scripted = {onStage, {1, 0, 0}, {0, 2, 0}};
        StartSession();
    }

    static zdxPoseStatef State(zdxNode node) {
        zdxPoseStatef state{};
        EXPECT_EQ(zdx_GetNodePoseState3(zdxStateSource_Frame, zdxFrameIndex_Current, node, &state), zdxResult_Success);
        return state;
    }

    static zdxBool Flag(zdxResult (*get)(zdxNode, zdxBool*)) {
        // Neither true nor false, so a call that succeeds without writing the flag is noticed.
        zdxBool flag = -1;
        EXPECT_EQ(get(zdxNode_Head, &flag), zdxResult_Success);
        return flag;
    }

    /// Looking left, so that the left eye lies toward +z.
    const XrPosef m_head{Sim::Turn(Sim::kAxisY, Sim::kPi / 2), {1, 0.5f, -1}};
};

TEST_F(HeadTracking, AnUpdateLocatesHeadAndEyesAtTheFramesDisplayTime) {
    RunFrame();
    const XrTime displayTime = Sim::LastFrame().displayTime;
    EXPECT_EQ(Sim::Read<Sim::Head>().lastLocatedAt, displayTime);

    const zdxPoseStatef left = State(zdxNode_EyeLeft);
    // The head is turned by a quarter to the left, which takes the left eye's offset from -x to
    // +z: -1 + 0.03 = -0.97.
    EXPECT_THAT(left.Pose, IsNear(XrPosef{m_head.orientation, {1, 0.5f, -1 + kHalfIpd}}));
    // The eye has the head's own velocity; the turn of 2 rad/s adds nothing for its distance from
    // the centre.
    EXPECT_THAT(left.Velocity, IsNear(XrVector3f{1, 0, 0}));
    EXPECT_THAT(left.AngularVelocity, IsNear(XrVector3f{0, 2, 0}));
    EXPECT_DOUBLE_EQ(left.Time, Sim::ToSeconds(displayTime));
    EXPECT_THAT(State(zdxNode_Head).Pose, IsNear(m_head));
    EXPECT_EQ(Flag(zdx_GetNodePositionTracked2), zdxBool_True);

    zdxFrustumf frustum;
    float ipd = 0;
    ASSERT_EQ(zdx_GetNodeFrustum2(zdxNode_EyeLeft, &frustum), zdxResult_Success);
    // The frustum holds tangents of the angles, not the angles.
    EXPECT_THAT(frustum.Fov, IsNear(zdxFovf{std::tan(0.8f), std::tan(0.85f), std::tan(0.9f), std::tan(0.75f)}));
    ASSERT_EQ(zdx_GetUserIPD2(&ipd), zdxResult_Success);
    EXPECT_NEAR(ipd, 2 * kHalfIpd, 1e-5);

    // Keeps the pose valid but no longer tracked. The scripted velocities stay in place, so the
    // zero below comes from their missing flags.
    Sim::Script<Sim::Head>()->scripted->flags = Sim::kPoseValid;
    Sim::Script<Sim::Head>()->scripted->velocityFlags = 0;
    RunFrame();
    EXPECT_EQ(Flag(zdx_GetNodeOrientationTracked2), zdxBool_False);
    EXPECT_THAT(State(zdxNode_Head).Velocity, IsNear(XrVector3f{}));
}

TEST_F(HeadTracking, TheLatestStateIsFilledBesideTheFrames) {
    ASSERT_EQ(zdx_WaitToBeginFrame(7), zdxResult_Success);
    ASSERT_EQ(zdx_Update3(zdxStateSource_Latest, 7, 0), zdxResult_Success);
    // The frame has been waited for but not begun. That is logged once, and the update succeeds
    // all the same.
    EXPECT_EQ(m_log.Count("Update called for frame 7 outside of frame bounds"), 1);
    zdxPoseStatef latest;
    ASSERT_EQ(zdx_GetNodePoseStateRaw(zdxStateSource_Latest, 0, zdxNode_Head, &latest), zdxResult_Success);
    EXPECT_THAT(latest.Pose, IsNear(m_head));
    EXPECT_THAT(State(zdxNode_Head).Pose, IsNear(m_head));
}

TEST_F(HeadTracking, SwitchedOffItKeepsOnlyTheDistanceBetweenTheEyes) {
    ASSERT_EQ(zdx_SetTrackingPositionEnabled2(zdxBool_False), zdxResult_Success);
    RunFrame();
    // Without a position the eye sits half the eye distance along plain x. The offset is not
    // turned with the head, although the orientation is still reported.
    EXPECT_THAT(State(zdxNode_EyeRight).Pose, IsNear(XrPosef{m_head.orientation, {kHalfIpd, 0, 0}}));
    EXPECT_EQ(Flag(zdx_GetNodePositionTracked2), zdxBool_False);

    // Brings the position back through the call for a single node, then takes the orientation away
    // instead.
    ASSERT_EQ(zdx_SetNodePositionTracked2(zdxNode_Head, zdxBool_True), zdxResult_Success);
    ASSERT_EQ(zdx_SetTrackingOrientationEnabled2(zdxBool_False), zdxResult_Success);
    RunFrame();
    EXPECT_THAT(State(zdxNode_Head).Pose, IsNear(XrPosef{Sim::kNoRotation, m_head.position}));
    // The submitted layer must agree with the reported pose, or the image would be shown for
    // another orientation.
    EXPECT_THAT(Sim::LastFrame().layers.at(0).views[0].pose.orientation, IsNear(Sim::kNoRotation));
}

TEST_F(HeadTracking, AFrameWhoseViewsWereNotLocatedStillReachesTheHeadset) {
    RunFrame();
    EXPECT_EQ(Flag(zdx_GetNodePositionValid), zdxBool_True);
    // The frame before was valid, so the flags must be cleared and not kept from it.
    Sim::FailAlways("xrLocateViews");
    RunFrame();
    EXPECT_EQ(Flag(zdx_GetNodeOrientationValid), zdxBool_False);
    EXPECT_EQ(Flag(zdx_GetNodePositionValid), zdxBool_False) << "the pose is zeros";
    EXPECT_EQ(
        m_log.Count("Error: XR_ERROR_RUNTIME_FAILURE, function LocateEyeViewsInternal(displayTime, viewState, views)"),
        1);
}

TEST_F(HeadTracking, TheOriginChangesOnlyWhenItsSpaceCanBeMade) {
    ASSERT_EQ(zdx_SetTrackingOriginType2(zdxTrackingOrigin_Floor), zdxResult_Success);
    EXPECT_EQ(zdx_SetTrackingOriginType2(3), zdxResult_InvalidArgument);
    // The space is made before the origin changes, so after a failure the floor is still in force.
    Sim::FailOnce("xrCreateReferenceSpace");
    EXPECT_EQ(zdx_SetTrackingOriginType2(zdxTrackingOrigin_View), zdxResult_OperationFailed);

    zdxTrackingOrigin origin = -1;
    ASSERT_EQ(zdx_GetTrackingOriginType2(&origin), zdxResult_Success);
    EXPECT_EQ(origin, zdxTrackingOrigin_Floor);
    RunFrame();
    EXPECT_NEAR(State(zdxNode_Head).Pose.Position.y, 0.5f + Sim::kEyeHeight, 1e-5);

    zdxPosef pose;
    EXPECT_EQ(zdx_GetTrackingTransformRelativePose(&pose, zdxTrackingOrigin_Local), zdxResult_Success);
    // The local origin lies at eye height, so seen from the floor it is that far up.
    EXPECT_THAT(pose, IsNear(XrPosef{Sim::kNoRotation, {0, Sim::kEyeHeight, 0}}));
    EXPECT_EQ(zdx_GetTrackingTransformRelativePose(&pose, 3), zdxResult_InvalidArgument);
    Sim::FailOnce("xrLocateSpace");
    EXPECT_EQ(zdx_GetTrackingTransformRelativePose(&pose, zdxTrackingOrigin_Local), zdxResult_OperationFailed);
    // A failure overwrites the pose from the call before with the identity.
    EXPECT_THAT(pose, IsNear(Sim::kIdentity));
}

TEST_F(HeadTracking, ARecenterIsCounted) {
    Sim::Recenter();
    RunFrame();
    int32_t count = 0;
    ASSERT_EQ(zdx_GetLocalTrackingSpaceRecenterCount(&count), zdxResult_Success);
    EXPECT_EQ(count, 1);
    // The recenter makes the head's present pose the origin.
    EXPECT_THAT(State(zdxNode_Head).Pose, IsNear(Sim::kIdentity));
}

TEST_F(HeadTracking, NodesCanBeLocatedAtAnyTimeWhileFocused) {
    // 2'500'000'000'000 ns are the 2500 seconds expected below.
    Sim::Script<Sim::Clock>()->frozenAt = 2'500'000'000'000;
    zdxPoseStatef state;
    ASSERT_EQ(zdx_GetNodePoseStateImmediate(zdxNode_Head, &state), zdxResult_Success);
    EXPECT_THAT(state.Pose, IsNear(m_head));
    EXPECT_THAT(state.Velocity, IsNear(XrVector3f{1, 0, 0}));
    EXPECT_DOUBLE_EQ(state.Time, 2500);

    ASSERT_EQ(zdx_GetNodePoseStateAtTime(2600.5, zdxNode_EyeRight, &state), zdxResult_Success);
    // The right eye lies toward -z: -1 - 0.03 = -1.03.
    EXPECT_THAT(state.Pose.Position, IsNear(XrVector3f{1, 0.5f, -1 - kHalfIpd}));
    // The time asked for reaches the runtime in nanoseconds without losing the half second.
    EXPECT_EQ(Sim::Read<Sim::Head>().lastLocatedAt, 2'600'500'000'000);

    EXPECT_EQ(zdx_GetNodePoseStateAtTime(0, zdxNode_EyeLeft, &state), zdxResult_InvalidArgument);
    EXPECT_EQ(zdx_GetNodePoseStateAtTime(NAN, zdxNode_Head, &state), zdxResult_InvalidArgument);
    EXPECT_EQ(zdx_GetNodePoseStateAtTime(2600, zdxNode_EyeCenter, &state), zdxResult_NotImplemented);
    Sim::SetFocused(false);
    // The frame lets the session notice that the focus is gone.
    RunFrame();
    EXPECT_EQ(zdx_GetNodePoseStateAtTime(2600, zdxNode_Head, &state), zdxResult_OperationFailed);
}

}  // namespace
