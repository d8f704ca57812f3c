/*
 * These tests change foveation settings through the library's calls, then compare what its getters
 * answer with what the simulated headset was given. A change takes effect by way of a new
 * foveation profile, which the library applies to swapchains, so the tests check the swapchains'
 * settings, the live profile handles and the count of profile creations. Simulator scripts,
 * withheld extensions and forced failures stand in for different headsets. Those that decide what
 * the headset supports are set before the session starts.
 */
#include "sim/headset/foveation.h"

#include <gmock/gmock.h>

#include "support/fixture.h"

namespace {

using Sim::FoveationSettings;
using testing::ElementsAre;

// Applied() and Ask() show the two sides of a setting: what reached the swapchain and what the
// library remembers. The two may rightly differ, so a test that checks one says nothing about the
// other.
class Foveation : public Support::HeadsetTest {
protected:
    // Of the left eye's colours.
    static std::optional<FoveationSettings> Applied() { return Sim::Swapchains().at(0).foveation; }

    static int32_t Ask(zdxResult (*getter)(int32_t*)) {
        // No test expects -1, so a getter that reports success without writing its value fails the
        // comparison instead of passing as 0.
        int32_t value = -1;
        EXPECT_EQ(getter(&value), zdxResult_Success);
        return value;
    }
};

TEST_F(Foveation, ReachesOnlyTheColoursOfEyeLayers) {
    StartSession();
    ASSERT_EQ(zdx_SetupLayerDepth(LayerDevice(), zdxTextureFormat_D16, m_eyeLayer.id), zdxResult_Success);
    SetupLayer(zdxShape_Quad);
    SetupLayer(zdxShape_EyeFov, zdxLayout_Array);
    ASSERT_EQ(zdx_SetTiledMultiResLevel(zdxTiledMultiResLevel_Medium), zdxResult_Success);
    ASSERT_EQ(zdx_SetTiledMultiResDynamic(2), zdxResult_Success);  // C's true of another value

    std::vector<std::optional<FoveationSettings>> applied;
    for (const Sim::SwapchainReport& swapchain : Sim::Swapchains()) {
        applied.push_back(swapchain.foveation);
    }
    const FoveationSettings wanted{.level = 2, .dynamic = true};
    // In order: the two eye colours, their two depth swapchains, the quad, and the single array
    // swapchain that serves both eyes of the second eye layer. That layer was set up later, yet
    // gets the same settings.
    EXPECT_THAT(applied, ElementsAre(wanted, wanted, std::nullopt, std::nullopt, std::nullopt, wanted));
    EXPECT_EQ(Ask(zdx_GetTiledMultiResDynamic), 1);
    // The level and the dynamic setting each made a profile, so the earlier one must have been
    // destroyed once it was replaced.
    EXPECT_EQ(Sim::LiveHandles("XrFoveationProfileZQ").size(), 1u);
    // 1 is the same setting, which needs no new profile.
    const uint64_t profiles = Sim::CallCount("xrCreateFoveationProfileZQ");
    ASSERT_EQ(zdx_SetTiledMultiResDynamic(zdxBool_True), zdxResult_Success);
    EXPECT_EQ(Sim::CallCount("xrCreateFoveationProfileZQ"), profiles);
}

TEST_F(Foveation, KeepsTheEnginesLevelAndSendsTheRuntimes) {
    StartSession();
    // Each pair is the level asked for and the level sent. 4 goes out as 3, and 7 goes out as 0
    // with a debug message, yet both calls succeed and the getter still answers 4 and 7.
    const std::pair<zdxTiledMultiResLevel, uint32_t> levels[] = {{1, 1}, {3, 3}, {0, 0}, {4, 3}, {7, 0}};
    for (const auto& [asked, sent] : levels) {
        EXPECT_EQ(zdx_SetTiledMultiResLevel(asked), zdxResult_Success);
        EXPECT_EQ(Ask(zdx_GetTiledMultiResLevel), asked);
        EXPECT_EQ(Applied(), FoveationSettings{.level = sent}) << asked;
    }
    EXPECT_EQ(m_log.Count(zdxLogLevel_Debug, "Invalid zdxTiledMultiResLevel 7"), 1);

    // Repeating the level already held makes no sixth profile, even though that level is an
    // invalid one.
    EXPECT_EQ(zdx_SetTiledMultiResLevel(7), zdxResult_Success);
    EXPECT_EQ(Sim::CallCount("xrCreateFoveationProfileZQ"), std::size(levels));
}

// The per-frame foveation update belongs to runtimes of another kind; here the level is set through its own calls.
TEST_F(Foveation, TheUpdateOfOtherRuntimesIsNotOffered) {
    EXPECT_EQ(zdx_UpdateFoveation(1), zdxResult_NotInitialized);
    StartSession();
    RunFrame();
    const uint64_t profilesMade = Sim::CallCount("xrCreateFoveationProfileZQ");
    for (const uint32_t value : {0u, 1u, 3u, 0xFFFFFFFFu}) {
        EXPECT_EQ(zdx_UpdateFoveation(value), zdxResult_Unsupported) << value;
    }
    EXPECT_EQ(Sim::CallCount("xrCreateFoveationProfileZQ"), profilesMade);
    // No setting was made in this test, so the swapchain has none at all, which differs from
    // having been sent level 0.
    EXPECT_EQ(Applied(), std::nullopt);
}

TEST_F(Foveation, AProfileThatCannotBeMadeChangesNothing) {
    StartSession();
    ASSERT_EQ(zdx_SetTiledMultiResLevel(zdxTiledMultiResLevel_Low), zdxResult_Success);
    const std::vector<std::string> profile = Sim::LiveHandles("XrFoveationProfileZQ");

    Sim::FailAlways("xrCreateFoveationProfileZQ");
    m_log.Clear();
    EXPECT_EQ(zdx_SetTiledMultiResLevel(zdxTiledMultiResLevel_High), zdxResult_OperationFailed);
    EXPECT_EQ(zdx_SetTiledMultiResDynamic(zdxBool_True), zdxResult_OperationFailed);
    EXPECT_EQ(zdx_SetFoveationEyeTracked(zdxBool_True), zdxResult_OperationFailed);
    // The log quotes the call with its argument names, so renaming one of them in the library
    // means changing this text too.
    const std::string created = "xrCreateFoveationProfileZQ(m_xrSession, &profileCreateInfo, &m_foveationProfile)";
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error, "[XRCMD][failure] [XR_ERROR_RUNTIME_FAILURE]: " + created + ", "), 3);
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error, "OpenXR error: XR_ERROR_RUNTIME_FAILURE, cmd " + created), 3);
    EXPECT_EQ(Ask(zdx_GetTiledMultiResLevel), zdxTiledMultiResLevel_Low);
    EXPECT_EQ(Ask(zdx_GetTiledMultiResDynamic), 0);
    EXPECT_EQ(Ask(zdx_GetFoveationEyeTracked), 0);
    // Comparing handles, not just their number, shows that the old profile survives: it may be
    // destroyed only after its successor exists.
    EXPECT_EQ(Sim::LiveHandles("XrFoveationProfileZQ"), profile);
    EXPECT_EQ(Applied(), FoveationSettings{.level = 1});

    Sim::StopAllFailures();
    ASSERT_EQ(zdx_SetFoveationEyeTracked(zdxBool_True), zdxResult_Success);
    // Here the setting was on, so a failed switch must leave 1, which tells keeping the old value
    // from falling back to 0.
    Sim::FailOnce("xrCreateFoveationProfileZQ");
    EXPECT_EQ(zdx_SetFoveationEyeTracked(zdxBool_False), zdxResult_OperationFailed);
    EXPECT_EQ(Ask(zdx_GetFoveationEyeTracked), 1);
}

