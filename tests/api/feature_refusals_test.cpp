// What the spaces, the keyboards and the render models answer when something is missing or fails.
#include <gmock/gmock.h>

#include <map>

#include "sim/headset/instance.h"
#include "sim/headset/virtual_keyboard.h"
#include "support/feature_calls.h"
#include "support/fixture.h"

namespace {

using Support::FeatureCall;
using Support::FeatureCalls;
using testing::ElementsAre;
using testing::StartsWith;

using FeatureRefusals = Support::HeadsetTest;

// The text under which each call's failure is logged: the source text of the call that it stands for.
const std::map<std::string, std::string> kCallTexts{
    {"xrCreateSpatialAnchorZQ", "xrCreateSpatialAnchorZQ(m_xrSession, &xrCreateInfo, (XrAsyncRequestIdZQ*)requestId)"},
    {"xrSetSpaceComponentStatusZQ",
     "xrSetSpaceComponentStatusZQ(*(XrSpace*)space, &request, (XrAsyncRequestIdZQ*)requestId)"},
    {"xrGetSpaceComponentStatusZQ",
     "xrGetSpaceComponentStatusZQ(*(XrSpace*)space, (XrSpaceComponentTypeZQ)componentType, &status)"},
    {"xrEnumerateSpaceSupportedComponentsZQ",
     "xrEnumerateSpaceSupportedComponentsZQ( *(XrSpace*)space, componentTypesCapacityInput, "
     "componentTypesCountOutput, (XrSpaceComponentTypeZQ*)componentTypes)"},
    {"xrQuerySpacesZQ",
     "xrQuerySpacesZQ(m_xrSession, (XrSpaceQueryInfoBaseHeaderZQ*)&actionQuery, (XrAsyncRequestIdZQ*)requestId)"},
    {"xrRetrieveSpaceQueryResultsZQ",
     "xrRetrieveSpaceQueryResultsZQ(m_xrSession, *(XrAsyncRequestIdZQ*)requestId, &xrQueryResults)"},
    {"xrSaveSpaceZQ", "xrSaveSpaceZQ(m_xrSession, &saveInfo, (XrAsyncRequestIdZQ*)requestId)"},
    {"xrEraseSpaceZQ", "xrEraseSpaceZQ(m_xrSession, &eraseInfo, (XrAsyncRequestIdZQ*)requestId)"},
    {"xrSaveSpaceListZQ", "xrSaveSpaceListZQ(m_xrSession, &saveInfo, (XrAsyncRequestIdZQ*)requestId)"},
    {"xrShareSpacesZQ", "xrShareSpacesZQ(m_xrSession, &shareInfo, (XrAsyncRequestIdZQ*)requestId)"},
    {"xrGetSpaceContainerZQ", "xrGetSpaceContainerZQ(m_xrSession, *(XrSpace*)space, &xrContainer)"},
    {"xrGetSpaceBoundingBox2DZQ", "xrGetSpaceBoundingBox2DZQ(m_xrSession, *(XrSpace*)space, &xrRect2D)"},
    {"xrGetSpaceBoundingBox3DZQ", "xrGetSpaceBoundingBox3DZQ(m_xrSession, *(XrSpace*)space, &xrRect3D)"},
    {"xrGetSpaceSemanticLabelsZQ", "xrGetSpaceSemanticLabelsZQ(m_xrSession, *(XrSpace*)space, &xrLabels)"},
    {"xrGetSpaceRoomLayoutZQ", "xrGetSpaceRoomLayoutZQ(m_xrSession, *(XrSpace*)space, (XrRoomLayoutZQ*)&xrRoomLayout)"},
    {"xrGetSpaceBoundary2DZQ", "xrGetSpaceBoundary2DZQ(m_xrSession, *(XrSpace*)space, &xrBoundary2D)"},
    {"xrCreateSpaceUserZQ", "xrCreateSpaceUserZQ(m_xrSession, &info, (XrSpaceUserZQ*)spaceUser)"},
    {"xrGetSpaceUserIdZQ", "xrGetSpaceUserIdZQ(*(XrSpaceUserZQ*)spaceUser, (XrSpaceUserIdZQ*)spaceUserId)"},
    {"xrSendVirtualKeyboardInputCORVANE",
     "xrSendVirtualKeyboardInputCORVANE(m_virtualKeyboard, &infoXR, interactorRootPoseXR)"},
    {"xrChangeVirtualKeyboardTextContextCORVANE",
     "xrChangeVirtualKeyboardTextContextCORVANE(m_virtualKeyboard, &changeInfo)"},
    {"xrCreateVirtualKeyboardSpaceCORVANE",
     "xrCreateVirtualKeyboardSpaceCORVANE(m_virtualKeyboard, &xrCreateInfo, xrKeyboardSpace)"},
    {"xrSuggestVirtualKeyboardLocationCORVANE",
     "xrSuggestVirtualKeyboardLocationCORVANE(m_virtualKeyboard, &xrLocationInfo)"},
    {"xrGetVirtualKeyboardScaleCORVANE", "xrGetVirtualKeyboardScaleCORVANE(m_virtualKeyboard, scale)"},
    {"xrGetVirtualKeyboardSoundCORVANE", "xrGetVirtualKeyboardSoundCORVANE(m_virtualKeyboard, &xrSound)"},
    {"xrGetVirtualKeyboardSwipeTrailStateCORVANE",
     "xrGetVirtualKeyboardSwipeTrailStateCORVANE(m_virtualKeyboard, &swipeTrailStateXr)"},
    {"xrGetVirtualKeyboardModelAnimationStatesCORVANE",
     "xrGetVirtualKeyboardModelAnimationStatesCORVANE(m_virtualKeyboard, &animationStatesXr)"},
    {"xrGetVirtualKeyboardDirtyTexturesCORVANE",
     "xrGetVirtualKeyboardDirtyTexturesCORVANE(m_virtualKeyboard, &textureIdsXr)"},
    {"xrGetVirtualKeyboardTextureDataCORVANE",
     "xrGetVirtualKeyboardTextureDataCORVANE(m_virtualKeyboard, textureId, &textureDataXr)"},
    {"xrSetVirtualKeyboardModelVisibilityCORVANE",
     "xrSetVirtualKeyboardModelVisibilityCORVANE(m_virtualKeyboard, &visibilityXr)"},
    {"xrQuerySystemTrackedKeyboardZQ", "xrQuerySystemTrackedKeyboardZQ(m_xrSession, &queryInfo, &desc)"},
    {"xrGetRenderModelPropertiesZQ", "xrGetRenderModelPropertiesZQ(m_xrSession, modelPath, &props)"},
    {"xrLoadRenderModelZQ", "xrLoadRenderModelZQ(m_xrSession, &loadInfo, &bufferData)"},
};

// Counts the error lines for one failed call. The comma and space at the end close the call's
// text, so a text that is only the beginning of a longer one does not match. The count covers
// everything since the log was last cleared.
int CountFailures(const Support::LogCapture& log, const std::string& callText) {
    return log.Count(zdxLogLevel_Error, "[XRCMD][failure] [XR_ERROR_RUNTIME_FAILURE]: " + callText + ", ");
}

// Starts no session, so each call of the table must be refused as not initialized, although Make
// gives it its usual arguments.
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
    // The opposite order: this call checks its pointer first, so null is reported even though
    // there is no compositor either.
    EXPECT_EQ(zdx_GetVirtualKeyboardScale(nullptr), zdxResult_InvalidArgument);
}

