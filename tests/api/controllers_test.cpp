// Controller poses, buttons, the connected and active masks, and the interaction profile.
#include "sim/headset/controllers.h"

#include <future>

#include "sim/headset/hands.h"
#include "support/focus.h"
#include "support/geometry.h"
#include "support/input.h"

namespace {

using State = zdxControllerState5;
using Support::Ask;
using Support::ControllerState;
using Support::IsAllZero;
using Support::IsNear;
using testing::ElementsAreArray;
using testing::IsEmpty;

class Controllers : public Support::FocusTest {
protected:
    // Keeps the simulated hands out of the way, so that the controllers are what is connected. A
    // test that wants hands puts the hand script back to its defaults.
    Controllers() { Sim::HideHands(); }

    // Runs a frame with this one input away from rest.
    void RunFrameWith(const std::string& input, float value) {
        // Drops whatever an earlier call or SetInput had set. The new value stays for the frames
        // that follow, until the inputs are cleared again.
        Sim::Script<Sim::Controllers>()->inputs.clear();
        Sim::SetInput("/user/hand/" + input, value);
        RunFrame();
    }

    // Runs a frame in which the runtime fails to locate the controllers from `first` on, `count` of them.
    void RunFrameWithout(zdxHand first, uint64_t count = 1) {
        // Failures are counted from the end of xrSyncActions, so that places located earlier in
        // the frame do not shift the count. After it the left controller is located first and the
        // right one second: first = zdxHand_Right fails the second call alone, while zdxHand_Left
        // with a count of 2 fails both.
        Sim::AfterCall("xrSyncActions",
                       [=] { Sim::FailNth("xrLocateSpace", first + 1, XR_ERROR_RUNTIME_FAILURE, count); });
        RunFrame();
        Sim::RemoveCallActions();
    }

    static zdxController ActiveAfterState() {
        // The answer is dropped, but the call is needed: it is the state query that brings the
        // active and connected masks up to date.
        ControllerState();
        return Ask<zdxController>(zdx_GetActiveController2);
    }

