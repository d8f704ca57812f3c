// The wrappers that turn a numbered function's result into a boolean, or its output into a return value.
#include <cstring>

#include "yot_plugin/older_export.h"

using namespace Yot::Plugin;
using namespace Yot::Util;

namespace {

/// The older controller records are the first bytes of the newer one.
template <class Older>
Older BeginningOf(const zdxControllerState4& state) {
    // The copy below reads sizeof(Older) bytes from the start of state, so an older record that
    // outgrew the newer one would read past its end. The check compares sizes only: that the
    // fields also lie at the same offsets is a rule the record declarations have to keep.
    static_assert(sizeof(Older) <= sizeof(state));
    Older older;
    // The bytes are copied rather than reached through a cast pointer, which would break C++
    // aliasing rules. The count is the size of the older record, so every byte of it is filled and
    // whatever the newer record adds after that is dropped.
    std::memcpy(&older, &state, sizeof(older));
    return older;
}

}  // namespace

// Actions

zdxBool zdx_Shutdown() {
    // Succeeded folds the numbered function's result into a boolean, so the particular error code
    // ends here. A caller that has to tell one failure from another calls the numbered function
    // itself.
    return Succeeded(zdx_Shutdown2());
}

zdxBool zdx_DestroyDistortionWindow() {
    return Succeeded(zdx_DestroyDistortionWindow2());
}

// The return value says only whether the call succeeded; the texture itself comes back through the
// pointer argument. Nothing is written to it here, so after a false it holds whatever the numbered
// function left there.
zdxBool zdx_SetupMirrorTexture(void* device, int32_t reserved0, int32_t reserved1, zdxTextureFormat format,
                               void** texture) {
    return Succeeded(zdx_SetupMirrorTexture2(device, reserved0, reserved1, format, texture));
}

zdxBool zdx_DestroyMirrorTexture() {
    return Succeeded(zdx_DestroyMirrorTexture2());
}

// The boolean that comes back is the success of the call, not the new setting: switching tracking
// off with a false argument gives true when it works. The same holds for the other setters that
// take a zdxBool.
zdxBool zdx_SetTrackingOrientationEnabled(zdxBool enabled) {
    return Succeeded(zdx_SetTrackingOrientationEnabled2(enabled));
}

zdxBool zdx_SetTrackingPositionEnabled(zdxBool enabled) {
    return Succeeded(zdx_SetTrackingPositionEnabled2(enabled));
}

zdxBool zdx_SetTrackingIPDEnabled(zdxBool enabled) {
    return Succeeded(zdx_SetTrackingIPDEnabled2(enabled));
}

zdxBool zdx_SetTrackingOriginType(zdxTrackingOrigin origin) {
    return Succeeded(zdx_SetTrackingOriginType2(origin));
}

zdxBool zdx_RecenterTrackingOrigin(uint32_t flags) {
    return Succeeded(zdx_RecenterTrackingOrigin2(flags));
}

zdxBool zdx_SetNodePositionTracked(zdxNode node, zdxBool tracked) {
    return Succeeded(zdx_SetNodePositionTracked2(node, tracked));
}

// Neither frequency nor amplitude is clamped or checked here, so the numbered function sees the
// caller's exact values and its result alone decides the answer.
zdxBool zdx_SetControllerVibration(zdxController controllerMask, float frequency, float amplitude) {
    return Succeeded(zdx_SetControllerVibration2(controllerMask, frequency, amplitude));
}

zdxBool zdx_SetControllerHaptics(zdxController controllerMask, zdxHapticsBuffer hapticsBuffer) {
    return Succeeded(zdx_SetControllerHaptics2(controllerMask, hapticsBuffer));
}

zdxBool zdx_SetSystemCpuLevel(int32_t level) {
    return Succeeded(zdx_SetSystemCpuLevel2(level));
}

zdxBool zdx_SetSystemGpuLevel(int32_t level) {
    return Succeeded(zdx_SetSystemGpuLevel2(level));
}

zdxBool zdx_SetAppCPUPriority(zdxBool priority) {
    return Succeeded(zdx_SetAppCPUPriority2(priority));
}

zdxBool zdx_SetSystemVSyncCount(int32_t count) {
    return Succeeded(zdx_SetSystemVSyncCount2(count));
}

zdxBool zdx_ShowSystemUI() {
    return Succeeded(zdx_ShowSystemUI2());
}

// Both strings are handed on as bare pointers, with no null check and no copy at this level.
zdxBool zdx_SetAppEngineInfo(const char* engineName, const char* engineVersion, zdxBool isEditor) {
    return Succeeded(zdx_SetAppEngineInfo2(engineName, engineVersion, isEditor));
}

