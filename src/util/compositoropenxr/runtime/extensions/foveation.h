// Vendor extensions for foveated rendering and for the state of a swapchain.
#pragma once

#include <openxr/openxr.h>
#include <vulkan/vulkan_core.h>

#include <cstdint>

// ---- Swapchain state ----

// What every swapchain state record begins with.
struct XrSwapchainStateBaseHeaderZQ {
    XrStructureType type{XR_TYPE_UNKNOWN};
    void* next{};
};

using PFN_xrUpdateSwapchainZQ = XrResult(XRAPI_PTR*)(XrSwapchain swapchain, const XrSwapchainStateBaseHeaderZQ* state);
using PFN_xrGetSwapchainStateZQ = XrResult(XRAPI_PTR*)(XrSwapchain swapchain, XrSwapchainStateBaseHeaderZQ* state);

// ---- Foveation profiles ----

XR_DEFINE_HANDLE(XrFoveationProfileZQ)

using XrFoveationLevelZQ = uint32_t;
inline constexpr XrFoveationLevelZQ XR_FOVEATION_LEVEL_NONE_ZQ = 0;
inline constexpr XrFoveationLevelZQ XR_FOVEATION_LEVEL_LOW_ZQ = 1;
inline constexpr XrFoveationLevelZQ XR_FOVEATION_LEVEL_MEDIUM_ZQ = 2;
inline constexpr XrFoveationLevelZQ XR_FOVEATION_LEVEL_HIGH_ZQ = 3;

// Heads the chain of records that describe a profile.
inline constexpr XrStructureType XR_TYPE_FOVEATION_PROFILE_CREATE_INFO_ZQ = static_cast<XrStructureType>(1000114000);
struct XrFoveationProfileCreateInfoZQ {
    XrStructureType type{XR_TYPE_FOVEATION_PROFILE_CREATE_INFO_ZQ};
    const void* next{};
};

// Chained to XrFoveationProfileCreateInfoZQ.
inline constexpr XrStructureType XR_TYPE_FOVEATION_LEVEL_PROFILE_CREATE_INFO_ZQ =
    static_cast<XrStructureType>(1000115000);
struct XrFoveationLevelProfileCreateInfoZQ {
    XrStructureType type{XR_TYPE_FOVEATION_LEVEL_PROFILE_CREATE_INFO_ZQ};
    const void* next{};
    XrFoveationLevelZQ level{};
    float verticalOffset{};
    XrBool32 dynamic{};
};

using XrSwapchainCreateFoveationFlagsZQ = XrFlags64;
inline constexpr XrSwapchainCreateFoveationFlagsZQ XR_SWAPCHAIN_CREATE_FOVEATION_FRAGMENT_DENSITY_MAP_BIT_ZQ = 0x2;

// Chained to XrSwapchainCreateInfo to make a swapchain that can be foveated.
inline constexpr XrStructureType XR_TYPE_SWAPCHAIN_CREATE_INFO_FOVEATION_ZQ = static_cast<XrStructureType>(1000114001);
struct XrSwapchainCreateInfoFoveationZQ {
    XrStructureType type{XR_TYPE_SWAPCHAIN_CREATE_INFO_FOVEATION_ZQ};
    const void* next{};
    XrSwapchainCreateFoveationFlagsZQ flags{};
};

// The swapchain state that applies a profile.
inline constexpr XrStructureType XR_TYPE_SWAPCHAIN_STATE_FOVEATION_ZQ = static_cast<XrStructureType>(1000114002);
struct XrSwapchainStateFoveationZQ {
    XrStructureType type{XR_TYPE_SWAPCHAIN_STATE_FOVEATION_ZQ};
    void* next{};
    XrFlags64 flags{};
    XrFoveationProfileZQ profile{};
};

using PFN_xrCreateFoveationProfileZQ = XrResult(XRAPI_PTR*)(XrSession session,
                                                            const XrFoveationProfileCreateInfoZQ* createInfo,
                                                            XrFoveationProfileZQ* profile);
using PFN_xrDestroyFoveationProfileZQ = XrResult(XRAPI_PTR*)(XrFoveationProfileZQ profile);

// ---- Eye-tracked foveation ----