    // Nothing connected, nothing pressed, nothing used. The masks are asked first, as a state call sets them.
    static void ExpectNoInput() {
        EXPECT_EQ(Ask<zdxController>(zdx_GetConnectedControllers2), zdxController_None);
        EXPECT_EQ(Ask<zdxController>(zdx_GetActiveController2), zdxController_None);
        EXPECT_TRUE(IsAllZero(ControllerState()));
        EXPECT_TRUE(IsAllZero(Ask<zdxControllerState4>(zdx_GetControllerState4, zdxController_None)));
        // Asked again, because the state calls above could have set the mask.
        EXPECT_EQ(Ask<zdxController>(zdx_GetConnectedControllers2), zdxController_None);
    }
};

// Turns a record into 32-bit words, so that a comparison covers every field, reserved ones too,
// and a mismatch shows which word differs. Floats are compared by their bits. The record has to be
// trivially copyable and its size a multiple of four, or the copy would not fit the vector.
template <class Record>
std::vector<uint32_t> Words(const Record& record) {
    std::vector<uint32_t> words(sizeof(record) / sizeof(uint32_t));
    std::memcpy(words.data(), &record, sizeof(record));
    return words;
}

// With or without the pro extension, and the proximity extension.
class ControllerInputs : public Controllers, public testing::WithParamInterface<std::tuple<bool, bool>> {};

// Moves one input at a time and compares the entire record, so an input that lands in a wrong
// field, or in two, fails as well as one that is lost.
TEST_P(ControllerInputs, EachLandsInItsOwnPlace) {
    const auto [pro, proximity] = GetParam();
    // Has to come before the session starts, since OpenXR extensions are chosen when the instance
    // is created.
    Sim::Withhold({pro ? "" : Sim::kProExtension, proximity ? "" : Sim::kProximityExtension});
    // Counts as pressed for clicks, touches and proximity, and has an exact binary form, so analog
    // values can be compared bit for bit.
    constexpr float kValue = 0.75f;
    const struct {
        const char* input;
        State expected;
        // False where neither of the extensions in this run brings the input. Proximity comes with
        // either of the two, while force, curl and slide need the pro one.
        bool offered = true;
    } cases[] = {
        {"left/input/x/click", {.Buttons = 0x100}},
        {"left/input/y/click", {.Buttons = 0x200}},
        {"left/input/thumbstick/click", {.Buttons = 0x400}},
        {"left/input/menu/click", {.Buttons = 0x100000}},
        {"right/input/a/click", {.Buttons = 0x1}},
        {"right/input/b/click", {.Buttons = 0x2}},
        {"right/input/thumbstick/click", {.Buttons = 0x4}},
        {"right/input/system/click", {.Buttons = 0x1000000}},
        {"left/input/x/touch", {.Touches = 0x100}},
        {"left/input/y/touch", {.Touches = 0x200}},
        {"left/input/thumbstick/touch", {.Touches = 0x400}},
        {"left/input/thumbrest/touch", {.Touches = 0x800}},
        {"left/input/trigger/touch", {.Touches = 0x1000}},
        {"right/input/a/touch", {.Touches = 0x1}},
        {"right/input/b/touch", {.Touches = 0x2}},
        {"right/input/thumbstick/touch", {.Touches = 0x4}},
        {"right/input/thumbrest/touch", {.Touches = 0x8}},
        {"right/input/trigger/touch", {.Touches = 0x10}},
        {"left/input/trigger/value", {.Trigger = {kValue, 0}}},
        {"right/input/squeeze/value", {.Squeeze = {0, kValue}}},
        {"left/input/thumbstick/y", {.Thumbstick = {{0, kValue}, {}}}},
        {"right/input/thumbstick/x", {.Thumbstick = {{}, {kValue, 0}}}},
        {"left/input/trigger/proximity_zq", {.Proximity = 0x1}, pro || proximity},
        {"left/input/thumb_zq/proximity_zq", {.Proximity = 0x2}, pro || proximity},
        {"right/input/trigger/proximity_zq", {.Proximity = 0x4}, pro || proximity},
        {"right/input/thumb_zq/proximity_zq", {.Proximity = 0x8}, pro || proximity},
        {"left/input/thumbrest/force", {.ThumbRestForce = {kValue, 0}}, pro},
        {"right/input/stylus_zq/force", {.StylusForce = {0, kValue}}, pro},
        {"left/input/trigger/curl_zq", {.TriggerCurl = {kValue, 0}}, pro},
        {"right/input/trigger/slide_zq", {.TriggerSlide = {0, kValue}}, pro},
    };
    StartSession();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        RunFrameWith(c.input, kValue);
        // An input that is not offered must leave the record at rest, without an error in the log.
        State expected = c.offered ? c.expected : State{};
        // Both controllers are located in each of these frames, so both are connected whichever
        // input moves.
        expected.ConnectedControllers = zdxController_BothControllers;
        EXPECT_EQ(Words(ControllerState()), Words(expected));

        // The older record has no proximity, and nothing after the thumbsticks.
        expected.Proximity = 0;
        std::vector<uint32_t> older = Words(expected);
        // The first resize cuts off what the older record does not have, and the second fills up
        // to its size with zeros.
        older.resize(offsetof(State, Reserved2D) / sizeof(uint32_t));
        older.resize(sizeof(zdxControllerState4) / sizeof(uint32_t));
        // Asked for the left controller alone, yet the right one's inputs are expected too: the
        // mask does not narrow the answer.
        EXPECT_EQ(Words(Ask<zdxControllerState4>(zdx_GetControllerState4, zdxController_Left)), older);
    }
    EXPECT_THAT(m_log.Errors(), IsEmpty());
}

// Four runs, one for each combination of the two extensions.
INSTANTIATE_TEST_SUITE_P(, ControllerInputs, testing::Combine(testing::Bool(), testing::Bool()));

