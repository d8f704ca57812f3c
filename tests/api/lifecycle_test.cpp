/*
 * Takes the library through its life against a simulated headset: probe, initialization, first
 * layer, frames and shutdown. The tests script the runtime, its extensions, the system and audio
 * names, or the failure of one call before the step that reads them, because each step acts on
 * what it finds at that moment. They then compare results, log lines and the simulator's record of
 * calls. What the probe found outlives a shutdown, while the compositor and its session do not.
 * Several tests end a failure or a shutdown by checking that the simulated headset was left clean,
 * and then start again in the same process.
 */
#include <gmock/gmock.h>

#include <array>
#include <chrono>

#include "sim/headset/audio.h"
#include "sim/headset/graphics/graphics.h"
#include "sim/headset/session.h"
#include "support/fixture.h"

using namespace testing;

namespace {

using Lifecycle = Support::HeadsetTest;

TEST_F(Lifecycle, AnswersBeforeInitializationAndAfterShutdown) {
    const char* text = nullptr;
    void* pointer = nullptr;
    EXPECT_EQ(zdx_GetVersion2(&text), zdxResult_Success);
    EXPECT_STREQ(text, "1.83.0");
    EXPECT_EQ(zdx_GetDisplayAdapterId2(&pointer), zdxResult_WrongState);
    EXPECT_EQ(zdx_GetAudioOutId2(&pointer), zdxResult_WrongState);
    EXPECT_EQ(zdx_GetNativeSDKVersion2(nullptr), zdxResult_InvalidArgument);
    EXPECT_EQ(zdx_GetDominantHand(nullptr), zdxResult_NotInitialized);
    EXPECT_EQ(zdx_Shutdown2(), zdxResult_NotInitialized);

    Initialize();
    EXPECT_EQ(zdx_GetInitialized(), zdxBool_True);
    EXPECT_EQ(zdx_PreInitialize5(nullptr, m_api, 0), zdxResult_WrongState);
    EXPECT_EQ(TryInitialize(), zdxResult_WrongState);
    EXPECT_EQ(zdx_GetNativeSDKVersion2(&text), zdxResult_Success);
    EXPECT_STREQ(text, "1.0.26");
    EXPECT_EQ(Sim::Read<Sim::InstanceRequest>().apiVersion, XR_MAKE_VERSION(1, 0, 26));
    EXPECT_EQ(Sim::Read<Sim::InstanceRequest>().applicationName, "Velmora VR Plugin (Unknown Engine)");
    uint64_t instance = 0;
    uint64_t session = 0;
    EXPECT_EQ(zdx_GetNativeOpenXRHandles(&instance, &session), zdxResult_Success);
    EXPECT_EQ(session, reinterpret_cast<uint64_t>(Sim::SessionHandle()));
    EXPECT_EQ(zdx_GetNativeSDKPointer2(&pointer), zdxResult_Success);
    EXPECT_EQ(*static_cast<uint64_t*>(pointer), session);
    // Only a Direct3D engine asks for the adapter.
    EXPECT_EQ(zdx_GetDisplayAdapterId2(&pointer), zdxResult_Success);
    EXPECT_EQ(pointer == nullptr, m_api == zdxApiType_Vulkan);

    Shutdown();
    EXPECT_EQ(zdx_GetInitialized(), zdxBool_False);
    EXPECT_EQ(zdx_WaitToBeginFrame(0), zdxResult_NotInitialized);
    // Before the first probe this call said WrongState. The probe made for Initialize is still
    // there after the shutdown, so now just the compositor is missing and the result is
    // NotInitialized.
    EXPECT_EQ(zdx_GetAudioOutId2(&pointer), zdxResult_NotInitialized);
}

// One lock spans the null test and the read, so that the session tested is also the one read.
bool IsSessionRunning() {
    const Sim::Lock lock;
    return Sim::CurrentSession() != nullptr && Sim::CurrentSession()->running;
}

// A runtime may be slow to find a new session READY. The first layer set-up waits for that, polling the runtime's
// events, but for no more than about a tenth of a second; a session that comes later runs from the next frame.
TEST_F(Lifecycle, TheFirstLayerSetUpWaitsAWhileForTheSessionToRun) {
    using std::chrono::milliseconds;
    using Clock = std::chrono::steady_clock;
    struct Case {
        milliseconds readyAfter;  // from the beginning of the set-up
        bool runsAfterSetUp;
        milliseconds shortest, longest;  // that the set-up takes
    };
    // The first session is ready in time, so the set-up must last at least its 40 ms. The second
    // is not ready until 500 ms; the upper limit of 400 ms lies below that and shows that the
    // set-up gave up instead of waiting it out.
    for (const Case& c : {Case{milliseconds(40), true, milliseconds(40), milliseconds(250)},
                          Case{milliseconds(500), false, milliseconds(100), milliseconds(400)}}) {
        SCOPED_TRACE(c.readyAfter.count());
        // Keeps the session from being ready at all during Initialize, so that the delay can be
        // counted from the start of the set-up.
        Sim::Script<Sim::SessionTiming>()->notReadyBefore = Clock::time_point::max();
        Initialize();
        ASSERT_FALSE(IsSessionRunning());
        const Clock::time_point start = Clock::now();
        Sim::Script<Sim::SessionTiming>()->notReadyBefore = start + c.readyAfter;
        m_eyeLayer = SetupLayer(zdxShape_EyeFov, zdxLayout_Stereo);
        const Clock::duration took = Clock::now() - start;
        EXPECT_EQ(IsSessionRunning(), c.runsAfterSetUp);
        EXPECT_GE(took, c.shortest);
        EXPECT_LE(took, c.longest);

        // Once the headset is ready, the frames bring the session up by themselves.
        Sim::Script<Sim::SessionTiming>()->notReadyBefore = Clock::time_point::min();
        const uint64_t framesBefore = Sim::LastFrame().number;
        // Stops at the first frame that reaches the runtime; the bound of 20 keeps a session that
        // does not come up from hanging the test.
        for (int frame = 0; frame < 20 && Sim::LastFrame().number == framesBefore; ++frame) {
            RunFrame();
        }
        EXPECT_TRUE(IsSessionRunning());
        EXPECT_GT(Sim::LastFrame().number, framesBefore);
        Shutdown();
        Support::ExpectHeadsetLeftClean();
    }
}

TEST_F(Lifecycle, StartsAfreshAfterShutdownWithoutProbingAgain) {
    for (int run = 0; run < 2; ++run) {
        StartSession();
        EXPECT_EQ(m_eyeLayer.id, run + 1) << "ids go on counting after a shutdown";
        if (run == 1) {
            EXPECT_EQ(zdx_DestroyLayer(1), zdxResult_Failure) << "a stale id names no layer of the second run";
        }
        RunFrame();
        EXPECT_THAT(m_log.Errors(), IsEmpty());
        Shutdown();
        Support::ExpectHeadsetLeftClean();
    }
    // One instance for the probe and one for each of the two runs; a second probe would make it 4.
    EXPECT_EQ(Sim::CallCount("xrCreateInstance"), 3u);
    EXPECT_EQ(Sim::CallCount("xrEndFrame"), 2u);
}

TEST_F(Lifecycle, AFailedProbeLeavesNothingBehindAndCanBeRepeated) {
    Sim::Script<Sim::RuntimeIdentity>()->name = "Somebody Else";
    EXPECT_EQ(zdx_PreInitialize4(nullptr, m_api), zdxResult_OperationFailed);
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error, "Non-Velmora OpenXR runtime is not supported."), 1);

    Sim::Script<Sim::RuntimeIdentity>()->name = "The CORVANE runtime";
    Sim::Script<Sim::System>()->connected = false;
    // The runtime's name is accepted this time, so the call gets as far as the headset and fails
    // there. The check below thus covers a failure at a later stage than the first one.
    EXPECT_EQ(zdx_Initialize3(m_api, nullptr, nullptr, 0, &m_version), zdxResult_OperationFailed);
    Support::ExpectHeadsetLeftClean();

    Sim::Script<Sim::System>()->connected = true;
    EXPECT_EQ(TryInitialize(), zdxResult_Success);
}

