// XR_KHR_vulkan_enable.

#include "sim/gpu/vulkan.h"

#include "sim/headset/framework/feature.h"
#include "sim/headset/graphics/graphics.h"
#include "sim/headset/system.h"

namespace Sim {
namespace {

constexpr const char* kExtension = XR_KHR_VULKAN_ENABLE_EXTENSION_NAME;

// Four bytes per pixel do not make a format Rgba8 or Bgra8: A2B10G10R10 and R16G16_SFLOAT have
// that size too, but their channels are not 8 bits wide, so they count as OtherColor.
constexpr Format kFormats[] = {
    {VK_FORMAT_R8G8B8A8_SRGB, FormatKind::Rgba8},
    {VK_FORMAT_B8G8R8A8_SRGB, FormatKind::Bgra8},
    {VK_FORMAT_R8G8B8A8_UNORM, FormatKind::Rgba8},
    {VK_FORMAT_B8G8R8A8_UNORM, FormatKind::Bgra8},
    {VK_FORMAT_R16G16B16A16_SFLOAT, FormatKind::OtherColor},
    {VK_FORMAT_B10G11R11_UFLOAT_PACK32, FormatKind::OtherColor},
    {VK_FORMAT_A2B10G10R10_UNORM_PACK32, FormatKind::OtherColor},
    {VK_FORMAT_R16G16_SFLOAT, FormatKind::OtherColor},
    {VK_FORMAT_R5G6B5_UNORM_PACK16, FormatKind::OtherColor},
    {VK_FORMAT_D16_UNORM, FormatKind::Depth},
    {VK_FORMAT_D24_UNORM_S8_UINT, FormatKind::Depth},
    {VK_FORMAT_D32_SFLOAT, FormatKind::Depth},
    {VK_FORMAT_D32_SFLOAT_S8_UINT, FormatKind::Depth},
};

// Create derives the usage and the first layout from this answer. Whatever is not listed counts as
// colour, so a depth format added to kFormats needs a case here as well, or its image would be
// made as a colour attachment.
VkImageAspectFlags AspectsOf(VkFormat format) {
    switch (format) {
        case VK_FORMAT_D16_UNORM:
        case VK_FORMAT_D32_SFLOAT: return VK_IMAGE_ASPECT_DEPTH_BIT;
        case VK_FORMAT_D24_UNORM_S8_UINT:
        case VK_FORMAT_D32_SFLOAT_S8_UINT: return VK_IMAGE_ASPECT_DEPTH_BIT | VK_IMAGE_ASPECT_STENCIL_BIT;
        default: return VK_IMAGE_ASPECT_COLOR_BIT;
    }
}

class VulkanImage final : public Image {
public:
    // Only stores the queue. The Vulkan objects are made in Create, so that if it throws halfway,
    // the finished object is destroyed and releases what exists so far. A constructor that throws
    // would skip the destructor.
    explicit VulkanImage(VulkanQueue& queue) : m_queue(queue) {}
    // The image goes before the memory it is bound to. Both calls accept a null handle, which
    // covers an image whose Create stopped early.
    ~VulkanImage() override {
        vkDestroyImage(m_queue.Device(), m_image, nullptr);
        vkFreeMemory(m_queue.Device(), m_memory, nullptr);
    }

    void Create(const XrSwapchainCreateInfo& swapchain) {
        const VkImageAspectFlags aspects = AspectsOf(static_cast<VkFormat>(swapchain.format));
        // The format decides here, not the usage flags of the swapchain as in the Direct3D images.
        const bool color = aspects == VK_IMAGE_ASPECT_COLOR_BIT;
        VkImageCreateInfo info{VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO};
        info.flags = swapchain.faceCount > 1 ? VK_IMAGE_CREATE_CUBE_COMPATIBLE_BIT : 0;
        info.imageType = VK_IMAGE_TYPE_2D;
        info.format = static_cast<VkFormat>(swapchain.format);
        info.extent = {swapchain.width, swapchain.height, 1};
        info.mipLevels = swapchain.mipCount;
        // Each cube face is a layer of its own: an array size of 1 with 6 faces gives 6 layers.
        info.arrayLayers = swapchain.arraySize * swapchain.faceCount;
        // The flag bits have the value of the count they stand for, so 4 samples become
        // VK_SAMPLE_COUNT_4_BIT without a table.
        info.samples = static_cast<VkSampleCountFlagBits>(swapchain.sampleCount);
        // Download reads from the image, which takes TRANSFER_SRC. Exactly one of the two
        // attachment usages is added, since a colour format cannot have the depth one or the
        // reverse.
        info.usage = VK_IMAGE_USAGE_SAMPLED_BIT | VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT |
                     (color ? VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT : VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT);
        CheckVk(vkCreateImage(m_queue.Device(), &info, nullptr, &m_image), "vkCreateImage");

        VkMemoryRequirements requirements{};
        vkGetImageMemoryRequirements(m_queue.Device(), m_image, &requirements);
        // The size and the permitted memory types are known only once the image exists, so
        // allocation follows creation. Every image has an allocation to itself, hence the offset
        // of 0 below.
        m_memory = m_queue.Allocate(requirements, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT);
        CheckVk(vkBindImageMemory(m_queue.Device(), m_image, m_memory, 0), "vkBindImageMemory");
        // The image has its memory by now, which it needs before any command may touch it. It was
        // created in the undefined layout, and the layout passed here is the one for rendering to
        // it.
        m_queue.Prepare(
            m_image, aspects,
            color ? VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL : VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL);
    }

    void* Native() const override { return m_image; }

