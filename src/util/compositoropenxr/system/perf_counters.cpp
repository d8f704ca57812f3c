#include "util/compositoropenxr/system/perf_counters.h"

#include "util/compositoropenxr/runtime/calls.h"

namespace Yot::Util {
namespace {

using Unit = PerfCounters::Unit;

struct KnownCounter {
    const char* name;
    zdxPerfMetrics id;
    Unit unit;
};

constexpr KnownCounter kKnownCounters[] = {
    {"/perfmetrics_corvane/app/cpu_frametime", zdxPerfMetrics_App_CpuFrameTime, Unit::Milliseconds},
    {"/perfmetrics_corvane/app/gpu_frametime", zdxPerfMetrics_App_GpuFrameTime, Unit::Milliseconds},
    {"/perfmetrics_corvane/compositor/cpu_frametime", zdxPerfMetrics_Compositor_CpuFrameTime, Unit::Milliseconds},
    {"/perfmetrics_corvane/compositor/gpu_frametime", zdxPerfMetrics_Compositor_GpuFrameTime, Unit::Milliseconds},
    {"/perfmetrics_corvane/compositor/dropped_frame_count", zdxPerfMetrics_Compositor_DroppedFrameCount, Unit::Integer},
    {"/perfmetrics_corvane/compositor/kinefill_mode", zdxPerfMetrics_Compositor_KinefillMode, Unit::Integer},
    {"/perfmetrics_corvane/device/gpu_utilization", zdxPerfMetrics_Device_GpuUtilization, Unit::Percent},
    {"/perfmetrics_corvane/device/cpu_utilization_average", zdxPerfMetrics_Device_CpuUtilizationAverage, Unit::Percent},
    {"/perfmetrics_corvane/device/cpu_utilization_worst", zdxPerfMetrics_Device_CpuUtilizationWorst, Unit::Percent},
    {"/perfmetrics_corvane/device/cpu0_utilization", zdxPerfMetrics_Device_Cpu0Utilization, Unit::Percent},
    {"/perfmetrics_corvane/device/cpu1_utilization", zdxPerfMetrics_Device_Cpu1Utilization, Unit::Percent},
    {"/perfmetrics_corvane/device/cpu2_utilization", zdxPerfMetrics_Device_Cpu2Utilization, Unit::Percent},
    {"/perfmetrics_corvane/device/cpu3_utilization", zdxPerfMetrics_Device_Cpu3Utilization, Unit::Percent},
    {"/perfmetrics_corvane/device/cpu4_utilization", zdxPerfMetrics_Device_Cpu4Utilization, Unit::Percent},
    {"/perfmetrics_corvane/device/cpu5_utilization", zdxPerfMetrics_Device_Cpu5Utilization, Unit::Percent},
    {"/perfmetrics_corvane/device/cpu6_utilization", zdxPerfMetrics_Device_Cpu6Utilization, Unit::Percent},
    {"/perfmetrics_corvane/device/cpu7_utilization", zdxPerfMetrics_Device_Cpu7Utilization, Unit::Percent},
};

}  // namespace

zdxResult PerfCounters::Find(XrInstance instance) {
    std::vector<XrPath> offered;
    if (XR_FAILED(EnumerateXr(offered, XR_NULL_PATH, [&](uint32_t capacity, uint32_t* count, XrPath* paths) {
            return CHECK_XR_AS(paths == nullptr ? "xrEnumeratePerformanceMetricsCounterPathsCORVANE(m_xrInstance, 0, "
                                                  "&numPerfMetricsCounterPaths, nullptr)"
                                                : "xrEnumeratePerformanceMetricsCounterPathsCORVANE( m_xrInstance, "
                                                  "numPerfMetricsCounterPaths, &numPerfMetricsCounterPaths, "
                                                  "perfMetricsCounterPaths.data())",
                               xrEnumeratePerformanceMetricsCounterPathsCORVANE(instance, capacity, count, paths));
        }))) {
        return zdxResult_OperationFailed;
    }
    for (const auto& [name, id, unit] : kKnownCounters) {
        XrPath path = XR_NULL_PATH;
        if (XR_SUCCEEDED(
                CHECK_XR_AS("xrStringToPath(m_xrInstance, name, &path)", xrStringToPath(instance, name, &path))) &&
            std::ranges::find(offered, path) != offered.end()) {
            m_counters.push_back({path, id, unit});
            m_supportedMask |= uint64_t{1} << id;
            LOG_INFO("Supported Performance Metrics: %s", name);
        }
    }
    return zdxResult_Success;
}

PerfMetrics PerfCounters::Read(XrSession session) const {
    PerfMetrics metrics{m_supportedMask};
    XrPerformanceMetricsCounterCORVANE counter;
    for (const auto& [path, id, unit] : m_counters) {
        if (XR_FAILED(CHECK_XR_AS("xrQueryPerformanceMetricsCounterCORVANE(m_xrSession, path, &counter)",
                                  xrQueryPerformanceMetricsCounterCORVANE(session, path, &counter)))) {
            break;
        }
        const auto index = static_cast<size_t>(id);
        switch (unit) {
            case Unit::Milliseconds: metrics.floats[index] = counter.floatValue / 1000; break;
            case Unit::Percent: metrics.floats[index] = counter.floatValue / 100; break;
            case Unit::Integer: metrics.ints[index] = static_cast<int32_t>(counter.uintValue); break;
        }
    }
    return metrics;
}

}  // namespace Yot::Util