// Each call has its own expected answer here, and those that need an extension must also name it
// in the log.
TEST_F(FeatureRefusals, WithoutTheExtensions) {
    // Must come before the session starts, because OpenXR extensions are chosen when the instance
    // is created.
    Sim::OfferOnlyKhrExtensions();
    StartSession();
    for (const FeatureCall& call : FeatureCalls()) {
        // ElementsAre below wants exactly one error line, so the lines of the previous call have
        // to go first.
        m_log.Clear();
        EXPECT_EQ(Make(call), call.refusals.withoutExtension) << call.operation;
        // A call without an extension of its own must log no error at all, whatever it returns.
        if (call.extension.empty()) {
            EXPECT_THAT(m_log.Errors(), testing::IsEmpty());
        } else {
            // For an operation A that needs the extension B, the line begins "[A] m_B extension is
            // not available". StartsWith leaves the rest of the line open.
            const std::string line = "[" + call.operation + "] m_" + call.extension + " extension is not available";
            EXPECT_THAT(m_log.Errors(), ElementsAre(StartsWith(line)));
        }
    }
    // The calls from here on are checked by hand. The user is just a number, as no user was
    // created.
    const uint64_t user = 1;
    char path[zdxRenderModel_PathSize];
    EXPECT_EQ(zdx_DestroySpaceUser(&user), zdxResult_Unsupported);
    EXPECT_EQ(zdx_CreateVirtualKeyboard(nullptr), zdxResult_WrongState);
    EXPECT_EQ(zdx_DestroyVirtualKeyboard(), zdxResult_WrongState);
    EXPECT_EQ(zdx_StartKeyboardTracking(1), zdxResult_Failure);
    // Stopping succeeds although the start before it failed and nothing is being tracked.
    EXPECT_EQ(zdx_StopKeyboardTracking(), zdxResult_Success);
    EXPECT_EQ(zdx_GetRenderModelPaths(0, path), zdxResult_WrongState);

    // Drops the errors of the refusals above, so that the last check sees only what the frame and
    // the shutdown log. Both must go without an error when the extensions are missing.
    m_log.Clear();
    RunFrame();
    Shutdown();
    EXPECT_THAT(m_log.Errors(), testing::IsEmpty());
}