TEST_F(Controllers, NodesLieBehindTheAimPoseAndKeepItsFlagsAndValidVelocities) {
    const XrQuaternionf toTheLeft = Sim::Turn(Sim::kAxisY, Sim::kPi / 2);
    Sim::HoldController(Sim::kLeft, {Sim::kNoRotation, {-0.2f, -0.3f, -0.4f}});
    // The right controller's position is valid but not tracked, and its angular velocity is given
    // without the bit that makes it valid. The checks below tell these cases apart.
    Sim::Script<Sim::Controllers>()->sides[Sim::kRight].scripted =
        Sim::Location{Sim::FromLocal({toTheLeft, {1, 2, 3}}),
                      {4, 5, 6},
                      {7, 8, 9},
                      Sim::kPoseValid | XR_SPACE_LOCATION_ORIENTATION_TRACKED_BIT,
                      XR_SPACE_VELOCITY_LINEAR_VALID_BIT};
    StartSession();
    RunFrame();

    // The node lies 0.055 m behind the aim pose, and behind is +z for a controller that is not
    // turned: -0.4 + 0.055 = -0.345.
    EXPECT_THAT(Support::HandNodePose(zdxHand_Left).Pose.Position, IsNear(XrVector3f{-0.2f, -0.3f, -0.345f}));
    const zdxPoseStatef right = Support::HandNodePose(zdxHand_Right);
    // This controller points along -x, so the same 0.055 m goes to x. The offset follows the
    // controller's rotation.
    EXPECT_THAT(right.Pose, IsNear(XrPosef{toTheLeft, {1.055f, 2, 3}}));
    EXPECT_THAT(right.Velocity, IsNear(XrVector3f{4, 5, 6}));
    // The runtime did give 7, 8, 9, but without the valid bit they are reported as zero.
    EXPECT_THAT(right.AngularVelocity, IsNear(XrVector3f{}));
    EXPECT_EQ(right.Time, Ask<double>(zdx_GetPredictedDisplayTime, zdxFrameIndex_Current));
    // The pose has to be located for the very time that it is labelled with, or the engine would
    // show it at the wrong moment.
    EXPECT_EQ(Sim::ToSeconds(Sim::Read<Sim::Stage>().lastLocatedAt), right.Time);
    EXPECT_TRUE(Ask<zdxBool>(zdx_GetNodePositionValid, zdxNode_HandRight));
    EXPECT_FALSE(Ask<zdxBool>(zdx_GetNodePositionTracked2, zdxNode_HandRight));
    EXPECT_TRUE(Ask<zdxBool>(zdx_GetNodePositionTracked2, zdxNode_HandLeft));
}

// The latency looks back over the frames in the order that the runtime counted them, whatever their indices. With one
// index for every frame there is no earlier frame, and the latency acts as 0.
TEST_F(Controllers, TheHandPoseLatencyLooksBackOverTheFramesAsTheRuntimeCountedThem) {
    // Frames sorted by index would pass the first row but take the wrong neighbour in the second,
    // where 10 is the newest and 20 the one before.
    const std::pair<const char*, std::vector<int32_t>> rows[] = {
        {"indices that count up", {1, 2, 3}},
        {"indices that go back", {50, 20, 10}},
        {"the same index", {7, 7, 7}},
    };
    for (const auto& [name, indices] : rows) {
        SCOPED_TRACE(name);
        StartSession();
        std::vector<zdxPoseStatef> poses;
        for (const int32_t index : indices) {
            // Set before the frame, so that the frame and the query after it use the same index.
            m_frameIndex = index;
            RunFrame();
            zdxPoseStatef pose{};
            ASSERT_EQ(zdx_GetNodePoseState3(zdxStateSource_Frame, index, zdxNode_HandLeft, &pose), zdxResult_Success);
            poses.push_back(pose);
        }
        const zdxPoseStatef& newest = poses.back();
        const zdxPoseStatef& before = poses[poses.size() - 2];
        ASSERT_GT(newest.Time, before.Time);
        // If the hand stood still, a lagging pose would equal the newest one and the test would
        // show nothing.
        ASSERT_THAT(newest.Pose.Position, testing::Not(IsNear(before.Pose.Position))) << "the hand must move";

        // Half-way back to the frame before.
        ASSERT_EQ(zdx_SetHandNodePoseStateLatency((newest.Time - before.Time) / 2), zdxResult_Success);
        zdxPoseStatef lagging{};
        ASSERT_EQ(zdx_GetNodePoseState3(zdxStateSource_Frame, indices.back(), zdxNode_HandLeft, &lagging),
                  zdxResult_Success);
        const bool oneSlot = indices.front() == indices.back();
        const zdxVector3f expected = oneSlot ? newest.Pose.Position
                                             : zdxVector3f{(newest.Pose.Position.x + before.Pose.Position.x) / 2,
                                                           (newest.Pose.Position.y + before.Pose.Position.y) / 2,
                                                           (newest.Pose.Position.z + before.Pose.Position.z) / 2};
        EXPECT_THAT(lagging.Pose.Position, IsNear(expected));
        EXPECT_EQ(m_log.Count(zdxLogLevel_Info, "the hand-pose latency has no earlier frame"), oneSlot ? 1 : 0);
        // Back to no latency, so that the next row records its poses as they were located.
        ASSERT_EQ(zdx_SetHandNodePoseStateLatency(0), zdxResult_Success);
        Shutdown();
    }
}

