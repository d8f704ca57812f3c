/*
 * Picks the device factory for a graphics API and, for Vulkan, first asks the library which
 * instance and device extensions to enable.
 */
#include <stdexcept>

#include "sim/engine_graphics/device.h"

namespace Sim {
namespace {

// Empty before pre-initialization.
std::vector<const char*> ExtensionNames(zdxResult (*query)(const char**, uint32_t*)) {
    uint32_t count = 0;
    // Without an array the call gives only the count, which sizes the vector for the second call
    // to fill.
    query(nullptr, &count);
    std::vector<const char*> names(count);
    query(names.data(), &count);
    return names;
}

}  // namespace

std::unique_ptr<EngineDevice> CreateDeviceForLibrary(zdxApiType api) {
    switch (api) {
#ifdef _WIN32
        case zdxApiType_D3D11: return CreateD3D11Device();
        case zdxApiType_D3D12: return CreateD3D12Device();
#endif
        case zdxApiType_Vulkan:
            return CreateVulkanDevice(ExtensionNames(zdx_GetInstanceExtensionsVk),
                                      ExtensionNames(zdx_GetDeviceExtensionsVk));
        default: throw std::runtime_error("This platform lacks that graphics API");
    }
}

}  // namespace Sim
