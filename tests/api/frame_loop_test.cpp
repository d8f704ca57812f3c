#include <gmock/gmock.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "support/fixture.h"
#include "support/frame_steps.h"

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
    // The last loses the session, so that the engine starts again.
    const std::pair<XrResult, zdxResult> cases[] = {{XR_ERROR_RUNTIME_FAILURE, -1006},
                                                    {XR_ERROR_VALIDATION_FAILURE, -1001},
                                                    {XR_SESSION_LOSS_PENDING, 0},
                                                    {XR_ERROR_SESSION_LOST, -1000}};
    for (const auto& [fromRuntime, expected] : cases) {
        BeginFrame();
        Sim::FailOnce("xrEndFrame", fromRuntime);
        EXPECT_EQ(EndFrame({Submit(m_eyeLayer)}), expected) << fromRuntime;
    }
    Shutdown();
    StartSession();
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

// While the runtime still holds the frame begun, the engine may end it again; a lost session takes the frame with it.
TEST_F(FrameLoop, AnEndThatTheRuntimeFailedMayBeTriedAgain) {
    for (const XrResult failure : {XR_ERROR_RUNTIME_FAILURE, XR_ERROR_LAYER_INVALID}) {
        SCOPED_TRACE(failure);
        BeginFrame();
        const uint64_t shown = Sim::LastFrame().number;
        Sim::FailOnce("xrEndFrame", failure);
        EXPECT_LT(EndFrame(m_frameIndex, {Submit(m_eyeLayer)}), zdxResult_Success);
        EXPECT_EQ(Sim::LastFrame().number, shown);
        EXPECT_EQ(EndFrame(m_frameIndex, {Submit(m_eyeLayer)}), zdxResult_Success) << "the end tried again";
        EXPECT_EQ(Sim::LastFrame().number, shown + 1);
        EXPECT_EQ(Sim::LastFrame().displayTime, Sim::Read<Sim::Display>().predictedTime);
        ++m_frameIndex;
    }
    for (const XrResult dropped : {XR_ERROR_SESSION_LOST, XR_ERROR_SESSION_NOT_RUNNING, XR_ERROR_INSTANCE_LOST}) {
        SCOPED_TRACE(dropped);
        BeginFrame();
        Sim::FailOnce("xrEndFrame", dropped);
        EXPECT_EQ(EndFrame(m_frameIndex, {Submit(m_eyeLayer)}), zdxResult_Failure);
        EXPECT_EQ(EndFrame(m_frameIndex, {Submit(m_eyeLayer)}), zdxResult_WrongState) << "no frame is left to end";
        ++m_frameIndex;
        // A lost session stays lost; the engine starts anew.
        Shutdown();
        StartSession();
    }
}

// An engine that gives every frame one index, and does not try a failed step again but goes on to its next frame
// (skipping any frame whose wait fails), keeps showing frames: the failed frame is given up by the next wait.
TEST_F(FrameLoop, OneIndexGoesOnAfterAFailedOrRefusedStep) {
    zdxLayerSubmit refused = Submit(m_eyeLayer);
    refused.ColorScale.x = NAN;
    struct Fault {
        const char* name;
        const char* function;  // that the headset fails once, or null
        XrResult result;
        bool refusedSubmits;
    };
    const Fault faults[] = {
        {"an end that the runtime fails", "xrEndFrame", XR_ERROR_RUNTIME_FAILURE, false},
        {"a begin that the runtime fails", "xrBeginFrame", XR_ERROR_RUNTIME_FAILURE, false},
        {"a wait that the runtime fails", "xrWaitFrame", XR_ERROR_RUNTIME_FAILURE, false},
        {"an end whose every submit is refused", nullptr, XR_SUCCESS, true},
    };
    for (const int32_t index : {0, -1}) {
        for (const Fault& fault : faults) {
            SCOPED_TRACE(std::string(fault.name) + ", index " + std::to_string(index));
            const uint64_t shown = Sim::LastFrame().number;
            if (fault.function != nullptr) {
                Sim::FailOnce(fault.function, fault.result);
            }
            int failed = 0;
            int frames = 0;
            for (int frame = 0; frame < 6; ++frame) {
                const zdxResult waited = zdx_WaitToBeginFrame(index);
                EXPECT_NE(waited, zdxResult_WrongState) << "frame " << frame << " was refused";
                if (waited < 0) {
                    ++failed;
                    continue;
                }
                EXPECT_EQ(zdx_Update3(zdxStateSource_Frame, index, 0), zdxResult_Success);
                const zdxResult begun = zdx_BeginFrame4(index, nullptr);
                failed += begun < 0 ? 1 : 0;
                if (begun >= 0) {
                    const bool refuse = fault.refusedSubmits && frame == 0;
                    const zdxResult ended = EndFrame(index, {refuse ? refused : Submit(m_eyeLayer)});
                    failed += ended < 0 ? 1 : 0;
                    frames += ended >= 0 ? 1 : 0;
                }
            }
            EXPECT_EQ(failed, 1) << "only the faulty step fails";
            EXPECT_EQ(frames, 5);
            EXPECT_EQ(Sim::LastFrame().number, shown + 5) << "every later frame is shown";
        }
    }
    EXPECT_THAT(Sim::TakeViolations(), IsEmpty());
}

