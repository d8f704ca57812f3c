// What the spaces, the keyboards and the render models answer when something is missing or fails.
#include <gmock/gmock.h>

#include "support/feature_calls.h"
#include "support/fixture.h"

namespace {

using Support::FeatureCall;
using Support::FeatureCalls;
using testing::ElementsAre;
using testing::StartsWith;

using FeatureRefusals = Support::HeadsetTest;

TEST_F(FeatureRefusals, WithoutACompositor) {
    for (const FeatureCall& call : FeatureCalls()) {
        EXPECT_EQ(Make(call), zdxResult_NotInitialized) << call.operation;
    }
    // Only these look at the compositor before their pointers.
    EXPECT_THAT(
        (std::vector{zdx_GetKeyboardState(0, 0, nullptr), zdx_GetSystemKeyboardDescription(0, nullptr),
                     zdx_SetKeyboardOverlayPose(nullptr), zdx_GetRenderModelPaths(0, nullptr),
                     zdx_GetRenderModelProperties(nullptr, nullptr), zdx_LoadRenderModel(0, 0, nullptr, nullptr)}),
        testing::Each(zdxResult_NotInitialized));
    EXPECT_EQ(zdx_GetVirtualKeyboardScale(nullptr), zdxResult_InvalidArgument);
}

TEST_F(FeatureRefusals, WithoutTheExtensions) {
    Sim::OfferOnlyKhrExtensions();
    StartSession();
    for (const FeatureCall& call : FeatureCalls()) {
        m_log.Clear();
        EXPECT_EQ(Make(call), call.refusals.withoutExtension) << call.operation;
        if (call.extension.empty()) {
            EXPECT_THAT(m_log.Errors(), testing::IsEmpty());
        } else {
            const std::string line = "[" + call.operation + "] m_" + call.extension + " extension is not available";
            EXPECT_THAT(m_log.Errors(), ElementsAre(StartsWith(line)));
        }
    }
    const uint64_t user = 1;
    char path[zdxRenderModel_PathSize];
    EXPECT_EQ(zdx_DestroySpaceUser(&user), zdxResult_Unsupported);
    EXPECT_EQ(zdx_CreateVirtualKeyboard(nullptr), zdxResult_WrongState);
    EXPECT_EQ(zdx_DestroyVirtualKeyboard(), zdxResult_WrongState);
    EXPECT_EQ(zdx_StartKeyboardTracking(1), zdxResult_Failure);
    EXPECT_EQ(zdx_StopKeyboardTracking(), zdxResult_Success);
    EXPECT_EQ(zdx_GetRenderModelPaths(0, path), zdxResult_WrongState);

    m_log.Clear();
    RunFrame();
    Shutdown();
    EXPECT_THAT(m_log.Errors(), testing::IsEmpty());
}

TEST_F(FeatureRefusals, WhenTheRuntimeFails) {
    StartSession();
    ASSERT_EQ(zdx_CreateVirtualKeyboard(nullptr), zdxResult_Success);
    Support::NameLiveHandles([this] { RunFrame(); });
    for (const FeatureCall& call : FeatureCalls()) {
        Sim::FailOnce(call.xrFunction);
        EXPECT_EQ(Make(call), call.refusals.whenTheRuntimeFails) << call.operation;
        EXPECT_EQ(m_log.Count(zdxLogLevel_Error, "[XR_ERROR_RUNTIME_FAILURE]: " + call.xrFunction + "("), 1)
            << call.operation;
    }
    char path[zdxRenderModel_PathSize];
    Sim::FailOnce("xrPathToString");
    EXPECT_EQ(zdx_GetRenderModelPaths(0, path), zdxResult_OperationFailed);
    Sim::FailOnce("xrCreateKeyboardSpaceZQ");
    EXPECT_EQ(zdx_StartKeyboardTracking(1), zdxResult_Failure);
}

TEST_F(FeatureRefusals, OfNullPointersAlsoInsideRecords) {
    StartSession();
    ASSERT_EQ(zdx_CreateVirtualKeyboard(nullptr), zdxResult_Success);
    for (const FeatureCall& call : FeatureCalls()) {
        EXPECT_EQ(call.call(nullptr), zdxResult_InvalidArgument) << call.operation;
    }

    const uint64_t handle = 1;
    uint32_t count = 0;
    zdxSpaceContainer container{.UuidCapacityInput = 4};
    zdxSemanticLabels labels{.ByteCapacityInput = 4};
    zdxRoomLayout layout{.WallUuidCapacityInput = 4};
    zdxBoundary2D outline{.VertexCapacityInput = 4};
    zdxVirtualKeyboardSound sound{.SampleCapacityInput = 4};
    zdxVirtualKeyboardSwipeTrailState trail{.TrailCapacityInput = 4};
    zdxVirtualKeyboardModelAnimationStates states{.StateCapacityInput = 4};
    zdxVirtualKeyboardTextureIds ids{.TextureIdCapacityInput = 4};
    zdxVirtualKeyboardTextureData texture{.BufferCapacityInput = 4};
    EXPECT_THAT(
        (std::vector{zdx_EnumerateSpaceSupportedComponents(&handle, 4, &count, nullptr),
                     zdx_RetrieveSpaceQueryResults(&handle, 4, &count, nullptr),
                     zdx_LoadRenderModel(1, 4, &count, nullptr), zdx_GetSpaceContainer(&handle, &container),
                     zdx_GetSpaceSemanticLabels(&handle, &labels), zdx_GetSpaceRoomLayout(&handle, &layout),
                     zdx_GetSpaceBoundary2D(&handle, &outline), zdx_GetVirtualKeyboardSound(&sound),
                     zdx_GetVirtualKeyboardSwipeTrailState(&trail), zdx_GetVirtualKeyboardModelAnimationStates(&states),
                     zdx_GetVirtualKeyboardDirtyTextures(&ids), zdx_GetVirtualKeyboardTextureData(1, &texture)}),
        testing::Each(zdxResult_InvalidArgument));
}

}  // namespace
