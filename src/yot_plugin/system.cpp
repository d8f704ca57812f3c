#include "util/base/checks.h"
#include "util/compositoropenxr/compositor_openxr.h"
#include "yot_plugin/export.h"

using namespace Yot::Plugin;
using namespace Yot::Util;

namespace {

/// For what no compositor offers. The usual checks come first.
zdxResult NotOffered(bool argumentsValid = true) {
    return CallIf(argumentsValid, [](Compositor&) -> zdxResult { return zdxResult_Unsupported; });
}

bool IsMetric(zdxPerfMetrics metric) {
    return metric >= 0 && metric < zdxPerfMetrics_Count;
}

}  // namespace

// Status

zdxResult zdx_GetAppHasVrFocus2(zdxBool* hasVrFocus) {
    return Query(hasVrFocus, &Compositor::GetAppHasVrFocus);
}

zdxResult zdx_GetUserPresent2(zdxBool* present) {
    return Query(present, &Compositor::GetUserPresent);
}

zdxResult zdx_GetAppHasInputFocus(zdxBool* hasInputFocus) {
    return Query(hasInputFocus, &Compositor::GetAppHasInputFocus);
}

zdxResult zdx_GetAppShouldQuit2(zdxBool* shouldQuit) {
    return Query(shouldQuit, &Compositor::GetAppShouldQuit);
}

// Headset and user

zdxResult zdx_GetSystemHeadsetType2(zdxSystemHeadset* headsetType) {
    if (headsetType != nullptr && !g_preinitialized) {
        return zdxResult_NotInitialized;
    }
    return Answer(headsetType, CompositorOpenXR::GetSystemHeadsetType());
}

zdxResult zdx_GetSystemProductName2(const char** productName) {
    return Query(productName, &Compositor::GetSystemProductName);
}

zdxResult zdx_GetUserIPD2(float* ipd) {
    return Query(ipd, &Compositor::GetUserIPD);
}

zdxResult zdx_GetUserEyeHeight2(float* height) {
    return Query(height, &Compositor::GetUserEyeHeight);
}

zdxResult zdx_GetUserNeckEyeDistance2(zdxVector2f* distance) {
    return Query(distance, &Compositor::GetUserNeckEyeDistance);
}

// Display

zdxResult zdx_GetSystemDisplayFrequency2(float* frequency) {
    return Query(frequency, &Compositor::GetSystemDisplayFrequency);
}

zdxResult zdx_GetSystemDisplayAvailableFrequencies(float* frequencies, int32_t* count) {
    return CallIf(count != nullptr, &Compositor::GetSystemDisplayAvailableFrequencies, frequencies, count);
}

zdxResult zdx_SetSystemDisplayFrequency(float frequency) {
    return Call(&Compositor::SetSystemDisplayFrequency, frequency);
}

zdxResult zdx_SetClientColorDesc(zdxColorSpace colorSpace) {
    return Call(&Compositor::SetClientColorDesc, colorSpace);
}

zdxResult zdx_GetHmdColorDesc(zdxColorSpace* colorSpace) {
    return CallIf(colorSpace != nullptr, &Compositor::GetHmdColorDesc, colorSpace);
}

// Performance

zdxResult zdx_GetSuggestedCpuPerformanceLevel(zdxPerformanceLevel* level) {
    return Query(level, &Compositor::GetSuggestedCpuPerformanceLevel);
}

zdxResult zdx_SetSuggestedCpuPerformanceLevel(zdxPerformanceLevel level) {
    return Call(&Compositor::SetSuggestedCpuPerformanceLevel, level);
}

zdxResult zdx_GetSuggestedGpuPerformanceLevel(zdxPerformanceLevel* level) {
    return Query(level, &Compositor::GetSuggestedGpuPerformanceLevel);
}

zdxResult zdx_SetSuggestedGpuPerformanceLevel(zdxPerformanceLevel level) {
    return Call(&Compositor::SetSuggestedGpuPerformanceLevel, level);
}

zdxResult zdx_GetSystemCpuLevel2(int32_t* level) {
    LOG_INFO_ONCE("zdx_GetSystemCpuLevel2() deprecated, please use zdx_GetSuggestedCpuPerformanceLevel()");
    return Query(level, &Compositor::GetSystemCpuLevel);
}

