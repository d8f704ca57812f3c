// The Direct3D 12 back end. The engine gives it a command queue, and a queued layer hands the engine its resources.
#include <d3d12.h>

#define XR_USE_GRAPHICS_API_D3D12
#include "util/compositoropenxr/runtime/direct3d_requirements.h"
#include "util/compositoropenxr_d3d/compositor_direct3d.h"
#include "util/profilerutils/profiler.h"

namespace Yot::Util {
namespace {

// Lets the shared code treat D3D12 images as SwapchainImage records; a size mismatch stops the
// build.
static_assert(sizeof(XrSwapchainImageD3D12KHR) == sizeof(SwapchainImage));
// The same guard for the requirements record, whose adapter LUID must sit where the shared struct
// has it.
static_assert(sizeof(XrGraphicsRequirementsD3D12KHR) == sizeof(Direct3DRequirements) &&
              offsetof(XrGraphicsRequirementsD3D12KHR, adapterLuid) == offsetof(Direct3DRequirements, adapterLuid));

// Kept by reference in the compositor and its layers, hence a constant with static lifetime.
constexpr CompositorOpenXR_Direct3D::Traits kTraits{
    {XR_TYPE_SWAPCHAIN_IMAGE_D3D12_KHR, kDirect3DColorUsage, kDirect3DDepthUsage, ToDxgiFormat,
     "CompositorOpenXR_D3D12::Layer::Initialize(): CreateSwapchain",
     "CompositorOpenXR_D3D12::Layer::CreateDepthSwapChain(): [depthStencil] CreateSwapchain", "m_textureStages"},
    "Yot::Util::CompositorOpenXR_D3D12::Layer::Initialize",
    "Yot::Util::CompositorOpenXR_D3D12::Layer::CreateDepthSwapChain"};

// Differs from a device-based back end in its input: the engine passes a command queue, and the
// device is derived from it. The public overrides add profiling and leave the work to the base.
class CompositorOpenXR_D3D12 final : public CompositorOpenXR_Direct3D {
public:
    explicit CompositorOpenXR_D3D12(const StartupArguments& arguments) : CompositorOpenXR_Direct3D(arguments, kTraits) {
        // For this back end the d3dDevice argument carries an ID3D12CommandQueue, not a device.
        SetGraphicsDevice(arguments.d3dDevice);
    }

    zdxResult CreateLayer(void* device, const zdxLayerDesc& desc, int32_t priority,
                          std::shared_ptr<Compositor::Layer>& layer) override {
        PROFILE_SCOPE("Yot::Util::CompositorOpenXR_D3D12::CreateLayer", 200);
        return CompositorOpenXR_Direct3D::CreateLayer(device, desc, priority, layer);
    }

    bool CalculateLayerTexturePtrs(int32_t layerId) override {
        PROFILE_SCOPE("Yot::Util::CompositorOpenXR_D3D12::CalculateLayerTexturePtrs", 200);
        return CompositorOpenXR_Direct3D::CalculateLayerTexturePtrs(layerId);
    }

    bool GetLayerTexturePtr(int32_t layerId, int32_t stage, zdxEye eye, void** texture) override {
        PROFILE_SCOPE("Yot::Util::CompositorOpenXR_D3D12::GetLayerTexturePtr", 200);
        return CompositorOpenXR_Direct3D::GetLayerTexturePtr(layerId, stage, eye, texture);
    }

private:
    std::vector<const char*> GetRequiredGraphicsExtensions() const override {
        return {ExtensionName(Extension::KHR_D3D12_enable)};
    }

    const void* GetGraphicsBinding() override {
        // The device is null until a queue has arrived and DeriveDeviceObjects has succeeded, so
        // the test below refuses a binding before that.
        m_xrGraphicsBinding.device = m_device.Get();
        m_xrGraphicsBinding.queue = m_commandQueue;
        return m_xrGraphicsBinding.device != nullptr ? &m_xrGraphicsBinding : nullptr;
    }

    zdxResult SetGraphicsDevice(void* commandQueue) override {
        // A missing queue is no error here: nothing changes, and a queue can still be given later.
        if (commandQueue == nullptr) {
            LOG_INFO("commandQueue is null");
            return zdxResult_Success;
        }
        if (m_commandQueue == nullptr) {
            // Stored before the derivation, because DeriveDeviceObjects reads the member.
            m_commandQueue = static_cast<ID3D12CommandQueue*>(commandQueue);
            return DeriveDeviceObjects() ? zdxResult_Success : zdxResult_OperationFailed;
        }
        // Once set, the queue cannot be swapped, since the device, allocator and list all come
        // from it.
        if (m_commandQueue != commandQueue) {
            LOG_ERROR("commandQueue does not match the one initially specified");
            return zdxResult_InvalidArgument;
        }
        return zdxResult_Success;
    }

    /// All three, or none.
    bool DeriveDeviceObjects() {
        // The allocator and the list must be of the same type, so both take it from here.
        constexpr D3D12_COMMAND_LIST_TYPE kType = D3D12_COMMAND_LIST_TYPE_DIRECT;
        ComPtr<ID3D12Device> device;
        ComPtr<ID3D12CommandAllocator> allocator;
        ComPtr<ID3D12GraphicsCommandList> list;
        // The order matters: the queue yields the device, the device the allocator, and the list
        // needs both. The first failure ends the chain, and the local pointers release whatever
        // was made.
        if (FAILED(m_commandQueue->GetDevice(IID_PPV_ARGS(device.GetAddressOf()))) ||
            FAILED(device->CreateCommandAllocator(kType, IID_PPV_ARGS(allocator.GetAddressOf()))) ||
            FAILED(device->CreateCommandList(0, kType, allocator.Get(), nullptr, IID_PPV_ARGS(list.GetAddressOf())))) {
            return false;
        }
        // The members are assigned only after all three calls succeeded, which keeps them all set
        // or all null.
        m_device = device;
        m_commandAllocator = allocator;
        m_commandList = list;
        return true;
    }

    // No view is needed, so the resource itself is returned. Making a ComPtr from the raw pointer
    // adds a reference, which the layer's m_texturePtrs then holds.
    ComPtr<IUnknown> MakeTexturePtr(void* texture) const override { return static_cast<ID3D12Resource*>(texture); }

    XrGraphicsBindingD3D12KHR m_xrGraphicsBinding{XR_TYPE_GRAPHICS_BINDING_D3D12_KHR};
    /// The engine keeps it alive; we hold no reference.
    ID3D12CommandQueue* m_commandQueue = nullptr;
    ComPtr<ID3D12Device> m_device;
    ComPtr<ID3D12CommandAllocator> m_commandAllocator;
    ComPtr<ID3D12GraphicsCommandList> m_commandList;
};

}  // namespace

std::unique_ptr<CompositorOpenXR> MakeCompositorD3D12(const StartupArguments& arguments) {
    return std::make_unique<CompositorOpenXR_D3D12>(arguments);
}

}  // namespace Yot::Util
