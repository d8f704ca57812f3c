// The Vulkan back end. Beyond the swapchains it has foveation images and per-swapchain sampler state.
#include "util/compositoropenxr/frame/layer.h"
#include "util/profilerutils/profiler.h"

namespace Yot::Util {
namespace {

// Stops the build if a Vulkan image record no longer matches the size of the shared
// SwapchainImage.
static_assert(sizeof(XrSwapchainImageVulkanKHR) == sizeof(SwapchainImage));

// Engines rely on the 8-bit formats all being sRGB.
int64_t ToVkFormat(zdxTextureFormat format) {
    // Vulkan names packed formats from the highest bit down, so R11G11B10 maps to B10G11R11 and
    // R10G10B10A2 to A2B10G10R10 without any channel swap. Formats without an entry become
    // R8G8B8A8 sRGB.
    switch (format) {
        case zdxTextureFormat_R16G16B16A16_FP: return VK_FORMAT_R16G16B16A16_SFLOAT;
        case zdxTextureFormat_R11G11B10_FP: return VK_FORMAT_B10G11R11_UFLOAT_PACK32;
        case zdxTextureFormat_B8G8R8A8_sRGB:
        case zdxTextureFormat_B8G8R8A8: return VK_FORMAT_B8G8R8A8_SRGB;
        case zdxTextureFormat_D16: return VK_FORMAT_D16_UNORM;
        case zdxTextureFormat_D24_S8: return VK_FORMAT_D24_UNORM_S8_UINT;
        case zdxTextureFormat_D32_FP: return VK_FORMAT_D32_SFLOAT;
        case zdxTextureFormat_D32_FP_S8: return VK_FORMAT_D32_SFLOAT_S8_UINT;
        case zdxTextureFormat_R5G6B5: return VK_FORMAT_R5G6B5_UNORM_PACK16;
        case zdxTextureFormat_R16G16_FP: return VK_FORMAT_R16G16_SFLOAT;
        case zdxTextureFormat_R10G10B10A2: return VK_FORMAT_A2B10G10R10_UNORM_PACK32;
        default: return VK_FORMAT_R8G8B8A8_SRGB;
    }
}

// The transfer bits allow copies to and from the swapchain images, besides sampling them.
constexpr XrSwapchainUsageFlags kCommonUsage =
    XR_SWAPCHAIN_USAGE_TRANSFER_SRC_BIT | XR_SWAPCHAIN_USAGE_TRANSFER_DST_BIT | XR_SWAPCHAIN_USAGE_SAMPLED_BIT;

constexpr SwapchainTraits kTraits{XR_TYPE_SWAPCHAIN_IMAGE_VULKAN_KHR,
                                  kCommonUsage | XR_SWAPCHAIN_USAGE_COLOR_ATTACHMENT_BIT,
                                  kCommonUsage | XR_SWAPCHAIN_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT,
                                  ToVkFormat,
                                  "CompositorOpenXR_Vulkan::Layer::Initialize(): CreateSwapchain",
                                  "CompositorOpenXR_Vulkan::Layer::Initialize(): CreateSwapchain Depth",
                                  "m_textureSwapChainImages"};

/// Puts the maker's Vulkan record at the head of the chain. It asks for nothing extra, so a runtime that does not know
/// it, and whose validation would object, is spared it.
void ChainVulkanInfo(XrSwapchainCreateInfo& createInfo, XrVulkanSwapchainCreateInfoCORVANE& vulkanInfo) {
    // Only pointers are linked, so both structs must stay alive until the swapchain is created.
    // With foveation the chain becomes createInfo, vulkanInfo, foveationInfo. Without the
    // extension createInfo stays as it was.
    if (IsAvailable(Extension::CORVANE_vulkan_swapchain_create_info)) {
        vulkanInfo.next = createInfo.next;
        createInfo.next = &vulkanInfo;
    }
}

bool OffersFormat(XrSession session, int64_t format) {
    std::vector<int64_t> formats;
    // The callback serves both the count query, where items is null, and the fill; that test only
    // picks the text of the call to report.
    EnumerateXr(formats, 0, [&](uint32_t capacity, uint32_t* count, int64_t* items) {
        return CHECK_XR_AS(items == nullptr
                               ? "xrEnumerateSwapchainFormats(m_compositor->m_xrSession, formatCountInput, "
                                 "&formatCountOutput, nullptr)"
                               : "xrEnumerateSwapchainFormats( m_compositor->m_xrSession, formatCountInput, "
                                 "&formatCountOutput, supportedFormats.data())",
                           xrEnumerateSwapchainFormats(session, capacity, count, items));
    });
    // An empty list yields false, so the caller treats the format as unsupported.
    return std::ranges::find(formats, format) != formats.end();
}

/// None for the shapes that keep the runtime's sampler unless they ask for bicubic filtering.
std::optional<VkSamplerAddressMode> AddressModeOf(zdxShape shape) {
    // Flat and cylindrical layers take the border colour outside their image, which
    // InitializeSamplers sets to zero. Cubemap and equirect layers repeat, so that coordinates
    // past one edge continue at the opposite one.
    switch (shape) {
        case zdxShape_Quad:
        case zdxShape_Cylinder: return VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_BORDER;
        case zdxShape_Cubemap:
        case zdxShape_Equirect: return VK_SAMPLER_ADDRESS_MODE_REPEAT;
        default: return std::nullopt;
    }
}

/// OpenXR wants the queue's index in its family, which Vulkan does not tell.
uint32_t FindQueueIndex(const VulkanArguments& vulkan) {
    // Tries indices 0 and 1 and compares handles. If the engine's queue is the second of its
    // family, index 0 gives a different handle, index 1 matches, and 1 is returned. Without a
    // match the result is 0.
    constexpr uint32_t kIndicesToTry = 2;
    // Must not be null, as it is called below without a test; the constructor checks it first.
    const auto getInstanceProcAddr = reinterpret_cast<PFN_vkGetInstanceProcAddr>(vulkan.getInstanceProcAddr);
    // If the instance, device or queue is null, the lookup is skipped, the loop does not run and
    // the result is 0.
    const auto getDeviceQueue = vulkan.instance != nullptr && vulkan.device != nullptr && vulkan.queue != nullptr
                                    ? reinterpret_cast<PFN_vkGetDeviceQueue>(getInstanceProcAddr(
                                          static_cast<VkInstance>(vulkan.instance), "vkGetDeviceQueue"))
                                    : nullptr;
    for (uint32_t index = 0; getDeviceQueue != nullptr && index < kIndicesToTry; ++index) {
        VkQueue queue = VK_NULL_HANDLE;
        getDeviceQueue(static_cast<VkDevice>(vulkan.device), vulkan.queueFamilyIndex, index, &queue);
        if (queue == vulkan.queue) {
            LOG_DEBUG("CompositorOpenXR_Vulkan: Found VkQueue at index %u", index);
            return index;
        }
    }
    LOG_INFO("CompositorOpenXR_Vulkan: Unable to find a matched VkQueue, set queueIndex to 0");
    return 0;
}

class CompositorOpenXR_Vulkan final : public CompositorOpenXR {
public:
    // Adds foveation, depth and sampler set-up to the shared layer. The sampler methods are const
    // because they change state held by the runtime, not members of the layer.
    class Layer : public CompositorOpenXR::Layer {
    public:
        Layer(const zdxLayerDesc& desc, int32_t priority, const CompositorOpenXR& compositor)
            : CompositorOpenXR::Layer(desc, priority, compositor, kTraits) {}

