/*
 * Builds the runtime swapchains behind a layer, one set for color and, for eye layers, one for
 * depth, and moves them through a frame. Creation fills an XrSwapchainCreateInfo from the layer's
 * description and the back end's traits, then keeps the image pointers that each swapchain
 * returns, by eye and stage. In a frame, AcquireImages follows the runtime's begin, and
 * AdvanceToStage must come before DepthSwapchain is read for the submit. Color is in place before
 * the layer is registered, but depth may arrive later from another thread, so the frame steps
 * reach it through Depth() and its flag.
 */
#include "util/compositoropenxr/frame/layer.h"

#include <utility>

namespace Yot::Util {
namespace {

void LogTextures(const char* title, const char* listName, int32_t eye, const Swapchain& swapchain,
                 const std::vector<void*>& textures) {
    LOG_DEBUG("%s for eye %d: %p, %d stages", title, eye, static_cast<void*>(swapchain.Get()),
              static_cast<int>(textures.size()));
    for (size_t stage = 0; stage < textures.size(); ++stage) {
        LOG_DEBUG(" ... %s[%d][%d] = %p", listName, eye, static_cast<int>(stage), textures[stage]);
    }
}

}  // namespace

XrSwapchainCreateInfo CompositorOpenXR::Layer::ColorCreateInfo() const {
    constexpr uint32_t kCubeFaces = 6;
    XrSwapchainCreateInfo info{XR_TYPE_SWAPCHAIN_CREATE_INFO};
    info.createFlags = (m_desc.LayerFlags & zdxLayerFlag_Static) != 0 ? XR_SWAPCHAIN_CREATE_STATIC_IMAGE_BIT : 0;
    info.usageFlags = m_traits.colorUsage;
    info.format = m_traits.toFormat(m_desc.Format);
    info.sampleCount = static_cast<uint32_t>(m_desc.SampleCount);
    info.width = static_cast<uint32_t>(m_desc.TextureSize.w);
    info.height = static_cast<uint32_t>(m_desc.TextureSize.h);
    info.faceCount = m_desc.Shape == zdxShape_Cubemap ? kCubeFaces : 1;
    info.arraySize = m_desc.Layout == zdxLayout_Array ? kEyeCount : 1;
    info.mipCount = (m_desc.LayerFlags & zdxLayerFlag_NoMipChain) != 0 ? 0 : static_cast<uint32_t>(m_desc.MipLevels);
    return info;
}

// Starts from the color info, so that size, sample count, faces, slices and the static flag match
// the color swapchain; only usage, format and mip count differ.
XrSwapchainCreateInfo CompositorOpenXR::Layer::DepthCreateInfo(zdxTextureFormat depthFormat) const {
    XrSwapchainCreateInfo info = ColorCreateInfo();
    info.usageFlags = m_traits.depthUsage;
    info.format = m_traits.toFormat(depthFormat);
    info.mipCount = 1;
    return info;
}

// Depth is added at most once: a first depth swapchain that exists already makes this false.
bool CompositorOpenXR::Layer::CanAddDepth(zdxTextureFormat depthFormat) const {
    return m_desc.Shape == zdxShape_EyeFov && depthFormat != zdxTextureFormat_None && m_depthSwapChain[0] == nullptr;
}

zdxResult CompositorOpenXR::Layer::CreateColorSwapchains(const XrSwapchainCreateInfo& createInfo, bool foveated) {
    // This runs before the layer is registered, and a failure discards the whole layer.
    for (int32_t eye = 0; eye < SwapchainCount(); ++eye) {
        auto& swapchain = m_textureSwapChain[static_cast<size_t>(eye)] = std::make_unique<Swapchain>();
        std::vector<XrSwapchainImageFoveationVulkanZQ> foveationImages;
        m_textureStages[eye] = swapchain->Create(m_compositor.m_xrSession, createInfo, m_traits.imageType,
                                                 foveated ? &foveationImages : nullptr);
        // An empty list of images is how Create tells of a failure.
        if (m_textureStages[eye].empty()) {
            return zdxResult_OperationFailed;
        }
        LogTextures(m_traits.colorTitle, m_traits.colorListName, eye, *swapchain, m_textureStages[eye]);
        for (const XrSwapchainImageFoveationVulkanZQ& image : foveationImages) {
            const zdxSizei size{static_cast<int32_t>(image.width), static_cast<int32_t>(image.height)};
            m_foveationImages[eye].push_back({image.image, size});
            LOG_DEBUG("    ... foveationImage = %p, width = %d, height = %d", static_cast<void*>(image.image), size.w,
                      size.h);
        }
    }
    return zdxResult_Success;
}

// Works on locals, so a failure at the second eye leaves the layer without depth, as it was, and
// the first eye's new swapchain goes with the locals.
zdxResult CompositorOpenXR::Layer::CreateDepthSwapchains(const XrSwapchainCreateInfo& createInfo) {
    Swapchains swapchains;
    std::vector<void*> textures[kEyeCount];
    for (int32_t eye = 0; eye < SwapchainCount(); ++eye) {
        auto& swapchain = swapchains[static_cast<size_t>(eye)] = std::make_unique<Swapchain>(true);
        textures[eye] = swapchain->Create(m_compositor.m_xrSession, createInfo, m_traits.imageType, nullptr);
        if (textures[eye].empty()) {
            return zdxResult_OperationFailed;
        }
        LogTextures(m_traits.depthTitle, "m_depthTextureStages", eye, *swapchain, textures[eye]);
    }
    m_depthSwapChain = std::move(swapchains);
    std::swap(m_depthTextureStages, textures);
    // Must stay last: the release store pairs with the acquire load in Depth(), so a frame that
    // sees the flag also sees the finished swapchains.
    m_hasDepth.store(true, std::memory_order_release);
    return zdxResult_Success;
}

void CompositorOpenXR::Layer::AcquireImages() {
    // A static swapchain lets its image be acquired only once, so acquiring at every begin would
    // fail from the second frame on.
    if ((m_desc.LayerFlags & (zdxLayerFlag_Static | zdxLayerFlag_AndroidSurface | zdxLayerFlag_Queued)) != 0) {
        return;
    }
    for (size_t eye = 0; eye < kEyeCount; ++eye) {
        for (Swapchain* swapchain : {m_textureSwapChain[eye].get(), Depth(eye)}) {
            if (swapchain != nullptr) {
                swapchain->AcquireSwapchainImage();
            }
        }
    }
}

bool CompositorOpenXR::Layer::AdvanceToStage(int32_t stage) {
    // Read once for the whole call, so that both eyes and the later DepthSwapchain calls agree
    // even if depth is added meanwhile.
    m_depthAdvanced = Depth(0) != nullptr;
    if (m_textureSwapChain[0] == nullptr) {
        LOG_ERROR_ONCE("A layer without a swapchain cannot be shown");
        return false;
    }
    for (size_t eye = 0; eye < kEyeCount; ++eye) {
        for (Swapchain* swapchain : {m_textureSwapChain[eye].get(), m_depthAdvanced ? Depth(eye) : nullptr}) {
            // The first failure ends the call, and the swapchains after it are not advanced.
            if (swapchain != nullptr && !swapchain->AdvanceXrSwapchainToIndex(stage)) {
                return false;
            }
        }
    }
    return true;
}

void CompositorOpenXR::Layer::SetSubmitFlags(zdxLayerSubmitFlags flags) {
    if (flags != m_lastSubmitFlags) {
        // The exchange stores the new flags and hands over the old ones. From the initial 0,
        // submits with flags 0, 4, 4 make one call, with 0 and 4.
        UpdateLayerFlags(std::exchange(m_lastSubmitFlags, flags), flags);
    }
}

}  // namespace Yot::Util
