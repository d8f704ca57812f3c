#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Yot::Telemetry {

/// What becomes of a new event.
enum TelemetryState : uint32_t {
    TelemetryState_SendNow = 0,
    TelemetryState_Queue = 1,
    TelemetryState_Disabled = 2,
};

/// Owns its texts, so that nothing another thread does to the store can reach it.
using TelemetryEvent = std::unordered_map<std::string, std::string>;

/// Builds developer events and reports them through the runtime client, at once or when a session has started. Any
/// thread may call.
class TelemetryStore {
public:
    static constexpr size_t kMaxQueuedEvents = 100;
    static constexpr size_t kMaxMetadataPairs = 30;

    /// Made at the first call and never destroyed.
    static TelemetryStore* GetInstance();

    TelemetryState GetState() const { return m_state; }

    /// Leaving TelemetryState_Queue empties the queue in the same step, by reporting or dropping what waits there. So
    /// no event is left behind in it, and none overtakes it.
    void SetState(TelemetryState state);

    /// Also makes a new session identifier.
    void SetSessionInfo(const std::string& name, const std::string& version);

    /// For later events, and for the queued ones that lack the key.
    void AddCustomMetadata(const std::string& key, const std::string& value);

    /// An empty `source` is left out.
    void SendEvent(const std::string& name, const std::string& param, const std::string& source);

private:
    // These need the mutex.
    void SetSessionFields(TelemetryEvent& event) const;
    void FlushQueuedEvents();

    /// Guards all that follows; the state can be read without it.
    std::mutex m_mutex;
    std::atomic<TelemetryState> m_state = TelemetryState_SendNow;
    std::deque<TelemetryEvent> m_queue;
    std::string m_applicationName;
    std::string m_applicationVersion;
    std::string m_applicationSession;
    std::vector<std::pair<std::string, std::string>> m_metadata;
};

}  // namespace Yot::Telemetry
