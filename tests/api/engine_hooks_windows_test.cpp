// The nine hooked OpenXR calls, as the stand-in engine makes them.
#include <gmock/gmock.h>

#include <future>

#include "sim/headset/actions.h"
#include "support/engine_fixture.h"
#include "support/geometry.h"

namespace {

using Support::IsNear;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

constexpr const char* kD3D11Extension = "XR_KHR_D3D11_enable";
// The three profile names are taken by position, so a change of order in Sim::kProfiles changes
// what these tests check.
constexpr const char* kSimpleProfile = Sim::kProfiles[0];
constexpr const char* kStandardProfile = Sim::kProfiles[1];
constexpr const char* kProProfile = Sim::kProfiles[2];
constexpr const char* kRightTrigger = "/user/hand/right/input/trigger/value";

constexpr XrCompositionLayerFlags kCorrected = XR_COMPOSITION_LAYER_CORRECT_CHROMATIC_ABERRATION_BIT;
constexpr XrCompositionLayerFlags kBlended = XR_COMPOSITION_LAYER_BLEND_TEXTURE_SOURCE_ALPHA_BIT;
constexpr XrCompositionLayerFlags kUnpremultiplied = XR_COMPOSITION_LAYER_UNPREMULTIPLIED_ALPHA_BIT;

class EngineHooks : public Support::EngineTest {
protected:
    // The question goes through the engine's function table, so the answer is the one that the
    // hook gives and not necessarily the runtime's.
    std::string ProfileThatTheEngineSees() {
        XrInteractionProfileState state{XR_TYPE_INTERACTION_PROFILE_STATE};
        MUST_SUCCEED(m_engine->Xr().xrGetCurrentInteractionProfile(m_engine->Session(),
                                                                   m_engine->ToPath("/user/hand/right"), &state));
        return Sim::PathText(state.interactionProfile);
    }

    // Waiting and beginning must succeed for the test to mean anything. The result of ending the
    // frame is returned for the caller to judge.
    XrResult RunFrameWith(const std::vector<const XrCompositionLayerBaseHeader*>& layers) {
        MUST_SUCCEED(m_engine->WaitFrame());
        MUST_SUCCEED(m_engine->BeginFrame());
        return m_engine->EndFrame(layers);
    }

