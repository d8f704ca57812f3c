/*
 * Drives the passthrough calls of the library against a simulated headset and checks result codes,
 * logged errors and what the simulator saw. A test first scripts the simulator (extensions offered
 * or withheld, calls made to fail), then starts the library, the session and passthrough, sets up
 * layers and ends frames that submit them. The layers submitted with a frame decide which
 * passthrough layers run, while the cameras depend on layers existing at all. Extensions are
 * withheld before the start that should miss them. The start state of passthrough is kept apart
 * from the library's own and outlives its shutdown.
 */
#include "sim/headset/passthrough.h"

#include <gmock/gmock.h>

#include "support/passthrough.h"

namespace {

using namespace Support;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class Passthrough : public PassthroughTest {
protected:
    // Hands back the bare result and drops the id, so that a test can expect a refusal.
    zdxResult TrySetupLayer(zdxShape shape) {
        const zdxLayerDesc desc = DescribeLayer(shape);
        int32_t id = 0;
        return zdx_SetupLayer(LayerDevice(), &desc, &id);
    }

    // Gives one entry for each layer the simulator knows, so the length of the list also tells how
    // many layers exist.
    static std::vector<bool> Running() {
        std::vector<bool> running;
        for (const Sim::PassthroughLayerReport& layer : Sim::PassthroughLayers()) {
            running.push_back(layer.running);
        }
        return running;
    }
};

TEST_F(Passthrough, ReportsWhatTheHeadsetOffers) {
    // Starts as true so that the false expected below proves that the output is written even when
    // the call answers NotInitialized.
    zdxBool supported = zdxBool_True;
    uint32_t flags = 0;
    // The null pointer is refused before the library looks at whether it is initialized.
    EXPECT_EQ(zdx_IsAspexPassthroughSupported(nullptr), zdxResult_InvalidArgument);
    EXPECT_EQ(zdx_IsAspexPassthroughSupported(&supported), zdxResult_NotInitialized);
    EXPECT_EQ(supported, zdxBool_False);
    EXPECT_EQ(zdx_InitializeAspexPassthrough(), zdxResult_NotInitialized);

    Sim::Script<Sim::Passthrough>()->capabilities = 0x5;
    Initialize();
    EXPECT_EQ(zdx_IsAspexPassthroughSupported(&supported), zdxResult_Success);
    EXPECT_EQ(supported, zdxBool_True);
    EXPECT_EQ(zdx_GetPassthroughCapabilityFlags(&flags), zdxResult_Success);
    EXPECT_EQ(flags, 0x5u);
    Shutdown();

    Sim::Withhold({"XR_ZQ_passthrough"});
    StartSession();
    // A missing extension is an answer and not an error: the call succeeds and reports false.
    EXPECT_EQ(zdx_IsAspexPassthroughSupported(&supported), zdxResult_Success);
    EXPECT_EQ(supported, zdxBool_False);
    EXPECT_EQ(zdx_InitializeAspexPassthrough(), zdxResult_Unsupported);
    // An unsupported start leaves no failed state behind, unlike one that breaks off at a missing
    // function, as FailedStartCanBeRepeated shows.
    EXPECT_EQ(zdx_GetAspexPassthroughInitializationState(), zdxResult_NotInitialized);
    // The state is judged before the arguments, so the null pointers here do not turn the answer
    // into InvalidArgument.
    EXPECT_EQ(zdx_CreateAspexTriangleMesh(0, nullptr, 0, nullptr, 0, nullptr), zdxResult_WrongState);
}

// The capabilities came with version 3 of the extension. An older runtime has no record for them, so the library
// must not ask, and reports none.
TEST_F(Passthrough, TheCapabilitiesAreAskedForOnlyFromTheVersionThatHasThem) {
    for (const auto& [version, expected] : {std::pair{1u, 0u}, {2u, 0u}, {3u, 0x5u}, {4u, 0x5u}}) {
        SCOPED_TRACE(version);
        Sim::Offer("XR_ZQ_passthrough", version);
        Sim::Script<Sim::Passthrough>()->capabilities = 0x5;
        Initialize();
        zdxBool supported = zdxBool_False;
        // 7 is neither of the expected values, 0 and 5, so an output left unwritten shows up in
        // every round.
        uint32_t flags = 7;
        EXPECT_EQ(zdx_IsAspexPassthroughSupported(&supported), zdxResult_Success);
        EXPECT_EQ(supported, zdxBool_True);
        EXPECT_EQ(zdx_GetPassthroughCapabilityFlags(&flags), zdxResult_Success);
        EXPECT_EQ(flags, expected);
        Shutdown();
        Support::ExpectHeadsetLeftClean();
    }
}

TEST_F(Passthrough, FailedStartCanBeRepeated) {
    StartSession();
    Sim::FailOnce("xrCreatePassthroughZQ");
    EXPECT_EQ(zdx_InitializeAspexPassthrough(), zdxResult_OperationFailed);
    // The failure is remembered as the state until another start or a shutdown, and meanwhile
    // layers are refused with the same result.
    EXPECT_EQ(zdx_GetAspexPassthroughInitializationState(), zdxResult_OperationFailed);
    EXPECT_EQ(Errors("[Aspex MR] Initializing passthrough failed with error -1006."), 1);
    EXPECT_EQ(TrySetupLayer(zdxShape_ReconstructionPassthrough), zdxResult_OperationFailed);
    // Only one call was made to fail, so the second start gets through without a shutdown in
    // between.
    EXPECT_EQ(zdx_InitializeAspexPassthrough(), zdxResult_Success);

    // Passthrough is running by now and has to be shut down first, or the next start would not
    // meet the hidden function.
    EXPECT_EQ(zdx_ShutdownAspexPassthrough(), zdxResult_Success);
    Sim::HideFunction("xrGeometryInstanceSetTransformZQ");
    EXPECT_EQ(zdx_InitializeAspexPassthrough(), zdxResult_Unsupported);
    // The caller was told Unsupported, but the state records OperationFailed; the two need not
    // agree.
    EXPECT_EQ(zdx_GetAspexPassthroughInitializationState(), zdxResult_OperationFailed);
}

TEST_F(Passthrough, ShutdownAfterTheLibrarysShutdownSucceedsOnce) {
    // A start that failed needs its shutdown just as one that succeeded does, so both go through
    // the same steps.
    for (const bool ready : {true, false}) {
        StartSession();
        if (ready) {
            ASSERT_EQ(zdx_InitializeAspexPassthrough(), zdxResult_Success);
        } else {
            Sim::FailOnce("xrCreatePassthroughZQ");
            ASSERT_EQ(zdx_InitializeAspexPassthrough(), zdxResult_OperationFailed);
        }
        Shutdown();
        // The state survives the library's shutdown, which is why this still has something to end.
        // The second call finds nothing left and is refused.
        EXPECT_EQ(zdx_ShutdownAspexPassthrough(), zdxResult_Success) << ready;
        EXPECT_EQ(zdx_ShutdownAspexPassthrough(), zdxResult_WrongState) << ready;
        EXPECT_EQ(zdx_GetAspexPassthroughInitializationState(), zdxResult_NotInitialized) << ready;
    }
}

TEST_F(Passthrough, WorksWithoutTheOptionalExtensions) {
    Sim::Withhold({"XR_ZQ_triangle_mesh", "XR_ZQ_passthrough_keyboard_hands"});
    StartPassthrough();
    const TestLayer layer = SetupLayer(zdxShape_ReconstructionPassthrough);
    uint64_t mesh = 0;
    // The arguments are valid and passthrough is running, so the failure can only come from the
    // withheld mesh extension.
    EXPECT_EQ(zdx_CreateAspexTriangleMesh(0, kSquareVertices, 4, kSquareIndices, 2, &mesh), zdxResult_OperationFailed);
    EXPECT_EQ(zdx_SetAspexPassthroughKeyboardHandsIntensity(layer.id, {1, 1}), zdxResult_OperationFailed);
    EXPECT_EQ(Errors("Aspex MR Manager failed to set hands intensity with error -8."), 1);
    RunFrame({Submit(layer)});
    ASSERT_THAT(Sim::ShownPassthroughLayers(), SizeIs(1));
    EXPECT_EQ(Sim::ShownPassthroughLayers()[0].purpose, XR_PASSTHROUGH_LAYER_PURPOSE_RECONSTRUCTION_ZQ);
}

TEST_F(Passthrough, LayersRunWhileSubmittedAndTheCamerasWhileThereIsALayer) {
    StartPassthrough();
    EXPECT_FALSE(Sim::PassthroughCamerasRun());
    const TestLayer first = SetupLayer(zdxShape_ReconstructionPassthrough);
    const TestLayer second = SetupLayer(zdxShape_SurfaceProjectedPassthrough);
    EXPECT_THAT(Running(), ElementsAre(false, false));
    RunFrame({Submit(first), Submit(second)});
    EXPECT_THAT(Running(), ElementsAre(true, true));
    // Leaving a layer out of the submits is what pauses it; there is no separate call for that.
    RunFrame({Submit(second)});
    EXPECT_THAT(Running(), ElementsAre(false, true));

    // The id in such a submit is the index of an engine's own layer.
    zdxLayerSubmit external = Submit(second);
    // The id still equals that of the second layer, but with this flag it must not count as a
    // submit of it, so both layers end up paused.
    external.LayerSubmitFlags = zdxLayerSubmitFlag_ExternalLayer;
    RunFrame({external});
    EXPECT_THAT(Running(), ElementsAre(false, false));

    EXPECT_EQ(zdx_DestroyLayer(first.id), zdxResult_Success);
    // The second layer is paused but still exists, and that alone keeps the cameras on.
    EXPECT_TRUE(Sim::PassthroughCamerasRun());
    EXPECT_EQ(zdx_DestroyLayer(second.id), zdxResult_Success);
    EXPECT_FALSE(Sim::PassthroughCamerasRun());
    EXPECT_THAT(Running(), IsEmpty());
    EXPECT_THAT(m_log.Errors(), IsEmpty());
}

TEST_F(Passthrough, FramesGoOnAndTryAgainWhenALayerCannotBeSwitched) {
    StartPassthrough();
    const TestLayer layer = SetupLayer(zdxShape_ReconstructionPassthrough);
    Sim::FailAlways("xrPassthroughLayerResumeZQ");
    RunFrame({Submit(layer)});
    EXPECT_THAT(Sim::LastFrame().layers, SizeIs(1));
    EXPECT_EQ(Errors("Failed to resume layer " + std::to_string(layer.id)), 1);
    // -2 is XR_ERROR_RUNTIME_FAILURE, the runtime's own code, passed on in the text.
    EXPECT_EQ(Errors("Aspex MR Manager failed to resume layer with error -2."), 1);
    Sim::StopAllFailures();
    RunFrame({Submit(layer)});
    EXPECT_THAT(Sim::ShownPassthroughLayers(), SizeIs(1));

    Sim::FailOnce("xrPassthroughLayerPauseZQ");
    RunFrame();
    EXPECT_EQ(Errors("Failed to pause layer " + std::to_string(layer.id)), 1);
    // The layer still counts as running after the failed pause, so the next frame tries again
    // without being asked.
    RunFrame();
    EXPECT_THAT(Running(), ElementsAre(false));
}

// A submit flagged to be skipped leaves its layer out of the frame's switching: it is neither resumed nor paused
// there. Only its composition layer resumes it, so a resume that fails costs that frame its layer and nothing else.
TEST_F(Passthrough, ASkippedSubmitIsLeftOutOfTheSwitching) {
    StartPassthrough();
    const TestLayer layer = SetupLayer(zdxShape_ReconstructionPassthrough);
    zdxLayerSubmit skipped = Submit(layer);
    skipped.LayerSubmitFlags = zdxLayerSubmitFlag_Skip;

    Sim::FailOnce("xrPassthroughLayerResumeZQ");
    RunFrame({skipped});
    // The single failure was spent on the resume by the composition layer. Had the switching tried
    // first, it would have used up the failure and logged this line.
    EXPECT_EQ(Errors("Failed to resume layer " + std::to_string(layer.id)), 0);
    EXPECT_EQ(Errors("Failed to configure a passthrough layer."), 1);
    EXPECT_THAT(Running(), ElementsAre(false));

    RunFrame({skipped});
    EXPECT_THAT(Sim::ShownPassthroughLayers(), SizeIs(1));
    EXPECT_THAT(Running(), ElementsAre(true));
    // The calls are counted because the running state alone would not tell: a layer paused by the
    // switching would be resumed again by its composition layer in the same frame.
    const uint64_t pauses = Sim::CallCount("xrPassthroughLayerPauseZQ");
    RunFrame({skipped});
    EXPECT_EQ(Sim::CallCount("xrPassthroughLayerPauseZQ"), pauses);
    EXPECT_THAT(Running(), ElementsAre(true));
}

TEST_F(Passthrough, RefusedLayersLeaveNothingBehind) {
    StartPassthrough();
    EXPECT_EQ(TrySetupLayer(zdxShape_KeyboardHandsPassthrough), zdxResult_OperationFailed);
    EXPECT_EQ(TrySetupLayer(zdxShape_KeyboardMaskedHandsPassthrough), zdxResult_OperationFailed);
    EXPECT_EQ(Errors("HANDS_ZQ is not yet supported on windows"), 2);
    Sim::FailOnce("xrCreatePassthroughLayerZQ", XR_ERROR_LIMIT_REACHED);
    EXPECT_EQ(TrySetupLayer(zdxShape_ReconstructionPassthrough), zdxResult_OperationFailed);
    // -10 is XR_ERROR_LIMIT_REACHED. The log keeps the runtime's code while the caller gets the
    // general OperationFailed.
    EXPECT_EQ(Errors("Failed to create a passthrough layer with error -10"), 1);
    EXPECT_THAT(Sim::PassthroughLayers(), IsEmpty());
    // The cameras follow the layers that exist, so a refused one must not leave them on.
    EXPECT_FALSE(Sim::PassthroughCamerasRun());
}

}  // namespace
