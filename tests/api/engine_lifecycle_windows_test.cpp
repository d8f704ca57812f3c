// What the engine reports of itself, its instance and its session, in good order and out of it.
#include <gmock/gmock.h>

#include <chrono>
#include <cstring>
#include <future>

#include "sim/headset/controllers.h"
#include "sim/headset/instance.h"
#include "support/engine_fixture.h"

namespace {

using Support::CreateInstanceThroughTheHook;
using Support::DestroyInstanceUnseen;
using Support::Hook;
using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

// The stand-in's resolver under another address.
XrResult XRAPI_CALL OtherResolver(XrInstance instance, const char* name, PFN_xrVoidFunction* function) {
    return Sim::Engine::LoaderResolver()(instance, name, function);
}

bool Ask(zdxResult (*query)(zdxBool*)) {
    zdxBool answer = zdxBool_False;
    MUST_SUCCEED(query(&answer));
    return answer != zdxBool_False;
}

zdxTrackingOrigin TrackingOrigin() {
    zdxTrackingOrigin origin = zdxTrackingOrigin_Stage;
    MUST_SUCCEED(zdx_GetTrackingOriginType2(&origin));
    return origin;
}

// A runtime destroys what is left on a session or an instance; the headset reports that with XR_SUCCESS.
void ExpectNoDeadHandleUsed() {
    for (const Sim::Violation& violation : Sim::TakeViolations()) {
        EXPECT_EQ(violation.result, XR_SUCCESS) << violation.text;
    }
}

class EngineLifecycle : public Support::EngineTest {
protected:
    // Sets a queued layer up, unless it still exists, and sees it and the controllers work beside the engine's own.
    void ExpectLibraryAtWork() {
        m_trigger += 0.125f;
        Sim::SetInput("/user/hand/left/input/trigger/value", m_trigger);
        SetupQueuedLayer(DescribeLayer(zdxShape_Quad), m_layerId);
        SubmitQueuedLayer(m_layerId, zdxQueuedLayerFlag_Overlay);
        RunEngineFrame();

        const Sim::Frame frame = Sim::LastFrame();
        ASSERT_EQ(frame.layers.size(), 3u);
        EXPECT_EQ(frame.layers[2].space, m_engine->AppSpace());
        zdxControllerState5 state{};
        ASSERT_EQ(zdx_GetControllerState5(zdxController_Left, &state), zdxResult_Success);
        EXPECT_EQ(state.Trigger[zdxHand_Left], m_trigger);
    }

    // Destroys the session, with the report of its end or without it, and makes the next one; m_log is then empty.
    void StartNextSession(bool endReported) {
        m_engine->Options().reportsSessionDestroy = endReported;
        m_engine->DestroySession();
        m_engine->CreateSession();
        m_engine->Options().reportsSessionDestroy = true;
        RunEngineFrame();
        m_log.Clear();
    }

    // Asks for an anchor 1 m ahead; the engine's next poll hands its completion over.
    static void RequestAnchor() {
        const zdxSpatialAnchorCreateInfo info{zdxReferenceSpaceType_Local, {{0, 0, 0, 1}, {0, 0, -1}}, 1000.5};
        uint64_t request = 0;
        MUST_SUCCEED(zdx_CreateSpatialAnchor(&info, &request));
    }

