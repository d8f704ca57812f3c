/*
 * Makes a Vulkan instance, a device on the first physical device and one queue, and uploads
 * pictures through that queue. The set-up runs in two steps, CreateInstance and then CreateDevice,
 * since the second needs the physical device that the first finds; Handles and Draw need both.
 */
#include "sim/gpu/vulkan.h"

#include <optional>

#if defined(__linux__)
#include <dlfcn.h>
#endif

#include "sim/engine_graphics/device.h"

namespace Sim {
namespace {

// Every driver lists its graphics queues first.
constexpr uint32_t kQueueFamily = 0;

class VulkanDevice final : public EngineDevice {
public:
    // The queue wrapper goes first, while its device still exists, and the instance last. After a
    // set-up that threw, the wrapper is empty and a handle not yet made is null, which the destroy
    // calls accept.
    ~VulkanDevice() override {
        m_queue.reset();
        vkDestroyDevice(m_device, nullptr);
        vkDestroyInstance(m_instance, nullptr);
    }

    void CreateInstance(const std::vector<const char*>& extensions) {
#if defined(__linux__)
        // Mesa's software driver keeps a one-time allocation in a static of its own. The Vulkan loader unloads the
        // driver with the last instance, after which the leak checker counts that allocation as lost; held loaded, it
        // stays reachable. Without that driver this does nothing.
        static void* const softwareDriver = dlopen("libvulkan_lvp.so", RTLD_NOW | RTLD_NODELETE);
        static_cast<void>(softwareDriver);
#endif
        VkApplicationInfo application{VK_STRUCTURE_TYPE_APPLICATION_INFO};
        application.apiVersion = VK_API_VERSION_1_1;
        VkInstanceCreateInfo info{VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO};
        info.pApplicationInfo = &application;
        info.enabledExtensionCount = static_cast<uint32_t>(extensions.size());
        info.ppEnabledExtensionNames = extensions.data();
        CheckVk(vkCreateInstance(&info, nullptr, &m_instance), "vkCreateInstance");
        m_physicalDevice = FirstPhysicalDevice(m_instance);
    }

    void CreateDevice(const std::vector<const char*>& extensions) {
        // The create info points to the queue info, which points to this, so both must live until
        // vkCreateDevice returns.
        const float priority = 1;
        const VkDeviceQueueCreateInfo queue{
            VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO, nullptr, 0, kQueueFamily, 1, &priority};
        VkDeviceCreateInfo info{VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO};
        info.queueCreateInfoCount = 1;
        info.pQueueCreateInfos = &queue;
        info.enabledExtensionCount = static_cast<uint32_t>(extensions.size());
        info.ppEnabledExtensionNames = extensions.data();
        CheckVk(vkCreateDevice(m_physicalDevice, &info, nullptr, &m_device), "vkCreateDevice");
        // Takes the finished device, so it cannot be built together with the object; hence the
        // optional.
        m_queue.emplace(m_physicalDevice, m_device, kQueueFamily, 0);
    }

    DeviceHandles Handles() const override {
        return {.api = zdxApiType_Vulkan,
                .vkInstance = m_instance,
                .vkPhysicalDevice = m_physicalDevice,
                .vkDevice = m_device,
                .vkQueue = m_queue->Queue(),
                .vkGetInstanceProcAddr = reinterpret_cast<void*>(vkGetInstanceProcAddr),
                .vkQueueFamilyIndex = kQueueFamily};
    }

    void Draw(const Picture& picture, void* texture, uint32_t slice, int x, int y) override {
        // The cast from void* compiles only where VkImage is a pointer type, as in 64-bit builds.
        m_queue->Upload(picture, static_cast<VkImage>(texture), slice, x, y);
    }

private:
    VkInstance m_instance = VK_NULL_HANDLE;
    VkPhysicalDevice m_physicalDevice = VK_NULL_HANDLE;
    VkDevice m_device = VK_NULL_HANDLE;
    std::optional<VulkanQueue> m_queue;
};

}  // namespace

std::unique_ptr<EngineDevice> CreateVulkanDevice(const std::vector<const char*>& instanceExtensions,
                                                 const std::vector<const char*>& deviceExtensions) {
    auto device = std::make_unique<VulkanDevice>();
    // If either step throws, the unique_ptr destroys the partly built object along with what it
    // had made.
    device->CreateInstance(instanceExtensions);
    device->CreateDevice(deviceExtensions);
    return device;
}

}  // namespace Sim
