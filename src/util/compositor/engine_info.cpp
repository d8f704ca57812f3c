#include "util/compositor/engine_info.h"

#include <algorithm>
#include <string_view>

#include "util/base/guarded.h"
#include "util/log/log.h"

namespace Yot::Util {
namespace {

struct KnownEngine {
    std::string_view productName;
    const char* engineName;
};

constexpr KnownEngine kKnownEngines[] = {
    {"Unity", "Unity"},
    {"Unreal Engine", "Unreal Engine"},
    {"UE4Editor", "Unreal Engine"},
};

Guarded<EngineInfo> g_engineInfo;

}  // namespace

EngineInfo GetEngineInfo() {
    const auto info = g_engineInfo.Lock();
    if (FIRST_TIME()) {
        IdentifyEngine(Platform::ReadHostVersionResource(), *info);
    }
    return *info;
}

void IdentifyEngine(const Platform::VersionResource& host, EngineInfo& info) {
    if (!host.productVersion.empty()) {
        info.EngineVersion = host.productVersion;
    } else if (host.fileVersion) {
        const auto [major, minor, patch, build] = *host.fileVersion;
        info.EngineVersion = FormattedString("%d.%d.%d.%d", major, minor, patch, build);
    }

    const auto* engine = std::ranges::find(kKnownEngines, host.productName, &KnownEngine::productName);
    if (engine != std::end(kKnownEngines)) {
        info.EngineName = engine->engineName;
        info.IsKnownEngine = true;
    } else if (!host.productName.empty()) {
        info.EngineName = "Unknown";
    }
}

std::string GetEngineName() {
    return g_engineInfo.Lock()->EngineName;
}

void SetEngineName(std::string name) {
    g_engineInfo.Lock()->EngineName = std::move(name);
}

}  // namespace Yot::Util
