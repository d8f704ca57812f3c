// What CompositorOpenXR::Create knows of the graphics back ends. The Direct3D ones exist in the Windows build only.
#pragma once

#include <zendrix/lifecycle.h>

#include <memory>

namespace Yot::Util {

class CompositorOpenXR;

/// The engine's Vulkan objects. The library owns none of them.
struct VulkanArguments {
    void* instance = nullptr;
    void* physicalDevice = nullptr;
    void* device = nullptr;
    void* queue = nullptr;
    void* getInstanceProcAddr = nullptr;
    uint32_t queueFamilyIndex = 0;
};

struct StartupArguments {
    zdxApiType apiType = zdxApiType_None;
    VulkanArguments vulkan;
    /// The Direct3D 11 device or the Direct3D 12 command queue; null when the first layer set-up is to bring it.
    void* d3dDevice = nullptr;
    zdxInitializeFlags flags = 0;
    zdxVersion clientVersion{};
};

std::unique_ptr<CompositorOpenXR> MakeCompositorD3D11(const StartupArguments& arguments);
std::unique_ptr<CompositorOpenXR> MakeCompositorD3D12(const StartupArguments& arguments);
std::unique_ptr<CompositorOpenXR> MakeCompositorVulkan(const StartupArguments& arguments);

}  // namespace Yot::Util
