// The entry points through which a client tells the runtime things.
#include <span>
#include <string_view>

#include "sim/pc_runtime/journal.h"

namespace {

// Negative, so yot_Lookup clears the slot.
constexpr int32_t kNotOffered = -3002;

struct Pair {
    const char* key;
    const char* value;
};

// Not exported: a client gets it as a pointer from yot_Lookup.
int32_t yoti_ReportGenericMetrics(const char* product, const Pair* pairs, size_t count, uint64_t /*reserved*/) {
    // Copies the action, and the lock ends with this statement, so the action can use the journal
    // itself.
    const std::function<void()> action = Sim::PcJournal()->duringReport;
    if (action) {
        action();
    }
    // Locked again only now, so the report is noted after the action has run.
    const auto journal = Sim::PcJournal();
    journal->calls.emplace_back(__func__);
    Sim::MetricsReport& report = journal->reports.emplace_back();
    report.product = product;
    for (const Pair& pair : std::span(pairs, count)) {
        // Copies both texts, and keeps each pair when a key is repeated.
        report.pairs.emplace(pair.key, pair.value);
    }
    return 0;
}

}  // namespace

extern "C" SIM_PC_EXPORT int32_t yot_ReportClientInfo(uint32_t client, uint32_t product, uint32_t major, uint32_t minor,
                                                      uint32_t patch, uint32_t build) {
    const auto journal = Sim::PcJournal();
    journal->calls.emplace_back(__func__);
    journal->clientInfo = {client, product, major, minor, patch, build};
    return 0;
}

extern "C" SIM_PC_EXPORT int32_t yot_Lookup(const char* name, void** slot) {
    const auto journal = Sim::PcJournal();
    journal->calls.emplace_back(__func__);
    // `lookupResult` counts for this one name. At 0 or above the slot gets the function, below 0
    // it gets null.
    const int32_t result = std::string_view(name) == "yoti_ReportGenericMetrics" ? journal->lookupResult : kNotOffered;
    *slot = result >= 0 ? reinterpret_cast<void*>(yoti_ReportGenericMetrics) : nullptr;
    return result;
}