zdxBool zdx_SetUserIPD(float ipd) {
    return Succeeded(zdx_SetUserIPD2(ipd));
}

zdxBool zdx_SetUserEyeHeight(float height) {
    return Succeeded(zdx_SetUserEyeHeight2(height));
}

zdxBool zdx_SetUserNeckEyeDistance(zdxVector2f distance) {
    return Succeeded(zdx_SetUserNeckEyeDistance2(distance));
}

zdxBool zdx_SetupDisplayObjects(void* reserved0, void* reserved1, void* reserved2) {
    return Succeeded(zdx_SetupDisplayObjects2(reserved0, reserved1, reserved2));
}

zdxBool zdx_SetBoundaryVisible(zdxBool visible) {
    return Succeeded(zdx_SetBoundaryVisible2(visible));
}

zdxBool zdx_ResetAppPerfStats() {
    return Succeeded(zdx_ResetAppPerfStats2());
}

zdxBool zdx_SetInhibitSystemUX(zdxBool inhibit) {
    return Succeeded(zdx_SetInhibitSystemUX2(inhibit));
}

// A number in the name does not by itself mean that a zdxResult is returned. This function and the
// next two end in 2 and still return a boolean, each resting on the version numbered 3.
zdxBool zdx_SetupDistortionWindow2(zdxDistortionWindowFlags flags) {
    return Succeeded(zdx_SetupDistortionWindow3(flags));
}

zdxBool zdx_Update2(zdxStateSource stateSource, int32_t frameIndex, double time) {
    return Succeeded(zdx_Update3(stateSource, frameIndex, time));
}

// True tells that the query succeeded, not that there are points; the count comes back through
// pointsCount. Both pointers go on unchecked.
zdxBool zdx_GetBoundaryGeometry2(zdxBoundaryType boundaryType, zdxVector3f* points, int32_t* pointsCount) {
    return Succeeded(zdx_GetBoundaryGeometry3(boundaryType, points, pointsCount));
}

// The exported name begins with zdxi_, while the function it calls begins with zdx_. Callers link
// by the exact name, so the difference has to stay.
zdxBool zdxi_SetTrackingCalibratedOrigin() {
    return Succeeded(zdx_SetTrackingCalibratedOrigin2());
}

// Getters

const char* zdx_GetVersion() {
    // The type given to Get is that of the numbered function's output, and here also the wrapper's
    // return type, so the two change together. For text only the pointer is returned, and the
    // caller gets no buffer of its own to free.
    return Get<const char*>(zdx_GetVersion2);
}

const char* zdx_GetNativeSDKVersion() {
    return Get<const char*>(zdx_GetNativeSDKVersion2);
}

const char* zdx_GetSystemProductName() {
    return Get<const char*>(zdx_GetSystemProductName2);
}

void* zdx_GetNativeSDKPointer() {
    return Get<void*>(zdx_GetNativeSDKPointer2);
}

void* zdx_GetDisplayAdapterId() {
    return Get<void*>(zdx_GetDisplayAdapterId2);
}

void* zdx_GetAudioOutId() {
    return Get<void*>(zdx_GetAudioOutId2);
}

void* zdx_GetAudioOutDeviceId() {
    return Get<void*>(zdx_GetAudioOutDeviceId2);
}

void* zdx_GetAudioInId() {
    return Get<void*>(zdx_GetAudioInId2);
}

void* zdx_GetAudioInDeviceId() {
    return Get<void*>(zdx_GetAudioInDeviceId2);
}

// In a getter the boolean is the answer itself, whereas in the wrappers under Actions it is the
// success of the call. No result code comes with it, so a caller that needs one uses the numbered
// function.
zdxBool zdx_GetTrackingOrientationSupported() {
    return Get<zdxBool>(zdx_GetTrackingOrientationSupported2);
}

zdxBool zdx_GetTrackingOrientationEnabled() {
    return Get<zdxBool>(zdx_GetTrackingOrientationEnabled2);
}

zdxBool zdx_GetTrackingPositionSupported() {
    return Get<zdxBool>(zdx_GetTrackingPositionSupported2);
}

zdxBool zdx_GetTrackingPositionEnabled() {
    return Get<zdxBool>(zdx_GetTrackingPositionEnabled2);
}

zdxBool zdx_GetTrackingIPDEnabled() {
    return Get<zdxBool>(zdx_GetTrackingIPDEnabled2);
}

