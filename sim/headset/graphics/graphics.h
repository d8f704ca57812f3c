// The engine's graphics device as the headset uses it: one file per API behind this interface.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sim/gpu/picture.h"
#include "util/compositoropenxr/runtime/openxr.h"

namespace Sim {

enum class FormatKind { Rgba8, Bgra8, OtherColor, Depth };

struct Format {
    int64_t code;  // a VkFormat or a DXGI_FORMAT
    FormatKind kind;
};

class Image {
public:
    virtual ~Image() = default;

    // The ID3D11Texture2D, ID3D12Resource or VkImage.
    virtual void* Native() const = 0;
    // Fills the picture from (x, y) of an image with four bytes per pixel.
    virtual void Download(Picture& picture, uint32_t slice, int x, int y) const = 0;
};

class Graphics {
public:
    virtual ~Graphics() = default;

    virtual std::span<const Format> Formats() const = 0;
    virtual XrStructureType ImageStructureType() const = 0;
    // The info is checked, and its mip count is not 0.
    virtual std::unique_ptr<Image> CreateImage(const XrSwapchainCreateInfo& info) = 0;
};

// What the headset asks of the engine's device.
struct GraphicsRequirements {
    std::optional<uint64_t> adapterLuid;  // without it, that of the machine's first adapter
    std::string vulkanInstanceExtensions = "VK_KHR_get_physical_device_properties2 VK_KHR_external_memory_capabilities";
    std::string vulkanDeviceExtensions = "VK_KHR_get_memory_requirements2 VK_KHR_dedicated_allocation";
    std::optional<VkPhysicalDevice> vulkanPhysicalDevice;  // without it, the first of the engine's instance
    std::vector<int64_t> withheldFormats;
};

// The device that the latest session was asked for with.
struct GraphicsBinding {
    XrStructureType type = XR_TYPE_UNKNOWN;
    void* device = nullptr;
    void* queue = nullptr;  // Direct3D 12
    uint32_t queueFamilyIndex = 0;
    uint32_t queueIndex = 0;
};

// For the file of each API: a binding of this type makes a session's Graphics.
void AddGraphicsApi(XrStructureType bindingType, const char* extension, std::unique_ptr<Graphics> (*bind)(const void*));
// OpenXR demands that an instance asks for the requirements before it makes a session.
void NoteRequirementsAsked(XrStructureType bindingType);

// The Graphics for the one binding in the chain of an XrSessionCreateInfo.
std::unique_ptr<Graphics> BindGraphics(XrInstance instance, const void* chain);

}  // namespace Sim
