// The action set: what is made, bound and attached, and how the library gets by when the runtime refuses part of it.
#include "sim/headset/actions.h"

#include <gmock/gmock.h>

#include <set>

#include "support/fixture.h"
#include "support/input.h"

namespace {

using Support::ControllerState;
using testing::ElementsAreArray;
using testing::IsEmpty;

using Actions = Support::HeadsetTest;

// "action path" for each binding of a profile, or nothing if none was suggested.
std::vector<std::string> Bindings(Sim::ControllerModel model) {
    // Lines keep the order of the suggestions and their bindings. A profile suggested twice would
    // add its lines twice, so a repeated suggestion shows up as too long a list.
    std::vector<std::string> lines;
    for (const Sim::Suggestion& suggestion : Sim::Read<Sim::Actions>().suggestions) {
        if (suggestion.profile == Sim::kProfiles[static_cast<size_t>(model)]) {
            for (const Sim::SuggestedBinding& binding : suggestion.bindings) {
                lines.push_back(binding.actionName + " " + binding.path);
            }
        }
    }
    return lines;
}

TEST_F(Actions, AreSuggestedUnderTheirNames) {
    Initialize();
    // Players' rebindings are stored under these names.
    std::vector<std::string> expected{"get_hand_pose /user/hand/left/input/aim/pose",
                                      "get_hand_pose /user/hand/right/input/aim/pose",
                                      "left_hand_x_click /user/hand/left/input/x/click",
                                      "left_hand_x_touch /user/hand/left/input/x/touch",
                                      "left_hand_y_click /user/hand/left/input/y/click",
                                      "left_hand_y_touch /user/hand/left/input/y/touch",
                                      "left_hand_menu_click /user/hand/left/input/menu/click",
                                      "right_hand_a_click /user/hand/right/input/a/click",
                                      "right_hand_a_touch /user/hand/right/input/a/touch",
                                      "right_hand_b_click /user/hand/right/input/b/click",
                                      "right_hand_b_touch /user/hand/right/input/b/touch",
                                      "right_hand_system_click /user/hand/right/input/system/click"};
    // Puts the hand's path in front of the first slash, so that "hand_squeeze_value
    // /input/squeeze/value" gets the hand between the action's name and "/input". All lines of one
    // hand come before those of the next, and the comparison below is strict about that order.
    const auto addForEachHand = [&](const std::vector<std::string>& lines) {
        for (const std::string_view hand : Sim::kHandPaths) {
            for (std::string line : lines) {
                expected.push_back(line.insert(line.find('/'), hand));
            }
        }
    };
    addForEachHand({"hand_squeeze_value /input/squeeze/value", "hand_trigger_value /input/trigger/value",
                    "hand_trigger_touch /input/trigger/touch", "hand_thumbstick_x /input/thumbstick/x",
                    "hand_thumbstick_y /input/thumbstick/y", "hand_thumbstick_click /input/thumbstick/click",
                    "hand_thumbstick_touch /input/thumbstick/touch", "hand_thumbrest_touch /input/thumbrest/touch",
                    "hand_haptic_vibration /output/haptic", "hand_trigger_proximity /input/trigger/proximity_zq",
                    "hand_thumb_proximity /input/thumb_zq/proximity_zq"});
    // 12 lines of single hands and 11 for each of both make 34, the number that the next test
    // expects with all extensions.
    EXPECT_THAT(Bindings(Sim::ControllerModel::Standard), ElementsAreArray(expected));

    // Added to the same list, because the pro profile has all of the standard bindings first and
    // then 6 more for each hand: 34 + 12 = 46.
    addForEachHand({"hand_thumbrest_force /input/thumbrest/force", "hand_stylus_force /input/stylus_zq/force",
                    "hand_trigger_curl /input/trigger/curl_zq", "hand_trigger_slide /input/trigger/slide_zq",
                    "hand_index_haptic_vibration /output/trigger_haptic_zq",
                    "hand_thumb_haptic_vibration /output/thumb_haptic_zq"});
    EXPECT_THAT(Bindings(Sim::ControllerModel::Pro), ElementsAreArray(expected));
}

TEST_F(Actions, FollowTheExtensions) {
    // The proximity extension accounts for 2 actions, and so for 4 bindings of the standard
    // profile, 34 against 30. The pro extension brings 6 actions of its own. In the third case it
    // also brings the proximity actions by itself: 28 actions and 46 pro bindings remain, and only
    // the standard profile loses its 4.
    const struct {
        std::vector<std::string> withheld;
        size_t actions, standardBindings, proBindings;
    } cases[] = {{{Sim::kProExtension, Sim::kProximityExtension}, 20, 30, 0},
                 {{Sim::kProExtension}, 22, 34, 0},
                 {{Sim::kProximityExtension}, 28, 30, 46},
                 {{}, 28, 34, 46}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.withheld));
        // Must come before Initialize, which already makes the actions and suggests the bindings
        // that are counted here.
        Sim::Withhold(c.withheld);
        Initialize();
        const std::vector<std::string> pro = Bindings(Sim::ControllerModel::Pro);
        EXPECT_EQ(Sim::LiveHandles("XrAction").size(), c.actions);
        EXPECT_EQ(Bindings(Sim::ControllerModel::Standard).size(), c.standardBindings);
        EXPECT_EQ(pro.size(), c.proBindings);
        // A set drops repeated lines, so equal sizes mean that no binding was suggested twice.
        EXPECT_EQ(std::set(pro.begin(), pro.end()).size(), c.proBindings);
        Shutdown();
        Support::ExpectHeadsetLeftClean();
        // The next case needs a headset that withholds nothing yet; the third one expects the pro
        // extension that the second went without.
        Sim::Reset();
    }
}

