#include <gmock/gmock.h>

#include <thread>

#include "bare_compositor.h"
#include "support/geometry.h"

using namespace Yot::Util;
using Support::IsNear;

namespace {

constexpr zdxStateSource kFrame = zdxStateSource_Frame;
constexpr zdxStateSource kLatest = zdxStateSource_Latest;

TEST(FrameRing, ASlotIsResetOnlyForANewFrameAndKeepsTheSettingsOfThatMoment) {
    BareCompositor compositor;
    compositor.Record(1, [](FrameState& state) { state.m_predictedDisplayTime = 5; });
    compositor.SetSystemVSyncCount(2);
    compositor.PrepareFrameState(kFrame, 1);
    EXPECT_EQ(compositor.GetPredictedDisplayTime(-1), 5);
    EXPECT_EQ(compositor.GetFrameState()->m_settings.vsyncCount, 1);

    compositor.PrepareFrameState(kFrame, 65);
    EXPECT_EQ(compositor.GetFrameState(kFrame, 65)->m_settings.vsyncCount, 2);
    // Frame 1, the current one, is no longer in the ring: it reads as a frame that nothing was tracked for.
    EXPECT_EQ(compositor.GetPredictedDisplayTime(1), 0);
    EXPECT_EQ(compositor.GetFrameState()->m_frameIndex, -1);
}

// Before the first update there is no current frame, and "the current frame" means frame 0: the engine's first wait
// has filled it already.
TEST(FrameRing, TheCurrentFrameIsFrameZeroUntilTheFirstUpdate) {
    BareCompositor compositor;
    for (const auto& [frame, time] : {std::pair{0, 7.0}, {1, 8.0}, {63, 9.0}}) {
        compositor.PrepareFrameState(kFrame, frame);
        FrameStateSlot::Writer<> writer(compositor.GetFrameStateSlot(kFrame, frame));
        writer.Edit()->m_predictedDisplayTime = time;
    }
    EXPECT_EQ(compositor.GetPredictedDisplayTime(zdxFrameIndex_Current), 7.0);
    EXPECT_EQ(compositor.GetFrameState(kFrame, zdxFrameIndex_Current)->m_frameIndex, 0);

    compositor.AdvanceFrameIndex(kFrame, 1);
    EXPECT_EQ(compositor.GetPredictedDisplayTime(zdxFrameIndex_Current), 8.0);
}

TEST(FrameRing, OnlyTheFrameSourceRaisesTheCurrentFrameAndTheLatestStateFollowsIt) {
    BareCompositor compositor;
    compositor.Record(70);
    compositor.Record(3);
    compositor.AdvanceFrameIndex(5, 100);
    compositor.PrepareFrameState(kLatest, 0);
    EXPECT_EQ(compositor.GetFrameState(kLatest, 12)->m_frameIndex, 70);
    EXPECT_EQ(compositor.GetFrameState(5, 70)->m_frameIndex, 70);
    EXPECT_EQ(compositor.GetFrameState(5, 6)->m_frameIndex, -1) << "frame 6 has no state while 70 holds its slot";

    for (const int32_t negative : {-2, -64, -65, INT32_MIN}) {
        compositor.Record(negative);
        EXPECT_EQ(compositor.GetFrameState(kFrame, negative)->m_frameIndex, negative);
        EXPECT_EQ(compositor.GetFrameState(kLatest, 0)->m_frameIndex, 70);
    }
}

TEST(Nodes, TheHeadLiesBetweenTheEyesAndTakesTheModifier) {
    BareCompositor compositor;
    compositor.Record(0, [](FrameState& state) {
        state.m_eyes[0] = {RestingPoseState({kIdentityRotation, {1, 0, 0}}), {1, 2, 3, 4}};
        state.m_eyes[1] = {RestingPoseState({kIdentityRotation, {3, 0, 0}}), {5, 6, 2, 8}};
        state.m_hands[1].poseState.Pose.Position = {0, 7, 0};
    });
    const zdxQuaternionf turn = Support::ToZdx(Sim::Turn(Sim::kAxisY, Sim::kPi / 2));
    const zdxVector3f shift{0, 10, 0};
    compositor.SetHeadPoseModifier(&turn, &shift);
    const auto pose = [&](zdxNode node, bool modified) {
        return compositor.GetNodePoseState(kFrame, -1, node, modified).Pose;
    };

    EXPECT_THAT(pose(zdxNode_EyeLeft, true), IsNear(zdxPosef{turn, {0, 10, -1}}));
    EXPECT_THAT(pose(zdxNode_Head, false), IsNear(zdxPosef{kIdentityRotation, {2, 0, 0}}));
    EXPECT_THAT(pose(zdxNode_HandRight, true), IsNear(zdxPosef{kIdentityRotation, {0, 7, 0}}));
    EXPECT_THAT(compositor.GetNodeFrustum(zdxNode_EyeRight).Fov, IsNear(zdxFovf{5, 6, 2, 8}));
    EXPECT_THAT(compositor.GetNodeFrustum(zdxNode_EyeCenter).Fov, IsNear(zdxFovf{1, 2, 3, 8}));

    compositor.Legacy().appMonoscopic = true;
    EXPECT_THAT(pose(zdxNode_EyeLeft, false).Position, IsNear(zdxVector3f{2, 0, 0}));
    EXPECT_THAT(compositor.GetNodeFrustum(zdxNode_EyeRight).Fov, IsNear(zdxFovf{1, 2, 3, 8}));

    for (const zdxNode absent : {-1, 5, 8, 10, 11, INT32_MIN}) {
        EXPECT_FALSE(compositor.GetNodePresent(absent));
        EXPECT_THAT(pose(absent, true), IsNear(kIdentityPose));
        EXPECT_EQ(compositor.GetNodeFrustum(absent).zFar, 0);
    }
}

TEST(Nodes, HandLatencyLooksBackThroughTheRing) {
    BareCompositor compositor;
    for (int32_t frame = 62; frame <= 64; ++frame) {  // across the ring's seam, at 1.0, 1.25 and 1.5 seconds
        compositor.Record(frame, [&](FrameState& state) {
            state.m_hands[0].poseState =
                RestingPoseState({kIdentityRotation, {frame * 1.0f, 0, 0}}, 1 + (frame - 62) * 0.25);
        });
    }
    const auto x = [&](double latency, int32_t frame) {
        EXPECT_EQ(compositor.SetHandNodePoseStateLatency(latency), zdxResult_Success);
        return compositor.GetNodePoseState(kFrame, frame, zdxNode_HandLeft, true).Pose.Position.x;
    };
    EXPECT_EQ(x(0, -1), 64);
    EXPECT_EQ(x(0.25, -1), 63);
    EXPECT_EQ(x(0.375, -1), 62.5f);
    EXPECT_EQ(x(0.5, 63), 62);  // before the oldest sample

    for (const double refused : {-0.1, 0.6, double{NAN}}) {
        EXPECT_EQ(compositor.SetHandNodePoseStateLatency(refused), zdxResult_InvalidArgument);
    }
    EXPECT_EQ(compositor.GetHandNodePoseStateLatency(), 0.5);
}

TEST(FrameRingThreads, AReaderNeverSeesAHalfWrittenState) {
    BareCompositor compositor;
    std::atomic<bool> done = false;
    const auto read = [&] {
        while (!done) {
            // The head blends both eyes, which are always written as mirror images.
            ASSERT_EQ(compositor.GetNodePoseState(kFrame, 0, zdxNode_Head, true).Pose.Position.x, 0);
            compositor.GetNodePoseState(kFrame, -1, zdxNode_HandLeft, true);
            compositor.GetNodeFrustum(zdxNode_EyeCenter);
        }
    };
    std::thread readers[] = {std::thread(read), std::thread(read)};
    for (int32_t frame = 0; frame < 64 * 3000; frame += 64) {
        compositor.SetHandNodePoseStateLatency(0.01);
        compositor.Record(frame, [&](FrameState& state) {
            state.m_eyes[0].poseState.Pose.Position.x = static_cast<float>(-frame);
            state.m_eyes[1].poseState.Pose.Position.x = static_cast<float>(frame);
        });
    }
    done = true;
    for (std::thread& reader : readers) {
        reader.join();
    }
}

}  // namespace