// A wait that the runtime failed holds nothing: its retry starts a frame with the settings of now.
TEST_F(FrameLoop, AWaitAfterAFailedOneTakesTheSettingsOfNow) {
    MUST_SUCCEED(zdx_SetupDistortionWindow3(0));
    const auto setScale = [](float x) {
        const zdxVector4f scale{x, x, x, 1};
        const zdxVector4f offset{};
        EXPECT_EQ(zdx_SetColorScaleAndOffset(&scale, &offset, zdxBool_False), zdxResult_Success);
    };
    setScale(0.25f);
    Sim::FailOnce("xrWaitFrame");
    EXPECT_EQ(zdx_WaitToBeginFrame(m_frameIndex), zdxResult_OperationFailed);
    setScale(0.5f);
    ASSERT_EQ(zdx_WaitToBeginFrame(m_frameIndex), zdxResult_Success);
    ASSERT_EQ(zdx_Update(m_frameIndex), zdxBool_True);
    ASSERT_EQ(zdx_BeginFrame(m_frameIndex), zdxBool_True);
    ASSERT_EQ(zdx_EndFrame(m_frameIndex), zdxBool_True);
    const Sim::Frame shown = Sim::LastFrame();
    ASSERT_EQ(shown.number, 1u);
    const Sim::Layer& eyes = shown.layers.at(0);
    ASSERT_TRUE(eyes.colorScaleBias);
    EXPECT_EQ(eyes.colorScaleBias->colorScale.r, 0.5f);
}

// The runtime that stops the session while a frame is begun gets that frame's end first, whichever wait saw the stop,
// and is never handed a frame of a session that is no longer running.
TEST_F(FrameLoop, AStopWaitsForTheFrameThatIsBegunWhateverCameBetween) {
    struct Row {
        const char* name;
        bool failedWait;  // the runtime fails the wait of the next frame first
    };
    for (const Row& row : {Row{"the next wait", false}, Row{"the next wait after a failed one", true}}) {
        SCOPED_TRACE(row.name);
        BeginFrame();
        const int32_t begun = m_frameIndex;
        const uint64_t shown = Sim::LastFrame().number;
        if (row.failedWait) {
            Sim::FailOnce("xrWaitFrame");
            EXPECT_EQ(zdx_WaitToBeginFrame(begun + 1), zdxResult_OperationFailed);
        }
        Sim::TakeOff();
        EXPECT_EQ(zdx_WaitToBeginFrame(begun + 1), zdxResult_Success) << "sees STOPPING";
        EXPECT_EQ(Sim::CallCount("xrEndSession"), 0u) << "not before the begun frame's end";
        EXPECT_EQ(EndFrame({Submit(m_eyeLayer)}), zdxResult_Success);
        EXPECT_EQ(Sim::LastFrame().number, shown + 1) << "the begun frame reached the headset";
        EXPECT_EQ(Sim::CallCount("xrEndSession"), 1u);
        ++m_frameIndex;
        RunFrame();  // the held-back frame, which does nothing
        EXPECT_EQ(Sim::LastFrame().number, shown + 1);
        Sim::PutOn();
        ExpectFramesArrive();
        Sim::ResetCallCounts();
    }
}

// A stop that waits for the frame in flight is overtaken by the session's loss: a lost session is not ended.
TEST_F(FrameLoop, AStopThatTheSessionsLossOvertakesEndsNoSession) {
    BeginFrame();
    Sim::TakeOff();
    EXPECT_EQ(zdx_WaitToBeginFrame(m_frameIndex + 1), zdxResult_Success) << "sees STOPPING, and waits for the end";
    Sim::LoseSession();
    EXPECT_EQ(EndFrame({Submit(m_eyeLayer)}), zdxResult_Success) << "then sees the loss";
    EXPECT_EQ(zdx_WaitToBeginFrame(m_frameIndex + 1), zdxResult_Success);
    EXPECT_EQ(Sim::CallCount("xrEndSession"), 0u);
    EXPECT_TRUE(Flag(zdx_GetAppShouldQuit2));
}

// A stop with no frame in flight completes at once, also before the first frame and after a failed wait.
TEST_F(FrameLoop, AStopWithoutAFrameInFlightCompletesAtOnce) {
    for (const bool failedWait : {false, true}) {
        SCOPED_TRACE(failedWait ? "after a failed wait" : "before any frame");
        if (failedWait) {
            Sim::FailOnce("xrWaitFrame");
            EXPECT_EQ(zdx_WaitToBeginFrame(m_frameIndex), zdxResult_OperationFailed);
        }
        Sim::TakeOff();
        EXPECT_EQ(zdx_WaitToBeginFrame(m_frameIndex), zdxResult_Success);
        EXPECT_EQ(Sim::CallCount("xrEndSession"), 1u);
        EXPECT_EQ(Sim::SessionState(), XR_SESSION_STATE_IDLE);
        Sim::PutOn();
        RunFrame();
        ExpectFramesArrive();
        Sim::ResetCallCounts();
    }
}

