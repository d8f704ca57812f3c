// What the headset and the engines both do with a Vulkan device. A failed call throws std::runtime_error.
#pragma once

#include <vulkan/vulkan.h>

#include <functional>

#include "sim/gpu/picture.h"

namespace Sim {

void CheckVk(VkResult result, const char* what);

VkPhysicalDevice FirstPhysicalDevice(VkInstance instance);

// Runs commands on a queue and waits for them. Colour images rest in VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL, as
// OpenXR has it.
class VulkanQueue {
public:
    VulkanQueue(VkPhysicalDevice physicalDevice, VkDevice device, uint32_t family, uint32_t index);
    ~VulkanQueue();
    VulkanQueue(const VulkanQueue&) = delete;
    VulkanQueue& operator=(const VulkanQueue&) = delete;

    VkDevice Device() const { return m_device; }
    VkQueue Queue() const { return m_queue; }

    VkDeviceMemory Allocate(const VkMemoryRequirements& requirements, VkMemoryPropertyFlags properties) const;

    // Brings a new image into its resting layout.
    void Prepare(VkImage image, VkImageAspectFlags aspects, VkImageLayout layout);

    // Between a picture and the same size of area at (x, y) of an image with four bytes per pixel.
    void Upload(const Picture& picture, VkImage image, uint32_t slice, int x, int y);
    void Download(Picture& picture, VkImage image, uint32_t slice, int x, int y);

private:
    void Run(const std::function<void(VkCommandBuffer)>& record);
    void Transfer(VkBuffer buffer, VkImage image, uint32_t slice, const Rect& area, VkImageLayout direction);

    VkPhysicalDevice m_physicalDevice;
    VkDevice m_device;
    VkQueue m_queue = VK_NULL_HANDLE;
    VkCommandPool m_pool = VK_NULL_HANDLE;
};

}  // namespace Sim