TEST_F(Lifecycle, RunsOnAnotherMakersRuntimeWithOneExtensionWhenAllowedTo) {
    Sim::Script<Sim::RuntimeIdentity>()->name = "Somebody Else";
    Sim::OfferOnly({"XR_KHR_vulkan_enable"});
    // Vulkan, because its extension is the one on offer. This and the flag must be set before
    // StartSession, which initializes with them.
    m_api = zdxApiType_Vulkan;
    m_preinitializeFlags = zdxPreinitializeFlag_SupportNonVelmoraRuntime;
    StartSession();
    RunFrame();
    EXPECT_THAT(Sim::LastFrame().layers, SizeIs(1));
    EXPECT_THAT(m_log.Errors(), IsEmpty());
}

TEST_F(Lifecycle, TheProbeEnablesTheGraphicsExtensionsOnOfferInAFixedOrder) {
    const std::string vulkan = "XR_KHR_vulkan_enable";
    const std::string d3d11 = "XR_KHR_D3D11_enable";
    const std::string d3d12 = "XR_KHR_D3D12_enable";
    const std::pair<std::vector<std::string>, std::vector<std::string>> cases[] = {
        {{d3d12, d3d11, vulkan}, {vulkan, d3d11, d3d12}},
        {{d3d12, vulkan}, {vulkan, d3d12}},
        {{d3d11}, {d3d11}},
        {{}, {}},
    };
    // Another maker's runtime ends the probe after its instance, so that each case probes anew.
    Sim::Script<Sim::RuntimeIdentity>()->name = "Somebody Else";
    for (const auto& [offered, enabled] : cases) {
        // Clears what the last case offered. The names are then added one at a time, which fixes
        // the order in which the runtime lists them.
        Sim::OfferOnly({});
        for (const std::string& name : offered) {
            Sim::Offer(name);
        }
        const uint64_t instancesBefore = Sim::CallCount("xrCreateInstance");
        // The api asked for is Vulkan in all the cases, yet the one that offers just Direct3D 11
        // must enable that: the probe goes by what is on offer, not by the api it is given.
        EXPECT_EQ(zdx_PreInitialize5(nullptr, zdxApiType_Vulkan, 0), zdxResult_OperationFailed);
        EXPECT_EQ(Sim::CallCount("xrCreateInstance"), instancesBefore + 1);
        // The order counts here: an offer of D3D12, D3D11 and Vulkan must still be enabled as
        // Vulkan, D3D11, D3D12.
        EXPECT_EQ(Sim::Read<Sim::InstanceRequest>().extensions, enabled);
        Support::ExpectHeadsetLeftClean();
    }
}

