// The headset and its user: status, display, colour, performance and the play-area boundary.

#ifndef ZENDRIX_SYSTEM_H
#define ZENDRIX_SYSTEM_H

#include "lifecycle.h"
#include "types.h"

ZDX_EXTERN_C_BEGIN

typedef uint32_t zdxColorSpace;
enum {
    zdxColorSpace_Unknown = 0,
    zdxColorSpace_Unmanaged = 1,
    zdxColorSpace_Rec_2020 = 2,
    zdxColorSpace_Rec_709 = 3,
    zdxColorSpace_Brisel_LV7 = 4,  // Assumed for the engine's images until it says otherwise.
    zdxColorSpace_Brisel_S = 5,
    zdxColorSpace_Tandra = 6,
    zdxColorSpace_P3 = 7,
    zdxColorSpace_Adobe_RGB = 8,
};

typedef int32_t zdxBatteryStatus;
enum {
    zdxBatteryStatus_Unknown = 4,  // The only status that the library reports.
};

typedef int32_t zdxPerformanceLevel;
enum {
    zdxPerformanceLevel_PowerSavings = 0,
    zdxPerformanceLevel_SustainedLow = 1,
    zdxPerformanceLevel_SustainedHigh = 2,  // The default.
    zdxPerformanceLevel_Boost = 3,
};

// Frame times are floats in seconds, utilizations floats from 0 to 1. Ids without a name are never supported.
typedef int32_t zdxPerfMetrics;
enum {
    zdxPerfMetrics_App_CpuFrameTime = 0,
    zdxPerfMetrics_App_GpuFrameTime = 1,
    zdxPerfMetrics_Compositor_CpuFrameTime = 3,
    zdxPerfMetrics_Compositor_GpuFrameTime = 4,
    zdxPerfMetrics_Compositor_DroppedFrameCount = 5,  // An integer.
    zdxPerfMetrics_Device_GpuUtilization = 7,
    zdxPerfMetrics_Device_CpuUtilizationAverage = 8,
    zdxPerfMetrics_Device_CpuUtilizationWorst = 9,
    zdxPerfMetrics_Compositor_KinefillMode = 14,  // An integer.
    zdxPerfMetrics_Device_Cpu0Utilization = 32,
    zdxPerfMetrics_Device_Cpu1Utilization = 33,
    zdxPerfMetrics_Device_Cpu2Utilization = 34,
    zdxPerfMetrics_Device_Cpu3Utilization = 35,
    zdxPerfMetrics_Device_Cpu4Utilization = 36,
    zdxPerfMetrics_Device_Cpu5Utilization = 37,
    zdxPerfMetrics_Device_Cpu6Utilization = 38,
    zdxPerfMetrics_Device_Cpu7Utilization = 39,
    zdxPerfMetrics_Count = 40,
};

// Always all zero; read zdxPerfMetrics instead.
typedef struct zdxAppPerfStats {
    uint32_t Reserved[73];
} zdxAppPerfStats;
ZDX_ASSERT_SIZE(zdxAppPerfStats, 292);

// Always all zero.
typedef struct zdxAppLatencyTimings {
    uint32_t Reserved[5];
} zdxAppLatencyTimings;
ZDX_ASSERT_SIZE(zdxAppLatencyTimings, 20);

// Every value but zdxBoundary_Outer names the play area.
typedef uint32_t zdxBoundaryType;
enum {
    zdxBoundary_PlayArea = 0,
    zdxBoundary_Outer = 1,  // Not supported.
};

// Never filled: the boundary tests are not supported.
typedef struct zdxBoundaryTestResult {
    uint32_t Reserved[8];
} zdxBoundaryTestResult;
ZDX_ASSERT_SIZE(zdxBoundaryTestResult, 32);

// ---- Status

// Both tell whether the application's frames are being shown.
ZDX_API zdxResult zdx_GetAppHasVrFocus2(zdxBool* hasVrFocus);
ZDX_API zdxResult zdx_GetUserPresent2(zdxBool* present);

// Whether the application receives input: only while the session is focused, so not under the system menu, with the
// headset taken off, or once the session is lost. Without it only the head and the eyes' poses are updated.
ZDX_API zdxResult zdx_GetAppHasInputFocus(zdxBool* hasInputFocus);

// Whether the runtime is ending the session for good; the engine should then call zdx_Shutdown2.
ZDX_API zdxResult zdx_GetAppShouldQuit2(zdxBool* shouldQuit);

// ---- Headset and user

