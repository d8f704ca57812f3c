// An engine's graphics device, in as little as it takes to drive the library: one file per API.
// A failed call throws std::runtime_error.
#pragma once

#include <zendrix/lifecycle.h>

#include <memory>
#include <vector>

#include "sim/gpu/picture.h"

namespace Sim {

// The graphics arguments of zdx_Initialize7.
struct DeviceHandles {
    zdxApiType api = zdxApiType_None;
    void* vkInstance = nullptr;
    void* vkPhysicalDevice = nullptr;
    void* vkDevice = nullptr;
    void* vkQueue = nullptr;
    void* vkGetInstanceProcAddr = nullptr;
    uint32_t vkQueueFamilyIndex = 0;
    void* d3dDevice = nullptr;  // an ID3D11Device or an ID3D12CommandQueue

    // The `device` of zdx_SetupLayer.
    void* LayerDevice() const { return api == zdxApiType_Vulkan ? vkDevice : d3dDevice; }
};

class EngineDevice {
public:
    virtual ~EngineDevice() = default;

    virtual DeviceHandles Handles() const = 0;

    // Puts a picture at (x, y) into an array slice or cube face of an R8G8B8A8 texture with one sample per pixel.
    virtual void Draw(const Picture& picture, void* texture, uint32_t slice, int x, int y) = 0;
};

std::unique_ptr<EngineDevice> CreateVulkanDevice(const std::vector<const char*>& instanceExtensions,
                                                 const std::vector<const char*>& deviceExtensions);
// On Windows only.
std::unique_ptr<EngineDevice> CreateD3D11Device();
std::unique_ptr<EngineDevice> CreateD3D12Device();

// A device as the library's pre-initialization asks for it. Only a program that calls this must link the library.
std::unique_ptr<EngineDevice> CreateDeviceForLibrary(zdxApiType api);

}  // namespace Sim
