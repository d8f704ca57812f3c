/*
 * Keeps the performance levels that the application asks for, and answers its queries with preset
 * counter values. Each entry point first resolves its session or instance handle, then works on
 * PerformanceLevels or Counters, which State holds. Counters are stored without their path prefix:
 * it is put on when they are listed and taken off when one is queried. Querying a value needs
 * collecting to be switched on first, and the end of the session switches it off again.
 */
#include "sim/headset/performance.h"

#include "sim/headset/framework/feature.h"
#include "sim/headset/instance.h"
#include "sim/headset/session.h"

namespace Sim {
namespace {

constexpr const char* kSettings = "XR_EXT_performance_settings";
constexpr const char* kMetrics = "XR_CORVANE_performance_metrics";
constexpr std::string_view kCounterPrefix = "/perfmetrics_corvane/";

XrResult PerfSettingsSetPerformanceLevelEXT(XrSession session, XrPerfSettingsDomainEXT domain,
                                            XrPerfSettingsLevelEXT level) {
    Get<Session>(session);
    Require(domain == XR_PERF_SETTINGS_DOMAIN_CPU_EXT || domain == XR_PERF_SETTINGS_DOMAIN_GPU_EXT,
            "the domain is unknown");
    Require(level == XR_PERF_SETTINGS_LEVEL_POWER_SAVINGS_EXT || level == XR_PERF_SETTINGS_LEVEL_SUSTAINED_LOW_EXT ||
                level == XR_PERF_SETTINGS_LEVEL_SUSTAINED_HIGH_EXT || level == XR_PERF_SETTINGS_LEVEL_BOOST_EXT,
            "the level is unknown");
    // Both arguments are checked by now, so a domain that isn't CPU is GPU. The other domain's
    // level is left as it was, which is empty if nobody asked for one.
    auto& levels = State<PerformanceLevels>();
    (domain == XR_PERF_SETTINGS_DOMAIN_CPU_EXT ? levels.cpu : levels.gpu) = level;
    return XR_SUCCESS;
}

XrResult GetPerformanceMetricsStateCORVANE(XrSession session, XrPerformanceMetricsStateCORVANE* state) {
    Get<Session>(session);
    Checked(state, XR_TYPE_PERFORMANCE_METRICS_STATE_CORVANE).enabled = State<Counters>().collecting;
    return XR_SUCCESS;
}

XrResult SetPerformanceMetricsStateCORVANE(XrSession session, const XrPerformanceMetricsStateCORVANE* state) {
    Get<Session>(session);
    State<Counters>().collecting = Checked(state, XR_TYPE_PERFORMANCE_METRICS_STATE_CORVANE).enabled != XR_FALSE;
    return XR_SUCCESS;
}

XrResult EnumeratePerformanceMetricsCounterPathsCORVANE(XrInstance instance, uint32_t capacity, uint32_t* count,
                                                        XrPath* paths) {
    Get<Instance>(instance);
    // Doesn't look at `collecting`, so the application can list the counters before it switches
    // them on. The key "app/cpu_frametime" becomes "/perfmetrics_corvane/app/cpu_frametime".
    return Enumerate(capacity, count, paths, State<Counters>().values, [](XrPath& path, const auto& counter) {
        path = ToPath(std::string(kCounterPrefix) + counter.first);
    });
}

XrResult QueryPerformanceMetricsCounterCORVANE(XrSession session, XrPath path,
                                               XrPerformanceMetricsCounterCORVANE* counter) {
    Get<Session>(session);
    Checked(counter, XR_TYPE_PERFORMANCE_METRICS_COUNTER_CORVANE);
    const Counters& counters = State<Counters>();
    const std::string_view name = PathText(path);
    // The prefix must be tested before it is cut off, because substr() throws if the name is
    // shorter than the prefix. The map's transparent comparison lets find() take the string_view
    // without a copy.
    const auto found = name.starts_with(kCounterPrefix) ? counters.values.find(name.substr(kCounterPrefix.size()))
                                                        : counters.values.end();
    Require(found != counters.values.end(), XR_ERROR_PATH_UNSUPPORTED, "there is no such counter");
    // Comes after the lookup, so an unknown path is refused as such even while nothing is being
    // collected.
    if (!counters.collecting) {
        return XR_ERROR_VALIDATION_FAILURE;  // no violation: a test may have made the switching on fail
    }
    counter->floatValue = found->second.floatValue;
    counter->uintValue = found->second.uintValue;
    return XR_SUCCESS;
}

SIM_FEATURE {
    AddExtension(kSettings);
    AddExtension(kMetrics);
    OnSessionDestroyed([] { State<Counters>().collecting = false; });
    SIM_ENTRY(PerfSettingsSetPerformanceLevelEXT, kSettings);
    SIM_ENTRY(GetPerformanceMetricsStateCORVANE, kMetrics);
    SIM_ENTRY(SetPerformanceMetricsStateCORVANE, kMetrics);
    SIM_ENTRY(EnumeratePerformanceMetricsCounterPathsCORVANE, kMetrics);
    SIM_ENTRY(QueryPerformanceMetricsCounterCORVANE, kMetrics);
}

}  // namespace
}  // namespace Sim