    int32_t m_layerId = 0;
    float m_trigger = 0;
};

TEST_F(EngineLifecycle, TheDeviceCallbackIsRegisteredFromLoadToUnload) {
    ASSERT_EQ(Sim::g_pluginHost.deviceCallbacks.size(), 1u);
    UnityPluginUnload();
    EXPECT_THAT(Sim::g_pluginHost.deviceCallbacks, IsEmpty());
    UnityPluginUnload();
    EXPECT_EQ(m_engine->CreateInstance(), zdxResult_Failure) << "the engine's interfaces are still in use";

    UnityPluginLoad(nullptr);
    Sim::g_pluginHost.offersGraphics = false;
    UnityPluginLoad(Sim::InterfaceRegistry());
    EXPECT_THAT(Sim::g_pluginHost.deviceCallbacks, IsEmpty());
}

TEST_F(EngineLifecycle, OnlyDirect3D11GetsACompositor) {
    struct Case {
        Sim::PluginHost host;
        zdxResult result;
        const char* message;
    };
    const Case cases[] = {
        {{.offersGraphics = false}, zdxResult_Failure, "Unable to obtain IUnityGraphics"},
        {{.renderer = 99}, zdxResult_OperationFailed, "Unsupported Graphics API: 99"},
        {{.renderer = Sim::kRendererOpenGLES}, zdxResult_Unsupported, "Unable to create compositor: -1004"},
        {{.offersD3D11 = false}, zdxResult_Success, "Unable to obtain IUnityGraphicsD3D11 interface"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.message);
        Sim::g_pluginHost = test.host;
        UnityPluginLoad(Sim::InterfaceRegistry());
        m_log.Clear();
        EXPECT_EQ(m_engine->CreateInstance(), test.result);
        EXPECT_EQ(zdx_GetInitialized() == zdxBool_True, test.result == zdxResult_Success);
        EXPECT_EQ(m_log.Count(test.message), 1);
        m_engine->DestroyInstance();
    }
}

TEST_F(EngineLifecycle, RecordsAreSizedByTheClientVersion) {
    // The depth format came with version 1.17; DescribeLayer starts from zeros and asks for none.
    for (const int32_t minor : {16, 17}) {
        m_engine->Options().clientVersion = {1, minor, 0};
        StartEngine();
        EXPECT_EQ(DescribeLayer(zdxShape_EyeFov, zdxLayout_Stereo).DepthFormat == zdxTextureFormat_None, minor == 17);
        m_engine->DestroyInstance();
    }
}

TEST_F(EngineLifecycle, AnotherMakersRuntimeIsLeftToTheEngine) {
    Sim::Script<Sim::RuntimeIdentity>()->name = "Other";
    EXPECT_EQ(m_engine->CreateInstance(), zdxResult_OperationFailed);
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error, "CompositorOpenXR::PreInitialize() returns failure"), 1);
    EXPECT_EQ(zdx_PreInitialize3(), zdxResult_WrongState);

    m_engine->CreateSession();
    RunEngineFrame();
    EXPECT_EQ(Sim::LastFrame().number, 1u);
    EXPECT_GT(m_log.Count(zdxLogLevel_Error, "Compositor invalid"), 0);
}

TEST_F(EngineLifecycle, TheAppSpaceGivesTheTrackingOrigin) {
    Sim::HoldHead({Sim::kNoRotation, {0.5f, 0, 0}});
    for (const bool hasClock : {true, false}) {
        SCOPED_TRACE(hasClock);
        if (!hasClock) {
            Sim::Withhold({XR_KHR_CONVERT_TIMESPEC_TIME_EXTENSION_NAME});
        }
        ASSERT_EQ(m_engine->CreateInstance(), zdxResult_Success);
        m_engine->CreateSession();
        EXPECT_EQ(TrackingOrigin(), zdxTrackingOrigin_Local);
        m_engine->SetAppSpace(XR_REFERENCE_SPACE_TYPE_STAGE);
        EXPECT_EQ(TrackingOrigin(), zdxTrackingOrigin_Floor);
        m_engine->SetAppSpace(XR_REFERENCE_SPACE_TYPE_VIEW);
        EXPECT_EQ(TrackingOrigin(), zdxTrackingOrigin_View);
        EXPECT_THAT(m_log.Errors(), IsEmpty());

        m_engine->SetAppSpace(XR_REFERENCE_SPACE_TYPE_LOCAL, {Sim::kNoRotation, {0, 0.01f, 0}});
        EXPECT_EQ(TrackingOrigin(), zdxTrackingOrigin_Floor);
        EXPECT_THAT(m_log.Errors(), ElementsAre(testing::HasSubstr("Unable to match appSpace to a TrackingOrigin")));

        // A locate that fails is no match, and is logged under the text of its own call.
        m_log.Clear();
        Sim::FailAlways("xrLocateSpace");
        m_engine->SetAppSpace(XR_REFERENCE_SPACE_TYPE_STAGE);
        Sim::StopFailing("xrLocateSpace");
        EXPECT_EQ(TrackingOrigin(), zdxTrackingOrigin_Floor);
        for (const std::string reference : {"m_xrLocalSpace", "m_xrViewSpace", "m_xrStageSpace"}) {
            const std::string call = "xrLocateSpace(appSpace, " + reference + ", xrTime, &spaceLocation)";
            EXPECT_EQ(m_log.Count(zdxLogLevel_Error, "[XRCMD][failure] [XR_ERROR_RUNTIME_FAILURE]: " + call + ", "), 1);
            EXPECT_EQ(m_log.Count(zdxLogLevel_Error, "OpenXR error: XR_ERROR_RUNTIME_FAILURE, cmd " + call), 1);
        }
        m_engine->DestroyInstance();
        m_log.Clear();
    }
}