// A frame whose begin the runtime failed may be begun again, until a later frame is begun.
TEST_F(FrameLoop, AFailedBeginMayBeTriedAgainUntilALaterFrameIsBegun) {
    const int32_t first = m_frameIndex;
    ASSERT_EQ(zdx_WaitToBeginFrame(first), zdxResult_Success);
    Sim::FailOnce("xrBeginFrame");
    EXPECT_EQ(zdx_BeginFrame4(first, nullptr), zdxResult_OperationFailed);
    EXPECT_EQ(zdx_BeginFrame4(first, nullptr), zdxResult_Success) << "tried again";
    EXPECT_EQ(EndFrame(first, {Submit(m_eyeLayer, first)}), zdxResult_Success);

    const int32_t second = first + 1;
    ASSERT_EQ(zdx_WaitToBeginFrame(second), zdxResult_Success);
    Sim::FailOnce("xrBeginFrame");
    EXPECT_EQ(zdx_BeginFrame4(second, nullptr), zdxResult_OperationFailed);
    ASSERT_EQ(zdx_WaitToBeginFrame(second + 1), zdxResult_Success);
    ASSERT_EQ(zdx_BeginFrame4(second + 1, nullptr), zdxResult_Success);
    EXPECT_EQ(zdx_BeginFrame4(second, nullptr), zdxResult_WrongState) << "the runtime has no wait left for it";
    EXPECT_EQ(EndFrame(second + 1, {Submit(m_eyeLayer, second + 1)}), zdxResult_Success);
    EXPECT_EQ(Sim::LastFrame().number, 2u);
}

// The older end of a frame that was never waited for does nothing, and leaves the frame that is begun to its own end.
TEST_F(FrameLoop, AnOlderEndOfAFrameNeverWaitedForLeavesTheBegunFrameAlone) {
    MUST_SUCCEED(zdx_SetupDistortionWindow3(0));
    BeginFrame();
    const zdxLayerSubmit eyes = Submit(m_eyeLayer);
    const zdxLayerSubmit* const submits[] = {&eyes};
    EXPECT_EQ(zdx_EndFrame2(m_frameIndex + 10, submits, 1), zdxResult_Success);
    EXPECT_EQ(Sim::CallCount("xrEndFrame"), 0u);
    EXPECT_EQ(zdx_EndFrame4(m_frameIndex, submits, 1, nullptr), zdxResult_Success);
    EXPECT_EQ(Sim::LastFrame().number, 1u);
    ++m_frameIndex;

    // So it does whichever end ended the frame before: the current, the older or the oldest.
    const auto neverWaitedFor = [&] { return zdx_EndFrame2(m_frameIndex + 10, submits, 1); };
    EXPECT_EQ(neverWaitedFor(), zdxResult_Success) << "after the current end";
    MUST_SUCCEED(zdx_WaitToBeginFrame(m_frameIndex));
    MUST_SUCCEED(zdx_BeginFrame2(m_frameIndex));
    EXPECT_EQ(zdx_EndFrame2(m_frameIndex++, submits, 1), zdxResult_Success);
    EXPECT_EQ(neverWaitedFor(), zdxResult_Success) << "after the older end";
    MUST_SUCCEED(zdx_WaitToBeginFrame(m_frameIndex));
    ASSERT_EQ(zdx_BeginFrame(m_frameIndex), zdxBool_True);
    ASSERT_EQ(zdx_EndFrame(m_frameIndex++), zdxBool_True);
    EXPECT_EQ(neverWaitedFor(), zdxResult_Success) << "after the oldest end";
    EXPECT_EQ(Sim::CallCount("xrEndFrame"), 3u);
}

// After indices go back, the current frame stays the highest, and its slot may hold another frame by then: -1 reads
// nothing of that frame.
TEST_F(FrameLoop, TheCurrentFrameNeverReadsAnotherFramesState) {
    const auto eyeTime = [](int32_t frameIndex) {
        zdxPoseStatef eye{};
        EXPECT_EQ(zdx_GetNodePoseState3(zdxStateSource_Frame, frameIndex, zdxNode_EyeLeft, &eye), zdxResult_Success);
        return eye.Time;
    };
    m_frameIndex = 100;
    RunFrame();
    EXPECT_GT(eyeTime(-1), 0) << "frame 100";
    m_frameIndex = 36;  // the slot of 100
    RunFrame();
    EXPECT_GT(eyeTime(36), 0);
    EXPECT_EQ(eyeTime(-1), 0) << "100 is current, and its slot holds frame 36";
    EXPECT_EQ(eyeTime(100), 0);
    m_frameIndex = 101;
    RunFrame();
    EXPECT_EQ(eyeTime(-1), eyeTime(101)) << "indices that pass the highest make it current again";
    EXPECT_GT(eyeTime(-1), 0);
}