TEST_F(Lifecycle, AFailedInitializationLeavesNothingBehindAndCanBeRepeated) {
    EXPECT_EQ(zdx_Initialize3(zdxApiType_OpenGLES, nullptr, nullptr, 0, &m_version), zdxResult_Unsupported);
    EXPECT_EQ(zdx_Initialize3(m_api, nullptr, nullptr, 0, nullptr), zdxResult_InvalidArgument);
    EXPECT_EQ(zdx_Initialize3(zdxApiType_Vulkan, nullptr, nullptr, 0, &m_version), zdxResult_OperationFailed);

    // Each failure is logged with the text of the call that failed.
    const std::pair<const char*, const char*> failures[] = {
        {"xrCreateInstance", "xrCreateInstance(&createInfo, &instance)"},
        {"xrGetSystem", "xrGetSystem(instance, &systemGetInfo, &systemId)"},
        {"xrEnumerateViewConfigurations",
         "xrEnumerateViewConfigurations(instance, systemId, 0, &viewConfigTypeCount, nullptr)"},
        {"xrEnumerateViewConfigurationViews",
         "xrEnumerateViewConfigurationViews(instance, systemId, expectedViewConfigType, 0, &viewCount, nullptr)"},
    };
    for (const auto& [function, callText] : failures) {
        // Without this, lines from the earlier cases could be counted too. The count of 1 also
        // shows that a failure is reported once and not again further up.
        m_log.Clear();
        Sim::FailOnce(function);
        EXPECT_EQ(TryInitialize(), zdxResult_OperationFailed) << function;
        EXPECT_EQ(zdx_GetInitialized(), zdxBool_False);
        EXPECT_EQ(m_log.Count(zdxLogLevel_Error,
                              std::string("[XRCMD][failure] [XR_ERROR_RUNTIME_FAILURE]: ") + callText + ", "),
                  1)
            << function;
        Support::ExpectHeadsetLeftClean();
    }
    StartSession();
    RunFrame();
}

