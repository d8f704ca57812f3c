// The exact code that each exported function gives for null pointers and zeros, with and without a compositor.
//
// A function tests the pointers that it needs first (-1001), then whether there is a compositor (-1002). That order
// is the rule; the table below holds the functions that differ from it, and why. The list of functions is made from
// the public headers, so a new function is held to the rule from the day it is declared.

#include <algorithm>
#include <map>
#include <string_view>
#include <type_traits>

#include "interface_lists.h"
#include "support/features.h"
#include "support/fixture.h"
#include "support/zeros.h"

namespace {

using Support::Pointers;

// A pointer that the caller must give, by the rule: a typed pointer, as opposed to an opaque object (`void*`, which
// is the engine's device or the like) or a callback.
template <class T>
constexpr bool kNeeded = std::is_pointer_v<T>&& std::is_object_v<std::remove_pointer_t<T>> &&
                         !std::is_void_v<std::remove_cv_t<std::remove_pointer_t<T>>>;

template <class Result, class... Parameters>
int32_t CallWith(Result (*function)(Parameters...), Pointers pointers) {
    [[maybe_unused]] Support::Zeros zeros(pointers);
    if constexpr (std::is_same_v<Result, int32_t>) {
        return function(zeros.Make<Parameters>()...);
    } else {
        function(zeros.Make<Parameters>()...);
        return 0;
    }
}

template <class Result, class... Parameters>
constexpr bool NeedsPointer(Result (* /*function*/)(Parameters...)) {
    return (kNeeded<Parameters> || ...);
}

struct Export {
    std::string_view name;
    std::string_view resultType;
    bool needsPointer;  // by the rule
    int32_t (*call)(Pointers);
};

#define NO_PARAMETER(type, name)
#define EXPORT(result, name, parameters) \
    {#name, #result, NeedsPointer(name), [](Pointers pointers) { return CallWith(name, pointers); }},
const Export kExports[] = {ZDX_FOR_EACH_FUNCTION(EXPORT, NO_PARAMETER)};
#undef EXPORT

constexpr int32_t kAny = 1;  // a cell that the rule leaves open: what the call does decides, so it is not made

// What a function answers in each case. With a compositor, the session may or may not run; zeros there reach the
// operations, whose answers are their own tests' business.
struct Codes {
    int32_t withoutCompositorNulls;
    int32_t withoutCompositorZeros;
    int32_t withCompositorNulls;
};

constexpr zdxResult kArgument = zdxResult_InvalidArgument;
constexpr zdxResult kUninitialized = zdxResult_NotInitialized;
constexpr zdxResult kSuccess = zdxResult_Success;

constexpr zdxResult kWrongState = zdxResult_WrongState;
constexpr zdxResult kUnsupported = zdxResult_Unsupported;
constexpr zdxResult kFailure = zdxResult_Failure;

// The functions that differ from the rule, and how.
const std::map<std::string_view, Codes> kExceptions = {
    // Arrays that may be null while their count is 0; the end of a frame that was not begun.
    {"zdx_EndFrame4", {kUninitialized, kUninitialized, kWrongState}},
    {"zdx_EndFrame3", {kUninitialized, kUninitialized, kWrongState}},
    {"zdx_EndFrame2", {kUninitialized, kUninitialized, kWrongState}},
    // A value that is refused before the compositor is looked at: tracking cannot be switched off.
    {"zdx_SetNodePositionTracked2", {kArgument, kArgument, kArgument}},
    // Records by value whose sample pointers are required.
    {"zdx_SetControllerHapticsAmplitudeEnvelope", {kArgument, kArgument, kArgument}},
    {"zdx_SetControllerHapticsPcm", {kArgument, kArgument, kArgument}},
    // No valid space in an empty list.
    {"zdx_SaveSpaceList", {kArgument, kArgument, kArgument}},
    {"zdx_RequestSceneCapture", {kArgument, kArgument, kArgument}},  // its request is untyped, but required
    {"zdx_ShareSpaces", {kArgument, kArgument, kArgument}},

    // The compositor first, then the pointers.
    {"zdx_GetDominantHand", {kUninitialized, kUninitialized, kArgument}},
    {"zdx_GetTiledMultiResSupported", {kUninitialized, kUninitialized, kArgument}},
    {"zdx_GetFoveationEyeTrackedSupported", {kUninitialized, kUninitialized, kArgument}},
    {"zdx_GetFoveationEyeTracked", {kUninitialized, kUninitialized, kArgument}},
    {"zdx_GetFoveationEyeTrackedCenter", {kUninitialized, kUninitialized, kArgument}},
    {"zdx_IsPerfMetricsSupported", {kUninitialized, kUninitialized, kArgument}},
    {"zdx_GetPerfMetricsFloat", {kUninitialized, kUninitialized, kArgument}},
    {"zdx_GetPerfMetricsInt", {kUninitialized, kUninitialized, kArgument}},
    {"zdx_GetReorientHMDOnControllerRecenter", {kUninitialized, kUninitialized, kArgument}},
    {"zdx_SetOctilinearInfo", {kUninitialized, kUninitialized, kArgument}},
    {"zdx_SetKeyboardOverlayPose", {kUninitialized, kUninitialized, kArgument}},
    {"zdx_GetKeyboardState", {kUninitialized, kUninitialized, kArgument}},
    {"zdx_GetSystemKeyboardDescription", {kUninitialized, kUninitialized, kArgument}},
    {"zdx_GetRenderModelPaths", {kUninitialized, kUninitialized, kArgument}},
    {"zdx_GetRenderModelProperties", {kUninitialized, kUninitialized, kArgument}},
    {"zdx_GetRenderModelProperties2", {kUninitialized, kUninitialized, kArgument}},
    {"zdx_LoadRenderModel", {kUninitialized, kUninitialized, kArgument}},
    // The compositor only; the operation answers for the pointers.
    {"zdx_GetGPUUtilSupported", {kUninitialized, kUninitialized, kAny}},
    {"zdx_GetGPUUtilLevel", {kUninitialized, kUninitialized, kAny}},
    {"zdx_GetGPUFrameTime", {kUninitialized, kUninitialized, kAny}},
    {"zdx_ShowSystemUI2", {kUninitialized, kUninitialized, kUnsupported}},
    // The legacy queue answers only true or false, and looks at no pointer itself.
    {"zdx_EnqueueSetupLayer", {kUninitialized, kUninitialized, kAny}},
    {"zdx_EnqueueSetupLayer2", {kUninitialized, kUninitialized, kAny}},
    {"zdx_EnqueueSubmitLayer", {kUninitialized, kUninitialized, kAny}},
    {"zdx_EnqueueSubmitLayer2", {kUninitialized, kUninitialized, kAny}},
    {"zdx_EnqueueDestroyLayer", {kUninitialized, kUninitialized, kFailure}},
    {"zdx_GetLayerTexturePtr", {kUninitialized, kUninitialized, kFailure}},

    // No compositor needed.
    {"zdx_GetVersion2", {kArgument, kSuccess, kArgument}},
    {"zdx_GetNativeXrApiType", {kArgument, kSuccess, kArgument}},
    {"zdx_GetDisplayAdapterId2", {kArgument, kSuccess, kArgument}},  // after pre-initialization
    {"zdx_GetSystemHeadsetType2", {kArgument, kSuccess, kArgument}},
    {"zdx_GetInstanceExtensionsVk", {kArgument, kAny, kArgument}},  // a capacity of 0 may be enough
    {"zdx_GetDeviceExtensionsVk", {kArgument, kAny, kArgument}},
    {"zdx_SetFunctionPointer", {kUnsupported, kUnsupported, kUnsupported}},
    {"zdx_SetLogCallback2", {kSuccess, kSuccess, kAny}},  // a null callback removes the one that there is
    {"zdx_SetThreadPerformance", {zdxResult_OperationFailed, zdxResult_OperationFailed, zdxResult_OperationFailed}},
    {"zdx_AutoThreadScheduling", {zdxResult_OperationFailed, zdxResult_OperationFailed, zdxResult_OperationFailed}},
    {"zdx_SetKSFEnable", {zdxResult_FeatureUnavailable, zdxResult_FeatureUnavailable, zdxResult_FeatureUnavailable}},
    {"zdx_GetKSFEnable", {zdxResult_FeatureUnavailable, zdxResult_FeatureUnavailable, zdxResult_FeatureUnavailable}},
    // Textures are the engine's; zeros are no KTX file.
    {"zdx_KtxLoadFromMemory", {kArgument, zdxResult_OperationFailed, kArgument}},
    {"zdx_KtxDestroy", {kArgument, kArgument, kArgument}},
    {"zdx_KtxNeedsTranscoding", {kArgument, kArgument, kArgument}},
    {"zdx_KtxTranscode", {kArgument, kArgument, kArgument}},
    {"zdx_KtxTextureWidth", {kArgument, kArgument, kArgument}},
    {"zdx_KtxTextureHeight", {kArgument, kArgument, kArgument}},
    {"zdx_KtxTextureSize", {kArgument, kArgument, kArgument}},
    {"zdx_KtxGetTextureData", {kArgument, kArgument, kArgument}},
    // Developer telemetry goes out only while there is no headset session.
    {"zdx_SendEvent", {kSuccess, kSuccess, kSuccess}},
    {"zdx_SendEvent2", {kSuccess, kSuccess, kUnsupported}},
    {"zdx_AddCustomMetadata", {kSuccess, kSuccess, kUnsupported}},

    // Passthrough needs its manager, which none of these states has.
    {"zdx_ShutdownAspexPassthrough", {kWrongState, kWrongState, kWrongState}},
    {"zdx_GetAspexPassthroughInitializationState", {kUninitialized, kUninitialized, kUninitialized}},
    {"zdx_CreateAspexTriangleMesh", {kWrongState, kWrongState, kWrongState}},
    {"zdx_DestroyAspexTriangleMesh", {kWrongState, kWrongState, kWrongState}},
    {"zdx_AddAspexPassthroughSurfaceGeometry", {kWrongState, kWrongState, kWrongState}},
    {"zdx_DestroyAspexPassthroughGeometryInstance", {kWrongState, kWrongState, kWrongState}},
    {"zdx_UpdateAspexPassthroughGeometryTransform", {kWrongState, kWrongState, kWrongState}},
    {"zdx_SetAspexPassthroughStyle", {kWrongState, kWrongState, kWrongState}},
    {"zdx_SetAspexPassthroughKeyboardHandsIntensity", {kWrongState, kWrongState, kWrongState}},

    // Mixed reality needs its camera manager, which none of these states has; -1002 stands for its absence.
    {"zdx_InitializeMixedReality", {kSuccess, kSuccess, kAny}},
    {"zdx_ShutdownMixedReality", {kSuccess, kSuccess, kAny}},
    {"zdx_UpdateExternalCamera", {kUninitialized, kUninitialized, kUninitialized}},
    {"zdx_GetExternalCameraName", {kUninitialized, kUninitialized, kUninitialized}},
    {"zdx_OverrideExternalCameraFov", {kUninitialized, kUninitialized, kUninitialized}},  // a fov only with use
    {"zdx_OverrideExternalCameraStaticPose", {kUninitialized, kUninitialized, kUninitialized}},
    {"zdx_ResetDefaultExternalCamera", {kUninitialized, kUninitialized, kUninitialized}},
    {"zdx_SetExternalCameraProperties", {kUninitialized, kUninitialized, kUninitialized}},
};

// Whole families that are declared but not offered.
bool IsNotOffered(std::string_view name) {
    return name.starts_with("zdx_Media_") || (name.find("CameraDevice") != name.npos);
}

Codes Expected(const Export& exported) {
    if (IsNotOffered(exported.name)) {
        return {kUnsupported, kUnsupported, kUnsupported};
    }
    if (const auto exception = kExceptions.find(exported.name); exception != kExceptions.end()) {
        return exception->second;
    }
    return exported.needsPointer ? Codes{kArgument, kUninitialized, kArgument}
                                 : Codes{kUninitialized, kUninitialized, kAny};
}

bool IsResult(const Export& exported) {
    return exported.resultType == "zdxResult";
}

// Making a compositor, or the pre-initialization that cannot be undone, is the business of the lifecycle tests.
bool MakesACompositor(const Export& exported) {
    return exported.name.starts_with("zdx_PreInitialize") || exported.name.starts_with("zdx_Initialize") ||
           exported.name.starts_with("zdx_UnityOpenXR_HookGetInstanceProcAddr") ||
           exported.name == "zdx_UnityOpenXR_OnInstanceCreate";
}

class ArgumentOrder : public Support::HeadsetTest {
protected:
    void TearDown() override {
        HeadsetTest::TearDown();
        Support::StopFeatures();
    }

    static inline int m_checked = 0;

    static void ExpectCode(const Export& exported, Pointers pointers, int32_t expected, const char* state) {
        if (expected == kAny) {
            return;
        }
        ++m_checked;
        const int32_t result = exported.call(pointers);
        EXPECT_EQ(result, expected) << exported.name
                                    << (pointers == Pointers::Null ? " with null pointers " : " with zeros ") << state;
    }

    static void WithoutCompositor(const char* state) {
        for (const Export& exported : kExports) {
            if (IsResult(exported) && !MakesACompositor(exported)) {
                const Codes codes = Expected(exported);
                ExpectCode(exported, Pointers::Null, codes.withoutCompositorNulls, state);
                ExpectCode(exported, Pointers::ToZeros, codes.withoutCompositorZeros, state);
                ASSERT_EQ(zdx_GetInitialized(), zdxBool_False) << exported.name;
                Support::StopFeatures();
            }
        }
    }

    static void WithCompositor(const char* state) {
        for (const Export& exported : kExports) {
            if (IsResult(exported) && !MakesACompositor(exported)) {
                ExpectCode(exported, Pointers::Null, Expected(exported).withCompositorNulls, state);
                ASSERT_EQ(zdx_GetInitialized(), zdxBool_True) << exported.name;
            }
        }
    }
};

TEST(ArgumentOrderTable, NamesOnlyFunctionsOfTheInterface) {
    for (const auto& [name, codes] : kExceptions) {
        EXPECT_TRUE(std::any_of(std::begin(kExports), std::end(kExports), [&](const Export& exported) {
            return exported.name == name && IsResult(exported);
        })) << name;
    }
}

TEST_F(ArgumentOrder, WithoutACompositor) {
    ASSERT_EQ(zdx_PreInitialize5(nullptr, m_api, 0), zdxResult_Success);
    WithoutCompositor("after pre-initialization");
    StartSession();
    RunFrame();
    Shutdown();
    WithoutCompositor("after shutdown");
    EXPECT_GT(m_checked, 2 * 2 * 350) << "calls for two states, both kinds of pointers and each function";
}

TEST_F(ArgumentOrder, WithACompositor) {
    Initialize();
    WithCompositor("before the session runs");
    StartSession();
    RunFrame();
    WithCompositor("while the session runs");
    RunFrame();
    EXPECT_GT(m_checked, 2 * 250) << "calls for two states and each function that needs a pointer";
}

}  // namespace
