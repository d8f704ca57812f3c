/*
 * Moves pixels between main memory and Vulkan images, one blocking submission at a time. Upload
 * and Download each make a mapped buffer the size of the picture, and Transfer records the copy
 * between buffer and image, with a layout change on either side of it. Run submits the recorded
 * commands and waits for the queue to go idle, so once it returns the buffer can be read or
 * destroyed. Failing Vulkan calls become exceptions in CheckVk.
 */
#include "sim/gpu/vulkan.h"

#include <stdexcept>
#include <string>

namespace Sim {
namespace {

// A buffer that stays mapped, as large as a picture.
class HostBuffer {
public:
    HostBuffer(const VulkanQueue& queue, const Picture& picture) : m_device(queue.Device()) {
        VkBufferCreateInfo info{VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO};
        // Rows are packed without padding: a picture of 4 by 2 pixels takes 4 * 4 * 2 = 32 bytes.
        info.size = picture.RowBytes() * picture.height;
        // Both usages are set because the same class serves as the source of an upload and the
        // target of a download.
        info.usage = VK_BUFFER_USAGE_TRANSFER_SRC_BIT | VK_BUFFER_USAGE_TRANSFER_DST_BIT;
        CheckVk(vkCreateBuffer(m_device, &info, nullptr, &m_buffer), "vkCreateBuffer");
        VkMemoryRequirements requirements{};
        vkGetBufferMemoryRequirements(m_device, m_buffer, &requirements);
        // Coherent memory spares the flush after CopyTo and the invalidate before CopyFrom;
        // without that flag both would be needed.
        m_memory =
            queue.Allocate(requirements, VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT);
        CheckVk(vkBindBufferMemory(m_device, m_buffer, m_memory, 0), "vkBindBufferMemory");
        CheckVk(vkMapMemory(m_device, m_memory, 0, VK_WHOLE_SIZE, 0, &m_bytes), "vkMapMemory");
    }
    ~HostBuffer() {
        vkDestroyBuffer(m_device, m_buffer, nullptr);
        // Freeing the memory also ends its mapping, so there is no separate unmap.
        vkFreeMemory(m_device, m_memory, nullptr);
    }
    HostBuffer(const HostBuffer&) = delete;
    HostBuffer& operator=(const HostBuffer&) = delete;