TEST_F(Foveation, WhileItFollowsTheEyesALevelWaitsForTheNextSwitch) {
    StartSession();
    EXPECT_EQ(Ask(zdx_GetFoveationEyeTrackedSupported), 1);
    ASSERT_EQ(zdx_SetFoveationEyeTracked(zdxBool_True), zdxResult_Success);
    // The call succeeds and the level is remembered, but the swapchain stays at level 0 while the
    // eyes are followed.
    ASSERT_EQ(zdx_SetTiledMultiResLevel(zdxTiledMultiResLevel_High), zdxResult_Success);
    EXPECT_EQ(Applied(), FoveationSettings{.eyeTracked = true});

    // Setting eye tracking to the value it already has is not skipped, unlike the dynamic setting:
    // this repeat is what sends level 3.
    ASSERT_EQ(zdx_SetFoveationEyeTracked(zdxBool_True), zdxResult_Success);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(Applied(), (FoveationSettings{.level = 3, .eyeTracked = true}));
    ASSERT_EQ(zdx_SetFoveationEyeTracked(zdxBool_False), zdxResult_Success);
    EXPECT_EQ(Applied(), FoveationSettings{.level = 3});
}

TEST_F(Foveation, GivesItsCentresOnlyWhileTheyAreTracked) {
    StartSession();
    // The centres exist before tracking is on, so the WrongState below can come only from the
    // switch.
    Sim::Script<Sim::Foveation>()->centers = {{{{0.1f, 0.2f}, {0.3f, 0.4f}}}};
    float centers[4] = {};
    EXPECT_EQ(zdx_GetFoveationEyeTrackedCenter(centers), zdxResult_WrongState);
    ASSERT_EQ(zdx_SetFoveationEyeTracked(zdxBool_True), zdxResult_Success);
    EXPECT_EQ(zdx_GetFoveationEyeTrackedCenter(centers), zdxResult_Success);
    EXPECT_THAT(centers, ElementsAre(0.1f, 0.2f, 0.3f, 0.4f));

    Sim::FailOnce("xrGetFoveationEyeTrackedStateCORVANE");
    EXPECT_EQ(zdx_GetFoveationEyeTrackedCenter(centers), zdxResult_OperationFailed);
    // Having no centres gets an answer of its own, so a caller can tell it from a failed runtime
    // call.
    Sim::Script<Sim::Foveation>()->centers.reset();
    EXPECT_EQ(zdx_GetFoveationEyeTrackedCenter(centers), zdxResult_DataUnavailable);
}