zdxResult zdx_SetSystemCpuLevel2(int32_t level) {
    LOG_INFO_ONCE("zdx_SetSystemCpuLevel2() deprecated, please use zdx_SetSuggestedCpuPerformanceLevel()");
    return Call(&Compositor::SetSystemCpuLevel, level);
}

zdxResult zdx_GetSystemGpuLevel2(int32_t* level) {
    LOG_INFO_ONCE("zdx_GetSystemGpuLevel2() deprecated, please use zdx_GetSuggestedGpuPerformanceLevel()");
    return Query(level, &Compositor::GetSystemGpuLevel);
}

zdxResult zdx_SetSystemGpuLevel2(int32_t level) {
    LOG_INFO_ONCE("zdx_SetSystemGpuLevel2() deprecated, please use zdx_SetSuggestedGpuPerformanceLevel()");
    return Call(&Compositor::SetSystemGpuLevel, level);
}

zdxResult zdx_IsPerfMetricsSupported(zdxPerfMetrics metric, zdxBool* supported) {
    return CallInitializedIf(supported != nullptr && IsMetric(metric),
                             [&](Compositor& compositor) { *supported = compositor.IsPerfMetricsSupported(metric); });
}

zdxResult zdx_GetPerfMetricsFloat(zdxPerfMetrics metric, float* value) {
    return CallInitializedIf(value != nullptr && IsMetric(metric), &Compositor::GetPerfMetricsFloat, metric, value);
}

zdxResult zdx_GetPerfMetricsInt(zdxPerfMetrics metric, int32_t* value) {
    return CallInitializedIf(value != nullptr && IsMetric(metric), &Compositor::GetPerfMetricsInt, metric, value);
}

// Boundary

zdxResult zdx_GetBoundaryConfigured2(zdxBool* configured) {
    return Query(configured, &Compositor::GetBoundaryConfigured);
}

zdxResult zdx_GetBoundaryGeometry3(zdxBoundaryType boundaryType, zdxVector3f* points, int32_t* pointsCount) {
    return CallIf(pointsCount != nullptr, &Compositor::GetBoundaryGeometry, boundaryType, points, pointsCount);
}

zdxResult zdx_GetBoundaryDimensions2(zdxBoundaryType boundaryType, zdxVector3f* dimensions) {
    return CallIf(dimensions != nullptr, &Compositor::GetBoundaryDimensions, boundaryType, dimensions);
}

// Settings that are only recorded

zdxResult zdx_GetSystemVSyncCount2(int32_t* count) {
    return Query(count, &Compositor::GetSystemVSyncCount);
}

zdxResult zdx_SetSystemVSyncCount2(int32_t count) {
    return Call(&Compositor::SetSystemVSyncCount, count);
}

zdxResult zdx_SetInhibitSystemUX2(zdxBool inhibit) {
    return Call(&Compositor::SetInhibitSystemUX, IsTrue(inhibit));
}

// Fixed answers

zdxResult zdx_GetSystemRecommendedMSAALevel2(int32_t* sampleCount) {
    return Query(sampleCount, &Compositor::GetSystemRecommendedMSAALevel);
}

zdxResult zdx_GetSystemMultiViewSupported2(zdxBool* supported) {
    return Query(supported, &Compositor::GetSystemMultiViewSupported);
}

zdxResult zdx_GetEyeTextureArraySupported2(zdxBool* supported) {
    return Query(supported, &Compositor::GetEyeTextureArraySupported);
}

zdxResult zdx_GetSystemHmd3DofModeEnabled(zdxBool* enabled) {
    return Query(enabled, &Compositor::GetSystemHmd3DofModeEnabled);
}

zdxResult zdx_GetAppCPUPriority2(zdxBool* priority) {
    return Query(priority, &Compositor::GetAppCPUPriority);
}

zdxResult zdx_GetSystemPowerSavingMode2(zdxBool* powerSavingMode) {
    return Query(powerSavingMode, &Compositor::GetSystemPowerSavingMode);
}

zdxResult zdx_GetSystemRegion2(int32_t* region) {
    return Query(region, &Compositor::GetSystemRegion);
}

zdxResult zdx_GetDepthCompositingSupported(zdxBool* supported) {
    return Query(supported, &Compositor::GetDepthCompositingSupported);
}

zdxResult zdx_GetAppHasSystemOverlayPresent(zdxBool* present) {
    return Query(present, &Compositor::GetAppHasSystemOverlayPresent);
}

zdxResult zdx_GetAppShouldRecenter2(zdxBool* shouldRecenter) {
    return Query(shouldRecenter, &Compositor::GetAppShouldRecenter);
}