        zdxResult Initialize();
        zdxResult CreateDepthSwapChain(void* device, zdxTextureFormat depthFormat) override;
        zdxResult UpdateLayerFlags(uint32_t oldFlags, uint32_t newFlags) override;

    private:
        void InitializeSamplers() const;
        void SetFilter(XrSwapchainStateSamplerVulkanZQ& sampler, VkFilter filter) const;
        template <class Change>
        void ChangeSamplers(Change&& change) const;
    };

    explicit CompositorOpenXR_Vulkan(const StartupArguments& arguments);

    // Nothing has to be set up here, so the call just succeeds.
    zdxResult SetupDisplayObjects(void*, void*, void*) override { return zdxResult_Success; }
    zdxResult CreateLayer(void* device, const zdxLayerDesc& desc, int32_t priority,
                          std::shared_ptr<Compositor::Layer>& layer) override;
    bool GetLayerTexturePtr(int32_t layerId, int32_t stage, zdxEye eye, void** texture) override;

private:
    std::vector<const char*> GetRequiredGraphicsExtensions() const override {
        return {ExtensionName(Extension::KHR_vulkan_enable)};
    }
    const void* GetGraphicsBinding() override;
    zdxResult Before_XrCreateSession() override;

    // Filled by the constructor; the other methods of this class only read it.
    XrGraphicsBindingVulkanKHR m_xrGraphicsBinding{XR_TYPE_GRAPHICS_BINDING_VULKAN_KHR};
};

CompositorOpenXR_Vulkan::CompositorOpenXR_Vulkan(const StartupArguments& arguments) : CompositorOpenXR(arguments) {
    const VulkanArguments& vulkan = arguments.vulkan;
    LOG_DEBUG(
        "CompositorOpenXR_Vulkan(): vkInstance %p vkPhysicalDevice %p vkDevice %p vkQueue %p vkGetInstanceProcAddr %p "
        "vkQueueFamilyIndex %u",
        vulkan.instance, vulkan.physicalDevice, vulkan.device, vulkan.queue, vulkan.getInstanceProcAddr,
        vulkan.queueFamilyIndex);
    // Null handles are stored as they are; GetGraphicsBinding later refuses to hand out a binding
    // without an instance, physical device or device.
    m_xrGraphicsBinding.instance = static_cast<VkInstance>(vulkan.instance);
    m_xrGraphicsBinding.physicalDevice = static_cast<VkPhysicalDevice>(vulkan.physicalDevice);
    m_xrGraphicsBinding.device = static_cast<VkDevice>(vulkan.device);
    // FindQueueIndex calls through this pointer, so it has to be checked here. Without it the
    // queue family and index both stay 0.
    if (vulkan.getInstanceProcAddr != nullptr) {
        m_xrGraphicsBinding.queueFamilyIndex = vulkan.queueFamilyIndex;
        m_xrGraphicsBinding.queueIndex = FindQueueIndex(vulkan);
    }
}

const void* CompositorOpenXR_Vulkan::GetGraphicsBinding() {
    const XrGraphicsBindingVulkanKHR& binding = m_xrGraphicsBinding;
    // Only the handles can be tested, since 0 is a valid queue family and a valid queue index.
    const bool complete = binding.instance != nullptr && binding.physicalDevice != nullptr && binding.device != nullptr;
    return complete ? &binding : nullptr;
}

zdxResult CompositorOpenXR_Vulkan::Before_XrCreateSession() {
    XrGraphicsRequirementsVulkanKHR graphicsReq{XR_TYPE_GRAPHICS_REQUIREMENTS_VULKAN_KHR};
    // OpenXR requires this query before xrCreateSession; the versions it returns are only logged.
    CHECK_XR(xrGetVulkanGraphicsRequirementsKHR(m_xrInstance, m_xrSystemId, &graphicsReq));
    LOG_INFO("xrGetVulkanGraphicsRequirementsKHR: minApiVersion %s maxApiVersion %s",
             ToXrVersionString(graphicsReq.minApiVersionSupported).c_str(),
             ToXrVersionString(graphicsReq.maxApiVersionSupported).c_str());

    VkPhysicalDevice vkPhysicalDevice = VK_NULL_HANDLE;
    CHECK_XR(xrGetVulkanGraphicsDeviceKHR(m_xrInstance, m_xrSystemId, m_xrGraphicsBinding.instance, &vkPhysicalDevice));
    // The runtime names the physical device it expects for this instance. A mismatch is logged
    // with both handles, and session creation goes on.
    if (vkPhysicalDevice != m_xrGraphicsBinding.physicalDevice) {
        LOG_ERROR(
            "CompositorOpenXR_Vulkan::Before_XrCreateSession(): VkPhysicalDevice mismatch. "
            "xrGetVulkanGraphicsDeviceKHR returns %p, current %p",
            static_cast<void*>(vkPhysicalDevice), static_cast<void*>(m_xrGraphicsBinding.physicalDevice));
    }
    return zdxResult_Success;
}

zdxResult CompositorOpenXR_Vulkan::CreateLayer(void* device, const zdxLayerDesc& desc, int32_t priority,
                                               std::shared_ptr<Compositor::Layer>& layer) {
    const ProfilerScope scope("Yot::Util::CompositorOpenXR_Vulkan::CreateLayer");
    // The device is optional: null is accepted, but one that differs from the session's device is
    // refused before a layer is built.
    if (device != nullptr && device != m_xrGraphicsBinding.device) {
        return zdxResult_InvalidArgument;
    }
    return InitializeLayer(std::make_shared<Layer>(desc, priority, *this), layer);
}

bool CompositorOpenXR_Vulkan::GetLayerTexturePtr(int32_t layerId, int32_t stage, zdxEye eye, void** texture) {
    PROFILE_SCOPE("Yot::Util::CompositorOpenXR_Vulkan::GetLayerTexturePtr", 200);
    const auto registry = m_layers.Lock();
    Compositor::Layer* layer = registry->Find(layerId);
    // Yields the address of the element inside the layer's m_textureStages, so what the engine
    // receives is valid only while that vector keeps its storage. An unknown layer or stage leaves
    // *texture untouched.
    void** image = layer != nullptr ? FindStage(layer->m_textureStages[layer->SwapchainIndex(eye)], stage) : nullptr;
    if (image != nullptr) {
        *texture = image;  // the address of the VkImage, not the handle
    }
    return image != nullptr;
}

zdxResult CompositorOpenXR_Vulkan::Layer::Initialize() {
    const ProfilerScope scope("Yot::Util::CompositorOpenXR_Vulkan::Layer::Initialize");
    // These layers skip all the steps below: no swapchains of ours, no foveation images and no
    // sampler changes.
    if (IsPassthroughShape(m_desc.Shape) || IsAndroidSurface()) {
        return zdxResult_Success;
    }

    // Foveation is requested just for eye-FOV layers, and only if the runtime has the extension.
    const bool foveated = m_desc.Shape == zdxShape_EyeFov && IsAvailable(Extension::ZQ_foveation);
    const XrSwapchainCreateInfoFoveationZQ foveationInfo{.flags =
                                                             XR_SWAPCHAIN_CREATE_FOVEATION_FRAGMENT_DENSITY_MAP_BIT_ZQ};
    // Declared in this scope because createInfo may point to it until CreateColorSwapchains
    // returns.
    XrVulkanSwapchainCreateInfoCORVANE vulkanInfo;
    XrSwapchainCreateInfo createInfo = ColorCreateInfo();
    // Has to precede ChainVulkanInfo, which saves this pointer behind its own record. Assigned
    // afterwards, it would cut that record out of the chain.
    createInfo.next = foveated ? &foveationInfo : nullptr;
    ChainVulkanInfo(createInfo, vulkanInfo);
    if (const zdxResult result = CreateColorSwapchains(createInfo, foveated); result < 0) {
        return result;
    }
    // Gives each eye as many foveation entries as texture stages, so one stage index fits both
    // vectors. Three stages without foveation give three empty entries.
    for (int32_t eye = 0; eye < kEyeCount; ++eye) {
        m_foveationImages[eye].resize(m_textureStages[eye].size());  // empty entries without foveation
    }

    // Without the depth-layer extension the depth swapchain is left out and the layer still
    // succeeds. If it is attempted and fails, the whole initialization fails.
    if (WantsDepth() && IsAvailable(Extension::KHR_composition_layer_depth)) {
        if (const zdxResult result = CreateDepthSwapChain(nullptr, m_desc.DepthFormat); result < 0) {
            return result;
        }
    }
    // Comes after the colour swapchains exist, because ChangeSamplers works on their handles. It
    // returns nothing, so a failed sampler change does not fail the layer.
    InitializeSamplers();
    return zdxResult_Success;
}

zdxResult CompositorOpenXR_Vulkan::Layer::CreateDepthSwapChain(void* /*device*/, zdxTextureFormat depthFormat) {
    const ProfilerScope scope("Yot::Util::CompositorOpenXR_Vulkan::Layer::CreateDepthSwapChain");
    // Tested before anything is built, so a refused request leaves the layer as it was.
    if (!CanAddDepth(depthFormat)) {
        return zdxResult_WrongState;
    }
    XrVulkanSwapchainCreateInfoCORVANE vulkanInfo;
    XrSwapchainCreateInfo createInfo = DepthCreateInfo(depthFormat);
    // Depth swapchains are created without any creation flags, whatever DepthCreateInfo filled in.
    createInfo.createFlags = 0;
    ChainVulkanInfo(createInfo, vulkanInfo);
    // Asking the runtime first turns an unsupported format into a clear error before any depth
    // swapchain is requested.
    if (!OffersFormat(m_compositor.GetXrSession(), createInfo.format)) {
        LOG_ERROR("Depth format is not supported.");
        return zdxResult_OperationFailed;
    }
    return CreateDepthSwapchains(createInfo);
}

// Reads each colour swapchain's sampler state, lets `change` edit it and writes it back. Fields
// that `change` leaves alone therefore keep the runtime's values. The callable may run once per
// eye, so it is not forwarded as an rvalue.
template <class Change>
void CompositorOpenXR_Vulkan::Layer::ChangeSamplers(Change&& change) const {
    for (int32_t eye = 0; eye < kEyeCount; ++eye) {
        // Null for an eye without a swapchain of its own, which the test below skips.
        XrSwapchain swapchain = ColorSwapchain(eye);
        XrSwapchainStateSamplerVulkanZQ sampler;
        auto* samplerState = reinterpret_cast<XrSwapchainStateBaseHeaderZQ*>(&sampler);
        // A state that could not be read is not written back: its zeros would replace the runtime's settings.
        if (swapchain != XR_NULL_HANDLE &&
            XR_SUCCEEDED(CHECK_XR_AS("xrGetSwapchainStateZQ( m_swapChain.texture.m_textureSwapChain[eyeIndex], "
                                     "(XrSwapchainStateBaseHeaderZQ*)&samplerState)",
                                     xrGetSwapchainStateZQ(swapchain, samplerState)))) {
            change(sampler);
            CHECK_XR_AS(
                "xrUpdateSwapchainZQ( m_swapChain.texture.m_textureSwapChain[eyeIndex], "
                "(XrSwapchainStateBaseHeaderZQ*)(&samplerState))",
                xrUpdateSwapchainZQ(swapchain, samplerState));
        }
    }
}

void CompositorOpenXR_Vulkan::Layer::SetFilter(XrSwapchainStateSamplerVulkanZQ& sampler, VkFilter filter) const {
    sampler.minFilter = sampler.magFilter = filter;
    // Blending between mip levels needs more than one: a mipCount of 1 selects NEAREST, and 4
    // selects LINEAR.
    sampler.mipmapMode =
        ColorCreateInfo().mipCount > 1 ? VK_SAMPLER_MIPMAP_MODE_LINEAR : VK_SAMPLER_MIPMAP_MODE_NEAREST;
}

void CompositorOpenXR_Vulkan::Layer::InitializeSamplers() const {
    const std::optional<VkSamplerAddressMode> addressMode = AddressModeOf(m_desc.Shape);
    const bool bicubic = (m_desc.LayerFlags & zdxLayerFlag_BicubicFiltering) != 0;
    // Without the update extension, or with neither an address mode nor bicubic filtering to
    // apply, the runtime's sampler stays as it is.
    if (!IsAvailable(Extension::ZQ_swapchain_update_state) || (!addressMode && !bicubic)) {
        return;
    }
    ChangeSamplers([&](XrSwapchainStateSamplerVulkanZQ& sampler) {
        sampler.borderColor = {};
        // The edge clamp is reached only by shapes without an address mode that asked for bicubic
        // filtering. A quad gets the border clamp with or without it.
        sampler.wrapModeS = sampler.wrapModeT = addressMode.value_or(VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE);
        // Without the flag the filters just read from the runtime are written back unchanged.
        if (bicubic) {
            SetFilter(sampler, VK_FILTER_CUBIC_EXT);
        }
    });
}

zdxResult CompositorOpenXR_Vulkan::Layer::UpdateLayerFlags(uint32_t oldFlags, uint32_t newFlags) {
    // Filtering can only be changed on a live swapchain through this extension, so the caller is
    // told when it is missing.
    if (!IsAvailable(Extension::ZQ_swapchain_update_state)) {
        return zdxResult_Unsupported;
    }
    ChangeSamplers([&](XrSwapchainStateSamplerVulkanZQ& sampler) {
        // The XOR leaves the bit set only if it changed. From off to on selects cubic, from on to
        // off linear; if it is equal in both, the state is written back as read. Wrap modes and
        // border colour are never touched here.
        if (((oldFlags ^ newFlags) & zdxLayerSubmitFlag_BicubicFiltering) != 0) {
            SetFilter(sampler,
                      (newFlags & zdxLayerSubmitFlag_BicubicFiltering) != 0 ? VK_FILTER_CUBIC_EXT : VK_FILTER_LINEAR);
        }
    });
    return zdxResult_Success;
}

}  // namespace

std::unique_ptr<CompositorOpenXR> MakeCompositorVulkan(const StartupArguments& arguments) {
    return std::make_unique<CompositorOpenXR_Vulkan>(arguments);
}

}  // namespace Yot::Util
