#include <gmock/gmock.h>

#include <future>

#include "support/fixture.h"

using namespace testing;

namespace {

bool Flag(zdxResult (*get)(zdxBool*)) {
    zdxBool value = -1;
    EXPECT_EQ(get(&value), zdxResult_Success);
    return value == zdxBool_True;
}

class FrameLoop : public Support::HeadsetTest {
protected:
    void SetUp() override { StartSession(); }

    void ExpectFramesArrive() {
        const uint64_t before = Sim::LastFrame().number;
        RunFrame();
        EXPECT_EQ(Sim::LastFrame().number, before + 1);
    }
};

TEST_F(FrameLoop, RefusesStepsOutOfOrderAndBadSubmits) {
    const zdxLayerSubmit* nothing = nullptr;
    EXPECT_EQ(EndFrame({Submit(m_eyeLayer)}), zdxResult_WrongState);
    EXPECT_EQ(zdx_BeginFrame2(m_frameIndex), zdxResult_WrongState) << "it needs the distortion window";
    Sim::FailOnce("xrWaitFrame");
    EXPECT_EQ(zdx_WaitToBeginFrame(m_frameIndex), zdxResult_OperationFailed);
    EXPECT_EQ(zdx_BeginFrame3(m_frameIndex), zdxResult_Failure);

    BeginFrame();
    const zdxLayerSubmit unknown{.LayerId = 42};
    const zdxLayerSubmit eye = Submit(m_eyeLayer);
    const zdxLayerSubmit* const submits[] = {&eye, &unknown};
    EXPECT_EQ(zdx_EndFrame3(m_frameIndex, submits, 2), zdxResult_OperationFailed);
    EXPECT_EQ(zdx_EndFrame3(m_frameIndex, submits, -1), zdxResult_InvalidArgument);
    EXPECT_EQ(zdx_EndFrame3(m_frameIndex, &nothing, 1), zdxResult_InvalidArgument);
    EXPECT_EQ(zdx_EndFrame3(m_frameIndex, nullptr, 0), zdxResult_InvalidArgument);
    EXPECT_EQ(zdx_EndFrame3(m_frameIndex, nullptr, 0), zdxResult_InvalidArgument);
    EXPECT_EQ(m_log.Count("no layerSubmits"), 1);
    EXPECT_EQ(Sim::CallCount("xrEndFrame"), 0u);

    EXPECT_EQ(zdx_EndFrame3(m_frameIndex, submits, 1), zdxResult_Success);
    EXPECT_EQ(Sim::LastFrame().displayTime, Sim::Read<Sim::Display>().predictedTime);
    EXPECT_EQ(zdx_EndFrame3(m_frameIndex, submits, 1), zdxResult_WrongState);
}

TEST_F(FrameLoop, MapsTheRuntimesResults) {
    const std::pair<XrResult, zdxResult> cases[] = {{XR_ERROR_RUNTIME_FAILURE, -1006},
                                                    {XR_ERROR_VALIDATION_FAILURE, -1001},
                                                    {XR_ERROR_SESSION_LOST, -1000},
                                                    {XR_SESSION_LOSS_PENDING, 0}};
    for (const auto& [fromRuntime, expected] : cases) {
        BeginFrame();
        Sim::FailOnce("xrEndFrame", fromRuntime);
        EXPECT_EQ(EndFrame({Submit(m_eyeLayer)}), expected) << fromRuntime;
    }
    ExpectFramesArrive();
}

TEST_F(FrameLoop, FollowsFocusAndTheRequestToQuit) {
    const auto status = [&] {
        RunFrame();
        return std::array{Flag(zdx_GetAppHasVrFocus2), Flag(zdx_GetAppHasInputFocus), Flag(zdx_GetAppShouldQuit2)};
    };
    EXPECT_THAT(status(), ElementsAre(true, true, false));
    Sim::SetFocused(false);
    EXPECT_THAT(status(), ElementsAre(true, false, false));
    Sim::SetVisible(false);
    EXPECT_THAT(status(), ElementsAre(false, false, false));
    Sim::RequestExit();
    EXPECT_THAT(status(), ElementsAre(false, false, true));
}

TEST_F(FrameLoop, FinishesItsFrameWhenTheHeadsetIsTakenOffAndResumesLater) {
    const Support::TestLayer other = SetupLayer(zdxShape_Quad);
    BeginFrame();
    Sim::TakeOff();
    ASSERT_EQ(zdx_WaitToBeginFrame(m_frameIndex + 1), zdxResult_Success);  // sees STOPPING in mid-frame
    EXPECT_EQ(Sim::CallCount("xrEndSession"), 0u);
    EXPECT_EQ(EndFrame({Submit(m_eyeLayer), Submit(other)}), zdxResult_Success);
    EXPECT_EQ(Sim::LastFrame().number, 1u);
    EXPECT_EQ(Sim::SessionState(), XR_SESSION_STATE_IDLE);

    RunFrame();
    RunFrame();
    EXPECT_EQ(Sim::CallCount("xrWaitFrame"), 1u);

    Sim::PutOn();
    ExpectFramesArrive();
    EXPECT_THAT(m_log.Errors(), IsEmpty());
}

// Without submits there is nothing to show, whether or not the runtime would be told.
TEST_F(FrameLoop, RefusesAnEndWithoutSubmitsAlsoWhileTheSessionIsStopped) {
    RunFrame();
    Sim::TakeOff();
    RunFrame();
    ASSERT_EQ(Sim::SessionState(), XR_SESSION_STATE_IDLE);
    const uint64_t framesBefore = Sim::CallCount("xrEndFrame");

    BeginFrame();
    EXPECT_EQ(zdx_EndFrame4(m_frameIndex, nullptr, 0, nullptr), zdxResult_InvalidArgument);
    EXPECT_EQ(EndFrame({Submit(m_eyeLayer)}), zdxResult_Success) << "the frame is still begun";
    EXPECT_EQ(Sim::CallCount("xrEndFrame"), framesBefore);

    Sim::PutOn();
    ExpectFramesArrive();
}

TEST_F(FrameLoop, StopsEvenIfTheFrameInFlightIsNeverEnded) {
    BeginFrame();
    Sim::TakeOff();
    ++m_frameIndex;
    RunFrame();
    EXPECT_EQ(Sim::SessionState(), XR_SESSION_STATE_IDLE);
    Sim::PutOn();
    ExpectFramesArrive();
}

TEST_F(FrameLoop, DoesNotRunASessionThatFailedToBegin) {
    RunFrame();
    Sim::TakeOff();
    RunFrame();
    Sim::FailOnce("xrBeginSession");
    Sim::PutOn();
    RunFrame();
    EXPECT_EQ(Sim::CallCount("xrBeginSession"), 2u);
    EXPECT_EQ(Sim::CallCount("xrWaitFrame"), 1u);
}

TEST_F(FrameLoop, ShowsTheStageThatTheEngineChoseAndLeavesOutOneThatDoesNotExist) {
    const Support::TestLayer quad = SetupLayer(zdxShape_Quad);
    zdxLayerSubmit submit = Submit(quad);
    for (const int32_t stage : {2, 2, 0, 1, 0}) {
        submit.TextureStage = stage;
        RunFrame({submit});
        EXPECT_EQ(Sim::LastFrame().layers.at(1).image.imageIndex, static_cast<uint32_t>(stage));
    }
    for (const int32_t stage : {3, -1}) {
        submit.TextureStage = stage;
        BeginFrame();
        EXPECT_EQ(EndFrame({Submit(m_eyeLayer), submit}), zdxResult_InvalidArgument);
        EXPECT_THAT(Sim::LastFrame().layers, SizeIs(1));
    }
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error, "zdx_EndFrame4: invalid TextureStage"), 2);
}