// A runtime that is not ready for a session yet does not stop the initialization; the first layer tries again.
TEST_F(Lifecycle, InitializationGoesOnWithoutASessionAndTheFirstLayerMakesIt) {
    Sim::FailOnce("xrCreateSession");
    ASSERT_EQ(TryInitialize(), zdxResult_Success);
    EXPECT_EQ(zdx_GetInitialized(), zdxBool_True);
    EXPECT_EQ(Sim::SessionHandle(), nullptr);
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error,
                          "[XRCMD][failure] [XR_ERROR_RUNTIME_FAILURE]: "
                          "xrCreateSession(m_xrInstance, &createInfo, &m_xrSession), "),
              1);
    // The caller adds no line of its own about the failure that was just logged.
    EXPECT_EQ(m_log.Count("CreateXrSession() failed"), 0);
    EXPECT_EQ(Sim::CallCount("xrCreateReferenceSpace"), 0u);

    StartSession();
    EXPECT_EQ(Sim::CallCount("xrCreateSession"), 2u);
    RunFrame();
    EXPECT_EQ(Sim::LastFrame().number, 1u);
}

TEST_F(Lifecycle, KeepsTheRuntimesVulkanExtensionsWhateverTheGraphicsApi) {
    Sim::Script<Sim::GraphicsRequirements>()->vulkanInstanceExtensions = "VK_one VK_two VK_three";
    Sim::Script<Sim::GraphicsRequirements>()->vulkanDeviceExtensions = "VK_four";
    uint32_t count = 8;
    EXPECT_EQ(zdx_GetInstanceExtensionsVk(nullptr, &count), zdxResult_WrongState);
    // The missing count is noticed before the missing probe, or this would be WrongState too.
    EXPECT_EQ(zdx_GetInstanceExtensionsVk(nullptr, nullptr), zdxResult_InvalidArgument);
    ASSERT_EQ(zdx_PreInitialize5(nullptr, zdxApiType_D3D11, 0), zdxResult_Success);

    EXPECT_EQ(zdx_GetInstanceExtensionsVk(nullptr, &count), zdxResult_Success);
    EXPECT_EQ(count, 3u);
    std::array<const char*, 3> names{};
    // Room for 2 of the 3 names: the call writes no name but puts the needed 3 into count, which
    // the next call then takes as its capacity.
    count = 2;
    EXPECT_EQ(zdx_GetInstanceExtensionsVk(names.data(), &count), zdxResult_BufferTooSmall);
    EXPECT_EQ(count, 3u);
    EXPECT_THAT(names, Each(IsNull()));
    EXPECT_EQ(zdx_GetInstanceExtensionsVk(names.data(), &count), zdxResult_Success);
    EXPECT_THAT(names, ElementsAre(StrEq("VK_one"), StrEq("VK_two"), StrEq("VK_three")));
    count = 3;
    EXPECT_EQ(zdx_GetDeviceExtensionsVk(names.data(), &count), zdxResult_Success);
    EXPECT_EQ(count, 1u);
    EXPECT_STREQ(names[0], "VK_four");
}