    void Download(Picture& picture, uint32_t slice, int x, int y) const override {
        m_queue.Download(picture, m_image, slice, x, y);
    }

private:
    // Belongs to the VulkanGraphics that made the image, and the destructor still asks it for the
    // device. Images therefore have to go before their Graphics.
    VulkanQueue& m_queue;
    VkImage m_image = VK_NULL_HANDLE;
    VkDeviceMemory m_memory = VK_NULL_HANDLE;
};

class VulkanGraphics final : public Graphics {
public:
    explicit VulkanGraphics(const XrGraphicsBindingVulkanKHR& binding)
        : m_queue(binding.physicalDevice, binding.device, binding.queueFamilyIndex, binding.queueIndex) {}

    std::span<const Format> Formats() const override { return kFormats; }
    XrStructureType ImageStructureType() const override { return XR_TYPE_SWAPCHAIN_IMAGE_VULKAN_KHR; }

    std::unique_ptr<Image> CreateImage(const XrSwapchainCreateInfo& info) override {
        auto image = std::make_unique<VulkanImage>(m_queue);
        image->Create(info);
        return image;
    }

private:
    VulkanQueue m_queue;
};

// The first call asks for the number of families and the second fills the list. An unknown family
// yields 0, which makes every queue index fail the comparison in Bind.
uint32_t QueueCount(VkPhysicalDevice device, uint32_t family) {
    uint32_t count = 0;
    vkGetPhysicalDeviceQueueFamilyProperties(device, &count, nullptr);
    std::vector<VkQueueFamilyProperties> families(count);
    vkGetPhysicalDeviceQueueFamilyProperties(device, &count, families.data());
    return family < count ? families[family].queueCount : 0;
}

std::unique_ptr<Graphics> Bind(const void* structure) {
    const auto& binding = *static_cast<const XrGraphicsBindingVulkanKHR*>(structure);
    Require(binding.instance != VK_NULL_HANDLE && binding.physicalDevice != VK_NULL_HANDLE &&
                binding.device != VK_NULL_HANDLE,
            XR_ERROR_GRAPHICS_DEVICE_INVALID, "a Vulkan handle is null");
    // Written before the queue is checked, so a binding refused for its queue is recorded all the
    // same. Vulkan names the queue by two indices, so the pointer stays null.
    State<GraphicsBinding>() = {binding.type, binding.device, nullptr, binding.queueFamilyIndex, binding.queueIndex};
    // Indices count from 0: a family of 16 queues accepts 0 to 15. The check comes before
    // VulkanGraphics hands the indices to its VulkanQueue.
    Require(binding.queueIndex < QueueCount(binding.physicalDevice, binding.queueFamilyIndex),
            XR_ERROR_GRAPHICS_DEVICE_INVALID, "the device has no such queue");
    return std::make_unique<VulkanGraphics>(binding);
}

// Shared by the successful call and by the one that failed, so either counts as having asked.
void NoteAsked() {
    NoteRequirementsAsked(XR_TYPE_GRAPHICS_BINDING_VULKAN_KHR);
}

XrResult GetVulkanGraphicsRequirementsKHR(XrInstance instance, XrSystemId systemId,
                                          XrGraphicsRequirementsVulkanKHR* requirements) {
    CheckSystem(instance, systemId);
    // These are OpenXR version numbers, with 16 bits each for major and minor and 32 for the
    // patch, and not Vulkan's packed 32-bit ones: 1.3.0 is 0x0001000300000000.
    Checked(requirements, XR_TYPE_GRAPHICS_REQUIREMENTS_VULKAN_KHR).minApiVersionSupported = XR_MAKE_VERSION(1, 0, 0);
    requirements->maxApiVersionSupported = XR_MAKE_VERSION(1, 3, 0);
    NoteAsked();
    return XR_SUCCESS;
}

XrResult GetVulkanInstanceExtensionsKHR(XrInstance instance, XrSystemId systemId, uint32_t capacity, uint32_t* count,
                                        char* buffer) {
    CheckSystem(instance, systemId);
    // The names form a single string separated by spaces, so a script that changes them replaces
    // the whole list.
    return EnumerateText(capacity, count, buffer, State<GraphicsRequirements>().vulkanInstanceExtensions);
}

XrResult GetVulkanDeviceExtensionsKHR(XrInstance instance, XrSystemId systemId, uint32_t capacity, uint32_t* count,
                                      char* buffer) {
    CheckSystem(instance, systemId);
    return EnumerateText(capacity, count, buffer, State<GraphicsRequirements>().vulkanDeviceExtensions);
}

XrResult GetVulkanGraphicsDeviceKHR(XrInstance instance, XrSystemId systemId, VkInstance vkInstance,
                                    VkPhysicalDevice* physicalDevice) {
    CheckSystem(instance, systemId);
    Require(vkInstance != VK_NULL_HANDLE, "the Vulkan instance is null");
    // The argument of value_or is evaluated in any case, so FirstPhysicalDevice runs even when a
    // script has chosen the device.
    Checked(physicalDevice) =
        State<GraphicsRequirements>().vulkanPhysicalDevice.value_or(FirstPhysicalDevice(vkInstance));
    return XR_SUCCESS;
}

// Only the requirements call counts as asking. An engine that merely queries the extensions or the
// device is still refused a session by BindGraphics.
SIM_FEATURE {
    AddGraphicsApi(XR_TYPE_GRAPHICS_BINDING_VULKAN_KHR, kExtension, Bind);
    SIM_ENTRY(GetVulkanGraphicsRequirementsKHR, kExtension).afterFailure = [](XrResult) { NoteAsked(); };
    SIM_ENTRY(GetVulkanInstanceExtensionsKHR, kExtension);
    SIM_ENTRY(GetVulkanDeviceExtensionsKHR, kExtension);
    SIM_ENTRY(GetVulkanGraphicsDeviceKHR, kExtension);
}

}  // namespace
}  // namespace Sim