// Lets one runtime function fail for each call of the table, and checks both the result and the
// logged text. The session, the keyboard and the handles must exist first, so that the calls get
// as far as the runtime.
TEST_F(FeatureRefusals, WhenTheRuntimeFails) {
    StartSession();
    // The keyboard functions in kCallTexts take m_virtualKeyboard, so without a keyboard their
    // calls could not be tried. The assertion ends the test here if there is none.
    ASSERT_EQ(zdx_CreateVirtualKeyboard(nullptr), zdxResult_Success);
    // Pushed before the frame below runs, so that the event is already waiting when that frame
    // handles events.
    Sim::PushEvent(XrEventDataVirtualKeyboardPlaySoundCORVANE{.sound = Sim::kKeyClick});
    Support::NameLiveHandles([this] { RunFrame(); });
    for (const FeatureCall& call : FeatureCalls()) {
        // An assertion, because at() below would throw for a missing key. This way the test stops
        // and names the function that lacks a text.
        ASSERT_TRUE(kCallTexts.contains(call.xrFunction)) << call.xrFunction;
        // Scripted anew for each entry and used up by the call that follows, so one entry's fault
        // does not reach the next.
        Sim::FailOnce(call.xrFunction);
        EXPECT_EQ(Make(call), call.refusals.whenTheRuntimeFails) << call.operation;
        // The log is not cleared in this loop, so a count of 1 also means that no earlier entry
        // has logged the same failure.
        EXPECT_EQ(CountFailures(m_log, kCallTexts.at(call.xrFunction)), 1) << call.operation;
    }
    char path[zdxRenderModel_PathSize];
    // Reading a path is not in the table, so its fault, its result and its text are written out
    // here.
    Sim::FailOnce("xrPathToString");
    EXPECT_EQ(zdx_GetRenderModelPaths(0, path), zdxResult_OperationFailed);
    EXPECT_EQ(
        CountFailures(m_log,
                      "xrPathToString(m_xrInstance, m_renderModelPaths[index], XR_MAX_PATH_LENGTH, &pathSize, buffer)"),
        1);
    // The fault waits through the description query, which must still succeed, and strikes when
    // tracking starts and creates the keyboard's space. The query also supplies a real id, so the
    // failure comes from the runtime and not from a wrong id.
    Sim::FailOnce("xrCreateKeyboardSpaceZQ");
    zdxKeyboardDescription keyboard{};
    ASSERT_EQ(zdx_GetSystemKeyboardDescription(zdxKeyboardQueryFlag_Local, &keyboard), zdxResult_Success);
    EXPECT_EQ(zdx_StartKeyboardTracking(keyboard.TrackedKeyboardId), zdxResult_Failure);
    EXPECT_EQ(CountFailures(m_log, "xrCreateKeyboardSpaceZQ(m_xrSession, &createInfo, &m_xrKeyboardSpace)"), 1);
}

// First the outer pointer is null, and then only a buffer inside an otherwise usable record. With
// a session and a keyboard in place, their absence cannot be the cause of a refusal.
TEST_F(FeatureRefusals, OfNullPointersAlsoInsideRecords) {
    StartSession();
    ASSERT_EQ(zdx_CreateVirtualKeyboard(nullptr), zdxResult_Success);
    for (const FeatureCall& call : FeatureCalls()) {
        // Uses the entry's function directly instead of Make, so that null takes the place of its
        // usual argument.
        EXPECT_EQ(call.call(nullptr), zdxResult_InvalidArgument) << call.operation;
    }

    // From here on the outer pointers are valid. Each record promises room for 4 elements but
    // names no buffer, since the members left out are null. The container, for example, has a
    // capacity of 4 and null for its UUIDs.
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
    // The calls in the braces run from left to right, and Each demands the same refusal from all
    // of them.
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
