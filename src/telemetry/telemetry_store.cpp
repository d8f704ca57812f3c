#include "telemetry/telemetry_store.h"

#include "platform/platform.h"
#include "telemetry/runtime_client.h"
#include "util/log/log.h"

namespace Yot::Telemetry {
namespace {

/// The three session fields, the metadata, and the event's name, parameter and source.
constexpr size_t kMaxEventEntries = 3 + TelemetryStore::kMaxMetadataPairs + 3;

std::string NewSessionIdentifier() {
    const Platform::Guid guid = Platform::CreateGuid();
    const auto& tail = guid.data4;
    return Util::FormattedString("%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", guid.data1, guid.data2, guid.data3,
                                 tail[0], tail[1], tail[2], tail[3], tail[4], tail[5], tail[6], tail[7]);
}

void Report(const TelemetryEvent& event) {
    std::vector<MetricPair> pairs;
    pairs.reserve(event.size());
    for (const auto& [key, value] : event) {
        pairs.push_back({key.c_str(), value.c_str()});
    }
    ReportGenericMetrics("velmora_dev_tools", pairs);
}

}  // namespace

TelemetryStore* TelemetryStore::GetInstance() {
    static auto* const store = new TelemetryStore;
    return store;
}

void TelemetryStore::SetState(TelemetryState state) {
    const std::lock_guard lock(m_mutex);
    if (state == TelemetryState_SendNow) {
        FlushQueuedEvents();
    } else if (state == TelemetryState_Disabled) {
        m_queue.clear();
    }
    m_state = state;
}

void TelemetryStore::SetSessionInfo(const std::string& name, const std::string& version) {
    const std::lock_guard lock(m_mutex);
    m_applicationName = name;
    m_applicationVersion = version;
    m_applicationSession = NewSessionIdentifier();
}

void TelemetryStore::AddCustomMetadata(const std::string& key, const std::string& value) {
    const std::lock_guard lock(m_mutex);
    std::erase_if(m_metadata, [&](const auto& pair) { return pair.first == key; });
    if (m_metadata.size() < kMaxMetadataPairs) {
        m_metadata.emplace_back(key, value);
    }
    for (TelemetryEvent& event : m_queue) {
        event.try_emplace(key, value);
    }
}

void TelemetryStore::SendEvent(const std::string& name, const std::string& param, const std::string& source) {
    std::unique_lock lock(m_mutex);
    TelemetryEvent event;
    event.reserve(kMaxEventEntries);
    SetSessionFields(event);
    event.insert(m_metadata.begin(), m_metadata.end());
    event["event_name"] = name;
    event["event_param"] = param;
    if (!source.empty()) {
        event["event_source"] = source;
    }

    if (m_state == TelemetryState_SendNow) {
        lock.unlock();
        Report(event);
    } else if (m_state == TelemetryState_Queue && m_queue.size() < kMaxQueuedEvents) {
        m_queue.push_back(std::move(event));
    }
}

void TelemetryStore::SetSessionFields(TelemetryEvent& event) const {
    event["application_name"] = m_applicationName;
    event["application_version"] = m_applicationVersion;
    event["application_session"] = m_applicationSession;
}

void TelemetryStore::FlushQueuedEvents() {
    for (; !m_queue.empty(); m_queue.pop_front()) {
        SetSessionFields(m_queue.front());
        Report(m_queue.front());
    }
}

}  // namespace Yot::Telemetry