TEST_F(FrameLoop, RecoversFromFailedSwapchainSteps) {
    RunFrame();
    for (const char* function : {"xrAcquireSwapchainImage", "xrWaitSwapchainImage", "xrReleaseSwapchainImage"}) {
        SCOPED_TRACE(function);
        Sim::FailAlways(function);
        ExpectFramesArrive();
        Sim::StopFailing(function);
        RunFrame();
        EXPECT_EQ(Sim::LastFrame().layers.at(0).views[1].image.imageIndex, static_cast<uint32_t>(m_frameIndex - 1) % 3);
    }

    Sim::FailNth("xrWaitSwapchainImage", 1, XR_TIMEOUT_EXPIRED, 9);
    RunFrame();
    EXPECT_EQ(m_log.Count("timeout after"), 0);
    Sim::FailNth("xrWaitSwapchainImage", 1, XR_TIMEOUT_EXPIRED, 10);
    RunFrame();
    EXPECT_EQ(m_log.Count("xrWaitSwapchainImage() timeout after 10 rounds"), 1);
}

class FrameLoopThreads : public FrameLoop {
protected:
    /// Runs `action` on a second thread while this one is inside `function`, and expects it to finish there.
    void During(const char* function, const std::function<void()>& action) {
        Sim::BeforeCall(function, [this, function, action] {
            m_other = std::async(std::launch::async, action);
            EXPECT_EQ(m_other.wait_for(std::chrono::seconds(10)), std::future_status::ready)
                << "stalled by " << function;
        });
    }

    std::future<void> m_other;
};

TEST_F(FrameLoopThreads, QueriesDoNotWaitForTheRuntime) {
    RunFrame();
    for (const char* function : {"xrWaitFrame", "xrLocateViews", "xrBeginFrame", "xrEndFrame"}) {
        During(function, [frame = m_frameIndex] {
            zdxPoseStatef pose;
            zdxEventDataBuffer event;
            EXPECT_EQ(zdx_GetNodePoseState3(zdxStateSource_Frame, frame, zdxNode_Head, &pose), zdxResult_Success);
            EXPECT_GE(zdx_PollEvent(&event), zdxResult_Success);
        });
    }
    RunFrame();
}

TEST_F(FrameLoopThreads, ALayerDestroyedDuringItsFrameLivesUntilTheRuntimeHasIt) {
    const Support::TestLayer quad = SetupLayer(zdxShape_Quad);
    During("xrEndFrame", [&] { EXPECT_EQ(zdx_DestroyLayer(quad.id), zdxResult_Success); });
    RunFrame({Submit(quad)});
    EXPECT_THAT(Sim::LastFrame().layers, SizeIs(3));
    EXPECT_EQ(Sim::CallCount("xrDestroySwapchain"), 1u);
}

}  // namespace
