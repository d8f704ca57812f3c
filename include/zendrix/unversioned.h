// Wrappers for engines that expect a value in place of a zdxResult. New code should call the functions that they wrap.
//
// Unless stated otherwise, each wraps the function of the same name that ends in 2.

#ifndef ZENDRIX_UNVERSIONED_H
#define ZENDRIX_UNVERSIONED_H

#include "controllers.h"
#include "layers.h"
#include "lifecycle.h"
#include "system.h"
#include "types.h"

// Gives engines plain values where the wrapped functions give a zdxResult. An action reduces the
// result to a zdxBool, and a getter returns the output itself, so for most of them a failure looks
// like a genuine false, 0 or null, and its reason is lost. Where the reason matters, call the
// wrapped function. The two controller records repeat the start of a longer one, so their fields
// must keep the order and size that they have there.
ZDX_EXTERN_C_BEGIN

// The first 48 bytes of zdxControllerState4.
typedef struct zdxControllerState {
    zdxController ConnectedControllers;
    zdxButton Buttons;
    zdxTouch Touches;
    zdxProximity Proximity;
    // Indexed by zdxHand: element 0 is the left hand, element 1 the right. The same holds for the
    // arrays below.
    float Trigger[zdxHand_Count];
    float Squeeze[zdxHand_Count];
    zdxVector2f Thumbstick[zdxHand_Count];
} zdxControllerState;
ZDX_ASSERT_SIZE(zdxControllerState, 48);
// Four masks of 4 bytes and two pairs of floats come first: 16 + 8 + 8 = 32. The two thumbsticks
// add 16, which makes the 48 bytes asserted above. A field that is added, widened or moved stops
// the build here.
ZDX_ASSERT_OFFSET(zdxControllerState, Thumbstick, 32);

// The first 64 bytes of zdxControllerState4.
typedef struct zdxControllerState2 {
    zdxController ConnectedControllers;
    zdxButton Buttons;
    zdxTouch Touches;
    zdxProximity Proximity;
    float Trigger[zdxHand_Count];
    float Squeeze[zdxHand_Count];
    zdxVector2f Thumbstick[zdxHand_Count];
    // Starts at 48, where zdxControllerState ends, and adds two vectors of 8 bytes to reach 64.
    zdxVector2f Reserved2D[zdxHand_Count];
} zdxControllerState2;
ZDX_ASSERT_SIZE(zdxControllerState2, 64);
ZDX_ASSERT_OFFSET(zdxControllerState2, Reserved2D, 48);

// ---- Actions: true when the wrapped function succeeded. Their booleans follow the wrapped function's rule.

ZDX_API zdxBool zdx_Shutdown(void);
ZDX_API zdxBool zdx_DestroyDistortionWindow(void);
ZDX_API zdxBool zdx_SetupMirrorTexture(void* device, int32_t reserved0, int32_t reserved1, zdxTextureFormat format,
                                       void** texture);