TEST_F(Actions, AreSyncedOncePerFrameAndOnlyWithFocus) {
    StartSession();
    BeginFrame();
    // A second request within the frame must not reach the runtime, so the count stays at 1.
    EXPECT_EQ(zdx_Update3(zdxStateSource_Frame, m_frameIndex, 0), zdxResult_Success);
    EXPECT_EQ(Sim::CallCount("xrSyncActions"), 1u);
    EndFrame({Submit(m_eyeLayer)});
    RunFrame();
    EXPECT_EQ(Sim::CallCount("xrSyncActions"), 2u);

    // Without focus a frame still runs, but the count stays at 2 and the controllers are reported
    // as not connected.
    Sim::SetFocused(false);
    RunFrame();
    EXPECT_EQ(Sim::CallCount("xrSyncActions"), 2u);
    EXPECT_EQ(ControllerState().ConnectedControllers, zdxController_None);
}

TEST_F(Actions, AnUnattachedSetIsExplainedOnce) {
    StartSession();
    // Set only once the session has started. Each of the two frames then logs the failed call,
    // while the advice about profiles appears a single time.
    Sim::FailAlways("xrSyncActions", XR_ERROR_ACTIONSET_NOT_ATTACHED);
    RunFrame();
    RunFrame();
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error, "xrSyncActions(m_xrSession, &syncInfo)"), 2);
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error, "you may need to setup the Interaction Profiles."), 1);
}

TEST_F(Actions, ARuntimeWithoutTheControllerProfileCostsOnlyTheControllers) {
    Sim::Script<Sim::Controllers>()->knowsMakersProfiles = false;
    // Without these extensions no pro profile is suggested, so the one refused suggestion is the
    // only one to be logged.
    Sim::Withhold({Sim::kProExtension, Sim::kProximityExtension});
    Initialize();
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error, "OpenXR error: XR_ERROR_PATH_UNSUPPORTED, cmd xrSuggestInteraction"), 1);

    StartSession();
    Sim::SetInput("/user/hand/right/input/a/click", 1);
    RunFrame();
    // Starts with a value that is not the expected one, so that the check below shows that the
    // call has written its answer.
    zdxInteractionProfile profile = -1;
    EXPECT_EQ(zdx_GetCurrentInteractionProfile(zdxHand_Right, &profile), zdxResult_Success);
    EXPECT_EQ(profile, zdxInteractionProfile_None);
    // The A button is held down on the headset, but its binding was refused with the profile, so
    // no press arrives. Both hands still count as connected, and vibration still reports success.
    EXPECT_EQ(ControllerState().Buttons, 0u);
    EXPECT_EQ(ControllerState().ConnectedControllers, zdxController_BothHands);
    EXPECT_EQ(zdx_SetControllerVibration2(zdxController_Left, 0, 1), zdxResult_Success);
    EXPECT_THAT(m_log.Errors(), IsEmpty());
}

