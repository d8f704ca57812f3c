// The settings and queries of the oldest functions, and the unversioned wrappers.
#include "sim/headset/hands.h"
#include "support/fixture.h"
#include "support/geometry.h"

namespace {

using Support::IsNear;

using Legacy = Support::HeadsetTest;
using Unversioned = Support::HeadsetTest;

// The comparison covers the record byte for byte, including array entries and fields that no test
// names, so one stray value fails it. A float of -0.0 fails too, since its sign bit is set.
template <class Record>
bool IsZero(const Record& record) {
    const Record zero{};
    return std::memcmp(&record, &zero, sizeof(record)) == 0;
}

TEST_F(Legacy, AnswersWithDefaultsWithoutACompositor) {
    EXPECT_FALSE(zdx_SetCaps(zdxCaps_SRGB) || zdx_SetAppSRGB(1) || zdx_SetFloat(zdxFloatKey_UserEyeDepth, 1));
    EXPECT_FALSE(zdx_Update(1) || zdx_EndFrame(1) || zdx_EndEye(zdxEye_Left) || zdx_GetAppChromaticCorrection());
    EXPECT_EQ(zdx_GetCaps() | zdx_GetStatus(), 0u);
    EXPECT_EQ(zdx_GetEyeTextureScale(), 0);
    EXPECT_EQ(zdx_GetEyeRecommendedResolutionScale(), 1);
    EXPECT_EQ(zdx_GetBatteryStatus(), 4);
    EXPECT_EQ(zdx_GetString(zdxStringKey_NativeSDKVersion), nullptr);
    EXPECT_EQ(zdx_GetAdapterId(), nullptr);
    for (const zdxPosef& pose : {zdx_GetNodePose(zdxNode_Head), zdx_GetNodeVelocity(zdxNode_Head),
                                 zdx_GetEyePose(zdxEye_Left), zdx_GetTrackerPose(0)}) {
        EXPECT_THAT(pose, IsNear(Sim::kIdentity));
    }
    EXPECT_TRUE(IsZero(zdx_GetEyeFrustum(zdxEye_Left)));
    EXPECT_TRUE(IsZero(zdx_GetBoundaryGeometry(zdxBoundary_PlayArea)));
    EXPECT_EQ(zdx_SetDepthCompositingInfo(1, 2, 1), zdxResult_NotInitialized);
    EXPECT_EQ(zdx_SetKSFEnable(), zdxResult_FeatureUnavailable);
    EXPECT_THAT(m_log.Lines(), testing::IsEmpty());
}

// With a null pointer and no compositor both errors apply, so the result shows which test a
// function makes first. The first three look at the pointer first; the last two look for the
// compositor, and complain about the pointer once there is one.
TEST_F(Legacy, TestsPointersAndTheCompositorInEachFunctionsOrder) {
    EXPECT_EQ(zdx_GetAppAsymmetricFov(nullptr), zdxResult_InvalidArgument);
    EXPECT_EQ(zdx_GetLayerTexture(1, 0, zdxEye_Left, nullptr), zdxResult_InvalidArgument);
    EXPECT_EQ(zdx_GetControllerState3(zdxController_Left, nullptr), zdxResult_InvalidArgument);
    EXPECT_EQ(zdx_SetOctilinearInfo(nullptr), zdxResult_NotInitialized);
    EXPECT_EQ(zdx_GetReorientHMDOnControllerRecenter(nullptr), zdxResult_NotInitialized);

    Initialize();
    EXPECT_EQ(zdx_SetOctilinearInfo(nullptr), zdxResult_InvalidArgument);
    EXPECT_EQ(zdx_GetReorientHMDOnControllerRecenter(nullptr), zdxResult_InvalidArgument);
    void* texture = nullptr;
    EXPECT_EQ(zdx_GetLayerTexture(1, 0, zdxEye_Left, &texture), zdxResult_Failure);
    EXPECT_EQ(zdx_SetDepthCompositingInfo(1, 2, 1), zdxResult_Failure);
}

TEST_F(Legacy, EachCapabilityBitIsItsSetting) {
    const struct {
        zdxCaps bit;
        zdxBool (*get)();
        zdxBool (*set)(zdxBool);
        // Marks the settings that take 2 as true. For the others a setter given 2 clears the bit,
        // as only 1 counts as true for them.
        bool twoIsTrue = false;
    } cases[] = {
        {0x1, zdx_GetAppSRGB, zdx_SetAppSRGB},
        {0x4, zdx_GetEyeTextureFlippedY, zdx_SetEyeTextureFlippedY},
        {0x8, zdx_GetTrackingOrientationEnabled, zdx_SetTrackingOrientationEnabled, true},
        {0x20, zdx_GetTrackingPositionEnabled, zdx_SetTrackingPositionEnabled, true},
        {0x100, zdx_GetAppMonoscopic, zdx_SetAppMonoscopic},
        {0x200, zdx_GetEyeTextureShared, zdx_SetEyeTextureShared},
        {0x400, zdx_GetEyeOcclusionMeshEnabled, zdx_SetEyeOcclusionMeshEnabled},
    };
    Initialize();
    // The word starts as 0x400 | 0x20 | 0x8 | 0x2: the occlusion mesh, position tracking,
    // orientation tracking and a bit that has no row in the table.
    EXPECT_EQ(zdx_GetCaps(), 0x42Au);
    for (const auto& setting : cases) {
        SCOPED_TRACE(setting.bit);
        EXPECT_TRUE(zdx_SetCaps(setting.bit));
        // Bit 0x2 stays on whatever is written: SetCaps(0x4) reads back as 0x6.
        EXPECT_EQ(zdx_GetCaps(), setting.bit | 0x2);
        EXPECT_EQ(setting.get(), 1);
        EXPECT_TRUE(setting.set(2));
        EXPECT_EQ(zdx_GetCaps2(setting.bit), setting.twoIsTrue ? setting.bit : 0);
        EXPECT_TRUE(setting.set(1));
        EXPECT_EQ(zdx_GetCaps2(setting.bit), setting.bit);
    }
    zdx_SetCaps(0xFFFFFFFF);
    // Bits without a setting are dropped: the seven bits of the table add up to 0x72D, and the
    // fixed 0x2 makes 0x72F.
    EXPECT_EQ(zdx_GetCaps(), 0x72Fu);
}

// The oldest settings that are no bit of the word read their booleans in the same way: only 1 is true.
TEST_F(Legacy, TheSettingsOutsideTheWordTakeOnlyOneAsTrue) {
    const struct {
        const char* name;
        zdxBool (*get)();
        zdxBool (*set)(zdxBool);
    } cases[] = {
        {"asymmetric fields of view",
         [] {
             uint32_t on = 7;
             EXPECT_EQ(zdx_GetAppAsymmetricFov(&on), zdxResult_Success);
             return static_cast<zdxBool>(on);
         },
         [](zdxBool on) { return static_cast<zdxBool>(zdx_SetAppAsymmetricFov(on) == zdxResult_Success); }},
        {"eye textures as an array", zdx_GetEyeTextureArrayEnabled, zdx_SetEyeTextureArrayEnabled},
    };
    Initialize();
    for (const auto& setting : cases) {
        SCOPED_TRACE(setting.name);
        EXPECT_EQ(setting.get(), 0);
        EXPECT_TRUE(setting.set(1));
        EXPECT_EQ(setting.get(), 1);
        EXPECT_TRUE(setting.set(2));
        EXPECT_EQ(setting.get(), 0);
    }
}

TEST_F(Legacy, TheStatusFollowsTheHeadset) {
    Sim::SetVisible(false);
    StartSession();
    EXPECT_EQ(zdx_GetStatus(), 0x64u);
    Sim::SetVisible(true);
    RunFrame();
    // 0x1EC is the earlier 0x64 plus 0x188, that is bits 0x100, 0x80 and 0x8, which appear once
    // the headset is visible and a frame has run.
    EXPECT_EQ(zdx_GetStatus(), 0x1ECu);
    EXPECT_EQ(zdx_GetStatus2(0x30), 0x20u);
    Sim::LoseSession();
    zdx_WaitToBeginFrame(m_frameIndex);
    EXPECT_EQ(zdx_GetStatus2(0x200), 0x200u);
}

TEST_F(Legacy, ReadsAndWritesPropertiesByKey) {
    StartSession();
    RunFrame();
    // The table has to be filled after the session has started, since the eye height expected for
    // key 4 is read from the library as the row is made.
    const struct {
        zdxFloatKey key;
        float initial;
        bool writable;
        float written = 5;
        // Takes the row's written value unless the row gives another. Keys 7 and 8 do, because
        // they keep whole numbers: 3.9 is cut to 3 and 1.9 to 1, not rounded.
        float readBack = written;
    } cases[] = {
        {3, 0, true, 0.125f},  {4, zdx_GetUserEyeHeight(), false},
        {5, 0, false},         {7, 2, true, 3.9f, 3},
        {8, 2, true, 1.9f, 1}, {10, 0, false},
        {11, 0.063f, false},   {12, 1, true, 0.75f},
        {13, 1, true, 0.5f},   {14, 90, false},
        {15, 0, false},        {-1, 0, false},
    };
    for (const auto& property : cases) {
        SCOPED_TRACE(property.key);
        EXPECT_NEAR(zdx_GetFloat(property.key), property.initial, 1e-4);
        // SetFloat must return false for a key that cannot be written, and the next read must
        // still find the old value. The key -1 reads as 0 and refuses the write in the same way.
        EXPECT_EQ(zdx_SetFloat(property.key, property.written), property.writable);
        EXPECT_NEAR(zdx_GetFloat(property.key), property.writable ? property.readBack : property.initial, 1e-4);
    }
    // These getters read what the loop has just written through keys 3, 12, 13, 7 and 8, so they
    // share their values with the properties and must stay below the loop.
    EXPECT_EQ(zdx_GetUserEyeDepth(), 0.125f);
    EXPECT_EQ(zdx_GetEyeTextureScale(), 0.75f);
    EXPECT_EQ(zdx_GetEyeViewportScale(), 0.5f);
    EXPECT_EQ(zdx_GetSystemCpuLevel(), 3);
    EXPECT_EQ(zdx_GetSystemGpuLevel(), 1);

    EXPECT_STREQ(zdx_GetString(1), zdx_GetSystemProductName());
    EXPECT_THAT(zdx_GetString(15), testing::HasSubstr("1.0.26"));
    for (const zdxStringKey key : {0, 2, 3}) {
        EXPECT_EQ(zdx_GetString(key), nullptr);
    }
}

TEST_F(Legacy, GivesPosesVelocitiesAndAngles) {
    const XrVector3f velocity{0.5f, 0, -1};
    Sim::Script<Sim::Head>()->scripted = Sim::Location{{Sim::kNoRotation, {1, Sim::kEyeHeight, 3}}, velocity};
    StartSession();
    RunFrame();
    const zdxQuaternionf noRotation{0, 0, 0, 1};
    const zdxVector3f lift{0, 2, 0};
    // No frame runs after this, so the modifier has to take effect when a pose is read, not when
    // the frame is taken.
    zdx_SetHeadPoseModifier(&noRotation, &lift);

    // The head is scripted at kEyeHeight, which is height 0 from the library's default origin, so
    // the y of 2 is the lift alone.
    EXPECT_THAT(zdx_GetNodePose(zdxNode_Head).Position, IsNear(XrVector3f{1, 2, 3}));
    // The left eye sits half of the 0.063 eye distance to the left: 1 - 0.0315 = 0.9685.
    EXPECT_THAT(zdx_GetEyePose(zdxEye_Left).Position, IsNear(XrVector3f{0.9685f, 2, 3}));
    EXPECT_THAT(zdx_GetNodePose2(zdxStateSource_Latest, zdxNode_Head).Position, IsNear(lift));
    EXPECT_THAT(zdx_GetNodeVelocity(zdxNode_Head), IsNear(XrPosef{Sim::kNoRotation, velocity}));
    EXPECT_THAT(zdx_GetEyeVelocity(zdxEye_Right), IsNear(XrPosef{Sim::kNoRotation, velocity}));
    EXPECT_THAT(zdx_GetNodeAcceleration(zdxNode_Head), IsNear(Sim::kIdentity));
    EXPECT_THAT(zdx_GetTrackerPose(7), IsNear(Sim::kIdentity));

    // Twice the larger half-angle each way.
    const zdxFrustumLegacyf frustum = zdx_GetEyeFrustum(zdxEye_Left);
    EXPECT_THAT(frustum.Fov, IsNear(XrVector2f{1.8f, 1.7f}));
    EXPECT_EQ(frustum.zFar, 1000);
    EXPECT_THAT(zdx_GetEyeFrustum(zdxEye_Both).Fov, IsNear(frustum.Fov));
    EXPECT_TRUE(IsZero(zdx_GetEyeFrustum(2)));
}

TEST_F(Legacy, GivesThePlayArea) {
    StartSession();
    const zdxBoundaryGeometry geometry = zdx_GetBoundaryGeometry(zdxBoundary_PlayArea);
    EXPECT_EQ(geometry.PointsCount, 4);
    // The area measures 3 by 2.5 around the origin, so a corner lies at 1.5 and 1.25. The origin
    // is at eye height, which puts the floor at -kEyeHeight.
    EXPECT_THAT(geometry.Points[2], IsNear(XrVector3f{1.5f, -Sim::kEyeHeight, 1.25f}));
    EXPECT_TRUE(IsZero(zdx_GetBoundaryGeometry(zdxBoundary_Outer)));
}

TEST_F(Legacy, GivesAHandsSkeletonAndLeavesTheRecordAloneOnFailure) {
    // The odd values are there to be found again: a failing call must not touch the caller's
    // record.
    zdxSkeleton skeleton{.Type = 9, .NumBones = 99};
    // The type is tested before the compositor, or this would say NotInitialized as the next call
    // does.
    EXPECT_EQ(zdx_GetSkeleton(zdxSkeletonType_Body, &skeleton), zdxResult_InvalidArgument);
    EXPECT_EQ(zdx_GetSkeleton(zdxSkeletonType_HandRight, &skeleton), zdxResult_NotInitialized);
    StartSession();
    Sim::FailAlways("xrGetHandMeshZQ");
    EXPECT_EQ(zdx_GetSkeleton(zdxSkeletonType_HandRight, &skeleton), zdxResult_Failure);
    EXPECT_EQ(skeleton.Type, 9);
    EXPECT_EQ(skeleton.NumBones, 99u);

    Sim::StopAllFailures();
    // The newer function's record serves as the reference for the older one. The comparisons below
    // take their sizes from the older record, so they cover just the entries it has room for.
    zdxSkeleton2 whole{};
    ASSERT_EQ(zdx_GetSkeleton2(zdxSkeletonType_HandRight, &whole), zdxResult_Success);
    ASSERT_EQ(zdx_GetSkeleton(zdxSkeletonType_HandRight, &skeleton), zdxResult_Success);
    EXPECT_EQ(skeleton.Type, zdxSkeletonType_HandRight);
    EXPECT_EQ(skeleton.NumBones, 24u);
    EXPECT_EQ(skeleton.NumBoneCapsules, 19u);
    EXPECT_EQ(std::memcmp(skeleton.Bones, whole.Bones, sizeof(skeleton.Bones)), 0);
    EXPECT_EQ(std::memcmp(skeleton.BoneCapsules, whole.BoneCapsules, sizeof(skeleton.BoneCapsules)), 0);
}

TEST_F(Unversioned, TheOlderControllerRecordsHoldWhatIsPressed) {
    Sim::HideHands();
    StartSession();
    Sim::SetInput("/user/hand/left/input/trigger/value", 0.75f);
    Sim::SetInput("/user/hand/right/input/thumbstick/y", -0.5f);
    RunFrame();

    constexpr zdxController kBoth = zdxController_Left | zdxController_Right;
    // The extra field lies behind the record, so a function that wrote a longer record through the
    // pointer would overwrite 0xFEED.
    struct {
        zdxControllerState2 state;
        uint32_t behind = 0xFEEDu;
    } third{};
    EXPECT_EQ(zdx_GetControllerState3(kBoth, &third.state), zdxResult_Success);
    EXPECT_EQ(third.behind, 0xFEEDu);
    // Generic, so that one set of checks serves the records of all three functions. The connected
    // controllers are masked because other bits may be set as well.
    const auto expectPressed = [&](const auto& state) {
        EXPECT_EQ(state.ConnectedControllers & kBoth, kBoth);
        EXPECT_EQ(state.Trigger[zdxHand_Left], 0.75f);
        EXPECT_EQ(state.Thumbstick[zdxHand_Right].y, -0.5f);
    };
    expectPressed(zdx_GetInputState(kBoth));
    expectPressed(zdx_GetControllerState2(kBoth));
    expectPressed(third.state);
}

TEST_F(Unversioned, AnswerWithTheirDefaultsUntilInitializationAndAfterShutdown) {
    // Runs both before initialization and after shutdown. It calls zdx_Shutdown itself and expects
    // a refusal, so it must not be used while a session is running.
    const auto expectDefaults = [] {
        EXPECT_FALSE(zdx_Shutdown() || zdx_SetSystemVSyncCount(1) || zdx_Update2(zdxStateSource_Frame, 1, 0));
        EXPECT_STREQ(zdx_GetVersion(), "1.83.0");
        EXPECT_EQ(zdx_GetNativeSDKVersion(), nullptr);
        EXPECT_EQ(zdx_GetUserIPD(), 0);
        EXPECT_EQ(zdx_GetSystemBatteryStatus(), 4);
        EXPECT_EQ(zdx_GetSystemRecommendedMSAALevel(), 1);
        EXPECT_EQ(zdx_GetAdaptiveGpuPerformanceScale(), 1);
        EXPECT_THAT(zdx_GetTrackingCalibratedOrigin(), IsNear(Sim::kIdentity));
        EXPECT_THAT(zdx_GetNodePoseState(zdxStateSource_Frame, zdxNode_Head).Pose, IsNear(Sim::kIdentity));
        EXPECT_TRUE(IsZero(zdx_GetControllerState2(zdxController_Left)));
    };
    expectDefaults();

    StartSession();
    EXPECT_EQ(zdx_GetSystemRecommendedMSAALevel(), 4);
    EXPECT_TRUE(zdx_SetTrackingOriginType(zdxTrackingOrigin_Stage));
    EXPECT_EQ(zdx_GetTrackingOriginType(), zdxTrackingOrigin_Stage);
    EXPECT_THAT(zdx_GetBoundaryDimensions(zdxBoundary_PlayArea), IsNear(XrVector3f{3, 10, 2.5f}));
    // What the headset does not offer fails with a compositor too.
    EXPECT_FALSE(zdx_SetUserIPD(0.06f) || zdxi_SetTrackingCalibratedOrigin());
    EXPECT_TRUE(IsZero(zdx_TestBoundaryPoint({1, 2, 3}, zdxBoundary_PlayArea)));

    EXPECT_TRUE(zdx_Shutdown());
    expectDefaults();
}

}  // namespace