zdxResult zdx_GetAppShouldRecreateDistortionWindow2(zdxBool* shouldRecreate) {
    return Query(shouldRecreate, &Compositor::GetAppShouldRecreateDistortionWindow);
}

zdxResult zdx_GetAppLatencyTimings2(zdxAppLatencyTimings* timings) {
    return Query(timings, &Compositor::GetAppLatencyTimings);
}

zdxResult zdx_GetAppPerfStats2(zdxAppPerfStats* stats) {
    return Query(stats, &Compositor::GetAppPerfStats);
}

zdxResult zdx_GetAppFramerate2(float* framerate) {
    return Query(framerate, &Compositor::GetAppFramerate);
}

zdxResult zdx_GetGPUUtilSupported(zdxBool* supported) {
    return Call(&Compositor::GetGPUUtilSupported, supported);
}

zdxResult zdx_GetGPUUtilLevel(float* level) {
    return Call(&Compositor::GetGPUUtilLevel, level);
}

zdxResult zdx_GetGPUFrameTime(float* frameTime) {
    return Call(&Compositor::GetGPUFrameTime, frameTime);
}

zdxResult zdx_SetupDisplayObjects2(void* reserved0, void* reserved1, void* reserved2) {
    return Call(&Compositor::SetupDisplayObjects, reserved0, reserved1, reserved2);
}

// Not offered

zdxResult zdx_GetSystemVolume2(float* volume) {
    return NotOffered(volume != nullptr);
}

zdxResult zdx_GetSystemHeadphonesPresent2(zdxBool* present) {
    return NotOffered(present != nullptr);
}

zdxResult zdx_GetSystemBatteryStatus2(zdxBatteryStatus* status) {
    return NotOffered(status != nullptr);
}

zdxResult zdx_GetSystemBatteryLevel2(float* level) {
    return NotOffered(level != nullptr);
}

zdxResult zdx_GetSystemBatteryTemperature2(float* temperature) {
    return NotOffered(temperature != nullptr);
}

zdxResult zdx_ShowSystemUI2() {
    return NotOffered();
}

zdxResult zdx_SetAppCPUPriority2(zdxBool priority) {
    return Call(&Compositor::SetAppCPUPriority, IsTrue(priority));
}

zdxResult zdx_SetAppEngineInfo2(const char* engineName, const char* engineVersion, zdxBool isEditor) {
    return CallIf(AllGiven(engineName, engineVersion), [&](Compositor& compositor) {
        return compositor.SetAppEngineInfo(engineName, engineVersion, IsExactlyTrue(isEditor));
    });
}

zdxResult zdx_ResetAppPerfStats2() {
    return Call(&Compositor::ResetAppPerfStats);
}

zdxResult zdx_SetUserIPD2(float ipd) {
    return Call(&Compositor::SetUserIPD, ipd);
}

zdxResult zdx_SetUserEyeHeight2(float height) {
    return Call(&Compositor::SetUserEyeHeight, height);
}

zdxResult zdx_SetUserNeckEyeDistance2(zdxVector2f distance) {
    return Call(&Compositor::SetUserNeckEyeDistance, distance);
}

zdxResult zdx_TestBoundaryNode2(zdxNode node, zdxBoundaryType boundaryType, zdxBoundaryTestResult* result) {
    return CallIf(result != nullptr, &Compositor::TestBoundaryNode, node, boundaryType, result);
}

zdxResult zdx_TestBoundaryPoint2(const zdxVector3f* point, zdxBoundaryType boundaryType,
                                 zdxBoundaryTestResult* result) {
    return CallIf(AllGiven(point, result),
                  [&](Compositor& compositor) { return compositor.TestBoundaryPoint(*point, boundaryType, result); });
}

zdxResult zdx_GetBoundaryVisible2(zdxBool* visible) {
    bool isVisible = false;
    const zdxResult result = CallIf(visible != nullptr, &Compositor::GetBoundaryVisible, &isVisible);
    return result < 0 ? result : Answer(visible, isVisible);
}

zdxResult zdx_SetBoundaryVisible2(zdxBool visible) {
    return Call(&Compositor::SetBoundaryVisible, IsTrue(visible));
}

zdxResult zdx_SetThreadPerformance() {
    return zdxResult_OperationFailed;
}

zdxResult zdx_AutoThreadScheduling() {
    return zdxResult_OperationFailed;
}