// Said once, however often the latency finds no earlier frame to look back to.
TEST_F(Controllers, TheHandPoseLatencyWarnsOnceThatItHasNoEarlierFrame) {
    constexpr int32_t kIndex = 7;
    StartSession();
    ASSERT_EQ(zdx_SetHandNodePoseStateLatency(0.01), zdxResult_Success);
    for (int frame = 0; frame < 3; ++frame) {
        // Set anew for each frame, so that all three share one index and no earlier frame is kept.
        m_frameIndex = kIndex;
        RunFrame();
        // Six queries in all, two in each of three frames, and still a single line.
        for (int ask = 0; ask < 2; ++ask) {
            zdxPoseStatef pose{};
            ASSERT_EQ(zdx_GetNodePoseState3(zdxStateSource_Frame, kIndex, zdxNode_HandLeft, &pose), zdxResult_Success);
        }
    }
    EXPECT_EQ(m_log.Count(zdxLogLevel_Info, "the hand-pose latency has no earlier frame"), 1);
}

// However the application loses input focus, nothing is connected or pressed until focus is back and an update has
// read the input again, and then only what is held at that time, with nothing used yet.
TEST_F(Controllers, AreNotReadWithoutInputFocus) {
    // Each way of losing focus gets a session of its own, so one way cannot leave anything behind
    // for the next.
    for (const Support::FocusLoss& loss : Support::FocusLosses()) {
        SCOPED_TRACE(loss.way);
        Sim::Script<Sim::Controllers>()->inputs.clear();
        Sim::SetInput("/user/hand/right/input/a/click", 1);
        Sim::SetInput("/user/hand/right/input/trigger/value", 1);
        StartSession();
        RunFrame();
        ASSERT_EQ(ControllerState().Buttons, zdxButton_A);
        // Pressing the right controller makes both active. Without this starting point the checks
        // for no input below would prove little.
        ASSERT_EQ(ActiveAfterState(), zdxController_BothControllers);

        // An ASSERT inside a helper leaves only the helper; this macro stops the test as well.
        ASSERT_NO_FATAL_FAILURE(LoseFocus(loss));
        // Checked twice: at once, when the last state read before the loss is still at hand, and
        // again after a frame has run without focus.
        ExpectNoInput();
        RunFrame();
        ExpectNoInput();
        // Some ways of losing focus have no way back, and for those the test ends here.
        if (loss.regain != nullptr) {
            // A and the trigger let go meanwhile, and the left thumbstick rests where it does not count as use.
            Sim::Script<Sim::Controllers>()->inputs.clear();
            Sim::SetInput("/user/hand/left/input/thumbstick/x", 0.4f);
            ASSERT_NO_FATAL_FAILURE(RegainFocus(loss));
            // Focus is back but no update has read the input yet, so the old buttons must not
            // reappear.
            ExpectNoInput();
            FinishFrame();
            // The thumbstick shows that input is read again, while 0.4 is too little to make the
            // controllers active.
            const State now{.ConnectedControllers = zdxController_BothControllers, .Thumbstick = {{0.4f, 0}, {}}};
            EXPECT_EQ(Words(ControllerState()), Words(now));
            EXPECT_EQ(Ask<zdxController>(zdx_GetActiveController2), zdxController_None);
        }
        Shutdown();
    }
}