// A refused wait never reaches the runtime, but still handles its events.
TEST_F(FrameLoop, ARefusedWaitHandlesTheRuntimesEvents) {
    BeginFrame();
    Sim::SetFocused(false);
    EXPECT_EQ(zdx_WaitToBeginFrame(m_frameIndex), zdxResult_WrongState);
    EXPECT_FALSE(Flag(zdx_GetAppHasInputFocus));
    EXPECT_EQ(Sim::CallCount("xrWaitFrame"), 1u);
    EXPECT_EQ(EndFrame({Submit(m_eyeLayer)}), zdxResult_Success);
}

// While the frame in flight is not shown, the session keeps running; then it stops.
TEST_F(FrameLoop, AStopWaitsForTheFrameInFlightToBeShown) {
    for (const bool begun : {true, false}) {
        SCOPED_TRACE(begun ? "begun" : "waited for");
        if (!begun) {
            Sim::PutOn();  // after the first round
        }
        RunFrame();
        const uint64_t shown = Sim::LastFrame().number;
        const int32_t frame = m_frameIndex;
        ASSERT_EQ(zdx_WaitToBeginFrame(frame), zdxResult_Success);
        if (begun) {
            ASSERT_EQ(zdx_BeginFrame4(frame, nullptr), zdxResult_Success);
        }
        Sim::TakeOff();
        ASSERT_EQ(zdx_WaitToBeginFrame(frame + 1), zdxResult_Success) << "sees the stop, and holds this frame back";
        EXPECT_EQ(Sim::CallCount("xrEndSession"), 0u);
        if (!begun) {
            ASSERT_EQ(zdx_BeginFrame4(frame, nullptr), zdxResult_Success);
        }
        EXPECT_EQ(EndFrame(frame, {Submit(m_eyeLayer, frame)}), zdxResult_Success);
        EXPECT_EQ(Sim::LastFrame().number, shown + 1) << "the frame in flight is shown";
        EXPECT_EQ(Sim::SessionState(), XR_SESSION_STATE_IDLE);
        EXPECT_EQ(zdx_BeginFrame4(frame + 1, nullptr), zdxResult_Success);
        EXPECT_EQ(EndFrame(frame + 1, {Submit(m_eyeLayer, frame + 1)}), zdxResult_Success);
        EXPECT_EQ(Sim::LastFrame().number, shown + 1) << "the frame held back is not";
        m_frameIndex = frame + 2;
        Sim::ResetCallCounts();
    }
    EXPECT_THAT(m_log.Errors(), IsEmpty());
}

// Whatever indices the engine gives its frames, a queued layer leaves the next frame and is destroyed two frames
// after it.
// Two frames later whatever the indices, and whenever and wherever the destroy is queued: between two frames, inside
// an end that has run the queued commands already (on another thread), or before an end that fails and is tried again.
TEST_F(FrameLoop, AQueuedDestroyComesTwoFramesLaterWhateverTheIndices) {
    const std::pair<const char*, std::vector<int32_t>> rows[] = {
        {"indices that count up", {1, 2, 3, 4, 5, 6, 7}},
        {"the same index", {7, 7, 7, 7, 7, 7, 7}},
        {"-1", {-1, -1, -1, -1, -1, -1, -1}},
        {"indices that go back", {900, 901, 902, 903, 0, 1, 2}},
    };
    enum class Queued { BetweenFrames, InsideAnEnd, BeforeAFailedEnd };
    const zdxLayerDesc desc = DescribeLayer(zdxShape_Quad);
    for (const Queued queued : {Queued::BetweenFrames, Queued::InsideAnEnd, Queued::BeforeAFailedEnd}) {
        for (const auto& [name, indices] : rows) {
            SCOPED_TRACE(std::string(name) + ", queued " + std::to_string(static_cast<int>(queued)));
            size_t frame = 0;
            const auto runFrame = [&](bool failFirstEnd = false) {
                const int32_t index = indices.at(frame++);
                ASSERT_EQ(zdx_WaitToBeginFrame(index), zdxResult_Success);
                ASSERT_EQ(zdx_Update3(zdxStateSource_Frame, index, 0), zdxResult_Success);
                ASSERT_EQ(zdx_BeginFrame4(index, nullptr), zdxResult_Success);
                zdxLayerSubmit eyes = Submit(m_eyeLayer, static_cast<int32_t>(frame));
                eyes.LayerSubmitFlags |= zdxLayerSubmitFlag_MergeQueuedLayers;
                if (failFirstEnd) {
                    Sim::FailOnce("xrEndFrame");
                    ASSERT_EQ(EndFrame(index, {eyes}), zdxResult_OperationFailed);
                }
                ASSERT_EQ(EndFrame(index, {eyes}), zdxResult_Success);
            };
            const uint64_t swapchains = Sim::LiveHandles("XrSwapchain").size();
            int32_t id = 0;
            ASSERT_EQ(zdx_EnqueueSetupLayer(&desc, &id), zdxResult_Success);
            runFrame();
            ASSERT_EQ(zdx_EnqueueSetupLayer(&desc, &id), zdxResult_Success);
            ASSERT_NE(id, 0);
            const zdxPosef ahead{{0, 0, 0, 1}, {0, 0, -2}};
            const zdxVector3f size{1, 1, 0};
            ASSERT_EQ(zdx_EnqueueSubmitLayer(zdxQueuedLayerFlag_Overlay, nullptr, nullptr, id, 0, &ahead, &size, 0),
                      zdxResult_Success);
            if (queued == Queued::InsideAnEnd) {
                Sim::BeforeCall("xrEndFrame", [&] {
                    Sim::BeforeCall("xrEndFrame", nullptr);
                    std::thread([&] { EXPECT_EQ(zdx_EnqueueDestroyLayer(&id), zdxResult_Success); }).join();
                });
            }
            runFrame();
            EXPECT_THAT(Sim::LastFrame().layers, SizeIs(3)) << "the eyes, and the quad for each eye";
            EXPECT_THAT(Sim::LiveHandles("XrSwapchain"), SizeIs(swapchains + 1));

            if (queued != Queued::InsideAnEnd) {
                ASSERT_EQ(zdx_EnqueueDestroyLayer(&id), zdxResult_Success);
            }
            runFrame(queued == Queued::BeforeAFailedEnd);
            EXPECT_THAT(Sim::LastFrame().layers, SizeIs(1)) << "the next frame is without it";
            runFrame();
            EXPECT_THAT(Sim::LiveHandles("XrSwapchain"), SizeIs(swapchains + 1)) << "one frame after it";
            runFrame();
            EXPECT_THAT(Sim::LiveHandles("XrSwapchain"), SizeIs(swapchains)) << "two frames after it";
            Shutdown();
            StartSession();
        }
    }
}