// The headset's model; an unknown one counts as zdxSystemHeadset_Brisel_S. Needs no compositor: NotInitialized means
// not pre-initialized.
ZDX_API zdxResult zdx_GetSystemHeadsetType2(zdxSystemHeadset* headsetType);

// The headset's name, as text that is valid until the library is initialized or pre-initialized again.
ZDX_API zdxResult zdx_GetSystemProductName2(const char** productName);

// The distance between the eyes, as zdx_Update3 last measured it; 0.064 before that.
ZDX_API zdxResult zdx_GetUserIPD2(float* ipd);

// Fixed averages: 1.675, and 0.0805 horizontally by 0.075 vertically.
ZDX_API zdxResult zdx_GetUserEyeHeight2(float* height);
ZDX_API zdxResult zdx_GetUserNeckEyeDistance2(zdxVector2f* distance);

// ---- Display

// The refresh rate in Hz; 0 while it is not known.
ZDX_API zdxResult zdx_GetSystemDisplayFrequency2(float* frequency);

// The refresh rates on offer. `*count` is the capacity of `frequencies` on entry and their number on return; with
// `frequencies` null only the number is written. Unsupported: the runtime offers no choice. BufferTooSmall: the
// capacity is below the number. OperationFailed: no session, or the runtime failed.
ZDX_API zdxResult zdx_GetSystemDisplayAvailableFrequencies(float* frequencies, int32_t* count);

// Asks for one of those rates; zdxEventType_DisplayRefreshRateChange confirms it. Unsupported: the runtime offers no
// choice. OperationFailed: no session, or the runtime refused.
ZDX_API zdxResult zdx_SetSystemDisplayFrequency(float frequency);

// Declares the colour space of the engine's images; without a session it is kept for the first frame. Unsupported: the
// runtime does not manage colour. InvalidArgument: not a colour space. OperationFailed: the runtime refused.
ZDX_API zdxResult zdx_SetClientColorDesc(zdxColorSpace colorSpace);

// The display's own colour space. OperationFailed: the runtime failed or named an unknown one.
ZDX_API zdxResult zdx_GetHmdColorDesc(zdxColorSpace* colorSpace);

// ---- Performance

// How hard the headset should run, passed on with every frame if the runtime takes such hints. A level out of range
// is stored as it is and has the effect of the nearest one.
ZDX_API zdxResult zdx_GetSuggestedCpuPerformanceLevel(zdxPerformanceLevel* level);
ZDX_API zdxResult zdx_SetSuggestedCpuPerformanceLevel(zdxPerformanceLevel level);
ZDX_API zdxResult zdx_GetSuggestedGpuPerformanceLevel(zdxPerformanceLevel* level);
ZDX_API zdxResult zdx_SetSuggestedGpuPerformanceLevel(zdxPerformanceLevel level);

// Deprecated names of the four functions above; each says so in the log once.
ZDX_API zdxResult zdx_GetSystemCpuLevel2(int32_t* level);
ZDX_API zdxResult zdx_SetSystemCpuLevel2(int32_t level);
ZDX_API zdxResult zdx_GetSystemGpuLevel2(int32_t* level);
ZDX_API zdxResult zdx_SetSystemGpuLevel2(int32_t level);

// Whether the runtime measures a metric. InvalidArgument: the id is out of range.
ZDX_API zdxResult zdx_IsPerfMetricsSupported(zdxPerfMetrics metric, zdxBool* supported);

// A metric as of the last frame that the library ended in its own mode. DataUnavailable: it is not measured, or no
// frame has ended yet. InvalidArgument: the id is out of range, or the metric is of the other type.
ZDX_API zdxResult zdx_GetPerfMetricsFloat(zdxPerfMetrics metric, float* value);
ZDX_API zdxResult zdx_GetPerfMetricsInt(zdxPerfMetrics metric, int32_t* value);

// ---- Boundary

// Whether the session is running and the user has marked out a play area.
ZDX_API zdxResult zdx_GetBoundaryConfigured2(zdxBool* configured);

// The four corners of the play area, on the floor. `*pointsCount` is the capacity of `points` on entry and 4 on return;
// with `points` null only the count is written. WrongState: the session is not running. InvalidArgument: the outer
// boundary, or a capacity below 4. OperationFailed: there is no play area.
ZDX_API zdxResult zdx_GetBoundaryGeometry3(zdxBoundaryType boundaryType, zdxVector3f* points, int32_t* pointsCount);

// The play area's width (x) and depth (z), with a nominal height (y) of 10. Results as for zdx_GetBoundaryGeometry3.
ZDX_API zdxResult zdx_GetBoundaryDimensions2(zdxBoundaryType boundaryType, zdxVector3f* dimensions);