TEST_F(EngineLifecycle, TheStatusFollowsTheEnginesReportsAndTheLibraryNeverBeginsOrEndsTheSession) {
    StartEngine();
    const auto statusAfter = [&](void (*change)()) {
        change();
        RunEngineFrame();
        return std::vector{Ask(zdx_GetAppHasVrFocus2), Ask(zdx_GetAppHasInputFocus), Ask(zdx_GetAppShouldQuit2)};
    };
    EXPECT_THAT(statusAfter([] { Sim::SetFocused(false); }), ElementsAre(true, false, false));
    EXPECT_THAT(statusAfter([] { Sim::SetFocused(true); }), ElementsAre(true, true, false));
    EXPECT_THAT(statusAfter(Sim::TakeOff), ElementsAre(false, false, false));
    EXPECT_THAT(statusAfter(Sim::PutOn), ElementsAre(true, true, false));
    ExpectLibraryAtWork();
    EXPECT_THAT(statusAfter(Sim::RequestExit), ElementsAre(false, false, true));

    EXPECT_EQ(Sim::CallCount("xrBeginSession"), 2u);
    EXPECT_EQ(Sim::CallCount("xrEndSession"), 2u);
    EXPECT_THAT(m_log.Errors(), IsEmpty());
}

TEST_F(EngineLifecycle, GoesOnInANewSessionAndInANewInstance) {
    ASSERT_EQ(m_engine->CreateInstance(), zdxResult_Success);
    const std::vector<std::string> withoutSession = Sim::LiveHandles();
    m_engine->CreateSession();
    ExpectLibraryAtWork();

    // The session is focused and has not stopped.
    m_engine->DestroySession();
    EXPECT_EQ(Sim::LiveHandles(), withoutSession);
    EXPECT_FALSE(Ask(zdx_GetAppHasInputFocus));
    m_engine->CreateSession();
    ExpectLibraryAtWork();

    m_engine->DestroyInstance();
    EXPECT_EQ(zdx_GetInitialized(), zdxBool_False);
    Support::ExpectHeadsetLeftClean();
    ASSERT_EQ(m_engine->CreateInstance(), zdxResult_Success);
    m_engine->CreateSession();
    ExpectLibraryAtWork();
    EXPECT_THAT(m_log.Errors(), IsEmpty());
}

// Without a session there is no input focus, so nothing is connected, pressed or tracked, whatever was before.
TEST_F(EngineLifecycle, WithoutASessionThereIsNoInput) {
    const auto buttons = [] {
        zdxControllerState5 state{};
        MUST_SUCCEED(zdx_GetControllerState5(zdxController_None, &state));
        return state.Buttons;
    };
    const auto masks = [] {
        zdxController connected = zdxController_None, active = zdxController_None;
        MUST_SUCCEED(zdx_GetConnectedControllers2(&connected));
        MUST_SUCCEED(zdx_GetActiveController2(&active));
        return std::vector{connected, active};
    };
    Sim::SetInput("/user/hand/right/input/a/click", 1);
    StartEngine();
    RunEngineFrame();
    ASSERT_EQ(buttons(), zdxButton_A);
    ASSERT_THAT(masks(), ElementsAre(zdxController_BothHands, zdxController_BothHands));

    m_engine->DestroySession();
    EXPECT_THAT(masks(), ElementsAre(zdxController_None, zdxController_None));
    EXPECT_FALSE(Ask(zdx_GetHandTrackingEnabled));
    EXPECT_EQ(buttons(), 0u);
    m_engine->CreateSession();
    RunEngineFrame();
    EXPECT_EQ(buttons(), zdxButton_A);
}

TEST_F(EngineLifecycle, TheEndOfTheInstanceIsAlsoThatOfTheSession) {
    StartEngine();
    ExpectLibraryAtWork();
    zdx_UnityOpenXR_OnInstanceDestroy(reinterpret_cast<uint64_t>(m_engine->Instance()));
    m_engine->Options().reportsSessionDestroy = false;
    m_engine->DestroyInstance();
    Support::ExpectHeadsetLeftClean();

    // Without a session of its own yet, the next compositor must not fall back on the dead one.
    ASSERT_EQ(m_engine->CreateInstance(), zdxResult_Success);
    const zdxLayerDesc desc = DescribeLayer(zdxShape_Quad);
    EXPECT_LT(zdx_SetupLayer(LayerDevice(), &desc, &m_layerId), zdxResult_Success);
}