// ---- Frame steps as the runtime counts them, whatever indices the engine gives its frames

using Support::FrameCall;
using Support::FrameStep;
using Support::Repeat;

constexpr int32_t kRefused = zdxResult_WrongState;
constexpr int32_t kTrue = zdxBool_True;

FrameStep Wait(int32_t index, int32_t answer = 0) {
    return {FrameCall::Wait, index, answer};
}
FrameStep Update(int32_t index) {
    return {FrameCall::Update, index};
}
FrameStep Begin(int32_t index, int32_t answer = 0) {
    return {FrameCall::Begin, index, answer};
}
FrameStep End(int32_t index, int32_t answer = 0) {
    return {FrameCall::End, index, answer};
}
FrameStep OldestUpdate(int32_t index) {
    return {FrameCall::OldestUpdate, index, kTrue};
}
FrameStep OldestBegin(int32_t index) {
    return {FrameCall::OldestBegin, index, kTrue};
}
FrameStep OldestEnd(int32_t index) {
    return {FrameCall::OldestEnd, index, kTrue};
}

// Each frame waited for before the one before it is ended, as OpenXR allows.
std::vector<FrameStep> Pipelined(std::vector<int32_t> indices) {
    std::vector<FrameStep> steps{Wait(indices[0]), Update(indices[0]), Begin(indices[0])};
    for (size_t i = 1; i < indices.size(); ++i) {
        steps.insert(steps.end(), {Wait(indices[i]), Update(indices[i]), End(indices[i - 1]), Begin(indices[i])});
    }
    steps.push_back(End(indices.back()));
    return steps;
}

// ---- Index patterns

struct IndexPattern {
    const char* name;
    std::vector<int32_t> indices;
    /// Consecutive frames fall into one slot of the ring (the index modulo 64, -1 being the current frame).
    bool oneSlot;
};

const IndexPattern kIndexPatterns[] = {
    {"indices that count up", {1, 2, 3, 4, 5, 6}, false},
    {"the same index", {7, 7, 7, 7, 7, 7}, true},
    {"-1", {-1, -1, -1, -1, -1, -1}, true},
    {"indices 64 apart", {3, 67, 131, 195, 259, 323}, true},
    {"indices that go back, as a counter restarted", {40, 41, 42, 0, 1, 2}, false},
};

/// The answers of one generation of calls. The oldest ones answer a frame that they leave alone with success.
struct CallSet {
    const char* name;
    FrameCall update, begin, end;
    int32_t done;           // the answer of a step that was made
    int32_t updateRefused;  // the answer of an update that another frame's slot refuses
    int32_t beginRefused;   // the answer of a begin or an end of a frame whose wait was refused
};

const CallSet kCurrentCalls{
    "the current calls", FrameCall::Update, FrameCall::Begin, FrameCall::End, 0, kRefused, kRefused};
const CallSet kOldestCalls{"the oldest calls",
                           FrameCall::OldestUpdate,
                           FrameCall::OldestBegin,
                           FrameCall::OldestEnd,
                           kTrue,
                           zdxBool_False,
                           kTrue};