zdxTrackingOrigin zdx_GetTrackingOriginType() {
    return Get<zdxTrackingOrigin>(zdx_GetTrackingOriginType2);
}

// Arguments after the function are the inputs that Get hands on to it; the output is not among
// them, as it becomes the return value.
zdxBool zdx_GetNodePresent(zdxNode node) {
    return Get<zdxBool>(zdx_GetNodePresent2, node);
}

zdxBool zdx_GetNodeOrientationTracked(zdxNode node) {
    return Get<zdxBool>(zdx_GetNodeOrientationTracked2, node);
}

zdxBool zdx_GetNodePositionTracked(zdxNode node) {
    return Get<zdxBool>(zdx_GetNodePositionTracked2, node);
}

zdxController zdx_GetActiveController() {
    return Get<zdxController>(zdx_GetActiveController2);
}

zdxController zdx_GetConnectedControllers() {
    return Get<zdxController>(zdx_GetConnectedControllers2);
}

zdxHapticsDesc zdx_GetControllerHapticsDesc(zdxController controllerMask) {
    return Get<zdxHapticsDesc>(zdx_GetControllerHapticsDesc2, controllerMask);
}

zdxHapticsState zdx_GetControllerHapticsState(zdxController controllerMask) {
    return Get<zdxHapticsState>(zdx_GetControllerHapticsState2, controllerMask);
}

zdxSystemHeadset zdx_GetSystemHeadsetType() {
    return Get<zdxSystemHeadset>(zdx_GetSystemHeadsetType2);
}

int32_t zdx_GetSystemCpuLevel() {
    return Get<int32_t>(zdx_GetSystemCpuLevel2);
}

int32_t zdx_GetSystemGpuLevel() {
    return Get<int32_t>(zdx_GetSystemGpuLevel2);
}

int32_t zdx_GetSystemVSyncCount() {
    return Get<int32_t>(zdx_GetSystemVSyncCount2);
}

int32_t zdx_GetSystemRegion() {
    return Get<int32_t>(zdx_GetSystemRegion2);
}

zdxBool zdx_GetSystemPowerSavingMode() {
    return Get<zdxBool>(zdx_GetSystemPowerSavingMode2);
}

zdxBool zdx_GetSystemHeadphonesPresent() {
    return Get<zdxBool>(zdx_GetSystemHeadphonesPresent2);
}

zdxBool zdx_GetSystemMultiViewSupported() {
    return Get<zdxBool>(zdx_GetSystemMultiViewSupported2);
}

float zdx_GetSystemDisplayFrequency() {
    return Get<float>(zdx_GetSystemDisplayFrequency2);
}

float zdx_GetSystemVolume() {
    return Get<float>(zdx_GetSystemVolume2);
}

float zdx_GetSystemBatteryLevel() {
    return Get<float>(zdx_GetSystemBatteryLevel2);
}

float zdx_GetSystemBatteryTemperature() {
    return Get<float>(zdx_GetSystemBatteryTemperature2);
}

zdxBool zdx_GetAppCPUPriority() {
    return Get<zdxBool>(zdx_GetAppCPUPriority2);
}

zdxBool zdx_GetAppHasVrFocus() {
    return Get<zdxBool>(zdx_GetAppHasVrFocus2);
}

zdxBool zdx_GetAppShouldQuit() {
    return Get<zdxBool>(zdx_GetAppShouldQuit2);
}

zdxBool zdx_GetAppShouldRecenter() {
    return Get<zdxBool>(zdx_GetAppShouldRecenter2);
}

zdxBool zdx_GetAppShouldRecreateDistortionWindow() {
    return Get<zdxBool>(zdx_GetAppShouldRecreateDistortionWindow2);
}

float zdx_GetAppCpuStartToGpuEndTime() {
    return Get<float>(zdx_GetAppCpuStartToGpuEndTime2);
}

float zdx_GetAppFramerate() {
    return Get<float>(zdx_GetAppFramerate2);
}

zdxAppPerfStats zdx_GetAppPerfStats() {
    return Get<zdxAppPerfStats>(zdx_GetAppPerfStats2);
}

zdxBool zdx_GetUserPresent() {
    return Get<zdxBool>(zdx_GetUserPresent2);
}

// The value is passed on without conversion, as it is in zdx_SetUserIPD, so both use the unit of
// the numbered functions.
float zdx_GetUserIPD() {
    return Get<float>(zdx_GetUserIPD2);
}

float zdx_GetUserEyeHeight() {
    return Get<float>(zdx_GetUserEyeHeight2);
}

zdxVector2f zdx_GetUserNeckEyeDistance() {
    return Get<zdxVector2f>(zdx_GetUserNeckEyeDistance2);
}