TEST_F(EngineLifecycle, WhatWasDestroyedUnreportedIsNotUsedAgain) {
    StartEngine();
    ExpectLibraryAtWork();
    ASSERT_EQ(zdx_InitializeAspexPassthrough(), zdxResult_Success);
    m_engine->Options() = {.reportsSessionDestroy = false, .reportsInstanceDestroy = false};
    m_engine->DestroySession();
    m_engine->CreateSession();
    ExpectLibraryAtWork();
    EXPECT_EQ(zdx_GetAspexPassthroughInitializationState(), zdxResult_Success);
    ExpectNoDeadHandleUsed();

    m_engine->DestroyInstance();
    m_engine->Options() = {};
    StartEngine();
    ExpectLibraryAtWork();
    ExpectNoDeadHandleUsed();
}

TEST_F(EngineLifecycle, ARepeatedReportOrHookDisturbsNothing) {
    StartEngine();
    const std::vector<std::string> handles = Sim::LiveHandles();
    auto* const hooked = reinterpret_cast<void*>(m_engine->Xr().xrGetInstanceProcAddr);
    EXPECT_EQ(Hook(Sim::Engine::LoaderResolver()), hooked);
    EXPECT_EQ(Hook(m_engine->Xr().xrGetInstanceProcAddr), hooked);
    zdx_UnityOpenXR_OnSessionCreate(reinterpret_cast<uint64_t>(m_engine->Session()));
    EXPECT_THAT(m_log.Errors(), IsEmpty());

    const XrInstanceCreateInfo createInfo{.type = XR_TYPE_INSTANCE_CREATE_INFO,
                                          .applicationInfo = {"Second", 1, "", 0, XR_CURRENT_API_VERSION}};
    XrInstance second = XR_NULL_HANDLE;
    EXPECT_EQ(m_engine->Xr().xrCreateInstance(&createInfo, &second), XR_ERROR_LIMIT_REACHED);

    EXPECT_EQ(Sim::LiveHandles(), handles);
    ExpectLibraryAtWork();
    double seconds = 0;
    EXPECT_EQ(zdx_GetTimeInSeconds(&seconds), zdxResult_Success);
    EXPECT_GT(seconds, 0) << "the engine's extensions were forgotten";
}

TEST_F(EngineLifecycle, ASecondCompositorOnTheSameInstanceLeavesTheEnginesFramesAlone) {
    StartEngine();
    ExpectLibraryAtWork();
    EXPECT_EQ(zdx_UnityOpenXR_OnInstanceCreate(reinterpret_cast<uint64_t>(m_engine->Instance())), zdxResult_Success);
    Sim::SetInput("/user/hand/right/input/trigger/value", 1);
    RunEngineFrame();
    EXPECT_EQ(Sim::LastFrame().layers.size(), 1u);
    EXPECT_TRUE(m_engine->IsFirePressed());
    EXPECT_THAT(m_log.Errors(), IsEmpty());
}

TEST_F(EngineLifecycle, HookingAgainProbesAgainAndOnlyAnotherResolverUnbinds) {
    Hook(Sim::Engine::LoaderResolver());
    Hook(Sim::Engine::LoaderResolver());
    EXPECT_EQ(m_log.Count("All OpenXR API Entires unbound."), 1);
    EXPECT_EQ(Sim::CallCount("xrCreateInstance"), 2u);

    StartEngine();
    m_engine->Options().reportsInstanceDestroy = false;
    m_engine->DestroyInstance();
    Hook(OtherResolver);
    EXPECT_EQ(m_log.Count("All OpenXR API Entires unbound."), 1);
    EXPECT_EQ(zdx_GetInitialized(), zdxBool_False);
    ExpectNoDeadHandleUsed();
}

// The library must not probe the runtime then: the probe binds the dispatch table to an instance of its own, unbinds it
// when that is gone, and forgets which extensions the engine enabled.
TEST_F(EngineLifecycle, AResolverHandedOverBeforeTheEnginesInstanceIsReportedKeepsThatInstancesTables) {
    XrInstance instance = XR_NULL_HANDLE;
    ASSERT_EQ(CreateInstanceThroughTheHook({XR_KHR_CONVERT_TIMESPEC_TIME_EXTENSION_NAME}, instance), XR_SUCCESS);

    Sim::ResetCallCounts();
    Hook(OtherResolver);
    EXPECT_EQ(Sim::CallCount("xrCreateInstance"), 0u) << "no probe instance";
    ASSERT_EQ(zdx_UnityOpenXR_OnInstanceCreate(reinterpret_cast<uint64_t>(instance)), zdxResult_Success);
    double seconds = 0;
    EXPECT_EQ(zdx_GetTimeInSeconds(&seconds), zdxResult_Success) << "the engine's extension was forgotten";
    EXPECT_GT(seconds, 0);

    zdx_UnityOpenXR_OnInstanceDestroy(reinterpret_cast<uint64_t>(instance));
    EXPECT_EQ(DestroyInstanceUnseen(instance), XR_SUCCESS);
}

