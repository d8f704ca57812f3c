// The performance levels that the engine suggests, and the metrics that the runtime measures.
#include "util/compositoropenxr/compositor_openxr.h"
#include "util/compositoropenxr/runtime/preconditions.h"
#include "util/profilerutils/profiler.h"

namespace Yot::Util {
namespace {

XrPerfSettingsLevelEXT ToPerfSettingsLevel(zdxPerformanceLevel level) {
    switch (level) {
        case zdxPerformanceLevel_PowerSavings: return XR_PERF_SETTINGS_LEVEL_POWER_SAVINGS_EXT;
        case zdxPerformanceLevel_SustainedLow: return XR_PERF_SETTINGS_LEVEL_SUSTAINED_LOW_EXT;
        case zdxPerformanceLevel_SustainedHigh: return XR_PERF_SETTINGS_LEVEL_SUSTAINED_HIGH_EXT;
        case zdxPerformanceLevel_Boost: return XR_PERF_SETTINGS_LEVEL_BOOST_EXT;
        default:
            LOG_ERROR_ONCE("Invalid PerformanceLevel %d, supported range [0 / PowerSavings, 3 / Boost]", level);
            return level < 0 ? XR_PERF_SETTINGS_LEVEL_POWER_SAVINGS_EXT : XR_PERF_SETTINGS_LEVEL_BOOST_EXT;
    }
}

}  // namespace

zdxResult CompositorOpenXR::SetSuggestedCpuPerformanceLevel(zdxPerformanceLevel level) {
    m_suggestedCpuLevel = level;
    return zdxResult_Success;
}

zdxResult CompositorOpenXR::SetSuggestedGpuPerformanceLevel(zdxPerformanceLevel level) {
    m_suggestedGpuLevel = level;
    return zdxResult_Success;
}

void CompositorOpenXR::ApplyPerformanceLevels() {
    if (IsAvailable(Extension::EXT_performance_settings)) {
        CHECK_XR_AS(
            "xrPerfSettingsSetPerformanceLevelEXT( m_xrSession, XR_PERF_SETTINGS_DOMAIN_CPU_EXT, "
            "ToPerfSettingsLevel(m_suggestedCpuLevel))",
            xrPerfSettingsSetPerformanceLevelEXT(m_xrSession, XR_PERF_SETTINGS_DOMAIN_CPU_EXT,
                                                 ToPerfSettingsLevel(m_suggestedCpuLevel)));
        CHECK_XR_AS(
            "xrPerfSettingsSetPerformanceLevelEXT( m_xrSession, XR_PERF_SETTINGS_DOMAIN_GPU_EXT, "
            "ToPerfSettingsLevel(m_suggestedGpuLevel))",
            xrPerfSettingsSetPerformanceLevelEXT(m_xrSession, XR_PERF_SETTINGS_DOMAIN_GPU_EXT,
                                                 ToPerfSettingsLevel(m_suggestedGpuLevel)));
    }
}

zdxResult CompositorOpenXR::InitializePerfMetricsUpdateMask() {
    if (m_perfCounters.SupportedMask() != 0) {
        return zdxResult_Success;
    }
    if (!IsAvailable(Extension::CORVANE_performance_metrics)) {
        LOG_INFO("[InitializePerfMetricsUpdateMask] m_XR_CORVANE_performance_metrics extension is not available");
        return zdxResult_Unsupported;
    }
    RETURN_IF_REFUSED(
        Preconditions().Require([&] { return m_xrInstance != XR_NULL_HANDLE; }, "m_xrInstance == XR_NULL_HANDLE"));
    return m_perfCounters.Find(m_xrInstance);
}

void CompositorOpenXR::EnablePerfMetrics() {
    const XrPerformanceMetricsStateCORVANE perfMetricsState{.enabled = XR_TRUE};
    if (IsAvailable(Extension::CORVANE_performance_metrics) &&
        XR_FAILED(CHECK_XR(xrSetPerformanceMetricsStateCORVANE(m_xrSession, &perfMetricsState)))) {
        LOG_ERROR("xrSetPerformanceMetricsStateCORVANE() failed");
    }
}

bool CompositorOpenXR::IsPerfMetricsSupported(zdxPerfMetrics metric) const {
    constexpr zdxPerfMetrics kLastBit = 63;
    return (m_perfCounters.SupportedMask() >> (metric & kLastBit) & 1) != 0;
}

void CompositorOpenXR::UpdatePerfMetrics() {
    PROFILE_SCOPE("Yot::Util::CompositorOpenXR::UpdatePerfMetrics", 100);
    if (!IsAvailable(Extension::CORVANE_performance_metrics) || Preconditions().Session(m_xrSession).Result() < 0) {
        return;
    }
    // A frame that ends while the session does not run never reached the runtime, so there is nothing new to read.
    if (IsSessionRunning()) {
        m_perfMetrics.Publish(m_perfCounters.Read(m_xrSession));
    }
}

}  // namespace Yot::Util