zdxBool zdx_GetEyeTextureArraySupported() {
    return Get<zdxBool>(zdx_GetEyeTextureArraySupported2);
}

zdxVector2f zdx_GetEyePixelsPerTanAngleAtCenter(zdxEye eye) {
    return Get<zdxVector2f>(zdx_GetEyePixelsPerTanAngleAtCenter2, eye);
}

zdxVector3f zdx_GetHmdToEyeOffset(zdxEye eye) {
    return Get<zdxVector3f>(zdx_GetHmdToEyeOffset2, eye);
}

zdxBool zdx_GetBoundaryConfigured() {
    return Get<zdxBool>(zdx_GetBoundaryConfigured2);
}

zdxBool zdx_GetBoundaryVisible() {
    return Get<zdxBool>(zdx_GetBoundaryVisible2);
}

zdxVector3f zdx_GetBoundaryDimensions(zdxBoundaryType boundaryType) {
    return Get<zdxVector3f>(zdx_GetBoundaryDimensions2, boundaryType);
}

zdxBoundaryTestResult zdx_TestBoundaryNode(zdxNode node, zdxBoundaryType boundaryType) {
    return Get<zdxBoundaryTestResult>(zdx_TestBoundaryNode2, node, boundaryType);
}

// The point arrives by value, but the numbered function takes its address. That address is of this
// wrapper's own parameter, so it is good only until the call returns.
zdxBoundaryTestResult zdx_TestBoundaryPoint(zdxVector3f point, zdxBoundaryType boundaryType) {
    return Get<zdxBoundaryTestResult>(zdx_TestBoundaryPoint2, &point, boundaryType);
}

// There is no separate query for the old record: the version 4 state is fetched whole and its
// first sizeof(zdxControllerState) bytes are returned. A change to the start of
// zdxControllerState4 therefore reaches callers of this function too.
zdxControllerState zdx_GetControllerState(zdxController controllerMask) {
    return BeginningOf<zdxControllerState>(Get<zdxControllerState4>(zdx_GetControllerState4, controllerMask));
}

zdxControllerState2 zdx_GetControllerState2(zdxController controllerMask) {
    return BeginningOf<zdxControllerState2>(Get<zdxControllerState4>(zdx_GetControllerState4, controllerMask));
}

// Unlike its two older siblings, this one returns a zdxResult and delivers the state through the
// pointer. Despite the 3 in its name, the record is a zdxControllerState2.
zdxResult zdx_GetControllerState3(zdxController controllerMask, zdxControllerState2* controllerState) {
    // The lambda holds controllerMask by reference, so it may run only while this call lasts. It
    // asks the compositor directly instead of going through zdx_GetControllerState4.
    return Query(controllerState, [&](Compositor& compositor) {
        return BeginningOf<zdxControllerState2>(compositor.GetControllerState4(controllerMask));
    });
}

// No numbered function stands behind this one; the text comes from a member function of the
// compositor.
const char* zdx_GetAppLatencyTimings() {
    return Value(&Compositor::GetAppLatencyTimingsString);
}

// The first argument of GetOr is the value to fall back on, so a missing answer reads as an
// unknown status rather than as some real battery state.
zdxBatteryStatus zdx_GetSystemBatteryStatus() {
    return GetOr<zdxBatteryStatus>(zdxBatteryStatus_Unknown, zdx_GetSystemBatteryStatus2);
}

// The fallback of 1 means one sample per pixel, which is rendering without multisampling.
int32_t zdx_GetSystemRecommendedMSAALevel() {
    return GetOr(1, zdx_GetSystemRecommendedMSAALevel2);
}

// A scale of 1 leaves a size as it is: 1000 times 1.0 is still 1000. The f suffix keeps the
// fallback a float, like the return type.
float zdx_GetAdaptiveGpuPerformanceScale() {
    return GetOr(1.0f, zdx_GetAdaptiveGpuPerformanceScale2);
}

// The identity pose neither turns nor moves what it is applied to, so a caller can use the
// fallback in its pose arithmetic without a special case.
zdxPosef zdx_GetTrackingCalibratedOrigin() {
    return GetOr(kIdentityPose, zdx_GetTrackingCalibratedOrigin2);
}

// The fallback is built by a function call, and being an argument it is made on every call, even
// when the numbered function delivers a pose.
zdxPoseStatef zdx_GetNodePoseState(zdxStateSource stateSource, zdxNode node) {
    return GetOr(RestingPoseState(), zdx_GetNodePoseState2, stateSource, node);
}
