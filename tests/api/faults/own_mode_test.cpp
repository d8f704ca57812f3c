// The fault sweep in the library's own mode.
#include <gmock/gmock.h>

#include <set>

#include "api/faults/sweep.h"
#include "support/fixture.h"
#include "util/aspexmrmanager/aspex_mr_manager.h"
#include "util/compositoropenxr/runtime/dispatch_entries.h"

namespace Support {
namespace {

class Faults : public HeadsetTest {
protected:
    // Returns a function and not a result, so that a sweep can play the scenario repeatedly. It
    // captures the test, and must not be called after the test has ended.
    Player MakePlayer() {
        return [this] {
            m_log.Clear();
            // Set anew for each play. It matches the 16 by 16 eye textures that SubmitOldestFrame
            // asks for.
            Sim::Script<Sim::System>()->recommendedSize = {16, 16};
            return OwnModeScenario(*this).Play();
        };
    }

private:
    class OwnModeScenario : public Scenario {
    public:
        explicit OwnModeScenario(Faults& test) : m_test(test) {}

    private:
        bool Start() override {
            if (!TRY(m_test.TryInitialize())) {
                return false;
            }
            // A failed eye layer does not count as a failed start: SubmitFrame tries again while
            // the id is still 0.
            if (SetUpEyeLayer()) {
                TRY(zdx_SetupLayerDepth(m_test.LayerDevice(), zdxTextureFormat_D32_FP, m_eyes.id));
            }
            return true;
        }

        bool SetUpEyeLayer() {
            m_eyes.desc = DescribeLayer(zdxShape_EyeFov, zdxLayout_Stereo);
            // The stage count is asked only of a layer that was set up.
            return TRY(zdx_SetupLayer(m_test.LayerDevice(), &m_eyes.desc, &m_eyes.id)) &&
                   TRY(zdx_GetLayerTextureStageCount(m_eyes.id, &m_eyes.stageCount));
        }

        void SubmitFrame() override {
            // Without an eye layer the frame is dropped before it takes an index, so the indices
            // of the frames that are tried have no gaps.
            if (m_eyes.id == 0 && !SetUpEyeLayer()) {
                return;
            }
            const int32_t frame = ++m_frameIndex;
            // The chain stops at the first step that fails, so no frame is begun without its wait
            // or ended without its begin.
            if (TRY(zdx_WaitToBeginFrame(frame)) && TRY(zdx_Update3(zdxStateSource_Frame, frame, 0)) &&
                TRY(zdx_BeginFrame4(frame, nullptr))) {
                zdxLayerSubmit submit = Submit(m_eyes, frame);
                // Lets the layers that RunFrame queued just before appear in this frame.
                submit.LayerSubmitFlags = zdxLayerSubmitFlag_MergeQueuedLayers;
                TRY(EndFrame(frame, {submit}));
            }
        }

        void ChangeTrackingOrigin() override { TRY(zdx_SetTrackingOriginType2(zdxTrackingOrigin_Stage)); }

        void Stop() override {
            // Comes before the shutdown because it still needs the library. Play calls Stop even
            // when Start failed, so both calls may also meet a library that was not initialized.
            SubmitOldestFrame();
            TRY(zdx_Shutdown2());
        }

        // The oldest interface makes eye textures of its own.
        void SubmitOldestFrame() {
            // The oldest functions answer with a zdxBool, while TRY takes a zdxResult.
            const auto resultOf = [](zdxBool succeeded) { return succeeded ? zdxResult_Success : zdxResult_Failure; };
            // Goes on with the same numbering as SubmitFrame, so no index is used twice.
            const int32_t frame = ++m_frameIndex;
            void* texture = nullptr;
            if (TRY(resultOf(zdx_SetupDistortionWindow())) &&
                TRY(resultOf(zdx_SetupEyeTexture(zdxEye_Left, 0, m_test.LayerDevice(), 16, 16, 1, 1, &texture))) &&
                TRY(zdx_WaitToBeginFrame(frame)) && TRY(resultOf(zdx_Update(frame))) &&
                TRY(resultOf(zdx_BeginFrame(frame)))) {
                TRY(resultOf(zdx_EndFrame(frame)));
            }
        }