/// How the frames of a row follow each other.
enum class Pace {
    FrameAtATime,
    // Each frame waited for and updated before the one before it ends.
    Pipelined,
    // Each frame waited for while the one before it ends, and updated after that: a game thread and a render thread.
    Overlapping,
};

/// Two frames in flight need two slots: where the pattern gives them one, the second one's wait is refused at once,
/// and with it its begin and end, while the first is shown as usual, with its own views and display time.
Support::FrameStepRow MakeRow(const IndexPattern& pattern, const CallSet& calls, Pace pace) {
    const std::vector<int32_t>& indices = pattern.indices;
    const auto step = [](FrameCall call, int32_t index, int32_t answer) { return FrameStep{call, index, answer}; };
    constexpr const char* kPaces[] = {"a frame at a time", "pipelined", "overlapping"};
    Support::FrameStepRow row{
        std::string(pattern.name) + ", " + kPaces[static_cast<int>(pace)] + ", through " + calls.name, {}, 0};
    if (pace == Pace::FrameAtATime) {
        for (const int32_t index : indices) {
            row.steps.insert(row.steps.end(),
                             {Wait(index), step(calls.update, index, calls.done), step(calls.begin, index, calls.done),
                              step(calls.end, index, calls.done)});
        }
        row.shown = indices.size();
        return row;
    }
    row.steps = {Wait(indices[0]), step(calls.update, indices[0], calls.done),
                 step(calls.begin, indices[0], calls.done)};
    bool previousInFlight = true;
    for (size_t i = 1; i < indices.size(); ++i) {
        const bool refused = pattern.oneSlot && previousInFlight;
        const FrameStep wait = Wait(indices[i], refused ? kRefused : 0);
        const FrameStep end = step(calls.end, indices[i - 1], previousInFlight ? calls.done : calls.beginRefused);
        // After a refused wait, an update of that index is for the refused frame, and is refused while the frame in
        // flight keeps the slot, whether it has the same index or one 64 away.
        const bool updateRefused = pace == Pace::Pipelined && refused;
        const FrameStep update = step(calls.update, indices[i], updateRefused ? calls.updateRefused : calls.done);
        const FrameStep begin = step(calls.begin, indices[i], refused ? calls.beginRefused : calls.done);
        if (pace == Pace::Pipelined) {
            row.steps.insert(row.steps.end(), {wait, update, end, begin});
        } else {
            row.steps.insert(row.steps.end(), {wait, end, update, begin});
        }
        row.shown += previousInFlight ? 1 : 0;
        previousInFlight = !refused;
    }
    row.steps.push_back(step(calls.end, indices.back(), previousInFlight ? calls.done : calls.beginRefused));
    row.shown += previousInFlight ? 1 : 0;
    return row;
}

class FrameSteps : public Support::HeadsetTest {
protected:
    void SetUp() override {
        // A wait that the headset holds for want of a begin fails soon, so that a hang shows as a failure.
        Sim::Script<Sim::Display>()->patience = std::chrono::seconds(2);
    }

    // Each row on a library started afresh, with the distortion window of the oldest calls.
    void Expect(const Support::FrameStepRow& row, const Support::FrameStepOptions& options = {}) {
        Restart();
        Support::ExpectFrameSteps(
            row,
            [this](const FrameStep& step) -> int32_t {
                if (step.call == FrameCall::LoseSession) {
                    Sim::LoseSession();
                    Restart();
                    return 0;
                }
                return Support::CallLibrary(step, Submit(m_eyeLayer, m_ends++));
            },
            options);
    }

    // Every index pattern at each pace, through the calls.
    void ExpectIndexPatterns(const CallSet& calls, Support::FrameStepOptions options) {
        options.checksSettings = calls.end == FrameCall::OldestEnd;
        for (const IndexPattern& pattern : kIndexPatterns) {
            for (const Pace pace : {Pace::FrameAtATime, Pace::Pipelined, Pace::Overlapping}) {
                // The headset holds the waits only where an end runs beside one.
                Support::FrameStepOptions paced = options;
                if (pace != Pace::Overlapping) {
                    paced.heldWait = {};
                }
                Sim::BeforeCall(
                    "xrWaitFrame", paced.heldWait.count() == 0 ? std::function<void()>() : [&paced] {
                        std::this_thread::sleep_for(paced.heldWait);
                    });
                Expect(MakeRow(pattern, calls, pace), paced);
            }
        }
        Sim::BeforeCall("xrWaitFrame", nullptr);
    }

private:
    void Restart() {
        if (zdx_GetInitialized() == zdxBool_True) {
            Shutdown();
        }
        StartSession();
        MUST_SUCCEED(zdx_SetupDistortionWindow3(0));
    }

    std::atomic<int32_t> m_ends = 0;
};

// Each frame in flight is shown once, with its own views, display time and settings; a wait that would share a slot
// with a frame in flight is refused at once.
TEST_F(FrameSteps, IndexPatternsThroughTheCurrentCalls) {
    ExpectIndexPatterns(kCurrentCalls, {});
}