    VkBuffer Buffer() const { return m_buffer; }
    void* Bytes() const { return m_bytes; }

private:
    VkDevice m_device;
    VkBuffer m_buffer = VK_NULL_HANDLE;
    VkDeviceMemory m_memory = VK_NULL_HANDLE;
    void* m_bytes = nullptr;
};

// Records a barrier over all mip levels and layers of the image. It makes all later commands wait
// for all earlier ones, so callers need not say which stages use the image.
void ChangeLayout(VkCommandBuffer commands, VkImage image, VkImageAspectFlags aspects, VkImageLayout from,
                  VkImageLayout to) {
    VkImageMemoryBarrier barrier{VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER};
    barrier.srcAccessMask = VK_ACCESS_MEMORY_WRITE_BIT;
    barrier.dstAccessMask = VK_ACCESS_MEMORY_READ_BIT | VK_ACCESS_MEMORY_WRITE_BIT;
    barrier.oldLayout = from;
    barrier.newLayout = to;
    // Both families are ignored because the image stays with the same queue family; only its
    // layout changes.
    barrier.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.image = image;
    barrier.subresourceRange = {aspects, 0, VK_REMAINING_MIP_LEVELS, 0, VK_REMAINING_ARRAY_LAYERS};
    vkCmdPipelineBarrier(commands, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, 0, 0,
                         nullptr, 0, nullptr, 1, &barrier);
}

}  // namespace

void CheckVk(VkResult result, const char* what) {
    // Only negative results are errors. Positive ones such as VK_INCOMPLETE pass, which
    // FirstPhysicalDevice relies on.
    if (result < VK_SUCCESS) {
        throw std::runtime_error(std::string(what) + " failed with VkResult " + std::to_string(result));
    }
}

VkPhysicalDevice FirstPhysicalDevice(VkInstance instance) {
    // Asks for one device at most. If there are more, the call returns VK_INCOMPLETE with the
    // first one filled in; if there are none, count comes back as 0.
    uint32_t count = 1;
    VkPhysicalDevice device = VK_NULL_HANDLE;
    CheckVk(vkEnumeratePhysicalDevices(instance, &count, &device), "vkEnumeratePhysicalDevices");
    if (count == 0) {
        throw std::runtime_error("There is no Vulkan device");
    }
    return device;
}

VulkanQueue::VulkanQueue(VkPhysicalDevice physicalDevice, VkDevice device, uint32_t family, uint32_t index)
    : m_physicalDevice(physicalDevice), m_device(device) {
    vkGetDeviceQueue(device, family, index, &m_queue);
    // The pool has to be of the queue's own family, since its command buffers can be submitted to
    // no other.
    const VkCommandPoolCreateInfo info{VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO, nullptr,
                                       VK_COMMAND_POOL_CREATE_TRANSIENT_BIT, family};
    CheckVk(vkCreateCommandPool(device, &info, nullptr, &m_pool), "vkCreateCommandPool");
}

// The device belongs to the caller and must still exist here.
VulkanQueue::~VulkanQueue() {
    vkDestroyCommandPool(m_device, m_pool, nullptr);
}

// Takes the first memory type that the resource allows and that has all the wanted properties. The
// caller owns the result and frees it.
VkDeviceMemory VulkanQueue::Allocate(const VkMemoryRequirements& requirements, VkMemoryPropertyFlags properties) const {
    VkPhysicalDeviceMemoryProperties available{};
    vkGetPhysicalDeviceMemoryProperties(m_physicalDevice, &available);
    for (uint32_t type = 0; type < available.memoryTypeCount; ++type) {
        // Bit n of memoryTypeBits allows type n. With bits 1010 in binary, types 0 and 2 are
        // skipped, and type 3 is used if type 1 lacks a property.
        if ((requirements.memoryTypeBits >> type & 1) != 0 &&
            (available.memoryTypes[type].propertyFlags & properties) == properties) {
            const VkMemoryAllocateInfo info{VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO, nullptr, requirements.size, type};
            VkDeviceMemory memory = VK_NULL_HANDLE;
            CheckVk(vkAllocateMemory(m_device, &info, nullptr, &memory), "vkAllocateMemory");
            return memory;
        }
    }
    throw std::runtime_error("The Vulkan device has no fitting memory");
}

void VulkanQueue::Prepare(VkImage image, VkImageAspectFlags aspects, VkImageLayout layout) {
    // Coming from the undefined layout lets the driver discard the pixels, so this suits only
    // images with nothing to keep.
    Run([&](VkCommandBuffer commands) { ChangeLayout(commands, image, aspects, VK_IMAGE_LAYOUT_UNDEFINED, layout); });
}

void VulkanQueue::Upload(const Picture& picture, VkImage image, uint32_t slice, int x, int y) {
    const HostBuffer host(*this, picture);
    picture.CopyTo(host.Bytes(), picture.RowBytes());
    Transfer(host.Buffer(), image, slice, {x, y, picture.width, picture.height}, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL);
}

void VulkanQueue::Download(Picture& picture, VkImage image, uint32_t slice, int x, int y) {
    const HostBuffer host(*this, picture);
    Transfer(host.Buffer(), image, slice, {x, y, picture.width, picture.height}, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL);
    // The buffer holds the image's pixels only once Transfer has returned, as that is when the
    // copy has finished on the device.
    picture.CopyFrom(host.Bytes(), picture.RowBytes());
}

// The direction is both the layout the image has during the copy and the choice of which way to
// copy.
void VulkanQueue::Transfer(VkBuffer buffer, VkImage image, uint32_t slice, const Rect& area, VkImageLayout direction) {
    // The row length and image height left at zero mean that the buffer is packed to the extent
    // below, which matches the RowBytes pitch used by Upload and Download.
    VkBufferImageCopy region{};
    region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, slice, 1};
    region.imageOffset = {area.x, area.y, 0};
    region.imageExtent = {static_cast<uint32_t>(area.width), static_cast<uint32_t>(area.height), 1};
    Run([&](VkCommandBuffer commands) {
        ChangeLayout(commands, image, VK_IMAGE_ASPECT_COLOR_BIT, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL, direction);
        if (direction == VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL) {
            vkCmdCopyBufferToImage(commands, buffer, image, direction, 1, &region);
        } else {
            vkCmdCopyImageToBuffer(commands, image, direction, buffer, 1, &region);
        }
        // The next Transfer names the resting layout as the old one, so the image has to be back
        // in it.
        ChangeLayout(commands, image, VK_IMAGE_ASPECT_COLOR_BIT, direction, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL);
    });
}

void VulkanQueue::Run(const std::function<void(VkCommandBuffer)>& record) {
    const VkCommandBufferAllocateInfo allocation{VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO, nullptr, m_pool,
                                                 VK_COMMAND_BUFFER_LEVEL_PRIMARY, 1};
    VkCommandBuffer commands = VK_NULL_HANDLE;
    CheckVk(vkAllocateCommandBuffers(m_device, &allocation, &commands), "vkAllocateCommandBuffers");
    const VkCommandBufferBeginInfo begin{VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO, nullptr,
                                         VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT};
    CheckVk(vkBeginCommandBuffer(commands, &begin), "vkBeginCommandBuffer");
    record(commands);
    CheckVk(vkEndCommandBuffer(commands), "vkEndCommandBuffer");

    VkSubmitInfo submit{VK_STRUCTURE_TYPE_SUBMIT_INFO};
    submit.commandBufferCount = 1;
    submit.pCommandBuffers = &commands;
    CheckVk(vkQueueSubmit(m_queue, 1, &submit, VK_NULL_HANDLE), "vkQueueSubmit");
    // This waits for everything on the queue, including work that others submitted through
    // Queue(). The command buffer may be freed only after it has finished.
    CheckVk(vkQueueWaitIdle(m_queue), "vkQueueWaitIdle");
    vkFreeCommandBuffers(m_device, m_pool, 1, &commands);
}

}  // namespace Sim
