#pragma once

#include <array>
#include <atomic>
#include <memory>

#include "util/compositoropenxr/compositor_openxr.h"
#include "util/compositoropenxr/frame/swapchain.h"

namespace Yot::Util {

/// What differs between the graphics APIs in making a layer's swapchains.
struct SwapchainTraits {
    XrStructureType imageType;
    XrSwapchainUsageFlags colorUsage;
    XrSwapchainUsageFlags depthUsage;
    int64_t (*toFormat)(zdxTextureFormat format);
    // For the log.
    const char* colorTitle;
    const char* depthTitle;
    const char* colorListName;
};

/// A layer with its swapchains. The frame steps cycle the images of a registered layer under the layer images mutex,
/// without the layer mutex, since the runtime may keep a wait for an image; the frame that cycles them shares the
/// layer, which lives, with its swapchains, until the last sharer has let go.
class CompositorOpenXR::Layer : public Compositor::Layer {
public:
    /// `traits` is a constant of the back end.
    Layer(const zdxLayerDesc& desc, int32_t priority, const CompositorOpenXR& compositor, const SwapchainTraits& traits)
        : Compositor::Layer(desc, priority), m_compositor(compositor), m_traits(traits) {}

    /// At the beginning of a frame, for the layers that the engine renders into every frame.
    void AcquireImages();
    /// At the end of a frame. False when the layer has nothing to show.
    bool AdvanceToStage(int32_t stage);
    /// Tells the back end when a submit's flags differ from those of the one before.
    void SetSubmitFlags(zdxLayerSubmitFlags flags);

    /// Null when the layer has none.
    XrSwapchain ColorSwapchain(int32_t index) const { return Handle(m_textureSwapChain, index); }
    /// The depth swapchain that the last AdvanceToStage brought to its stage; null when the layer had none then.
    XrSwapchain DepthSwapchain(int32_t index) const {
        return m_depthAdvanced ? Handle(m_depthSwapChain, index) : XR_NULL_HANDLE;
    }

protected:
    XrSwapchainCreateInfo ColorCreateInfo() const;
    XrSwapchainCreateInfo DepthCreateInfo(zdxTextureFormat depthFormat) const;
    bool WantsDepth() const { return m_desc.Shape == zdxShape_EyeFov && m_desc.DepthFormat != zdxTextureFormat_None; }
    bool CanAddDepth(zdxTextureFormat depthFormat) const;

    // Each makes the swapchains of all eyes, or none.
    zdxResult CreateColorSwapchains(const XrSwapchainCreateInfo& createInfo, bool foveated = false);
    zdxResult CreateDepthSwapchains(const XrSwapchainCreateInfo& createInfo);

    const CompositorOpenXR& m_compositor;

private:
    /// By swapchain index; the first is null when the layer has none.
    using Swapchains = std::array<std::unique_ptr<Swapchain>, kEyeCount>;

    static XrSwapchain Handle(const Swapchains& swapchains, int32_t index) {
        const auto& swapchain = swapchains[static_cast<size_t>(index)];
        return swapchain != nullptr ? swapchain->Get() : XR_NULL_HANDLE;
    }

    /// The depth swapchain of an eye, once it is whole; null before.
    Swapchain* Depth(size_t eye) const {
        return m_hasDepth.load(std::memory_order_acquire) ? m_depthSwapChain[eye].get() : nullptr;
    }

    const SwapchainTraits& m_traits;
    Swapchains m_textureSwapChain;
    /// Depth may be added under the layer mutex while a frame cycles the images without it, so the frame reads these
    /// only after the flag, which is set once they are whole. Nothing changes them after that.
    Swapchains m_depthSwapChain;
    std::atomic<bool> m_hasDepth = false;
    /// Whether the last AdvanceToStage found depth: depth added after it waits for the next frame.
    bool m_depthAdvanced = false;
    zdxLayerSubmitFlags m_lastSubmitFlags = 0;
};

/// The end of every back end's CreateLayer: the new layer is handed out only if its swapchains could be made.
template <class BackEndLayer>
zdxResult InitializeLayer(std::shared_ptr<BackEndLayer> layer, std::shared_ptr<CompositorLayer>& out) {
    const zdxResult result = layer->Initialize();
    if (result >= 0) {
        out = std::move(layer);
    }
    return result;
}

}  // namespace Yot::Util