TEST_F(FrameSteps, IndexPatternsThroughTheOldestCalls) {
    ExpectIndexPatterns(kOldestCalls, {});
}

// The game thread waits while the render thread ends the frame before; the headset holds each wait a while, and no
// end waits for it.
using FrameStepPatternThreads = FrameSteps;

TEST_F(FrameStepPatternThreads, IndexPatternsOnTheGameAndRenderThreads) {
    for (const CallSet& calls : {kCurrentCalls, kOldestCalls}) {
        ExpectIndexPatterns(calls, {.twoThreads = true, .heldWait = std::chrono::milliseconds(200)});
    }
}

TEST_F(FrameSteps, FollowTheRuntimesCountWhateverTheIndices) {
    const Support::FrameStepRow rows[] = {
        {"pipelined with skipped and backward indices", Pipelined({10, 30, 7, 8, 2}), 5},
        {"skipped and backward indices, a frame at a time",
         {Wait(10), Update(10), Begin(10), End(10), Wait(40), Update(40), Begin(40), End(40), Wait(3), Update(3),
          Begin(3), End(3)},
         3},
        {"-1 begins and ends the frame that was waited for by its index",
         Repeat({}, 3, {Wait(4), Update(4), Begin(-1), End(-1)}), 3},
        {"-1 waited for, then begun and ended by the index that it stands for",
         {Wait(-1), Update(-1), Begin(0), End(0), Wait(7), Update(7), Begin(-1), End(-1), Wait(-1), Update(-1),
          Begin(7), End(7)},
         3},
        {"-1 updates the frame that was waited for by its index, and keeps its wait",
         Repeat({}, 3, {Wait(4), Update(4), Update(-1), Begin(4), End(-1)}), 3},
        // The shutdown ends the frame that the runtime held begun, with no layers, before it destroys the session.
        {"an index reused after a lost session",
         {Wait(0),
          Update(0),
          Begin(0),
          {FrameCall::LoseSession},
          Wait(0),
          Update(0),
          Begin(0),
          End(0),
          Wait(0),
          Update(0),
          Begin(0),
          End(0)},
         3},
        {"a discarded frame's slot takes the next wait",
         {Wait(5), Begin(5), Wait(6), Begin(6), End(5, kRefused), Wait(5), End(6), Begin(5), End(5)},
         2},
    };
    for (const auto& row : rows) {
        Expect(row);
    }
}

