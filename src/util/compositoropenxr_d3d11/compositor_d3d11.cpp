// The Direct3D 11 back end. A queued layer hands the engine shader-resource views.
#include <d3d11.h>

#define XR_USE_GRAPHICS_API_D3D11
#include "util/compositoropenxr/runtime/direct3d_requirements.h"
#include "util/compositoropenxr_d3d/compositor_direct3d.h"
#include "util/profilerutils/profiler.h"

namespace Yot::Util {
namespace {

// The build stops if the shared SwapchainImage and the D3D11 record differ in size. Equal sizes
// are needed for an array of one to be stepped through as the other.
static_assert(sizeof(XrSwapchainImageD3D11KHR) == sizeof(SwapchainImage));
// The adapter LUID must also lie at the same offset, or reading it through the shared struct would
// pick up other bytes.
static_assert(sizeof(XrGraphicsRequirementsD3D11KHR) == sizeof(Direct3DRequirements) &&
              offsetof(XrGraphicsRequirementsD3D11KHR, adapterLuid) == offsetof(Direct3DRequirements, adapterLuid));

// The compositor base and its layers keep references to this constant or its parts, so it must
// outlive them. At namespace scope it does.
constexpr CompositorOpenXR_Direct3D::Traits kTraits{
    {XR_TYPE_SWAPCHAIN_IMAGE_D3D11_KHR, kDirect3DColorUsage, kDirect3DDepthUsage, ToDxgiFormat,
     "CompositorOpenXR_D3D11::Layer::Initialize(): CreateSwapchain",
     "CompositorOpenXR_D3D11::Layer::CreateDepthSwapChain(): [depthStencil] CreateSwapchain", "m_textureStages"},
    "Yot::Util::CompositorOpenXR_D3D11::Layer::Initialize",
    "Yot::Util::CompositorOpenXR_D3D11::Layer::CreateDepthSwapChain"};

/// Runtimes hand out typeless textures, which cannot be viewed as they are.
DXGI_FORMAT ViewFormat(DXGI_FORMAT format) {
    // The two typeless cases become sRGB views, in line with ToDxgiFormat, which requests sRGB for
    // 8-bit colour. Other formats pass through unchanged.
    switch (format) {
        case DXGI_FORMAT_R8G8B8A8_TYPELESS: return DXGI_FORMAT_R8G8B8A8_UNORM_SRGB;
        case DXGI_FORMAT_B8G8R8A8_TYPELESS: return DXGI_FORMAT_B8G8R8A8_UNORM_SRGB;
        default: return format;
    }
}

D3D11_SHADER_RESOURCE_VIEW_DESC DescribeView(ID3D11Texture2D& texture) {
    D3D11_TEXTURE2D_DESC textureDesc{};
    texture.GetDesc(&textureDesc);
    D3D11_SHADER_RESOURCE_VIEW_DESC desc{};
    desc.Format = ViewFormat(textureDesc.Format);
    // The cube flag is tested first, since a cube map is also an ID3D11Texture2D and would
    // otherwise get a plain 2D view of it.
    if ((textureDesc.MiscFlags & D3D11_RESOURCE_MISC_TEXTURECUBE) != 0) {
        desc.ViewDimension = D3D11_SRV_DIMENSION_TEXTURECUBE;
        desc.TextureCube = {0, textureDesc.MipLevels};
    } else if (textureDesc.SampleDesc.Count > 1) {
        // A multisampled view has no mip range to fill in. A sample count of 4 ends here, while a
        // count of 1 falls to the plain 2D case.
        desc.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE2DMS;
    } else {
        desc.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE2D;
        // Starts at mip 0 and takes the count that GetDesc reports, so the view covers the whole
        // chain.
        desc.Texture2D = {0, textureDesc.MipLevels};
    }
    return desc;
}

// Adds the D3D11 device, its session binding and the view creation to the shared logic; the public
// overrides only wrap the base methods in profiler scopes.
class CompositorOpenXR_D3D11 final : public CompositorOpenXR_Direct3D {
public:
    explicit CompositorOpenXR_D3D11(const StartupArguments& arguments) : CompositorOpenXR_Direct3D(arguments, kTraits) {
        // A null device is logged and leaves m_device null, so the engine can still supply one
        // through SetGraphicsDevice.
        SetGraphicsDevice(arguments.d3dDevice);
    }

    zdxResult CreateLayer(void* device, const zdxLayerDesc& desc, int32_t priority,
                          std::shared_ptr<Compositor::Layer>& layer) override {
        const ProfilerScope scope("Yot::Util::CompositorOpenXR_D3D11::CreateLayer");
        return CompositorOpenXR_Direct3D::CreateLayer(device, desc, priority, layer);
    }

    bool CalculateLayerTexturePtrs(int32_t layerId) override {
        PROFILE_SCOPE("Yot::Util::CompositorOpenXR_D3D11::CalculateLayerTexturePtrs", 200);
        return CompositorOpenXR_Direct3D::CalculateLayerTexturePtrs(layerId);
    }

    bool GetLayerTexturePtr(int32_t layerId, int32_t stage, zdxEye eye, void** texture) override {
        PROFILE_SCOPE("Yot::Util::CompositorOpenXR_D3D11::GetLayerTexturePtr", 200);
        return CompositorOpenXR_Direct3D::GetLayerTexturePtr(layerId, stage, eye, texture);
    }

private:
    std::vector<const char*> GetRequiredGraphicsExtensions() const override {
        return {ExtensionName(Extension::KHR_D3D11_enable)};
    }

    const void* GetGraphicsBinding() override {
        // The atomic is read once, and the test below looks at the copy, so the device that is
        // checked is the one handed out. The result points into this object and lives no longer
        // than it.
        m_xrGraphicsBinding.device = m_device;
        return m_xrGraphicsBinding.device != nullptr ? &m_xrGraphicsBinding : nullptr;
    }

    zdxResult SetGraphicsDevice(void* device) override {
        if (device == nullptr) {
            LOG_ERROR("Device required");
            return zdxResult_InvalidArgument;
        }
        // The first device that is not null stays for good: passing it again succeeds, and a
        // different one is refused.
        if (m_device != nullptr && m_device != device) {
            LOG_ERROR("Device does not match the one initially specified");
            return zdxResult_InvalidArgument;
        }
        m_device = static_cast<ID3D11Device*>(device);
        return zdxResult_Success;
    }

    ComPtr<IUnknown> MakeTexturePtr(void* handle) const override {
        auto* texture = static_cast<ID3D11Texture2D*>(handle);
        const D3D11_SHADER_RESOURCE_VIEW_DESC viewDesc = DescribeView(*texture);
        // One load serves both the null test and the call.
        ID3D11Device* device = m_device;
        ComPtr<ID3D11ShaderResourceView> view;
        // Null makes CalculateLayerTexturePtrs return false; the stage is not cached, so a later
        // call tries it again.
        if (device == nullptr || FAILED(device->CreateShaderResourceView(texture, &viewDesc, view.GetAddressOf()))) {
            return nullptr;
        }
        return view;
    }

    XrGraphicsBindingD3D11KHR m_xrGraphicsBinding{XR_TYPE_GRAPHICS_BINDING_D3D11_KHR};
    /// The engine keeps it alive; we hold no reference.
    std::atomic<ID3D11Device*> m_device = nullptr;
};

}  // namespace

std::unique_ptr<CompositorOpenXR> MakeCompositorD3D11(const StartupArguments& arguments) {
    return std::make_unique<CompositorOpenXR_D3D11>(arguments);
}

}  // namespace Yot::Util