ZDX_API zdxBool zdx_DestroyMirrorTexture(void);
// Any value but 0 switches it on, so 2 does as well. The return value tells whether the call
// succeeded, not whether tracking is now on.
ZDX_API zdxBool zdx_SetTrackingOrientationEnabled(zdxBool enabled);
ZDX_API zdxBool zdx_SetTrackingPositionEnabled(zdxBool enabled);
ZDX_API zdxBool zdx_SetTrackingIPDEnabled(zdxBool enabled);
// False covers an unknown origin, a refusal by the runtime and the engine-OpenXR mode alike; the
// origin then stays as it was. As with the wrapped function, no frame call or pose query may run
// at the same time.
ZDX_API zdxBool zdx_SetTrackingOriginType(zdxTrackingOrigin origin);
// Always false, whatever the flags, because zdx_RecenterTrackingOrigin2 always gives Unsupported.
ZDX_API zdxBool zdx_RecenterTrackingOrigin(uint32_t flags);
// Cannot switch tracking off: with `tracked` 0 the wrapped function gives InvalidArgument, so the
// call returns false and changes nothing. zdx_SetTrackingPositionEnabled(0) does that instead.
ZDX_API zdxBool zdx_SetNodePositionTracked(zdxNode node, zdxBool tracked);
ZDX_API zdxBool zdx_SetControllerVibration(zdxController controllerMask, float frequency, float amplitude);
ZDX_API zdxBool zdx_SetControllerHaptics(zdxController controllerMask, zdxHapticsBuffer hapticsBuffer);
ZDX_API zdxBool zdx_SetSystemCpuLevel(int32_t level);
ZDX_API zdxBool zdx_SetSystemGpuLevel(int32_t level);
ZDX_API zdxBool zdx_SetAppCPUPriority(zdxBool priority);
ZDX_API zdxBool zdx_SetSystemVSyncCount(int32_t count);
ZDX_API zdxBool zdx_ShowSystemUI(void);
// Here only 1 counts as true for `isEditor`; 2 is taken for false, unlike in the tracking setters
// above.
ZDX_API zdxBool zdx_SetAppEngineInfo(const char* engineName, const char* engineVersion, zdxBool isEditor);
ZDX_API zdxBool zdx_SetUserIPD(float ipd);
ZDX_API zdxBool zdx_SetUserEyeHeight(float height);
ZDX_API zdxBool zdx_SetUserNeckEyeDistance(zdxVector2f distance);
ZDX_API zdxBool zdx_SetupDisplayObjects(void* reserved0, void* reserved1, void* reserved2);
ZDX_API zdxBool zdx_SetBoundaryVisible(zdxBool visible);
ZDX_API zdxBool zdx_ResetAppPerfStats(void);
ZDX_API zdxBool zdx_SetInhibitSystemUX(zdxBool inhibit);

// These wrap the functions that end in 3.
ZDX_API zdxBool zdx_SetupDistortionWindow2(zdxDistortionWindowFlags flags);
// With zdxStateSource_Latest the frame index does not select a state, as there is only one; with
// zdxStateSource_Frame it selects one of the last 64.
ZDX_API zdxBool zdx_Update2(zdxStateSource stateSource, int32_t frameIndex, double time);
ZDX_API zdxBool zdx_GetBoundaryGeometry2(zdxBoundaryType boundaryType, zdxVector3f* points, int32_t* pointsCount);

// Always false, as zdx_SetTrackingCalibratedOrigin2 never succeeds.
ZDX_API zdxBool zdxi_SetTrackingCalibratedOrigin(void);

// ---- Getters: the wrapped function's output, or null, false, 0 or a zero record when it failed

ZDX_API const char* zdx_GetVersion(void);
// Null on failure, so test it before using it as a text. The library keeps ownership of the
// pointer, and the caller must not free it.
ZDX_API const char* zdx_GetNativeSDKVersion(void);
ZDX_API const char* zdx_GetSystemProductName(void);
ZDX_API void* zdx_GetNativeSDKPointer(void);
ZDX_API void* zdx_GetDisplayAdapterId(void);
ZDX_API void* zdx_GetAudioOutId(void);
ZDX_API void* zdx_GetAudioOutDeviceId(void);
ZDX_API void* zdx_GetAudioInId(void);
ZDX_API void* zdx_GetAudioInDeviceId(void);

// False means either that the headset cannot do it or that the question failed, for instance
// because there is no compositor yet.
ZDX_API zdxBool zdx_GetTrackingOrientationSupported(void);
ZDX_API zdxBool zdx_GetTrackingOrientationEnabled(void);
ZDX_API zdxBool zdx_GetTrackingPositionSupported(void);
ZDX_API zdxBool zdx_GetTrackingPositionEnabled(void);
ZDX_API zdxBool zdx_GetTrackingIPDEnabled(void);
// A failure gives 0, which is zdxTrackingOrigin_Local and so cannot be told from the default
// origin.
ZDX_API zdxTrackingOrigin zdx_GetTrackingOriginType(void);
ZDX_API zdxBool zdx_GetNodePresent(zdxNode node);
ZDX_API zdxBool zdx_GetNodeOrientationTracked(zdxNode node);
ZDX_API zdxBool zdx_GetNodePositionTracked(zdxNode node);

ZDX_API zdxController zdx_GetActiveController(void);
// A failure gives 0, the same as zdxController_None.
ZDX_API zdxController zdx_GetConnectedControllers(void);
ZDX_API zdxHapticsDesc zdx_GetControllerHapticsDesc(zdxController controllerMask);
ZDX_API zdxHapticsState zdx_GetControllerHapticsState(zdxController controllerMask);

