// What the input and tracking functions answer to bad arguments, before initialization and before a session.
#include <functional>

#include "support/fixture.h"
#include "support/input.h"

namespace {

using InputArguments = Support::HeadsetTest;

// One row of the table: a call that takes a pointer, and what it answers. The first two answers
// are the same for each row, InvalidArgument without the pointer and NotInitialized with it, so a
// row holds only the third.
struct Case {
    const char* name;
    // Is told whether to give its pointer.
    std::function<zdxResult(bool)> call;
    // The answer to a good pointer once the library is initialized but has no session. CASE pastes
    // its first argument after zdxResult_, so a row says WrongState and not the whole name.
    zdxResult withoutSession;
};

// The last argument is the pointer.
#define CASE(withoutSession, Out, function, ...)                                              \
    Case {                                                                                    \
#function,                                                                                  \
            [](bool given) { return function(__VA_ARGS__ __VA_OPT__(, ) given ? std::make_unique<Out>().get() : nullptr); }, \
            zdxResult_##withoutSession \
    }

// CASE makes the output as a temporary that lives until the call has returned. What was written to
// it is gone then, so the rows test results and not contents.
TEST_F(InputArguments, PointersAreTestedBeforeTheCompositorAndTheCompositorBeforeTheSession) {
    // Static, because the lambdas of the table capture nothing and can still name variables of
    // static duration.
    static float sample = 0;
    static uint32_t consumed = 0;
    static bool enabled = false;
    static int32_t fidelity = 0;
    const Case cases[] = {
        CASE(Success, zdxControllerState4, zdx_GetControllerState4, zdxController_Left),
        CASE(Success, zdxControllerState5, zdx_GetControllerState5, zdxController_Left),
        CASE(Success, zdxController, zdx_GetActiveController2),
        CASE(Success, zdxController, zdx_GetConnectedControllers2),
        CASE(WrongState, zdxInteractionProfile, zdx_GetCurrentInteractionProfile, zdxHand_Left),
        CASE(WrongState, zdxHapticsDesc, zdx_GetControllerHapticsDesc2, zdxController_Left),
        CASE(WrongState, zdxHapticsState, zdx_GetControllerHapticsState2, zdxController_Left),
        CASE(WrongState, float, zdx_GetControllerSampleRateHz, zdxController_Left),
        CASE(Success, zdxBool, zdx_GetHandTrackingEnabled),
        CASE(WrongState, zdxHandState, zdx_GetHandState, zdxStateSource_Frame, zdxHand_Left),
        CASE(WrongState, zdxSkeleton2, zdx_GetSkeleton2, zdxSkeletonType_Body),
        CASE(WrongState, zdxMesh, zdx_GetMesh, zdxMeshType_HandRight),
        CASE(WrongState, zdxBodyState, zdx_GetBodyState, zdxStateSource_Frame, 0),
        CASE(WrongState, zdxFaceState, zdx_GetFaceState, zdxStateSource_Frame, 0),
        CASE(WrongState, zdxEyeGazesState, zdx_GetEyeGazesState, zdxStateSource_Frame, 0),
        CASE(Unsupported, int32_t, zdx_FeatureFidelityGetFeatureState, 0, &enabled),
        {"fidelity's flag",
         [](bool given) { return zdx_FeatureFidelityGetFeatureState(0, given ? &enabled : nullptr, &fidelity); },
         zdxResult_Unsupported},
        {"amplitudes",
         [](bool given) {
             return zdx_SetControllerHapticsAmplitudeEnvelope(zdxController_Left, {1, 0, given ? &sample : nullptr});
         },
         zdxResult_WrongState},
        {"waveform",
         [](bool given) {
             // This row and the next leave out one of the two pointers each, so the refusal can
             // come from that pointer alone.
             return zdx_SetControllerHapticsPcm(zdxController_Left,
                                                {.Buffer = given ? &sample : nullptr, .SamplesConsumed = &consumed});
         },
         zdxResult_WrongState},
        {"samples consumed",
         [](bool given) {
             return zdx_SetControllerHapticsPcm(zdxController_Left,
                                                {.Buffer = &sample, .SamplesConsumed = given ? &consumed : nullptr});
         },
         zdxResult_WrongState},
    };
    // Has to run before the library is initialized further down. A call without its pointer is
    // InvalidArgument even now, so the pointer is looked at ahead of the state of the library.
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(false), zdxResult_InvalidArgument) << c.name;
        EXPECT_EQ(c.call(true), zdxResult_NotInitialized) << c.name;
    }
    const auto mesh = std::make_unique<zdxMesh>();
    zdxSkeleton2 skeleton;
    // The pointers are good here and the types are not: 3 and -1 for a skeleton, 2 for a mesh. The
    // types too are judged before the missing initialization is.
    EXPECT_EQ(zdx_GetSkeleton2(3, &skeleton), zdxResult_InvalidArgument);
    EXPECT_EQ(zdx_GetSkeleton2(-1, &skeleton), zdxResult_InvalidArgument);
    EXPECT_EQ(zdx_GetMesh(2, mesh.get()), zdxResult_InvalidArgument);
    // A null pointer beside a 1 is not refused as an argument by this function, which reports the
    // missing initialization instead.
    EXPECT_EQ(zdx_SetControllerHaptics2(zdxController_Left, {nullptr, 1}), zdxResult_NotInitialized);

    // Only a Direct3D engine can bring its device later, and so be without a session.
    if (m_api == zdxApiType_Vulkan) {
        return;
    }
    ASSERT_EQ(zdx_PreInitialize5(nullptr, m_api, 0), zdxResult_Success);
    // No device is handed over, so the library is initialized without a session, the state that
    // the third answers are about.
    ASSERT_EQ(zdx_Initialize7(m_api, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0,
                              &m_version),
              zdxResult_Success);
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(true), c.withoutSession) << c.name;
    }
    EXPECT_TRUE(Support::IsAllZero(Support::ControllerState()));
    EXPECT_EQ(zdx_SetControllerVibration2(zdxController_Left, 0, 1), zdxResult_WrongState);
    EXPECT_EQ(zdx_SetControllerHaptics2(zdxController_Left, {}), zdxResult_WrongState);
    // Without a session these three answer Failure, where the setters above answer WrongState.
    for (const auto start : {zdx_StartBodyTracking, zdx_StartFaceTracking, zdx_StartEyeTracking}) {
        EXPECT_EQ(start(), zdxResult_Failure);
    }
}

TEST_F(InputArguments, FidelityAndLocalDimmingAreNotOffered) {
    StartSession();
    EXPECT_EQ(zdx_FeatureFidelitySetFeatureEnable(0, zdxBool_True), zdxResult_Unsupported);
    EXPECT_EQ(zdx_FeatureFidelitySetFeatureFidelity(0, 1), zdxResult_Unsupported);
    // Dimming is refused as a wrong state and fidelity as unsupported, even in a session. The
    // refused request changes nothing: the setting still reads as false below.
    EXPECT_EQ(zdx_SetLocalDimming(zdxBool_True), zdxResult_WrongState);
    EXPECT_EQ(Support::Ask<zdxBool>(zdx_GetLocalDimmingSupported), zdxBool_False);
    EXPECT_EQ(Support::Ask<zdxBool>(zdx_GetLocalDimming), zdxBool_False);
}

}  // namespace