// The library's own mode keeps its instance when the engine makes one (own_mode_reports_windows_test.cpp). The
// engine's is remembered, with the extensions that the engine enabled on it, until the engine reports it.
TEST_F(EngineLifecycle, AnInstanceMadeInTheLibrarysOwnModeIsTakenWithItsExtensionsWhenReportedAfterThatMode) {
    Sim::Script<Sim::InstanceLimit>()->allowsSeveral = true;
    StartSession();
    XrInstance instance = XR_NULL_HANDLE;
    ASSERT_EQ(CreateInstanceThroughTheHook({XR_KHR_CONVERT_TIMESPEC_TIME_EXTENSION_NAME}, instance), XR_SUCCESS);
    RunFrame();
    Shutdown();

    ASSERT_EQ(zdx_UnityOpenXR_OnInstanceCreate(reinterpret_cast<uint64_t>(instance)), zdxResult_Success);
    double seconds = 0;
    EXPECT_EQ(zdx_GetTimeInSeconds(&seconds), zdxResult_Success);
    EXPECT_GT(seconds, 0);
    const uint64_t userId = 7;
    uint64_t user = 0;
    EXPECT_EQ(zdx_CreateSpaceUser(&userId, &user), zdxResult_Unsupported)
        << "the library's own instance had the extension, and the engine's has not";

    zdx_UnityOpenXR_OnInstanceDestroy(reinterpret_cast<uint64_t>(instance));
    EXPECT_EQ(DestroyInstanceUnseen(instance), XR_SUCCESS);
}

TEST_F(EngineLifecycle, AResolverHandedOverInTheLibrarysOwnModeLeavesItsCompositorAtWork) {
    StartSession();
    RunFrame();
    const std::vector<std::string> handles = Sim::LiveHandles();
    Sim::ResetCallCounts();
    Hook(Sim::Engine::LoaderResolver());
    EXPECT_EQ(Sim::CallCount("xrCreateInstance"), 0u) << "no probe instance";
    EXPECT_EQ(zdx_GetInitialized(), zdxBool_True);

    const uint64_t frames = Sim::LastFrame().number;
    RunFrame();
    EXPECT_EQ(Sim::LastFrame().number, frames + 1);
    EXPECT_EQ(Sim::LiveHandles(), handles);
    double seconds = 0;
    EXPECT_EQ(zdx_GetTimeInSeconds(&seconds), zdxResult_Success);
    EXPECT_THAT(m_log.Errors(), IsEmpty());
    Shutdown();
}

// The own mode's wait keeps its share over the runtime's wait, which waits for the begin of the frame before on another
// thread. A resolver handed over meanwhile changes no session, and must not wait for that share: it would keep the
// begin out, and with it the wait and every frame after it.
TEST_F(EngineLifecycle, AResolverHandedOverInTheLibrarysOwnModeDoesNotWaitForAFrameThatWaits) {
    StartSession();
    RunFrame();
    Sim::Script<Sim::Display>()->patience = 3s;  // a wait that is never let through fails, instead of hanging
    const int32_t waited = m_frameIndex;
    ASSERT_EQ(zdx_WaitToBeginFrame(waited), zdxResult_Success);
    auto nextWait = std::async(std::launch::async, [&] { return zdx_WaitToBeginFrame(waited + 1); });
    ASSERT_EQ(nextWait.wait_for(200ms), std::future_status::timeout)
        << "the headset holds the next wait until the begin";

    auto handOver = std::async(std::launch::async, [] { Hook(Sim::Engine::LoaderResolver()); });
    EXPECT_EQ(handOver.wait_for(1s), std::future_status::ready) << "the hand-over waited for the frame's wait";
    EXPECT_EQ(zdx_BeginFrame4(waited, nullptr), zdxResult_Success);
    EXPECT_EQ(nextWait.get(), zdxResult_Success);
    handOver.get();
    EXPECT_EQ(EndFrame(waited, {Submit(m_eyeLayer, waited)}), zdxResult_Success);
    EXPECT_EQ(zdx_BeginFrame4(waited + 1, nullptr), zdxResult_Success);
    EXPECT_EQ(EndFrame(waited + 1, {Submit(m_eyeLayer, waited + 1)}), zdxResult_Success);
    m_frameIndex = waited + 2;
    const uint64_t frames = Sim::LastFrame().number;
    RunFrame();
    EXPECT_EQ(Sim::LastFrame().number, frames + 1);
    EXPECT_THAT(m_log.Errors(), IsEmpty());
    Shutdown();
}