// ---- Settings that are only recorded

// 1 by default.
ZDX_API zdxResult zdx_GetSystemVSyncCount2(int32_t* count);
ZDX_API zdxResult zdx_SetSystemVSyncCount2(int32_t count);

// `inhibit` is true for any value but 0.
ZDX_API zdxResult zdx_SetInhibitSystemUX2(zdxBool inhibit);

// ---- Fixed answers

// Writes 4.
ZDX_API zdxResult zdx_GetSystemRecommendedMSAALevel2(int32_t* sampleCount);

// These write true.
ZDX_API zdxResult zdx_GetSystemMultiViewSupported2(zdxBool* supported);
ZDX_API zdxResult zdx_GetEyeTextureArraySupported2(zdxBool* supported);
ZDX_API zdxResult zdx_GetSystemHmd3DofModeEnabled(zdxBool* enabled);
ZDX_API zdxResult zdx_GetAppCPUPriority2(zdxBool* priority);

// These write false or zeros.
ZDX_API zdxResult zdx_GetSystemPowerSavingMode2(zdxBool* powerSavingMode);
ZDX_API zdxResult zdx_GetSystemRegion2(int32_t* region);
ZDX_API zdxResult zdx_GetDepthCompositingSupported(zdxBool* supported);
ZDX_API zdxResult zdx_GetAppHasSystemOverlayPresent(zdxBool* present);
ZDX_API zdxResult zdx_GetAppShouldRecenter2(zdxBool* shouldRecenter);
ZDX_API zdxResult zdx_GetAppShouldRecreateDistortionWindow2(zdxBool* shouldRecreate);
ZDX_API zdxResult zdx_GetAppLatencyTimings2(zdxAppLatencyTimings* timings);
ZDX_API zdxResult zdx_GetAppPerfStats2(zdxAppPerfStats* stats);
ZDX_API zdxResult zdx_GetAppFramerate2(float* framerate);

// These write false or 0, and accept a null pointer. The last two give Unsupported.
ZDX_API zdxResult zdx_GetGPUUtilSupported(zdxBool* supported);
ZDX_API zdxResult zdx_GetGPUUtilLevel(float* level);
ZDX_API zdxResult zdx_GetGPUFrameTime(float* frameTime);

// Does nothing and reads none of its arguments. Succeeds with Vulkan; Unsupported with Direct3D.
ZDX_API zdxResult zdx_SetupDisplayObjects2(void* reserved0, void* reserved1, void* reserved2);

// ---- Not offered

// Always Unsupported; nothing is written. Of their booleans, `isEditor` is true only when it is exactly 1 (2 is
// false), the others for any value but 0.
ZDX_API zdxResult zdx_GetSystemVolume2(float* volume);
ZDX_API zdxResult zdx_GetSystemHeadphonesPresent2(zdxBool* present);
ZDX_API zdxResult zdx_GetSystemBatteryStatus2(zdxBatteryStatus* status);
ZDX_API zdxResult zdx_GetSystemBatteryLevel2(float* level);
ZDX_API zdxResult zdx_GetSystemBatteryTemperature2(float* temperature);
ZDX_API zdxResult zdx_ShowSystemUI2(void);
ZDX_API zdxResult zdx_SetAppCPUPriority2(zdxBool priority);
ZDX_API zdxResult zdx_SetAppEngineInfo2(const char* engineName, const char* engineVersion, zdxBool isEditor);
ZDX_API zdxResult zdx_ResetAppPerfStats2(void);
ZDX_API zdxResult zdx_SetUserIPD2(float ipd);
ZDX_API zdxResult zdx_SetUserEyeHeight2(float height);
ZDX_API zdxResult zdx_SetUserNeckEyeDistance2(zdxVector2f distance);
ZDX_API zdxResult zdx_TestBoundaryNode2(zdxNode node, zdxBoundaryType boundaryType, zdxBoundaryTestResult* result);
ZDX_API zdxResult zdx_TestBoundaryPoint2(const zdxVector3f* point, zdxBoundaryType boundaryType,
                                         zdxBoundaryTestResult* result);
ZDX_API zdxResult zdx_GetBoundaryVisible2(zdxBool* visible);
ZDX_API zdxResult zdx_SetBoundaryVisible2(zdxBool visible);

// Always OperationFailed, with or without a compositor.
ZDX_API zdxResult zdx_SetThreadPerformance(void);
ZDX_API zdxResult zdx_AutoThreadScheduling(void);

ZDX_EXTERN_C_END

#endif  // ZENDRIX_SYSTEM_H
