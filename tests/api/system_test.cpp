// The headset, its user and the session's status, and the functions with a fixed answer.
#include "support/fixture.h"
#include "support/geometry.h"

namespace {

// Reads the library's getters for the headset, the user and the session, and checks them against
// what the simulator was told or against constants. Most reads go through Value, which also checks
// that the getter succeeds and refuses null, so it can be used only where both hold. Getters that
// fail or accept null are called directly. Simulator settings are made before Initialize or
// StartSession, whereas changes to a running session show after the next frame.
template <class T>
T Value(zdxResult (*getter)(T*)) {
    T value;
    // Fills the value with a recognizable pattern, so a getter that reports success without
    // writing anything does not pass for one that answered 0 or 1.
    std::memset(&value, 0x55, sizeof(value));
    EXPECT_EQ(getter(&value), zdxResult_Success);
    EXPECT_EQ(getter(nullptr), zdxResult_InvalidArgument);
    return value;
}

// Compares the bytes of the whole record, so fields added to it later are covered without a change
// here.
template <class T>
bool IsAllZero(const T& record) {
    const char zeros[sizeof(T)]{};
    return std::memcmp(&record, zeros, sizeof(T)) == 0;
}

using SystemProperties = Support::HeadsetTest;

TEST_F(SystemProperties, ProductNameJoinsTheTandraFamily) {
    // The match is exact in case and number: Tandra2 joins the family, while Tandra3 and the
    // lower-case name are passed through unchanged. Headset1 and the Corvane name are replaced
    // entirely.
    const std::pair<const char*, const char*> cases[] = {
        {"Velmora Tandra2", "Velmora Tandra"},    {"Velmora Headset1", "Velmora Tandra"},
        {"Corvane Tandra Pro", "Velmora Tandra"}, {"Velmora Brisel S", "Velmora Brisel S"},
        {"Velmora Tandra3", "Velmora Tandra3"},   {"velmora tandra2", "velmora tandra2"}};
    for (const auto& [systemName, productName] : cases) {
        Sim::Script<Sim::System>()->name = systemName;
        Initialize();
        EXPECT_STREQ(Value(zdx_GetSystemProductName2), productName);
        // Each round needs a fresh start, because the name is scripted before Initialize.
        Shutdown();
    }
}

TEST_F(SystemProperties, HeadsetTypeNeedsOnlyPreInitialization) {
    zdxSystemHeadset type = 0;
    // Null is refused even before pre-initialization, so the argument is checked ahead of the
    // state.
    EXPECT_EQ(zdx_GetSystemHeadsetType2(nullptr), zdxResult_InvalidArgument);
    EXPECT_EQ(zdx_GetSystemHeadsetType2(&type), zdxResult_NotInitialized);
    ASSERT_EQ(zdx_PreInitialize5(nullptr, m_api, 0), zdxResult_Success);
    EXPECT_EQ(Value(zdx_GetSystemHeadsetType2), zdxSystemHeadset_Tandra_Pro);
}

TEST_F(SystemProperties, StatusFollowsTheSession) {
    // Returns user present, VR focus, input focus and should quit, in that order; the lists below
    // read the same way.
    const auto statusAfterAFrame = [&] {
        RunFrame();
        return std::vector{Value(zdx_GetUserPresent2), Value(zdx_GetAppHasVrFocus2), Value(zdx_GetAppHasInputFocus),
                           Value(zdx_GetAppShouldQuit2)};
    };
    StartSession();
    EXPECT_THAT(statusAfterAFrame(), testing::ElementsAre(1, 1, 1, 0));
    Sim::SetFocused(false);
    // Losing focus takes away input only; the app is still visible and the user still counts as
    // present.
    EXPECT_THAT(statusAfterAFrame(), testing::ElementsAre(1, 1, 0, 0));
    Sim::SetVisible(false);
    EXPECT_THAT(statusAfterAFrame(), testing::ElementsAre(0, 0, 0, 0));
    Sim::LoseSession();
    // Only the lost session asks the app to quit; being hidden did not.
    EXPECT_THAT(statusAfterAFrame(), testing::ElementsAre(0, 0, 0, 1));
}

TEST_F(SystemProperties, OnlyTheIpdOfTheUserIsMeasured) {
    Sim::Script<Sim::Head>()->ipd = 0.07f;
    StartSession();
    // Until a frame has run, the default of 0.064 is reported, although the simulated head already
    // has 0.07.
    EXPECT_FLOAT_EQ(Value(zdx_GetUserIPD2), 0.064f);
    RunFrame();
    EXPECT_EQ(zdx_SetUserIPD2(0.05f), zdxResult_Unsupported);
    EXPECT_EQ(zdx_SetUserEyeHeight2(1), zdxResult_Unsupported);
    EXPECT_EQ(zdx_SetUserNeckEyeDistance2({1, 1}), zdxResult_Unsupported);
    // This is the simulator's 0.07, not the 0.05 that the refused setter was given.
    EXPECT_NEAR(Value(zdx_GetUserIPD2), 0.07f, 1e-5f);
    EXPECT_FLOAT_EQ(Value(zdx_GetUserEyeHeight2), 1.675f);
    EXPECT_THAT(Value(zdx_GetUserNeckEyeDistance2), Support::IsNear(XrVector2f{0.0805f, 0.075f}));
}

TEST_F(SystemProperties, FixedAnswers) {
    Initialize();
    // The getters in one list must share a signature, or the type of the list could not be
    // deduced.
    for (const auto getter : {zdx_GetSystemMultiViewSupported2, zdx_GetEyeTextureArraySupported2,
                              zdx_GetSystemHmd3DofModeEnabled, zdx_GetAppCPUPriority2, zdx_GetSystemVSyncCount2}) {
        EXPECT_EQ(Value(getter), 1);
    }
    for (const auto getter :
         {zdx_GetSystemPowerSavingMode2, zdx_GetSystemRegion2, zdx_GetDepthCompositingSupported,
          zdx_GetAppHasSystemOverlayPresent, zdx_GetAppShouldRecenter2, zdx_GetAppShouldRecreateDistortionWindow2}) {
        EXPECT_EQ(Value(getter), 0);
    }
    EXPECT_EQ(Value(zdx_GetSystemRecommendedMSAALevel2), 4);
    EXPECT_EQ(Value(zdx_GetAppFramerate2), 0);
    EXPECT_TRUE(IsAllZero(Value(zdx_GetAppPerfStats2)));
    EXPECT_TRUE(IsAllZero(Value(zdx_GetAppLatencyTimings2)));
    // The one setting here that can be changed: the count was 1 in the loop above and must now
    // read 2.
    EXPECT_EQ(zdx_SetSystemVSyncCount2(2), zdxResult_Success);
    EXPECT_EQ(Value(zdx_GetSystemVSyncCount2), 2);

    // Starts at 1 so that the 0 expected below proves a write: zdx_GetGPUUtilLevel clears its
    // output even though it answers zdxResult_Unsupported.
    float level = 1;
    // Accepts null, so it cannot go through Value.
    EXPECT_EQ(zdx_GetGPUUtilSupported(nullptr), zdxResult_Success);
    EXPECT_EQ(zdx_GetGPUFrameTime(nullptr), zdxResult_Unsupported);
    EXPECT_EQ(zdx_GetGPUUtilLevel(&level), zdxResult_Unsupported);
    EXPECT_EQ(level, 0);
}

TEST_F(SystemProperties, WhatIsNotOfferedWritesNothing) {
    // Both outputs start at 7, and must still be 7 after every call has been made twice.
    float number = 7;
    int32_t flag = 7;
    const zdxVector3f point{};
    const zdxPosef pose{};
    zdxBoundaryTestResult test{};
    // A lambda, so that the same calls can be made before and after Initialize.
    const auto answers = [&] {
        return std::vector{zdx_GetSystemVolume2(&number),
                           zdx_GetSystemHeadphonesPresent2(&flag),
                           zdx_GetSystemBatteryStatus2(&flag),
                           zdx_GetSystemBatteryLevel2(&number),
                           zdx_GetSystemBatteryTemperature2(&number),
                           zdx_ShowSystemUI2(),
                           zdx_SetAppCPUPriority2(1),
                           zdx_SetAppEngineInfo2("engine", "1.0", 1),
                           zdx_ResetAppPerfStats2(),
                           zdx_TestBoundaryNode2(zdxNode_Head, 0, &test),
                           zdx_TestBoundaryPoint2(&point, 0, &test),
                           zdx_GetBoundaryVisible2(&flag),
                           zdx_SetBoundaryVisible2(1),
                           zdx_SetKeyboardOverlayUV({}),
                           zdx_SetKeyboardOverlayPose(&pose)};
    };
    EXPECT_THAT(answers(), testing::Each(zdxResult_NotInitialized));
    // These two answer the same failure without initialization, so they are kept out of the list.
    EXPECT_EQ(zdx_SetThreadPerformance(), zdxResult_OperationFailed);
    EXPECT_EQ(zdx_AutoThreadScheduling(), zdxResult_OperationFailed);
    Initialize();
    EXPECT_THAT(answers(), testing::Each(zdxResult_Unsupported));
    EXPECT_EQ(number, 7);
    EXPECT_EQ(flag, 7);
    // A null argument is reported ahead of the missing support, so these calls do not answer
    // zdxResult_Unsupported.
    EXPECT_EQ(zdx_GetSystemVolume2(nullptr), zdxResult_InvalidArgument);
    EXPECT_EQ(zdx_SetAppEngineInfo2("engine", nullptr, 0), zdxResult_InvalidArgument);
    EXPECT_EQ(zdx_TestBoundaryPoint2(nullptr, 0, &test), zdxResult_InvalidArgument);
}

}  // namespace