// Whether or not the engine asked for the state meanwhile: what was used before focus went does not count after.
TEST_F(Controllers, AreUsedAfreshOnceFocusIsBack) {
    // Unlike the test above, this one makes no state query between losing and regaining focus, so
    // nothing but the focus change itself can clear the earlier use.
    StartSession();
    RunFrameWith("right/input/trigger/value", 1);
    ASSERT_EQ(ActiveAfterState(), zdxController_BothControllers);
    // The first way in the list has to be one that can be undone, as RegainFocus is called with it
    // below.
    ASSERT_NO_FATAL_FAILURE(LoseFocus(Support::FocusLosses().front()));
    Sim::Script<Sim::Controllers>()->inputs.clear();
    ASSERT_NO_FATAL_FAILURE(RegainFocus(Support::FocusLosses().front()));
    FinishFrame();
    EXPECT_EQ(ControllerState().ConnectedControllers, zdxController_BothControllers);
    EXPECT_EQ(Ask<zdxController>(zdx_GetActiveController2), zdxController_None);
}

// The runtime had no input for the application while focus was away, so a frame that was read before is read afresh.
TEST_F(Controllers, AFrameUpdatedAgainOnceFocusIsBackIsReadAfresh) {
    Sim::SetInput("/user/hand/right/input/a/click", 1);
    StartSession();
    // Kept because the fixture moves on to later indices, and the update below asks for this one
    // again.
    const int32_t frame = m_frameIndex;
    BeginFrame();
    // The frame now has a state with A pressed, which the later update must not hand out again.
    ASSERT_EQ(ControllerState().Buttons, zdxButton_A);
    // Focus goes in the middle of the frame, and EndFrame still succeeds.
    Sim::SetFocused(false);
    ASSERT_EQ(EndFrame({Submit(m_eyeLayer)}), zdxResult_Success);
    ASSERT_FALSE(Ask<zdxBool>(zdx_GetAppHasInputFocus));

    Sim::Script<Sim::Controllers>()->inputs.clear();
    ASSERT_NO_FATAL_FAILURE(RegainFocus(Support::FocusLosses().front()));
    // Had the state of the first update been kept for this index, A would still be pressed, though
    // it was let go meanwhile.
    ASSERT_EQ(zdx_Update3(zdxStateSource_Frame, frame, 0), zdxResult_Success);
    const State now = ControllerState();
    EXPECT_EQ(now.ConnectedControllers, zdxController_BothControllers);
    EXPECT_EQ(now.Buttons, 0u);
    FinishFrame();
}

TEST_F(Controllers, BecomeActiveByDeliberateUseOnly) {
    // The trigger at 0.5 is not yet use and at 0.6 it is. A thumbstick counts in either direction.
    // Curl, slide and proximity do not count even at 1, as fingers resting on the controller move
    // them.
    const struct {
        const char* input;
        float value;
        bool inUse;
    } cases[] = {{"left/input/thumbstick/x", 0.4f, false},
                 {"left/input/thumbstick/x", -0.6f, true},
                 {"right/input/thumbstick/y", 0.6f, true},
                 {"right/input/trigger/value", 0.5f, false},
                 {"right/input/trigger/value", 0.6f, true},
                 {"left/input/squeeze/value", 0.6f, true},
                 {"left/input/y/click", 1, true},
                 {"right/input/b/touch", 1, true},
                 {"left/input/stylus_zq/force", 1, true},
                 {"right/input/thumbrest/force", 1, true},
                 {"left/input/trigger/curl_zq", 1, false},
                 {"left/input/trigger/slide_zq", 1, false},
                 {"left/input/trigger/proximity_zq", 1, false}};
    StartSession();
    for (const auto& c : cases) {
        // Losing both controllers for a frame clears their active state, so that the case before
        // does not carry over. The query after it is needed for the loss to be noticed.
        RunFrameWithout(zdxHand_Left, 2);
        ASSERT_EQ(ActiveAfterState(), zdxController_None);
        RunFrameWith(c.input, c.value);
        // Use of either side makes both controllers active.
        EXPECT_EQ(ActiveAfterState(), c.inUse ? zdxController_BothControllers : zdxController_None) << c.input;
    }
}