// A space is a child of its session in OpenXR, so it ends with it, whether the engine reports that end or not.
TEST_F(EngineLifecycle, ASpaceOfTheEnginesLastSessionIsNotTakenForAlive) {
    StartEngine();
    for (const bool reported : {true, false}) {
        SCOPED_TRACE(reported ? "the end of the session reported" : "a new session without a report of the end");
        RequestAnchor();
        RunEngineFrame();
        uint64_t space = 0;
        for (const Support::Event& event : PollEvents()) {
            if (event.EventType == zdxEventType_SpatialAnchorCreateComplete) {
                // The poll leaves out the padding after the type, so the space follows the result at 20.
                std::memcpy(&space, event.EventData + 16, sizeof(space));
            }
        }
        ASSERT_NE(space, 0u);
        zdxSpaceLocationf location{};
        EXPECT_EQ(zdx_LocateSpace2(&location, &space, zdxTrackingOrigin_Local), zdxResult_Success);

        StartNextSession(reported);
        EXPECT_EQ(zdx_LocateSpace2(&location, &space, zdxTrackingOrigin_Local), zdxResult_InvalidArgument);
        EXPECT_EQ(m_log.Count(zdxLogLevel_Error, "LocateSpace: invalid space"), 1);
        ExpectNoDeadHandleUsed();
    }
}

// A request is the session's, as the results that the runtime keeps for it are: it ends with the session too.
TEST_F(EngineLifecycle, ASpaceQueryOfTheEnginesLastSessionIsRefusedInTheNext) {
    StartEngine();
    for (const bool reported : {true, false}) {
        SCOPED_TRACE(reported ? "the end of the session reported" : "a new session without a report of the end");
        const zdxSpaceQueryInfo query{.MaxQuerySpaces = 100, .Timeout = 0.25};
        uint64_t request = 0;
        ASSERT_EQ(zdx_QuerySpaces(&query, &request), zdxResult_Success);
        uint32_t count = 0;
        ASSERT_EQ(zdx_RetrieveSpaceQueryResults(&request, 0, &count, nullptr), zdxResult_Success);
        ASSERT_GT(count, 0u) << "the count alone leaves the results to be taken";

        StartNextSession(reported);
        Sim::ResetCallCounts();
        EXPECT_EQ(zdx_RetrieveSpaceQueryResults(&request, 0, &count, nullptr), zdxResult_InvalidArgument);
        EXPECT_EQ(Sim::CallCount("xrRetrieveSpaceQueryResultsZQ"), 0u);
        EXPECT_EQ(m_log.Count(zdxLogLevel_Error, "zdx_RetrieveSpaceQueryResults: invalid requestId"), 1);
        ExpectNoDeadHandleUsed();
    }
}

// The events that wait for the engine tell of its session: of spaces and requests that end with it.
TEST_F(EngineLifecycle, EventsOfTheEnginesLastSessionAreNotHandedOutInTheNext) {
    StartEngine();
    for (const bool reported : {true, false}) {
        SCOPED_TRACE(reported ? "the end of the session reported" : "a new session without a report of the end");
        RequestAnchor();
        const zdxSpaceQueryInfo query{.MaxQuerySpaces = 100, .Timeout = 0.25};
        uint64_t request = 0;
        ASSERT_EQ(zdx_QuerySpaces(&query, &request), zdxResult_Success);
        RunEngineFrame();  // the engine's poll hands their completions over

        StartNextSession(reported);
        EXPECT_THAT(PollEvents(), IsEmpty());
        ExpectNoDeadHandleUsed();
    }
}

TEST_F(EngineLifecycle, TheLibrarysOwnModeWorksAfterTheEngineHasLeft) {
    StartEngine();
    m_engine->DestroyInstance();
    const uint64_t frames = Sim::LastFrame().number;
    StartSession();
    RunFrame();
    EXPECT_EQ(Sim::LastFrame().number, frames + 1);
    Shutdown();
}

}  // namespace
