/*
 * Serves single performance metrics out of the last published reading. Each getter locks the
 * reading, checks that the metric exists and is available, then that it has the type asked for,
 * and only then copies the value. On failure the caller's value is left untouched.
 */
#include "util/compositor/perf_metrics_store.h"

#include "util/log/log.h"

namespace Yot::Util {
namespace {

// Decides which of the two arrays holds a metric; an id must be listed here or in IsIntMetric to
// be readable at all.
bool IsFloatMetric(zdxPerfMetrics id) {
    switch (id) {
        case zdxPerfMetrics_App_CpuFrameTime:
        case zdxPerfMetrics_App_GpuFrameTime:
        case zdxPerfMetrics_Compositor_CpuFrameTime:
        case zdxPerfMetrics_Compositor_GpuFrameTime:
        case zdxPerfMetrics_Device_GpuUtilization:
        case zdxPerfMetrics_Device_CpuUtilizationAverage:
        case zdxPerfMetrics_Device_CpuUtilizationWorst: return true;
        default: return id >= zdxPerfMetrics_Device_Cpu0Utilization && id <= zdxPerfMetrics_Device_Cpu7Utilization;
    }
}

bool IsIntMetric(zdxPerfMetrics id) {
    return id == zdxPerfMetrics_Compositor_DroppedFrameCount || id == zdxPerfMetrics_Compositor_KinefillMode;
}

// The range test must come first, since the id is then used as a shift count. With a mask of
// binary 101, metric 2 is available and metric 1 gives zdxResult_DataUnavailable.
zdxResult CheckAvailable(const PerfMetrics& metrics, zdxPerfMetrics id) {
    if (id < 0 || id >= zdxPerfMetrics_Count) {
        return zdxResult_InvalidArgument;
    }
    return (metrics.supportedMask >> id & 1) != 0 ? zdxResult_Success : zdxResult_DataUnavailable;
}

}  // namespace

zdxResult PerfMetricsStore::GetFloat(zdxPerfMetrics id, float& value) const {
    const auto metrics = m_metrics.Lock();
    // Errors are negative results, so success passes on to the type check.
    if (const zdxResult result = CheckAvailable(*metrics, id); result < 0) {
        return result;
    }
    if (!IsFloatMetric(id)) {
        LOG_ERROR("Unsupported metrics: %d", id);
        return zdxResult_InvalidArgument;
    }
    value = metrics->floats[static_cast<size_t>(id)];
    return zdxResult_Success;
}

zdxResult PerfMetricsStore::GetInt(zdxPerfMetrics id, int32_t& value) const {
    const auto metrics = m_metrics.Lock();
    if (const zdxResult result = CheckAvailable(*metrics, id); result < 0) {
        return result;
    }
    if (!IsIntMetric(id)) {
        return zdxResult_InvalidArgument;
    }
    value = metrics->ints[static_cast<size_t>(id)];
    return zdxResult_Success;
}

}  // namespace Yot::Util
