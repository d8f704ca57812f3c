#include "telemetry/runtime_search.h"

namespace Yot::Telemetry {
namespace {

/// Characters of a path, its terminator included.
constexpr size_t kPathCapacity = 260;
constexpr uint32_t kMaxRegistryBytes = 260;

std::wstring JoinPath(const std::wstring& directory, const std::wstring& rest) {
    return directory + (directory.ends_with(L'\\') ? L"" : L"\\") + rest;
}

}  // namespace

RuntimeLocations ReadRuntimeLocations() {
    return {Platform::IsElevated(), Platform::EnvironmentVariable(L"LIBYOT_DLL_DIR"),
            Platform::MachineRegistryText(L"Software\\Velmora VR, LLC\\Velmora", L"Base", kMaxRegistryBytes)};
}

std::vector<std::wstring> RuntimeCandidates(const RuntimeLocations& locations, uint32_t majorVersion) {
    const std::wstring fileName = L"LibYotRT64_" + std::to_wstring(majorVersion) + L".dll";
    std::vector<std::wstring> candidates;
    const auto add = [&](const std::wstring& directory, const std::wstring& rest) {
        // Anything but an absolute directory would let the current one decide which code runs.
        if (std::wstring path = JoinPath(directory, rest);
            Platform::IsAbsolutePath(directory) && path.size() < kPathCapacity) {
            candidates.push_back(std::move(path));
        }
    };

    // Someone with fewer rights may have set an elevated process's environment.
    if (!locations.elevated) {
        add(locations.environmentDirectory, fileName);
    }
    if (locations.installDirectory.empty()) {
        candidates.push_back(fileName);
    } else {
        add(locations.installDirectory, L"Support\\velmora-runtime\\" + fileName);
    }
    return candidates;
}

Platform::Module LoadRuntimeLibrary(uint32_t majorVersion) {
    for (const std::wstring& candidate : RuntimeCandidates(ReadRuntimeLocations(), majorVersion)) {
        if (Platform::Module module = Platform::LoadModule(candidate)) {
            return module;
        }
    }
    return nullptr;
}

}  // namespace Yot::Telemetry