    // The runtime got the engine's frame as if the library were not there.
    void ExpectFrameGoesStraightThrough() {
        const uint64_t frames = Sim::LastFrame().number;
        Sim::SetInput(kRightTrigger, 1);
        RunEngineFrame();
        const Sim::Frame frame = Sim::LastFrame();
        EXPECT_EQ(frame.number, frames + 1);
        EXPECT_EQ(frame.displayTime, Sim::Read<Sim::Display>().predictedTime);
        ASSERT_EQ(frame.layers.size(), 1u);
        // A running library adds flags to projection layers, so zero shows that it left this one
        // alone.
        EXPECT_EQ(frame.layers[0].flags, 0u);
        // The trigger was set before the frame, so a pressed action proves that the engine's own
        // sync reached the runtime too.
        EXPECT_TRUE(m_engine->IsFirePressed());
    }
};

std::vector<XrStructureType> LayerTypes(const Sim::Frame& frame) {
    std::vector<XrStructureType> types;
    for (const Sim::Layer& layer : frame.layers) {
        types.push_back(layer.type);
    }
    return types;
}

TEST_F(EngineHooks, TheResolverOverridesNineFunctionsAndNoOthers) {
    StartEngine();
    // A function counts as overridden when the engine's resolver and the loader's give different
    // addresses for one name. The loader is always asked with the real instance, while the hooked
    // resolver gets the instance that the caller chooses.
    const auto isOverridden = [&](const char* name, XrInstance instance) {
        PFN_xrVoidFunction hooked = nullptr;
        PFN_xrVoidFunction own = nullptr;
        EXPECT_EQ(m_engine->Xr().xrGetInstanceProcAddr(instance, name, &hooked), XR_SUCCESS) << name;
        EXPECT_EQ(Sim::Engine::LoaderResolver()(m_engine->Instance(), name, &own), XR_SUCCESS) << name;
        return hooked != own;
    };
    for (const char* name :
         {"xrCreateInstance", "xrSuggestInteractionProfileBindings", "xrAttachSessionActionSets", "xrSyncActions",
          "xrPollEvent", "xrWaitFrame", "xrBeginFrame", "xrEndFrame", "xrGetCurrentInteractionProfile"}) {
        // OpenXR resolves most names only with a valid instance. The hook answers for these nine
        // without one, so an engine may look them up early.
        EXPECT_TRUE(isOverridden(name, XR_NULL_HANDLE)) << name;
        EXPECT_EQ(m_log.Count(zdxLogLevel_Info, std::string("Func_xrGetInstanceProcAddr: override ") + name), 1);
    }
    // A function outside the nine must come back as the loader's own address. It is asked with the
    // real instance, because here the question is passed on.
    EXPECT_FALSE(isOverridden("xrLocateSpace", m_engine->Instance()));

    PFN_xrVoidFunction function = nullptr;
    // The runtime's refusal of an unknown name has to reach the engine unchanged.
    EXPECT_EQ(m_engine->Xr().xrGetInstanceProcAddr(m_engine->Instance(), "xrEndFrame2", &function),
              XR_ERROR_FUNCTION_UNSUPPORTED);
}

TEST_F(EngineHooks, TheLibrarysBindingsFollowTheEnginesForTheExtensionsThatTheEngineEnables) {
    struct Case {
        std::vector<std::string> extensions;
        std::map<std::string, size_t> bindings;  // the engine suggests one for each of its two profiles
    };
    const Case cases[] = {
        {{kD3D11Extension}, {{kSimpleProfile, 1}, {kStandardProfile, 1 + 30}}},
        {{kD3D11Extension, Sim::kProximityExtension}, {{kSimpleProfile, 1}, {kStandardProfile, 1 + 34}}},
        {{kD3D11Extension, Sim::kProExtension},
         {{kSimpleProfile, 1}, {kStandardProfile, 1 + 30}, {kProProfile, 1 + 46}}},
    };
    for (const Case& test : cases) {
        *Sim::Script<Sim::Actions>() = {};
        m_engine->Options().extensions = test.extensions;
        ASSERT_EQ(m_engine->CreateInstance(), zdxResult_Success);
        EXPECT_EQ(Sim::Read<Sim::InstanceRequest>().extensions, test.extensions);

        std::map<std::string, size_t> bindings;
        for (const Sim::Suggestion& suggestion : Sim::Read<Sim::Actions>().suggestions) {
            // A later suggestion for a profile replaces the earlier one in OpenXR, so the map
            // keeps the last. That is also why the engine's bindings and the library's have to go
            // out in one suggestion.
            bindings[suggestion.profile] = suggestion.bindings.size();
            EXPECT_EQ(suggestion.bindings.front().actionName, "fire");
        }
        EXPECT_EQ(bindings, test.bindings);
        // The next case enables other extensions, which are fixed when an instance is created, so
        // it needs a new one.
        m_engine->DestroyInstance();
    }
}

TEST_F(EngineHooks, OneSyncServesTheEngineAndTheLibrary) {
    Sim::Withhold({XR_EXT_HAND_TRACKING_EXTENSION_NAME});  // a tracked hand would take the controller's node
    StartEngine();
    const XrPosef aim{Sim::kNoRotation, {0.2f, -0.3f, -0.4f}};
    Sim::HoldController(Sim::kRight, aim);
    Sim::SetInput(kRightTrigger, 0.9f);
    // The engine has no action for the curl or for the X button. These two values show that the
    // library's own actions are synced as well.
    Sim::SetInput("/user/hand/right/input/trigger/curl_zq", 0.25f);
    Sim::SetInput("/user/hand/left/input/x/click", 1);
    // Starting the engine may already have synced, so the counts are cleared to measure a single
    // frame.
    Sim::ResetCallCounts();
    RunEngineFrame();

    const auto actions = Sim::Read<Sim::Actions>();
    // OpenXR lets a session attach action sets just once, so the library has to add its set to the
    // engine's call. The engine's set stays in front.
    ASSERT_THAT(actions.attached, ElementsAre(m_engine->ActionSet(), testing::_));
    // A sync updates the sets that it names and makes the others inactive. Both sets must
    // therefore be in the same call, or one side would lose its input.
    ASSERT_EQ(actions.synced.size(), 2u);
    EXPECT_EQ(actions.synced[1].actionSet, actions.attached[1]);
    EXPECT_TRUE(m_engine->IsFirePressed());

    zdxControllerState5 state{};
    ASSERT_EQ(zdx_GetControllerState5(zdxController_Left | zdxController_Right, &state), zdxResult_Success);
    EXPECT_NE(state.Buttons & zdxButton_X, 0u);
    EXPECT_FLOAT_EQ(state.Trigger[zdxHand_Right], 0.9f);
    EXPECT_FLOAT_EQ(state.TriggerCurl[zdxHand_Right], 0.25f);
    zdxPoseStatef hand{};
    ASSERT_EQ(zdx_GetNodePoseState3(zdxStateSource_Frame, zdxFrameIndex_Current, zdxNode_HandRight, &hand),
              zdxResult_Success);
    // The runtime was given the aim pose, and the hand's node lies 0.055 m behind it. Forward is
    // -z and the controller is not turned, so z becomes -0.4 + 0.055 = -0.345 while x and y stay.
    EXPECT_THAT(hand.Pose.Position, IsNear(XrVector3f{0.2f, -0.3f, -0.4f + 0.055f}));
    EXPECT_EQ(Sim::CallCount("xrSyncActions"), 1u);

    // The runtime has chosen the pro profile, of which the engine knows nothing.
    EXPECT_EQ(ProfileThatTheEngineSees(), kStandardProfile);
    EXPECT_THAT(m_log.Errors(), IsEmpty());
}

// The engine may bind profiles that the library has no name for. With a simple controller in the right hand the
// runtime can choose only the engine's simple profile, and the library has no answer to give.
TEST_F(EngineHooks, AProfileThatOnlyTheEngineKnowsIsNoAnswer) {
    StartEngine();
    // The library suggests nothing of its own for the simple profile, so a simple controller can
    // match just the engine's binding.
    Sim::Script<Sim::Controllers>()->sides[Sim::kRight].model = Sim::ControllerModel::Simple;
    RunEngineFrame();

    // The start value of -1 shows that None is written even though the call fails.
    zdxInteractionProfile profile = -1;
    EXPECT_EQ(zdx_GetCurrentInteractionProfile(zdxHand_Right, &profile), zdxResult_Failure);
    EXPECT_EQ(profile, zdxInteractionProfile_None);
    EXPECT_EQ(zdx_GetCurrentInteractionProfile(zdxHand_Left, &profile), zdxResult_Success);
    EXPECT_NE(profile, zdxInteractionProfile_None) << "the other hand has a controller of the library's";
}

TEST_F(EngineHooks, TheEnginesInputWorksWhenTheLibraryHasNoActionSet) {
    // The failure is armed before the start, because the library creates its action set while the
    // engine starts up.
    Sim::FailOnce("xrCreateActionSet");
    StartEngine();
    Sim::SetInput(kRightTrigger, 1);
    RunEngineFrame();
    EXPECT_TRUE(m_engine->IsFirePressed());
}

TEST_F(EngineHooks, AnEventReachesBothTheEngineAndTheLibrary) {
    StartEngine();
    Sim::PushEvent(XrEventDataDisplayRefreshRateChangedZQ{.fromDisplayRefreshRate = 90, .toDisplayRefreshRate = 72});
    XrEventDataBuffer event{XR_TYPE_EVENT_DATA_BUFFER};
    ASSERT_EQ(m_engine->Xr().xrPollEvent(m_engine->Instance(), &event), XR_SUCCESS);
    // The hook reads the event for the library but must leave the engine's buffer as the runtime
    // filled it.
    EXPECT_EQ(event.type, XR_TYPE_EVENT_DATA_DISPLAY_REFRESH_RATE_CHANGED_ZQ);

    // An empty poll must not handle what is left in the buffer.
    Sim::FailOnce("xrPollEvent", XR_EVENT_UNAVAILABLE);
    EXPECT_EQ(m_engine->Xr().xrPollEvent(m_engine->Instance(), &event), XR_EVENT_UNAVAILABLE);

    const std::vector<Support::Event> events = PollEvents();
    // The buffer still held the refresh rate event during the empty poll, so a second handling of
    // it would show up here as two events.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].As<zdxEventDisplayRefreshRateChange_>().ToRefreshRate, 72);
}

TEST_F(EngineHooks, TheEnginesLayersKeepTheirPlaceAndOnlyProjectionsGainFlags) {
    StartEngine();
    const auto* projection = m_engine->ProjectionLayer();
    // Each call runs a whole frame and returns the types and flags in the order in which the
    // runtime received them.
    const auto flagsOf = [&](const std::vector<const XrCompositionLayerBaseHeader*>& layers) {
        EXPECT_EQ(RunFrameWith(layers), XR_SUCCESS);
        std::vector<std::pair<XrStructureType, XrCompositionLayerFlags>> received;
        for (const Sim::Layer& layer : Sim::LastFrame().layers) {
            received.emplace_back(layer.type, layer.flags);
        }
        return received;
    };
    // A projection gains the blend flag only when something lies beneath it. The first one is at
    // the bottom and gets the correction alone, the second lies over the quad and gets both, and
    // the quad between them keeps its 0.
    EXPECT_THAT(
        flagsOf({projection, m_engine->QuadLayer(), projection}),
        ElementsAre(Pair(XR_TYPE_COMPOSITION_LAYER_PROJECTION, kCorrected), Pair(XR_TYPE_COMPOSITION_LAYER_QUAD, 0),
                    Pair(XR_TYPE_COMPOSITION_LAYER_PROJECTION, kCorrected | kBlended)));
    // A frame without layers is still ended with success, and the library adds nothing to it.
    EXPECT_THAT(flagsOf({}), IsEmpty());

    ASSERT_EQ(zdx_SetEyeFovPremultipliedAlphaMode(zdxBool_False), zdxResult_Success);
    // The projection is again the lowest layer, so it gets no blend flag, but the mode set above
    // still marks its alpha as unpremultiplied.
    EXPECT_THAT(flagsOf({projection}),
                ElementsAre(Pair(XR_TYPE_COMPOSITION_LAYER_PROJECTION, kCorrected | kUnpremultiplied)));
    EXPECT_EQ(projection->layerFlags, 0u) << "the engine's own record was changed";
}

TEST_F(EngineHooks, QueuedLayersGoUnderAndOverTheEngines) {
    StartEngine();
    // The library knows a queued layer by the address of its id, so both variables have to stay in
    // place until the frames have run.
    int32_t under = 0;
    int32_t over = 0;
    SetupQueuedLayer(DescribeLayer(zdxShape_Cylinder), under);
    SetupQueuedLayer(DescribeLayer(zdxShape_Quad), over);
    SubmitQueuedLayer(under, 0);
    SubmitQueuedLayer(over, zdxQueuedLayerFlag_Overlay);
    // Queued calls are carried out by frames and not when they are made, so two frames run and the
    // second one is judged.
    RunEngineFrame();
    RunEngineFrame();

    // The library's layers come once for each eye.
    const Sim::Frame frame = Sim::LastFrame();
    ASSERT_THAT(LayerTypes(frame),
                ElementsAre(XR_TYPE_COMPOSITION_LAYER_CYLINDER_KHR, XR_TYPE_COMPOSITION_LAYER_CYLINDER_KHR,
                            XR_TYPE_COMPOSITION_LAYER_PROJECTION, XR_TYPE_COMPOSITION_LAYER_QUAD,
                            XR_TYPE_COMPOSITION_LAYER_QUAD));
    // The projection comes third, after the cylinder's two entries. With those beneath it, it must
    // be blended or it would hide them.
    EXPECT_EQ(frame.layers[2].flags, kCorrected | kBlended);
    // The overlay quad is placed in the engine's own space, so that it lines up with what the
    // engine draws.
    EXPECT_EQ(frame.layers[3].space, m_engine->AppSpace());
    EXPECT_THAT(m_log.Errors(), IsEmpty());
}

TEST_F(EngineHooks, FramesAreCountedFromZeroAndTrackedWhenTheyBegin) {
    StartEngine();
    // StartEngine has already run a frame, and that one has the index 0.
    const XrTime firstDisplayTime = Sim::LastFrame().displayTime;
    const XrPosef head{Sim::Turn(Sim::kAxisY, 0.5f), {1, 2, 3}};
    // The head is moved before the second frame, so its pose can be found only if tracking is read
    // anew for that frame.
    Sim::HoldHead(head);
    RunEngineFrame();

    double seconds = 0;
    ASSERT_EQ(zdx_GetPredictedDisplayTime(0, &seconds), zdxResult_Success);
    // Index 0 must still give the first frame's time after a second frame has run.
    EXPECT_DOUBLE_EQ(seconds, Sim::ToSeconds(firstDisplayTime));
    zdxPoseStatef state{};
    ASSERT_EQ(zdx_GetNodePoseState3(zdxStateSource_Frame, zdxFrameIndex_Current, zdxNode_Head, &state),
              zdxResult_Success);
    EXPECT_THAT(state.Pose, IsNear(head));
    EXPECT_DOUBLE_EQ(state.Time, Sim::ToSeconds(Sim::LastFrame().displayTime));
}

TEST_F(EngineHooks, TheNextWaitMayComeBeforeTheLastFrameIsBegunOrEnded) {
    StartEngine();
    ASSERT_EQ(m_engine->WaitFrame(), XR_SUCCESS);
    // The first frame's time is saved now, because the next wait replaces the predicted time in
    // the simulation.
    const XrTime first = Sim::Read<Sim::Display>().predictedTime;

    // The runtime holds this wait until the frame before it is begun.
    std::promise<void> entered;
    // The promise is fulfilled as soon as the second wait arrives at the runtime, before it can
    // return.
    Sim::BeforeCall("xrWaitFrame", [&] { entered.set_value(); });
    XrFrameState next{XR_TYPE_FRAME_STATE};
    // The wait needs a thread of its own. It returns only after the frame before it is begun, and
    // this thread is the one that begins it, so waiting here would never end.
    auto wait =
        std::async(std::launch::async, [&] { return m_engine->Xr().xrWaitFrame(m_engine->Session(), nullptr, &next); });
    // Without this the first frame could be begun before the second wait has arrived, and the
    // order under test would not occur.
    entered.get_future().wait();
    EXPECT_EQ(m_engine->BeginFrame(), XR_SUCCESS);
    ASSERT_EQ(wait.get(), XR_SUCCESS);

    // The second wait has already returned a newer time, yet this frame must be ended with the
    // time of its own wait.
    EXPECT_EQ(m_engine->EndFrame(std::array{m_engine->ProjectionLayer()}), XR_SUCCESS);
    EXPECT_EQ(Sim::LastFrame().displayTime, first);
    EXPECT_EQ(m_engine->BeginFrame(), XR_SUCCESS);
    EXPECT_EQ(m_engine->EndFrame(std::array{m_engine->ProjectionLayer()}), XR_SUCCESS);
    // The second frame gets the time of the second wait. Its record is read only after wait.get(),
    // when the other thread has finished writing it.
    EXPECT_EQ(Sim::LastFrame().displayTime, next.predictedDisplayTime);
}

TEST_F(EngineHooks, TheRuntimesFailuresReachTheEngineAndTheNextFrameWorks) {
    StartEngine();
    // Each entry pairs the runtime function that fails with the text that the library logs for it.
    // Polling and syncing are logged as the call itself, the three frame calls under the library's
    // own step.
    const std::pair<const char*, const char*> cases[] = {
        {"xrPollEvent", "xrPollEvent(instance, eventData)"},
        {"xrSyncActions", "xrSyncActions(session, &newSyncInfo)"},
        {"xrWaitFrame", "WaitToBeginFrame_Internal() FAILED"},
        {"xrBeginFrame", "BeginFrame_Internal() FAILED"},
        {"xrEndFrame", "EndFrame_Internal() FAILED"},
    };
    for (const auto& [function, message] : cases) {
        SCOPED_TRACE(function);
        const uint64_t frames = Sim::LastFrame().number;
        m_log.Clear();
        Sim::FailOnce(function, XR_ERROR_OUT_OF_MEMORY);
        // The engine must see the runtime's own code, not a general failure in its place.
        EXPECT_EQ(m_engine->RunFrame(), XR_ERROR_OUT_OF_MEMORY);
        EXPECT_EQ(m_log.Count(zdxLogLevel_Error, message), 1);
        EXPECT_EQ(m_engine->RunFrame(), XR_SUCCESS);
        // The count rises by one over two frames: the failed frame adds none and the next adds
        // one.
        EXPECT_EQ(Sim::LastFrame().number, frames + 1);
    }
}

TEST_F(EngineHooks, AFailedSuggestionReachesTheEngine) {
    ASSERT_EQ(m_engine->CreateInstance(), zdxResult_Success);
    // No session exists yet, so the action sets are not attached. OpenXR refuses new actions and
    // suggestions once they are, which is why this test creates the instance alone.
    XrAction action = XR_NULL_HANDLE;
    const XrActionCreateInfo actionInfo{
        XR_TYPE_ACTION_CREATE_INFO, nullptr, "jump", XR_ACTION_TYPE_BOOLEAN_INPUT, 0, nullptr, "Jump"};
    MUST_SUCCEED(m_engine->Xr().xrCreateAction(m_engine->ActionSet(), &actionInfo, &action));
    const XrActionSuggestedBinding binding{action, m_engine->ToPath(kRightTrigger)};
    const XrInteractionProfileSuggestedBinding suggestion{XR_TYPE_INTERACTION_PROFILE_SUGGESTED_BINDING, nullptr,
                                                          m_engine->ToPath(kStandardProfile), 1, &binding};
    const auto suggest = [&] {
        return m_engine->Xr().xrSuggestInteractionProfileBindings(m_engine->Instance(), &suggestion);
    };
    // The hook needs the profile's name to know which bindings to add. When the name cannot be
    // read, the engine gets XR_ERROR_PATH_INVALID and not the code of the failed call.
    Sim::FailOnce("xrPathToString");
    EXPECT_EQ(suggest(), XR_ERROR_PATH_INVALID);
    for (const uint64_t nth : {1, 2}) {  // the standard profile's, and the pro one's
        // One suggestion by the engine becomes two runtime calls. Failing the second as well shows
        // that the success of the first does not hide it.
        Sim::FailNth("xrSuggestInteractionProfileBindings", nth, XR_ERROR_OUT_OF_MEMORY);
        EXPECT_EQ(suggest(), XR_ERROR_OUT_OF_MEMORY);
    }
}

TEST_F(EngineHooks, WithoutACompositorEveryCallIsPassedOn) {
    Sim::g_pluginHost.offersGraphics = false;
    // The library's initialization fails without graphics, but the engine still has its instance
    // and can create a session.
    ASSERT_EQ(m_engine->CreateInstance(), zdxResult_Failure);
    m_engine->CreateSession();
    ExpectFrameGoesStraightThrough();
    // The library has no action set to add, so the engine's is attached alone.
    EXPECT_THAT(Sim::Read<Sim::Actions>().attached, ElementsAre(m_engine->ActionSet()));
    EXPECT_EQ(ProfileThatTheEngineSees(), kStandardProfile);
}

TEST_F(EngineHooks, TheEngineGoesOnAfterTheLibraryIsShutDown) {
    StartEngine();
    // The engine keeps the hooked functions in its table after this, so they have to go on passing
    // its calls to the runtime.
    Shutdown();
    ExpectFrameGoesStraightThrough();
}

TEST_F(EngineHooks, FramesAreNotLostWhileTheLibraryKnowsOfNoRunningSession) {
    // The library learns that the session runs from the states that the engine reports. Without
    // them it must let frames through and not hold them back.
    m_engine->Options().reportsSessionStates = false;
    StartEngine();
    ExpectFrameGoesStraightThrough();

    // Nor is one that is under way when the engine reports the stop.
    zdx_UnityOpenXR_OnSessionStateChange(XR_SESSION_STATE_IDLE, XR_SESSION_STATE_READY);
    const uint64_t frames = Sim::LastFrame().number;
    // The stop is reported between the begin and the end of the frame. A begun frame must still be
    // ended, although the library no longer counts the session as running.
    Sim::AfterCall("xrBeginFrame", [] {
        zdx_UnityOpenXR_OnSessionStateChange(XR_SESSION_STATE_SYNCHRONIZED, XR_SESSION_STATE_STOPPING);
    });
    RunEngineFrame();
    EXPECT_EQ(Sim::LastFrame().number, frames + 1);
}

TEST_F(EngineHooks, WithoutTheEnginesResolverTheHooksHaveNothingToCall) {
    StartEngine();
    // The functions and handles are copied first, because the hooks are called here after the
    // engine has destroyed its instance.
    const Sim::EngineFunctions xr = m_engine->Xr();
    XrInstance instance = m_engine->Instance();
    XrSession session = m_engine->Session();
    m_engine->DestroyInstance();
    PFN_xrVoidFunction function = nullptr;
    const XrInstanceCreateInfo createInfo{XR_TYPE_INSTANCE_CREATE_INFO};
    // The list is evaluated from left to right. It includes a null name and a null begin record,
    // so the hooks have to answer before they read either. With no resolver to pass a call to, all
    // four give the same error.
    const std::vector unresolved{xr.xrGetInstanceProcAddr(instance, "xrLocateSpace", &function),
                                 xr.xrGetInstanceProcAddr(instance, nullptr, &function),
                                 xr.xrCreateInstance(&createInfo, &instance), xr.xrBeginFrame(session, nullptr)};
    EXPECT_THAT(unresolved, testing::Each(XR_ERROR_FUNCTION_UNSUPPORTED));
}

}  // namespace
