/*
 * Runs developer mode and telemetry events. For a known engine, developer mode is a session that
 * works without a compositor: it starts the runtime client and lets the telemetry store send. For
 * other engines the request goes to the compositor. Events sent before the first session are
 * queued, and ending a session disables the store. Events and metadata are refused while a
 * compositor exists.
 */
#include "yot_plugin/developer.h"

#include <mutex>

#include "telemetry/runtime_client.h"
#include "telemetry/telemetry_store.h"
#include "util/compositor/engine_info.h"
#include "util/log/log.h"
#include "yot_plugin/export.h"

using namespace Yot::Plugin;
using namespace Yot::Telemetry;
using namespace Yot::Util;

namespace {

constexpr RuntimeInitParams kDeveloperSessionParams{.Flags = 0x10 | kRuntimeFlagRequestVersion};

/// Held while a session starts or ends, so that the flag and the store's state change together.
std::mutex g_sessionMutex;
// Read and written only under g_sessionMutex.
bool g_sessionActive = false;

const char* OrEmpty(const char* text) {
    return text != nullptr ? text : "";
}

/// Does nothing while a session is active.
zdxResult StartDeveloperModeSession(const EngineInfo& info) {
    const std::lock_guard lock(g_sessionMutex);
    if (g_sessionActive) {
        return zdxResult_Success;
    }
    // The order matters: with a compositor present the client is not touched, and entry points are
    // resolved only after the client has started.
    if (HasCompositor() || InitializeRuntimeClient(&kDeveloperSessionParams) < 0 ||
        ResolveRuntimeInternalEntryPoints() < 0) {
        return zdxResult_OperationFailed;
    }
    TelemetryStore* store = TelemetryStore::GetInstance();
    // The store learns the plugin's and the engine's names and versions before it is switched to
    // sending.
    store->SetSessionInfo(info.PluginName, info.PluginVersion);
    store->AddCustomMetadata("parent_application", info.EngineName);
    store->AddCustomMetadata("parent_application_version", info.EngineVersion);
    store->SetState(TelemetryState_SendNow);
    g_sessionActive = true;
    // The unload handler ends the session if the caller never does.
    CleanUpOnUnload();
    return zdxResult_Success;
}

/// Makes events wait for the first session. Once one has ended, the store is disabled and stays so.
void QueueUntilFirstSession(TelemetryStore& store) {
    const std::lock_guard lock(g_sessionMutex);
    // Only SendNow is changed, so a store that an ended session disabled is not revived.
    if (!g_sessionActive && store.GetState() == TelemetryState_SendNow) {
        store.SetState(TelemetryState_Queue);
    }
}

template <class Body>
zdxResult WithTelemetryStore(Body&& body) {
    // The body's outcome is not reported: once it has run without an exception, the answer is
    // success.
    return HasCompositor() ? zdxResult_Unsupported : NoThrow([&] { body(*TelemetryStore::GetInstance()); });
}

}  // namespace

void Yot::Plugin::EndDeveloperModeSession() {
    const std::lock_guard lock(g_sessionMutex);
    // Clearing the flag in the same step makes a second call harmless, such as the one at unload
    // after the engine has already ended the session.
    if (std::exchange(g_sessionActive, false)) {
        TelemetryStore::GetInstance()->SetState(TelemetryState_Disabled);
        ShutdownRuntimeClient();
    }
}

zdxResult zdx_SetDeveloperMode(int32_t mode) {
    return NoThrow([&]() -> zdxResult {
        const EngineInfo info = GetEngineInfo();
        if (!info.IsKnownEngine) {
            return zdx_SetDeveloperModeStrict(mode);
        }
        // Turning the mode off succeeds even when no session was active. Any other value, 1 or 2
        // alike, starts one.
        if (mode == 0) {
            EndDeveloperModeSession();
            return zdxResult_Success;
        }
        // The cause is not passed on: zdxResult_OperationFailed from the start becomes
        // zdxResult_Failure.
        return StartDeveloperModeSession(info) < 0 ? zdxResult_Failure : zdxResult_Success;
    });
}

zdxResult zdx_SetDeveloperModeStrict(int32_t mode) {
    // Only logs. Pass then finds no compositor and returns zdxResult_NotInitialized.
    if (!HasCompositor()) {
        LOG_ERROR("zdx_GetInitialized failed when calling set developer mode!");
    }
    return Pass(&Compositor::SetDeveloperMode, mode);
}

zdxResult zdx_SendEvent2(const char* name, const char* param, const char* source) {
    return WithTelemetryStore([&](TelemetryStore& store) {
        QueueUntilFirstSession(store);
        store.SendEvent(OrEmpty(name), OrEmpty(param), OrEmpty(source));
    });
}

zdxResult zdx_SendEvent(const char* name, const char* param) {
    // The result is dropped, so this older form reports success even where zdx_SendEvent2 answers
    // zdxResult_Unsupported.
    zdx_SendEvent2(name, param, "");
    return zdxResult_Success;
}

zdxResult zdx_AddCustomMetadata(const char* key, const char* value) {
    // Leaves the store's state alone, unlike sending an event.
    return WithTelemetryStore([&](TelemetryStore& store) { store.AddCustomMetadata(OrEmpty(key), OrEmpty(value)); });
}