// The line of a failure tells which profile, action or path it was.
TEST_F(Actions, AFailedCallNamesItsProfileActionOrPath) {
    // `nth` counts the calls of one function from the start of Initialize, so these numbers follow
    // the order in which the library makes its paths and actions. The texts hold the library's own
    // expressions, spacing included. Adding an action, moving a call or renaming a member there
    // means changing this table.
    const struct {
        const char* function;
        uint64_t nth;
        const char* call;
    } cases[] = {
        {"xrSuggestInteractionProfileBindings", 1,
         "xrSuggestInteractionProfileBindings(m_xrInstance, &vextalSuggestedBindings)"},
        {"xrSuggestInteractionProfileBindings", 2,
         "xrSuggestInteractionProfileBindings(m_xrInstance, &proSuggestedBindings)"},
        {"xrDestroyAction", 1, "xrDestroyAction(m_xrGetHandPoseAction)"},
        {"xrDestroyAction", 7, "xrDestroyAction(m_xrRightHandAClickAction)"},
        {"xrDestroyAction", 28, "xrDestroyAction(m_xrHandThumbProximityAction)"},
        {"xrDestroyActionSet", 1, "xrDestroyActionSet(m_xrActionSet)"},
        {"xrStringToPath", 1,
         "xrStringToPath( m_xrInstance, \"/interaction_profiles/velmora/vextal_controller\", "
         "&m_xrInteractionProfileVelmoraVextalControllerPath)"},
        {"xrStringToPath", 4,
         "xrStringToPath(m_xrInstance, \"/user/hand/right\", &m_xrHandSubactionPath[zdxHand_Right])"},
        {"xrStringToPath", 5,
         "xrStringToPath(m_xrInstance, \"/user/hand/left/input/aim/pose\", &m_xrHandGetPosePath[zdxHand_Left])"},
        {"xrStringToPath", 10,
         "xrStringToPath(m_xrInstance, \"/user/hand/left/input/menu/click\", &m_xrLeftHandMenuClickPath)"},
        {"xrStringToPath", 11,
         "xrStringToPath( m_xrInstance, FormattedString(\"/user/hand/%s/input/squeeze/value\", handDesc).c_str(), "
         "&m_xrHandSqueezeValuePath[handIndex])"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        Sim::FailNth(c.function, c.nth);
        Initialize();
        // Comes before the counts because the destroy calls of the table fail only here.
        Shutdown();
        EXPECT_EQ(m_log.Count(zdxLogLevel_Error, std::string("OpenXR error: XR_ERROR_RUNTIME_FAILURE, cmd ") + c.call),
                  1);
        // The failure must stay the only one: nothing that follows may fail because of it.
        EXPECT_EQ(m_log.Count(zdxLogLevel_Error, "OpenXR error: "), 1);
        m_log.Clear();
        Sim::Reset();
    }
}

// The headset reports every null handle or path that reaches it.
TEST_F(Actions, WhatFailedToBeMadeIsLeftOutAndTheRestWorks) {
    constexpr zdxButton kBoth = zdxButton_X | zdxButton_A;
    // The last two columns say what is left after the failure. Without the set there is no input
    // and no vibration. Without X's action or path only A is left, and without the left hand's
    // path X and the left vibration are both gone. A lost pose, aim space or pro profile costs
    // none of these.
    const struct {
        const char* what;
        const char* function;
        uint64_t nth;
        zdxButton buttons;
        zdxResult vibration;
    } cases[] = {{"the set", "xrCreateActionSet", 1, 0, zdxResult_Failure},
                 {"the pose", "xrCreateAction", 1, kBoth, zdxResult_Success},
                 {"X", "xrCreateAction", 2, zdxButton_A, zdxResult_Success},
                 {"the vibration", "xrCreateAction", 20, kBoth, zdxResult_Failure},
                 {"the pro profile's path", "xrStringToPath", 2, kBoth, zdxResult_Success},
                 {"the left hand's path", "xrStringToPath", 3, zdxButton_A, zdxResult_Failure},
                 {"X's path", "xrStringToPath", 6, zdxButton_A, zdxResult_Success},
                 {"an aim space", "xrCreateActionSpace", 1, kBoth, zdxResult_Success}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Sim::FailNth(c.function, c.nth);
        Initialize();
        m_eyeLayer = SetupLayer(zdxShape_EyeFov);
        // The bracket keeps "xrCreateAction" from also matching "xrCreateActionSet" and
        // "xrCreateActionSpace". The log is then cleared, so that the later check for errors
        // covers only the use of what is left.
        EXPECT_EQ(m_log.Count(std::string("OpenXR error: XR_ERROR_RUNTIME_FAILURE, cmd ") + c.function + "("), 1);
        m_log.Clear();

        // Both buttons are held down in each case, so one that is missing from the state is
        // missing because of the failure.
        Sim::SetInput("/user/hand/left/input/x/click", 1);
        Sim::SetInput("/user/hand/right/input/a/click", 1);
        RunFrame();
        EXPECT_EQ(ControllerState().Buttons, c.buttons);
        EXPECT_EQ(zdx_SetControllerVibration2(zdxController_Left, 0, 1), c.vibration);
        float rate = 0;
        // The sample rate is expected to succeed or fail together with the vibration, so one
        // column serves both.
        EXPECT_EQ(zdx_GetControllerSampleRateHz(zdxController_Left, &rate), c.vibration);
        EXPECT_THAT(m_log.Errors(), IsEmpty());
        Shutdown();
        // Even a half-made action set must be taken down completely, with no handle left on the
        // headset.
        Support::ExpectHeadsetLeftClean();
        Sim::Reset();
    }
}

}  // namespace
