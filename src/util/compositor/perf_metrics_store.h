#pragma once

#include <zendrix/system.h>

#include <array>

#include "util/base/guarded.h"

namespace Yot::Util {

/// One reading of the runtime's performance counters.
struct PerfMetrics {
    /// Bit n is set when metric n is available.
    uint64_t supportedMask = 0;
    /// By metric id.
    std::array<float, zdxPerfMetrics_Count> floats{};
    std::array<int32_t, zdxPerfMetrics_Count> ints{};
};

/// Holds the last reading. A reader sees one whole reading and never waits for the runtime.
class PerfMetricsStore {
public:
    void Publish(const PerfMetrics& metrics) { m_metrics.Store(metrics); }

    zdxResult GetFloat(zdxPerfMetrics id, float& value) const;
    zdxResult GetInt(zdxPerfMetrics id, int32_t& value) const;

private:
    Guarded<PerfMetrics> m_metrics;
};

}  // namespace Yot::Util