TEST_F(Controllers, StayActiveForAsLongAsTheyAreConnected) {
    StartSession();
    RunFrameWith("right/input/trigger/value", 1);
    EXPECT_EQ(Ask<zdxController>(zdx_GetConnectedControllers2), zdxController_None);  // no state was asked for yet
    EXPECT_EQ(ActiveAfterState(), zdxController_BothControllers);
    // Letting go does not end it; only losing the connection does.
    RunFrameWith("right/input/trigger/value", 0);
    EXPECT_EQ(ActiveAfterState(), zdxController_BothControllers);

    // The mask drops the left controller for this frame alone. It is active again as soon as it is
    // located, without new use, as the right one stayed active throughout.
    RunFrameWithout(zdxHand_Left);
    EXPECT_EQ(ActiveAfterState(), zdxController_Right);
    EXPECT_EQ(Ask<zdxController>(zdx_GetConnectedControllers2), zdxController_Right);
    EXPECT_FALSE(Ask<zdxBool>(zdx_GetNodePresent2, zdxNode_HandLeft));
    RunFrame();
    EXPECT_EQ(ActiveAfterState(), zdxController_BothControllers);
}

TEST_F(Controllers, GiveWayToTrackedHandsWhoseGesturesPressButtons) {
    constexpr auto kPinch = XR_HAND_TRACKING_AIM_INDEX_PINCHING_BIT_ZQ;
    constexpr auto kMenu = XR_HAND_TRACKING_AIM_MENU_PRESSED_BIT_ZQ;
    StartSession();
    // Makes the controllers active first, so that the first step also shows that this ends when
    // hands take over.
    RunFrameWith("left/input/x/click", 1);
    ASSERT_EQ(ActiveAfterState(), zdxController_BothControllers);
    Sim::Script<Sim::Controllers>()->inputs.clear();

    const struct {
        XrHandTrackingAimFlagsZQ left, right;
        zdxButton buttons;
        // A middle-finger pinch on the left and the menu gesture on the right press nothing and do
        // not make the hands active. An index pinch is X on the left and A on the right, and the
        // menu gesture counts on the left.
        zdxController active;
    } steps[] = {{XR_HAND_TRACKING_AIM_MIDDLE_PINCHING_BIT_ZQ, kMenu, 0, zdxController_None},
                 {kPinch, 0, zdxButton_X, zdxController_BothHands},
                 {0, kPinch, zdxButton_A, zdxController_BothHands},
                 {kMenu, 0, zdxButton_Menu, zdxController_BothHands}};
    for (const auto& step : steps) {
        *Sim::Script<Sim::Hands>() = {};
        // The script was just put back to its defaults, which also undoes the hiding in the
        // constructor, so the hands are tracked again.
        Sim::Script<Sim::Hands>()->sides[Sim::kLeft].aimStatus = step.left;
        Sim::Script<Sim::Hands>()->sides[Sim::kRight].aimStatus = step.right;
        RunFrame();
        EXPECT_EQ(ControllerState().ConnectedControllers, zdxController_BothHands);
        EXPECT_EQ(ControllerState().Buttons, step.buttons);
        EXPECT_EQ(ActiveAfterState(), step.active);
    }
}

