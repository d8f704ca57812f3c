#include "telemetry/runtime_client.h"

#include <zendrix/types.h>

#include "telemetry/runtime_search.h"
#include "util/base/guarded.h"

namespace Yot::Telemetry {
namespace {

constexpr uint32_t kMajorVersion = 1;
constexpr uint32_t kOldestMinorVersion = 17;
constexpr uint32_t kClientIdentification = 0x2F0CAC80;

// The top byte of the flags is the client's to set.
constexpr uint32_t kCallerFlagsMask = 0x00FFFFFF;
constexpr uint32_t kClientFlags = 0x03000000;

struct RuntimeErrorInfo {
    int32_t result;
    char text[512];
};

using ReportClientInfoFunction = int32_t(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);
using ReportGenericMetricsFunction = int32_t(const char*, const MetricPair*, size_t, uint64_t);

/// Of the runtime's public entry points, those that are called. One that it does not export is null.
struct RuntimeEntryTable {
    int32_t (*yot_Initialize)(const RuntimeInitParams*) = nullptr;
    void (*yot_Shutdown)() = nullptr;
    void (*yot_GetLastErrorInfo)(RuntimeErrorInfo*) = nullptr;
    int32_t (*yot_Lookup)(const char*, void**) = nullptr;
};

/// An entry point that only yot_Lookup hands out. Until it has, a call answers kRuntimeNotOffered.
template <class Function>
struct RuntimeInternalEntry {
    const char* name;
    Function* slot = [](auto...) { return kRuntimeNotOffered; };
};

/// The loaded library with all that points into it, so that assigning an empty one unloads it and leaves nothing.
struct Runtime {
    template <class Function>
    void Bind(Function*& entry, const char* name) const {
        entry = reinterpret_cast<Function*>(Platform::FindExport(module, name));
    }

    Platform::Module module;
    RuntimeEntryTable entries;
    RuntimeInternalEntry<ReportGenericMetricsFunction> reportGenericMetrics{"yoti_ReportGenericMetrics"};
};

struct RuntimeClient {
    Runtime runtime;
    /// Only for whoever looks with a debugger.
    RuntimeErrorInfo lastError{zdxResult_Unsupported, "yot_Initialize never called"};
};

Util::LockedPtr<RuntimeClient> LockClient() {
    // Never destroyed: at process exit the runtime library may be gone before us.
    static auto* const client = new Util::Guarded<RuntimeClient>;
    return client->Lock();
}

int32_t LoadRuntimeEntryTable(RuntimeClient& client, uint32_t majorVersion) {
    Runtime& runtime = client.runtime;
    if (runtime.module != nullptr) {
        return zdxResult_Success;
    }
    runtime.module = LoadRuntimeLibrary(majorVersion);
    if (runtime.module == nullptr) {
        client.lastError = {kRuntimeLoadFailed, "Unable to load LibYotRT DLL"};
        return kRuntimeLoadFailed;
    }
    runtime.Bind(runtime.entries.yot_Initialize, "yot_Initialize");
    runtime.Bind(runtime.entries.yot_Shutdown, "yot_Shutdown");
    runtime.Bind(runtime.entries.yot_GetLastErrorInfo, "yot_GetLastErrorInfo");
    runtime.Bind(runtime.entries.yot_Lookup, "yot_Lookup");
    return zdxResult_Success;
}

int32_t StartRuntime(RuntimeClient& client, const RuntimeInitParams& params) {
    const RuntimeEntryTable& entries = client.runtime.entries;
    if (entries.yot_Initialize == nullptr) {
        return kRuntimeNotOffered;
    }
    if (const int32_t result = entries.yot_Initialize(&params); result != zdxResult_Success) {
        if (entries.yot_GetLastErrorInfo != nullptr) {
            entries.yot_GetLastErrorInfo(&client.lastError);
        }
        return result;
    }
    ReportClientInfoFunction* reportClientInfo = nullptr;
    client.runtime.Bind(reportClientInfo, "yot_ReportClientInfo");
    if (reportClientInfo != nullptr) {
        reportClientInfo(kClientIdentification, 1, kMajorVersion, kRuntimeMinorVersion, 0, 0);
    }
    return zdxResult_Success;
}

int32_t RuntimeLookup(const RuntimeEntryTable& entries, const char* name, void** slot) {
    return entries.yot_Lookup != nullptr ? entries.yot_Lookup(name, slot) : int32_t{zdxResult_Unsupported};
}

template <class Function>
int32_t Resolve(const RuntimeEntryTable& entries, RuntimeInternalEntry<Function>& entry) {
    void* address = nullptr;
    const int32_t result = RuntimeLookup(entries, entry.name, &address);
    if (result >= 0 && address != nullptr) {
        entry.slot = reinterpret_cast<Function*>(address);
    }
    return result >= 0 || result == kRuntimeNotOffered ? int32_t{zdxResult_Success} : result;
}

}  // namespace

int32_t InitializeRuntimeClient(const RuntimeInitParams* params) {
    RuntimeInitParams request = params != nullptr ? *params : RuntimeInitParams();
    if ((request.Flags & kRuntimeFlagRequestVersion) == 0) {
        request.Flags |= kRuntimeFlagRequestVersion;
        request.MinorVersion = kRuntimeMinorVersion;
    }
    request.Flags = (request.Flags & kCallerFlagsMask) | kClientFlags;
    if (request.MinorVersion < kOldestMinorVersion) {
        return kRuntimeNotOffered;
    }

    const auto client = LockClient();
    if (const int32_t result = LoadRuntimeEntryTable(*client, kMajorVersion); result != zdxResult_Success) {
        return result;
    }
    const int32_t result = StartRuntime(*client, request);
    if (result != zdxResult_Success) {
        client->runtime = Runtime();
    }
    return result;
}

int32_t ResolveRuntimeInternalEntryPoints() {
    const auto client = LockClient();
    return Resolve(client->runtime.entries, client->runtime.reportGenericMetrics);
}

void ShutdownRuntimeClient() {
    const auto client = LockClient();
    // A library that cannot be told to stop may still be at work, and so stays loaded.
    if (client->runtime.entries.yot_Shutdown != nullptr) {
        client->runtime.entries.yot_Shutdown();
        client->runtime = Runtime();
    }
}

int32_t ReportGenericMetrics(const char* product, std::span<const MetricPair> pairs) {
    const auto client = LockClient();
    return client->runtime.reportGenericMetrics.slot(product, pairs.data(), pairs.size(), 0);
}

}  // namespace Yot::Telemetry