TEST_F(Foveation, DoesNotFollowTheEyesOnAHeadsetThatCannot) {
    Sim::Script<Sim::Foveation>()->supportsEyeTracking = false;
    StartSession();
    EXPECT_EQ(Ask(zdx_GetFoveationEyeTrackedSupported), 0);
    EXPECT_EQ(zdx_SetFoveationEyeTracked(zdxBool_True), zdxResult_WrongState);
    EXPECT_EQ(Ask(zdx_GetFoveationEyeTracked), 0);
    // Support needs both the extension and the system property; here the extension is present and
    // the property alone decides.
    EXPECT_EQ(m_log.Count("not supported: XR_CORVANE_foveation_eye_tracked extension 1, system property 0"), 1);
}

TEST_F(Foveation, ReportsEachMissingExtension) {
    Sim::Withhold({"XR_ZQ_foveation"});
    StartSession();
    // Off is already the level, so no profile is needed and the missing extension goes unnoticed
    // until Medium is asked for.
    EXPECT_EQ(zdx_SetTiledMultiResLevel(zdxTiledMultiResLevel_Off), zdxResult_Success);
    EXPECT_EQ(zdx_SetTiledMultiResLevel(zdxTiledMultiResLevel_Medium), zdxResult_OperationFailed);
    EXPECT_EQ(m_log.Count("CreateFoveationProfile() failed: required extensions not enabled: XR_ZQ_foveation 0"), 1);
    // OpenXR enables extensions when an instance is created, so a changed offer needs a fresh
    // start.
    Shutdown();

    Sim::Offer("XR_ZQ_foveation");
    Sim::Withhold({"XR_ZQ_swapchain_update_state"});
    StartSession();
    // Without the update extension the answer is WrongState, whereas a missing XR_ZQ_foveation
    // gave OperationFailed from making the profile.
    EXPECT_EQ(zdx_SetTiledMultiResLevel(zdxTiledMultiResLevel_Medium), zdxResult_WrongState);
    EXPECT_EQ(m_log.Count("not enabled: XR_ZQ_foveation 1, XR_ZQ_swapchain_update_state 0"), 1);
}

}  // namespace
