#pragma once

#include <vector>

#include "util/compositor/perf_metrics_store.h"
#include "util/compositoropenxr/runtime/openxr.h"

namespace Yot::Util {

/// The runtime's counters that back a metric. They are found at initialization, and any thread may read them after it.
class PerfCounters {
public:
    zdxResult Find(XrInstance instance);

    /// Bit n is set when a counter backs metric n.
    uint64_t SupportedMask() const { return m_supportedMask; }

    /// Allocates nothing. A failed query ends the reading, and the counters after it read 0.
    PerfMetrics Read(XrSession session) const;

    enum class Unit { Milliseconds, Percent, Integer };

private:
    struct Counter {
        XrPath path;
        zdxPerfMetrics id;
        Unit unit;
    };

    std::vector<Counter> m_counters;
    uint64_t m_supportedMask = 0;
};

}  // namespace Yot::Util
