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

ZDX_EXTERN_C_END

#endif  // ZENDRIX_SYSTEM_H
