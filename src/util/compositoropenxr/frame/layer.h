#pragma once

#include <array>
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

/// A layer with its swapchains. Those of a registered layer are used under the layer mutex.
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
    XrSwapchain DepthSwapchain(int32_t index) const { return Handle(m_depthSwapChain, index); }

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

    const SwapchainTraits& m_traits;
    Swapchains m_textureSwapChain;
    Swapchains m_depthSwapChain;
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