// Chained to XrSystemProperties.
inline constexpr XrStructureType XR_TYPE_SYSTEM_FOVEATION_EYE_TRACKED_PROPERTIES_CORVANE =
    static_cast<XrStructureType>(1000200002);
struct XrSystemFoveationEyeTrackedPropertiesCORVANE {
    XrStructureType type{XR_TYPE_SYSTEM_FOVEATION_EYE_TRACKED_PROPERTIES_CORVANE};
    void* next{};
    XrBool32 supportsFoveationEyeTracked{};
};

// Chained to XrFoveationLevelProfileCreateInfoZQ to make the profile follow the gaze.
inline constexpr XrStructureType XR_TYPE_FOVEATION_EYE_TRACKED_PROFILE_CREATE_INFO_CORVANE =
    static_cast<XrStructureType>(1000200000);
struct XrFoveationEyeTrackedProfileCreateInfoCORVANE {
    XrStructureType type{XR_TYPE_FOVEATION_EYE_TRACKED_PROFILE_CREATE_INFO_CORVANE};
    const void* next{};
    XrFlags64 flags{};
};

using XrFoveationEyeTrackedStateFlagsCORVANE = XrFlags64;
inline constexpr XrFoveationEyeTrackedStateFlagsCORVANE XR_FOVEATION_EYE_TRACKED_STATE_VALID_BIT_CORVANE = 0x1;

// Where the foveation is centred now.
inline constexpr XrStructureType XR_TYPE_FOVEATION_EYE_TRACKED_STATE_CORVANE = static_cast<XrStructureType>(1000200001);
struct XrFoveationEyeTrackedStateCORVANE {
    XrStructureType type{XR_TYPE_FOVEATION_EYE_TRACKED_STATE_CORVANE};
    void* next{};
    XrVector2f centers[2]{};  // left, right
    XrFoveationEyeTrackedStateFlagsCORVANE flags{};
};

using PFN_xrGetFoveationEyeTrackedStateCORVANE = XrResult(XRAPI_PTR*)(XrSession session,
                                                                      XrFoveationEyeTrackedStateCORVANE* state);

// ---- Vulkan swapchains ----

// Chained to XrSwapchainCreateInfo: flags to add to the runtime's own when it creates the images.
inline constexpr XrStructureType XR_TYPE_VULKAN_SWAPCHAIN_CREATE_INFO_CORVANE =
    static_cast<XrStructureType>(1000227000);
struct XrVulkanSwapchainCreateInfoCORVANE {
    XrStructureType type{XR_TYPE_VULKAN_SWAPCHAIN_CREATE_INFO_CORVANE};
    const void* next{};
    VkImageCreateFlags additionalCreateFlags{};
    VkImageUsageFlags additionalUsageFlags{};
};

// Chained to each XrSwapchainImageVulkanKHR of a foveated swapchain to receive its fragment density map.
inline constexpr XrStructureType XR_TYPE_SWAPCHAIN_IMAGE_FOVEATION_VULKAN_ZQ = static_cast<XrStructureType>(1000160000);
struct XrSwapchainImageFoveationVulkanZQ {
    XrStructureType type{XR_TYPE_SWAPCHAIN_IMAGE_FOVEATION_VULKAN_ZQ};
    void* next{};
    VkImage image{};
    uint32_t width{};
    uint32_t height{};
};

// The swapchain state that says how the runtime samples the images.
inline constexpr XrStructureType XR_TYPE_SWAPCHAIN_STATE_SAMPLER_VULKAN_ZQ = static_cast<XrStructureType>(1000163000);
struct XrSwapchainStateSamplerVulkanZQ {
    XrStructureType type{XR_TYPE_SWAPCHAIN_STATE_SAMPLER_VULKAN_ZQ};
    void* next{};
    VkFilter minFilter{};
    VkFilter magFilter{};
    VkSamplerMipmapMode mipmapMode{};
    VkSamplerAddressMode wrapModeS{};
    VkSamplerAddressMode wrapModeT{};
    VkComponentSwizzle swizzleRed{};
    VkComponentSwizzle swizzleGreen{};
    VkComponentSwizzle swizzleBlue{};
    VkComponentSwizzle swizzleAlpha{};
    float maxAnisotropy{};
    XrColor4f borderColor{};
};
static_assert(sizeof(XrSwapchainStateSamplerVulkanZQ) == 72);
