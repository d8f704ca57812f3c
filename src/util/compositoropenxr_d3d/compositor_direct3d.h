// What the two Direct3D back ends share.
#pragma once

#include <unknwn.h>
#include <wrl/client.h>

#include "util/compositoropenxr/frame/layer.h"

namespace Yot::Util {

using Microsoft::WRL::ComPtr;

int64_t ToDxgiFormat(zdxTextureFormat format);

class CompositorOpenXR_Direct3D : public CompositorOpenXR {
public:
    /// Everything that one back end calls by its own name.
    struct Traits {
        SwapchainTraits swapchains;
        const char* initializeScope;
        const char* depthScope;
    };

    class Layer : public CompositorOpenXR::Layer {
    public:
        Layer(const zdxLayerDesc& desc, int32_t priority, const CompositorOpenXR& compositor, const Traits& traits)
            : CompositorOpenXR::Layer(desc, priority, compositor, traits.swapchains), m_names(traits) {}

        zdxResult Initialize();
        zdxResult CreateDepthSwapChain(void* device, zdxTextureFormat depthFormat) override;

        /// What a queued layer hands the engine, by swapchain index and stage. Released before the swapchains.
        std::vector<ComPtr<IUnknown>> m_texturePtrs[kEyeCount];

    private:
        const Traits& m_names;
    };

    zdxResult CreateLayer(void* device, const zdxLayerDesc& desc, int32_t priority,
                          std::shared_ptr<Compositor::Layer>& layer) override;
    bool CalculateLayerTexturePtrs(int32_t layerId) override;
    bool GetLayerTexturePtr(int32_t layerId, int32_t stage, zdxEye eye, void** texture) override;

protected:
    /// `traits` is a constant of the back end.
    CompositorOpenXR_Direct3D(const StartupArguments& arguments, const Traits& traits)
        : CompositorOpenXR(arguments), m_traits(traits) {}

    zdxResult Before_XrCreateSession() override;

    /// What the engine gets for one swapchain image of a queued layer; null on failure.
    virtual ComPtr<IUnknown> MakeTexturePtr(void* texture) const = 0;

private:
    const Traits& m_traits;
};

inline constexpr XrSwapchainUsageFlags kDirect3DColorUsage =
    XR_SWAPCHAIN_USAGE_COLOR_ATTACHMENT_BIT | XR_SWAPCHAIN_USAGE_SAMPLED_BIT;
inline constexpr XrSwapchainUsageFlags kDirect3DDepthUsage =
    XR_SWAPCHAIN_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT | XR_SWAPCHAIN_USAGE_SAMPLED_BIT;

}  // namespace Yot::Util