TEST_F(Controllers, AFailedReadCountsAsRestAndNamesItsAction) {
    StartSession();
    Sim::SetInput("/user/hand/left/input/squeeze/value", 1);
    Sim::SetInput("/user/hand/right/input/squeeze/value", 1);
    Sim::SetInput("/user/hand/left/input/x/click", 1);
    // The frame runs without failures. The actions are read by the state query, so the failures
    // are set up between the two.
    RunFrame();
    Sim::FailOnce("xrGetActionStateFloat");
    Sim::FailAlways("xrGetActionStateBoolean");
    const State state = ControllerState();
    // The one failed float read is the left squeeze, which falls to 0, and the right one is still
    // read.
    EXPECT_THAT(state.Squeeze, ElementsAreArray({0.0f, 1.0f}));
    // With all boolean reads failing, X does not show although it is held. A failed read does not
    // stop the rest: the messages below name both an early action and a later one.
    EXPECT_EQ(state.Buttons, 0u);
    for (const char* text :
         {"xrGetActionStateFloat() failed: XR_ERROR_RUNTIME_FAILURE. actionName HandSqueezeValueAction",
          "xrGetActionStateBoolean() failed: XR_ERROR_RUNTIME_FAILURE. actionName LeftHandXClickAction",
          "actionName RightHandThumbProximityAction"}) {
        EXPECT_EQ(m_log.Count(zdxLogLevel_Error, text), 1) << text;
    }
}

TEST_F(Controllers, TellTheirInteractionProfile) {
    StartSession();
    // The two sides get different models, so an answer taken from the wrong hand would be noticed.
    Sim::Script<Sim::Controllers>()->sides[Sim::kLeft].model = Sim::ControllerModel::Standard;
    RunFrame();
    const auto profileOf = [](zdxHand hand) {
        return Ask<zdxInteractionProfile>(zdx_GetCurrentInteractionProfile, hand);
    };
    EXPECT_EQ(profileOf(zdxHand_Left), zdxInteractionProfile_VextalController);
    EXPECT_EQ(profileOf(zdxHand_Right), zdxInteractionProfile_VextalControllerPro);
    // No model means that no controller is bound on this side, which is a valid answer and not an
    // error.
    Sim::Script<Sim::Controllers>()->sides[Sim::kLeft].model.reset();
    RunFrame();
    EXPECT_EQ(profileOf(zdxHand_Left), zdxInteractionProfile_None);

    zdxInteractionProfile profile = -1;
    // One past the right hand, and one before the left: both ends of the range are refused.
    EXPECT_EQ(zdx_GetCurrentInteractionProfile(2, &profile), zdxResult_InvalidArgument);
    EXPECT_EQ(zdx_GetCurrentInteractionProfile(-1, &profile), zdxResult_InvalidArgument);
    Sim::FailOnce("xrGetCurrentInteractionProfile");
    EXPECT_EQ(zdx_GetCurrentInteractionProfile(zdxHand_Right, &profile), zdxResult_Failure);
    // The result is written even when the call fails, so the caller does not go on with an old
    // profile.
    EXPECT_EQ(profile, zdxInteractionProfile_None);
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error,
                          "xrGetCurrentInteractionProfile(m_xrSession, m_xrHandSubactionPath[hand], "
                          "&interactionProfileState)"),
              1);
}

using ControllerThreads = Controllers;

TEST_F(ControllerThreads, AQueryDoesNotWaitForAnUpdateOfItsFrame) {
    StartSession();
    // Set before BeginFrame, so that the frame already has a state with A pressed when it is
    // updated a second time.
    Sim::SetInput("/user/hand/right/input/a/click", 1);
    BeginFrame();

    // Declared outside the callback, because the destructor of a future from std::async waits for
    // its task. Inside, it would hold up the update until the query was done.
    std::future<State> query;
    // Runs in the middle of the update, just before the views are located, and asks for the state
    // from another thread. If the query waited for the update, neither could go on; the time limit
    // turns that into a failed check instead of a hang.
    Sim::BeforeCall("xrLocateViews", [&] {
        query = std::async(std::launch::async, ControllerState);
        EXPECT_EQ(query.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    });
    EXPECT_EQ(zdx_Update3(zdxStateSource_Frame, m_frameIndex, 0), zdxResult_Success);
    EXPECT_EQ(query.get().Buttons, zdxButton_A);
}

}  // namespace
