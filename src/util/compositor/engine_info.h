#pragma once

#include <string>

#include "platform/platform.h"

namespace Yot::Util {

inline constexpr const char* kPluginVersion = "1.83.0";

/// Who hosts the library, and who the library is.
struct EngineInfo {
    std::string EngineName = "Unity";
    std::string EngineVersion = "0.0.0";
    std::string PluginName = "Zendrix";
    std::string PluginVersion = kPluginVersion;
    std::string BuildConfiguration = "Release";
    bool IsKnownEngine = false;
};

/// The first call in the process reads the host executable's version resource.
EngineInfo GetEngineInfo();

/// Takes over what the resource says, and leaves the rest of `info` as it is.
void IdentifyEngine(const Platform::VersionResource& host, EngineInfo& info);

/// The name under which the library introduces itself to the OpenXR runtime.
std::string GetEngineName();
void SetEngineName(std::string name);

}  // namespace Yot::Util
