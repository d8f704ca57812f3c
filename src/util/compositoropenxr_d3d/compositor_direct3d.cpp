/*
 * Holds the layer and texture-pointer logic that Direct3D back ends share; a back end supplies its
 * constants through Traits and wraps images in MakeTexturePtr. Layer::Initialize creates the
 * colour swapchains, then depth if it is wanted. CalculateLayerTexturePtrs turns the images in
 * m_textureStages into m_texturePtrs, and GetLayerTexturePtr only reads that cache, so it finds
 * nothing until the former has run. Both keep m_layers locked while they use a layer.
 */
#include "util/compositoropenxr_d3d/compositor_direct3d.h"

#include <dxgiformat.h>

#include "util/compositoropenxr/runtime/direct3d_requirements.h"
#include "util/profilerutils/profiler.h"

namespace Yot::Util {

// Engines rely on the 8-bit formats all being sRGB, and on the fallback for the formats that have no entry.
int64_t ToDxgiFormat(zdxTextureFormat format) {
    switch (format) {
        case zdxTextureFormat_R16G16B16A16_FP: return DXGI_FORMAT_R16G16B16A16_FLOAT;
        case zdxTextureFormat_R11G11B10_FP: return DXGI_FORMAT_R11G11B10_FLOAT;
        case zdxTextureFormat_B8G8R8A8_sRGB:
        case zdxTextureFormat_B8G8R8A8: return DXGI_FORMAT_B8G8R8A8_UNORM_SRGB;
        case zdxTextureFormat_D16: return DXGI_FORMAT_D16_UNORM;
        case zdxTextureFormat_D24_S8: return DXGI_FORMAT_D24_UNORM_S8_UINT;
        case zdxTextureFormat_D32_FP: return DXGI_FORMAT_D32_FLOAT;
        case zdxTextureFormat_D32_FP_S8: return DXGI_FORMAT_D32_FLOAT_S8X24_UINT;
        default: return DXGI_FORMAT_R8G8B8A8_UNORM_SRGB;
    }
}

zdxResult CompositorOpenXR_Direct3D::Layer::Initialize() {
    const ProfilerScope scope(m_names.initializeScope);
    // A passthrough shape succeeds here without any swapchain.
    if (IsPassthroughShape(m_desc.Shape)) {
        return zdxResult_Success;
    }
    const zdxResult result = CreateColorSwapchains(ColorCreateInfo());
    // Negative results are failures: a colour failure is returned as it is, and depth is not
    // tried.
    return result >= 0 && WantsDepth() ? CreateDepthSwapChain(nullptr, m_desc.DepthFormat) : result;
}

zdxResult CompositorOpenXR_Direct3D::Layer::CreateDepthSwapChain(void* /*device*/, zdxTextureFormat depthFormat) {
    const ProfilerScope scope(m_names.depthScope);
    return CanAddDepth(depthFormat) ? CreateDepthSwapchains(DepthCreateInfo(depthFormat)) : zdxResult_WrongState;
}

zdxResult CompositorOpenXR_Direct3D::Before_XrCreateSession() {
    // OpenXR demands that the graphics requirements are queried before xrCreateSession.
    QueryDirect3DRequirements(GetApiType(), m_xrInstance, m_xrSystemId, false);
    return zdxResult_Success;
}

zdxResult CompositorOpenXR_Direct3D::CreateLayer(void* /*device*/, const zdxLayerDesc& desc, int32_t priority,
                                                 std::shared_ptr<Compositor::Layer>& layer) {
    return InitializeLayer(std::make_shared<Layer>(desc, priority, *this, m_traits), layer);
}

bool CompositorOpenXR_Direct3D::CalculateLayerTexturePtrs(int32_t layerId) {
    const auto registry = m_layers.Lock();
    // The downcast holds because CreateLayer makes its layers as this Layer type.
    auto* layer = static_cast<Layer*>(registry->Find(layerId));
    if (layer == nullptr || layer->IsAndroidSurface()) {
        return false;
    }
    for (int32_t eye = 0; eye < layer->SwapchainCount(); ++eye) {
        std::vector<ComPtr<IUnknown>>& pointers = layer->m_texturePtrs[eye];
        // Starts after the pointers already made, so a call that failed halfway can be repeated:
        // with three stages and one pointer cached, it makes stages 1 and 2.
        for (size_t stage = pointers.size(); stage < layer->m_textureStages[eye].size(); ++stage) {
            void* texture = layer->m_textureStages[eye][stage];
            const ComPtr<IUnknown> pointer = texture != nullptr ? MakeTexturePtr(texture) : nullptr;
            if (pointer.Get() == nullptr) {
                return false;
            }
            pointers.push_back(pointer);
        }
    }
    return true;
}

bool CompositorOpenXR_Direct3D::GetLayerTexturePtr(int32_t layerId, int32_t stage, zdxEye eye, void** texture) {
    const auto registry = m_layers.Lock();
    const auto* layer = static_cast<const Layer*>(registry->Find(layerId));
    // The engine gets a borrowed pointer, as Get adds no reference. On failure *texture is left
    // untouched.
    const auto* pointer =
        layer != nullptr ? FindStage(layer->m_texturePtrs[layer->SwapchainIndex(eye)], stage) : nullptr;
    if (pointer != nullptr) {
        *texture = pointer->Get();
    }
    return pointer != nullptr;
}

}  // namespace Yot::Util