ZDX_API zdxSystemHeadset zdx_GetSystemHeadsetType(void);
ZDX_API int32_t zdx_GetSystemCpuLevel(void);
ZDX_API int32_t zdx_GetSystemGpuLevel(void);
ZDX_API int32_t zdx_GetSystemVSyncCount(void);
ZDX_API int32_t zdx_GetSystemRegion(void);
ZDX_API zdxBool zdx_GetSystemPowerSavingMode(void);
ZDX_API zdxBool zdx_GetSystemHeadphonesPresent(void);
ZDX_API zdxBool zdx_GetSystemMultiViewSupported(void);
// 0 on failure, so test it before dividing by it to get the length of a frame.
ZDX_API float zdx_GetSystemDisplayFrequency(void);
ZDX_API float zdx_GetSystemVolume(void);
ZDX_API float zdx_GetSystemBatteryLevel(void);
ZDX_API float zdx_GetSystemBatteryTemperature(void);

ZDX_API zdxBool zdx_GetAppCPUPriority(void);
ZDX_API zdxBool zdx_GetAppHasVrFocus(void);
ZDX_API zdxBool zdx_GetAppShouldQuit(void);
ZDX_API zdxBool zdx_GetAppShouldRecenter(void);
ZDX_API zdxBool zdx_GetAppShouldRecreateDistortionWindow(void);
ZDX_API float zdx_GetAppCpuStartToGpuEndTime(void);
ZDX_API float zdx_GetAppFramerate(void);
ZDX_API zdxAppPerfStats zdx_GetAppPerfStats(void);

ZDX_API zdxBool zdx_GetUserPresent(void);
ZDX_API float zdx_GetUserIPD(void);
ZDX_API float zdx_GetUserEyeHeight(void);
ZDX_API zdxVector2f zdx_GetUserNeckEyeDistance(void);

ZDX_API zdxBool zdx_GetEyeTextureArraySupported(void);
ZDX_API zdxVector2f zdx_GetEyePixelsPerTanAngleAtCenter(zdxEye eye);
ZDX_API zdxVector3f zdx_GetHmdToEyeOffset(zdxEye eye);

ZDX_API zdxBool zdx_GetBoundaryConfigured(void);
ZDX_API zdxBool zdx_GetBoundaryVisible(void);
ZDX_API zdxVector3f zdx_GetBoundaryDimensions(zdxBoundaryType boundaryType);
ZDX_API zdxBoundaryTestResult zdx_TestBoundaryNode(zdxNode node, zdxBoundaryType boundaryType);
ZDX_API zdxBoundaryTestResult zdx_TestBoundaryPoint(zdxVector3f point, zdxBoundaryType boundaryType);

// The beginning of what zdx_GetControllerState4 writes. The last one gives its results too.
ZDX_API zdxControllerState zdx_GetControllerState(zdxController controllerMask);
// After a failure the whole record is zero, which reads as no controller connected and nothing
// pressed. zdx_GetControllerState3 fills the same record and tells the two cases apart by its
// result.
ZDX_API zdxControllerState2 zdx_GetControllerState2(zdxController controllerMask);
ZDX_API zdxResult zdx_GetControllerState3(zdxController controllerMask, zdxControllerState2* controllerState);

// Wraps nothing, and is always null.
ZDX_API const char* zdx_GetAppLatencyTimings(void);

// ---- Getters with another value for failure

// zdxBatteryStatus_Unknown.
ZDX_API zdxBatteryStatus zdx_GetSystemBatteryStatus(void);

// 1.
ZDX_API int32_t zdx_GetSystemRecommendedMSAALevel(void);
// Also 1 on failure, which leaves a size multiplied by it unchanged, where 0 would make it vanish.
ZDX_API float zdx_GetAdaptiveGpuPerformanceScale(void);

// The identity pose, and the default pose state.
ZDX_API zdxPosef zdx_GetTrackingCalibratedOrigin(void);
// The default has the orientation (0, 0, 0, 1). In a record of zeros it would be (0, 0, 0, 0),
// which is no rotation and cannot be normalized.
ZDX_API zdxPoseStatef zdx_GetNodePoseState(zdxStateSource stateSource, zdxNode node);

ZDX_EXTERN_C_END

#endif  // ZENDRIX_UNVERSIONED_H
