#pragma once

#include <zendrix/types.h>

#include <array>

namespace Yot::Util {

/// The Vulkan extensions that the runtime wants of the engine's instance or device.
struct VulkanExtensionList {
    /// Names with spaces between them, as pre-initialization gets them from the runtime.
    char data[1024] = {};
    /// Into `data`, once it is parsed.
    std::array<const char*, 32> names{};
    uint32_t count = 0;
};

extern VulkanExtensionList g_vkInstanceExtensions;
extern VulkanExtensionList g_vkDeviceExtensions;

/// Splits the list's text in place; zdxResult_Failure when there are more names than the list can hold.
zdxResult ParseInstanceExtensionsVk();
zdxResult ParseDeviceExtensionsVk();

/// `count` is the capacity of `names` on entry and the number of names on return. Null `names` only asks for that.
zdxResult GetInstanceExtensionsVk(const char** names, uint32_t* count);
zdxResult GetDeviceExtensionsVk(const char** names, uint32_t* count);

}  // namespace Yot::Util