// None of these reaches the runtime, which would refuse them or hold them for ever.
TEST_F(FrameSteps, StepsOutOfTheRuntimesOrderAreRefused) {
    const Support::FrameStepRow rows[] = {
        {"a begin with no wait", {Begin(5, kRefused), Wait(5), Begin(5), End(5)}, 1},
        {"a second wait before the begin", {Wait(5), Wait(5, kRefused), Begin(5), End(5)}, 1},
        {"a wait 64 away before the begin", {Wait(5), Wait(69, kRefused), Begin(5), End(5)}, 1},
        {"a wait into the slot of the begun frame", {Wait(5), Begin(5), Wait(5, kRefused), End(5)}, 1},
        {"a second begin", {Wait(5), Begin(5), Begin(5, kRefused), End(5)}, 1},
        {"an end with no begin", {Wait(5), End(5, kRefused), Begin(5), End(5)}, 1},
        {"a second end", {Wait(-1), Begin(-1), End(-1), End(-1, kRefused)}, 1},
        {"an end of an ended frame after the next begin",
         {Wait(5), Begin(5), End(5), Wait(6), Begin(6), End(5, kRefused), End(6)},
         2},
        {"an end of a frame that the next begin replaced",
         {Wait(5), Begin(5), Wait(6), Begin(6), End(5, kRefused), End(6)},
         1},
        {"a wait 64 from the begun frame, and an end of a frame 64 before the begun one",
         {Wait(5), Begin(5), Wait(69, kRefused), End(5), Wait(69), Begin(69), End(5, kRefused), End(69)},
         2},
        {"the oldest calls leave a frame that was not waited for alone",
         {OldestBegin(5), OldestEnd(5), Wait(5), OldestUpdate(5), OldestBegin(5), OldestBegin(5), OldestEnd(5),
          OldestEnd(5)},
         1},
    };
    for (const auto& row : rows) {
        Expect(row);
    }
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

// The render thread's end of a frame reaches the runtime before the game thread's begin of the next.
TEST_F(FrameLoopThreads, ABeginWaitsForTheEndThatIsUnderWay) {
    using namespace std::chrono_literals;
    BeginFrame();
    const int32_t frame = m_frameIndex;
    ASSERT_EQ(zdx_WaitToBeginFrame(frame + 1), zdxResult_Success);
    ASSERT_EQ(zdx_Update3(zdxStateSource_Frame, frame + 1, 0), zdxResult_Success);
    std::future<zdxResult> begin;
    Sim::BeforeCall("xrEndFrame", [&] {
        Sim::BeforeCall("xrEndFrame", nullptr);
        begin = std::async(std::launch::async, [frame] { return zdx_BeginFrame4(frame + 1, nullptr); });
        // Time enough for the begin to reach the runtime, if nothing held it back.
        EXPECT_EQ(begin.wait_for(300ms), std::future_status::timeout) << "the begin came inside the end";
    });
    EXPECT_EQ(EndFrame(frame, {Submit(m_eyeLayer, frame)}), zdxResult_Success);
    EXPECT_EQ(begin.get(), zdxResult_Success);
    EXPECT_EQ(EndFrame(frame + 1, {Submit(m_eyeLayer, frame + 1)}), zdxResult_Success);
    EXPECT_EQ(Sim::LastFrame().number, 2u) << "both frames are shown";
}

class FrameWaitThreads : public FrameLoop {
protected:
    static constexpr int kThreads = 4;
    static constexpr auto kHeld = std::chrono::milliseconds(100);

    void SetUp() override {
        FrameLoop::SetUp();
        // Each wait spends a while at the runtime, so that the others come while it is there.
        Sim::BeforeCall("xrWaitFrame", [] { std::this_thread::sleep_for(kHeld); });
    }

    struct Waited {
        int32_t index;
        zdxResult result;
        std::chrono::steady_clock::duration took;
    };

    // Lets threads go once all of them have come. Not std::latch: on the Windows build, libstdc++ makes it of atomic
    // waits without a futex, and under Wine a thread now and then sleeps through the wake-up and never starts.
    class StartGate {
    public:
        explicit StartGate(size_t count) : m_count(count) {}

        void ArriveAndWait() {
            std::unique_lock lock(m_mutex);
            if (--m_count == 0) {
                m_open.notify_all();
            }
            m_open.wait(lock, [this] { return m_count == 0; });
        }

    private:
        std::mutex m_mutex;
        std::condition_variable m_open;
        size_t m_count;
    };

    // Waits for each of the frames on a thread of its own, all at once.
    static std::vector<std::future<Waited>> WaitAtOnce(const std::vector<int32_t>& indices) {
        auto start = std::make_shared<StartGate>(indices.size());
        std::vector<std::future<Waited>> waits;
        for (const int32_t index : indices) {
            waits.push_back(std::async(std::launch::async, [index, start] {
                start->ArriveAndWait();
                const auto begun = std::chrono::steady_clock::now();
                const zdxResult result = zdx_WaitToBeginFrame(index);
                return Waited{index, result, std::chrono::steady_clock::now() - begun};
            }));
        }
        return waits;
    }

    void ShowFrame(int32_t index) {
        EXPECT_EQ(zdx_BeginFrame4(index, nullptr), zdxResult_Success);
        EXPECT_EQ(EndFrame(index, {Submit(m_eyeLayer, index)}), zdxResult_Success);
    }
};

// Of the waits for one slot, one goes to the runtime, and the others are refused at once.
TEST_F(FrameWaitThreads, ForOneSlotOneIsTakenAndTheOthersRefusedAtOnce) {
    for (int round = 0; round < 20; ++round) {
        const int32_t base = 1 + round;
        auto waits = WaitAtOnce({base, base + 64, base + 128, base + 192});
        int taken = 0;
        for (auto& future : waits) {
            ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "a wait hangs";
            const Waited waited = future.get();
            if (waited.result == zdxResult_Success) {
                ++taken;
                ShowFrame(waited.index);
            } else {
                EXPECT_EQ(waited.result, zdxResult_WrongState);
                EXPECT_LT(waited.took, kHeld / 2) << "a refusal waited for the wait at the runtime";
            }
        }
        EXPECT_EQ(taken, 1) << "round " << round;
    }
    EXPECT_EQ(Sim::LastFrame().number, 20u);
}

// Waits for several slots reach the runtime one at a time, and each frame is shown when the engine begins it.
TEST_F(FrameWaitThreads, ForSeveralSlotsReachTheRuntimeOneAtATime) {
    int32_t next = 1;
    for (int round = 0; round < 5; ++round) {
        std::vector<int32_t> indices;
        for (int i = 0; i < kThreads; ++i) {
            indices.push_back(next++);
        }
        auto waits = WaitAtOnce(indices);
        // The runtime holds each wait until the frame waited for before it is begun, so the frames are shown in the
        // order that their waits came back.
        std::vector<bool> shown(waits.size());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (size_t done = 0; done < waits.size();) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "a wait hangs";
            for (size_t i = 0; i < waits.size(); ++i) {
                if (!shown[i] && waits[i].wait_for(std::chrono::milliseconds(1)) == std::future_status::ready) {
                    const Waited waited = waits[i].get();
                    EXPECT_EQ(waited.result, zdxResult_Success) << "frame " << waited.index;
                    ShowFrame(waited.index);
                    shown[i] = true;
                    ++done;
                }
            }
        }
    }
    EXPECT_EQ(Sim::LastFrame().number, 5u * kThreads);
}

}  // namespace
