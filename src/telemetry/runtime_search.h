// Where the PC runtime library may be.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace Yot::Telemetry {

/// What the machine says about it. A directory that is not set is empty.
struct RuntimeLocations {
    bool elevated = true;
    std::wstring environmentDirectory;
    std::wstring installDirectory;
};

RuntimeLocations ReadRuntimeLocations();

/// The files to try, in order. Each is an absolute path or the bare file name.
std::vector<std::wstring> RuntimeCandidates(const RuntimeLocations& locations, uint32_t majorVersion);

/// The first candidate that loads, or null.
Platform::Module LoadRuntimeLibrary(uint32_t majorVersion);

}  // namespace Yot::Telemetry
