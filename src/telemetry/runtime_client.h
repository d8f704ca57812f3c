// The client of the PC runtime library, which is loaded only for a developer session. Any thread may call; calls into
// the runtime library run one at a time, so none is under way when it is unloaded.
#pragma once

#include <cstdint>
#include <span>

namespace Yot::Telemetry {

// The client's own results. Those of the runtime library pass through, and 0 is success.
inline constexpr int32_t kRuntimeLoadFailed = -3001;
inline constexpr int32_t kRuntimeNotOffered = -3002;

inline constexpr uint32_t kRuntimeMinorVersion = 83;

/// Without this flag `MinorVersion` is not looked at.
inline constexpr uint32_t kRuntimeFlagRequestVersion = 0x4;

struct RuntimeInitParams {
    uint32_t Flags = kRuntimeFlagRequestVersion;
    uint32_t MinorVersion = kRuntimeMinorVersion;
    uint64_t Reserved[3] = {};
};
static_assert(sizeof(RuntimeInitParams) == 32);

struct MetricPair {
    const char* key;
    const char* value;
};

/// Loads and initializes the runtime library; after a failure it is not loaded. Null stands for the defaults.
int32_t InitializeRuntimeClient(const RuntimeInitParams* params);

/// Asks the initialized library for its internal entry points. That it lacks one is no failure.
int32_t ResolveRuntimeInternalEntryPoints();

void ShutdownRuntimeClient();

/// kRuntimeNotOffered while the entry point is not resolved.
int32_t ReportGenericMetrics(const char* product, std::span<const MetricPair> pairs);

}  // namespace Yot::Telemetry
