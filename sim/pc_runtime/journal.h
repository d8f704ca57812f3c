// For tests: what the stand-in for the PC runtime library answers, and what it has been told.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "util/base/guarded.h"

#ifdef _WIN32
#define SIM_PC_EXPORT __declspec(dllexport)
#else
#define SIM_PC_EXPORT __attribute__((visibility("default")))
#endif

namespace Sim {

struct MetricsReport {
    std::string product;
    std::multimap<std::string, std::string> pairs;
};

struct PcRuntime {
    int32_t initializeResult = 0;
    int32_t lookupResult = 0;
    std::function<void()> duringReport;  // runs inside the library, without the journal's lock

    // The entry points that were called, in order, and "load" and "unload".
    std::vector<std::string> calls;
    std::array<uint32_t, 8> initializeParams{};
    std::array<uint32_t, 6> clientInfo{};
    std::vector<MetricsReport> reports;
};

// The process's one journal, locked while the result lives.
SIM_PC_EXPORT Yot::Util::LockedPtr<PcRuntime> PcJournal();

inline PcRuntime ReadPcJournal() {
    return *PcJournal();
}

// The value of a key in every report so far, or "" where it is missing.
inline std::vector<std::string> ReportedValues(const std::string& key) {
    std::vector<std::string> values;
    for (const MetricsReport& report : ReadPcJournal().reports) {
        const auto pair = report.pairs.find(key);
        values.push_back(pair != report.pairs.end() ? pair->second : "");
    }
    return values;
}

}  // namespace Sim