TEST_F(Lifecycle, TellsTheHeadsetTypeFromTheSystemName) {
    const std::pair<const char*, zdxSystemHeadset> cases[] = {{"Tandra", 4101},
                                                              {"Varnholt", 4102},
                                                              {"Velmora Lorrick", 4103},
                                                              {"Velmora Brisel LV7", 4098},
                                                              {"tandra", 4100}};
    for (const auto& [name, expected] : cases) {
        Sim::Script<Sim::System>()->name = name;
        Initialize();
        Shutdown();
        zdxSystemHeadset type = 0;
        // Asked after the shutdown, so the type must outlive the compositor. The last name differs
        // from the first in the case of one letter and gets 4100 instead of 4101, so the match is
        // case-sensitive.
        EXPECT_EQ(zdx_GetSystemHeadsetType2(&type), zdxResult_Success);
        EXPECT_EQ(type, expected) << name;
    }
}

TEST_F(Lifecycle, FindsTheAudioDevicesGuidsInTheirNames) {
    using Bytes = std::array<uint8_t, 16>;
    // The first three fields are stored with their low byte first: 01020304 becomes 04 03 02 01,
    // and 0506 becomes 06 05. The last eight bytes keep the order of the text. Hexadecimal letters
    // may be of either case, as 090a and 0B0C show.
    constexpr Bytes kGuid{0x04, 0x03, 0x02, 0x01, 0x06, 0x05, 0x08, 0x07, 9, 10, 11, 12, 13, 14, 15, 16};
    const std::u16string text = u"01020304-0506-0708-090a-0B0C0D0E0F10";
    Initialize();
    void* id = nullptr;
    // The GUID stands alone, in braces within a longer name, and before a loose brace; it must be
    // found in all three.
    for (const std::u16string& name : {text, u"{0.0.1}.{" + text + u"}", text + u"}"}) {
        Sim::Script<Sim::AudioDevices>()->input = name;
        ASSERT_EQ(zdx_GetAudioInId2(&id), zdxResult_Success);
        EXPECT_EQ(*static_cast<Bytes*>(id), kGuid);
        ASSERT_EQ(zdx_GetAudioInDeviceId2(&id), zdxResult_Success);
        EXPECT_EQ(static_cast<char16_t*>(id), name);
    }

    Sim::Script<Sim::AudioDevices>()->output = u"{00000000-0000-0000-0000-000000000000}";
    // An all-zero GUID is answered with success and a null id, whereas a name with no GUID in it,
    // as below, is a failure.
    EXPECT_EQ(zdx_GetAudioOutId2(&id), zdxResult_Success);
    EXPECT_EQ(id, nullptr);
    Sim::Script<Sim::AudioDevices>()->output = u"{speakers}";
    EXPECT_EQ(zdx_GetAudioOutId2(&id), zdxResult_OperationFailed);
    Sim::FailOnce("xrGetAudioOutputDeviceGuidVelmora");
    EXPECT_EQ(zdx_GetAudioOutDeviceId2(&id), zdxResult_OperationFailed);
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error,
                          "[XRCMD][failure] [XR_ERROR_RUNTIME_FAILURE]: "
                          "xrGetAudioOutputDeviceGuidVelmora(compositor->m_xrInstance, "
                          "deviceOutStrBuffer), "),
              1);
}

TEST_F(Lifecycle, ExitingTheProcessWhileInitializedIsHarmless) {
    // In this style the child process runs the test program anew instead of going on from a bare
    // fork, which would copy the memory but not the other threads that use it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit runs the destructors of static objects. The hook aborts the process if
    // xrDestroySession is called during that, so an exit code of 0 shows that the running session
    // is left alone on the way out.
    EXPECT_EXIT(
        {
            StartSession();
            RunFrame();
            Sim::BeforeCall("xrDestroySession", [] { std::abort(); });
            std::exit(0);
        },
        ExitedWithCode(0), "");
}

}  // namespace