        Faults& m_test;
        TestLayer m_eyes;
        int32_t m_frameIndex = 0;
    };
};

TEST_F(Faults, TheScenarioCallsEveryFunctionThatTheLibraryUses) {
#define X(name, ...) #name,
    // Starts with every entry that the library's dispatch lists name. X keeps the name and ignores
    // the other arguments, and its trailing comma lets the lists follow one another in a single
    // initializer.
    std::set<std::string> uncalled{OPENXR_PRE_INSTANCE_ENTRIES(X) OPENXR_CORE_ENTRIES(X) OPENXR_EXTENSION_ENTRIES(X)
                                       PASSTHROUGH_REQUIRED_ENTRIES(X) PASSTHROUGH_OPTIONAL_ENTRIES(X)};
#undef X
    // With Vulkan, the Direct3D requirement functions have to remain uncalled.
    m_api = zdxApiType_Vulkan;
    PlayCleanly(MakePlayer());
    for (const std::string& function : Sim::CalledFunctions()) {
        uncalled.erase(function);
    }
    // The match is exact both ways: a newly listed function that the scenario does not reach fails
    // the test, and so does one of these once it is called.
    const std::vector<std::string> expected{
        // Answered by the loader.
        "xrEnumerateApiLayerProperties",
        // For Direct3D only.
        "xrGetD3D11GraphicsRequirementsKHR", "xrGetD3D12GraphicsRequirementsKHR",
        // Bound, and never called.
        "xrResultToString", "xrStructureTypeToString", "xrEnumerateEnvironmentBlendModes", "xrEnumerateReferenceSpaces",
        "xrRequestExitSession", "xrGetActionStateVector2f", "xrGetActionStatePose", "xrEnumerateBoundSourcesForAction",
        "xrGetInputSourceLocalizedName", "xrStopHapticFeedback", "xrConvertTimeToTimespecTimeKHR", "xrGetSpaceUuidZQ",
        "xrGetPerformanceMetricsStateCORVANE"};
    EXPECT_THAT(uncalled, testing::UnorderedElementsAreArray(expected));
}

class FaultSweep : public Faults, public testing::WithParamInterface<SweepCase> {};

TEST_P(FaultSweep, DoesNoLastingHarm) {
    Sweep(MakePlayer(), GetParam());
}

INSTANTIATE_SWEEP(FaultSweep);

// A process is pre-initialized only once, so each function that this calls needs a test case of its own.
class PreInitializationFault : public Faults, public testing::WithParamInterface<const char*> {};

TEST_P(PreInitializationFault, DoesNoLastingHarm) {
    // Set before the first play, because that play is the one that pre-initializes the process.
    Sim::FailAlways(GetParam());
    PlayWithFault(MakePlayer(), GetParam());
    // The second play runs in the same process, so it shows whether the failed pre-initialization
    // left lasting harm.
    PlayCleanly(MakePlayer());
}

// The generator names each case after its function, as in DoesNoLastingHarm/xrCreateInstance, so a
// single one can be picked by name and run in a process of its own.
INSTANTIATE_TEST_SUITE_P(, PreInitializationFault,
                         testing::Values("xrEnumerateInstanceExtensionProperties", "xrCreateInstance",
                                         "xrGetInstanceProperties", "xrGetSystem", "xrGetSystemProperties",
                                         "xrGetVulkanInstanceExtensionsKHR", "xrGetVulkanDeviceExtensionsKHR",
                                         "xrDestroyInstance"),
                         [](const auto& run) { return std::string(run.param); });

}  // namespace
}  // namespace Support
