/*
 * Turns the space-separated extension names in two global lists into arrays of C strings and hands
 * them out. A list must be filled, then parsed, before its names are asked for; the pointers given
 * out lead into its own text.
 */
#include "util/compositor/vulkan_extensions.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "util/log/log.h"

namespace Yot::Util {
namespace {

// Run it once per fill: the spaces are gone afterwards, so a second pass would stop at the end of
// the first name.
zdxResult Parse(VulkanExtensionList& list, const char* kind) {
    // Guarantees an end for strlen even if the text fills the whole buffer.
    list.data[sizeof(list.data) - 1] = '\0';
    char* const end = list.data + std::strlen(list.data);
    std::replace(list.data, end, ' ', '\0');

    list.count = 0;
    // For "VK_A VK_B" the names start at offsets 0 and 5, and the walk ends past offset 9.
    for (const char* name = list.data; name < end; name += std::strlen(name) + 1) {
        if (*name == '\0') {
            continue;  // Vulkan would refuse an empty name
        }
        if (list.count == list.names.size()) {
            LOG_ERROR("vk%sExtensions too small", kind);
            return zdxResult_Failure;
        }
        list.names[list.count++] = name;
    }

    LOG_INFO("Vk%sExtensions:", kind);
    std::for_each_n(list.names.begin(), list.count, [](const char* name) { LOG_INFO("  %s", name); });
    return zdxResult_Success;
}

zdxResult CopyNames(const VulkanExtensionList& list, const char** names, uint32_t* count) {
    // The needed number is written back even when the call then fails, so the caller can retry
    // with a larger array.
    const uint32_t capacity = std::exchange(*count, list.count);
    if (names == nullptr) {
        return zdxResult_Success;
    }
    if (capacity < list.count) {
        return zdxResult_BufferTooSmall;
    }
    std::copy_n(list.names.begin(), list.count, names);
    return zdxResult_Success;
}

}  // namespace

VulkanExtensionList g_vkInstanceExtensions;
VulkanExtensionList g_vkDeviceExtensions;

zdxResult ParseInstanceExtensionsVk() {
    return Parse(g_vkInstanceExtensions, "Instance");
}

zdxResult ParseDeviceExtensionsVk() {
    return Parse(g_vkDeviceExtensions, "Device");
}

zdxResult GetInstanceExtensionsVk(const char** names, uint32_t* count) {
    return CopyNames(g_vkInstanceExtensions, names, count);
}

zdxResult GetDeviceExtensionsVk(const char** names, uint32_t* count) {
    return CopyNames(g_vkDeviceExtensions, names, count);
}

}  // namespace Yot::Util
