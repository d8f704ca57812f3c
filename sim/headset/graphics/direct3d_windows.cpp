// XR_KHR_D3D11_enable and XR_KHR_D3D12_enable.

#include "sim/gpu/direct3d.h"

#include <dxgi.h>

#include <bit>

#define XR_USE_GRAPHICS_API_D3D11
#define XR_USE_GRAPHICS_API_D3D12

#include "sim/headset/framework/feature.h"
#include "sim/headset/graphics/graphics.h"
#include "sim/headset/system.h"

namespace Sim {
namespace {

// Both Direct3D versions return this one table, since DXGI formats are common to them. The sRGB
// and the linear variant of a layout share a kind, because the kind tells the order of the
// channels and not how they are encoded.
constexpr Format kFormats[] = {
    {DXGI_FORMAT_R8G8B8A8_UNORM_SRGB, FormatKind::Rgba8},
    {DXGI_FORMAT_B8G8R8A8_UNORM_SRGB, FormatKind::Bgra8},
    {DXGI_FORMAT_R8G8B8A8_UNORM, FormatKind::Rgba8},
    {DXGI_FORMAT_B8G8R8A8_UNORM, FormatKind::Bgra8},
    {DXGI_FORMAT_R16G16B16A16_FLOAT, FormatKind::OtherColor},
    {DXGI_FORMAT_R11G11B10_FLOAT, FormatKind::OtherColor},
    {DXGI_FORMAT_D16_UNORM, FormatKind::Depth},
    {DXGI_FORMAT_D24_UNORM_S8_UINT, FormatKind::Depth},
    {DXGI_FORMAT_D32_FLOAT, FormatKind::Depth},
    {DXGI_FORMAT_D32_FLOAT_S8X24_UINT, FormatKind::Depth},
};

// A runtime hands out typeless textures wherever a format can be viewed in more than one way.
DXGI_FORMAT TextureFormat(int64_t format) {
    switch (format) {
        case DXGI_FORMAT_R8G8B8A8_UNORM_SRGB:
        case DXGI_FORMAT_R8G8B8A8_UNORM: return DXGI_FORMAT_R8G8B8A8_TYPELESS;
        case DXGI_FORMAT_B8G8R8A8_UNORM_SRGB:
        case DXGI_FORMAT_B8G8R8A8_UNORM: return DXGI_FORMAT_B8G8R8A8_TYPELESS;
        // A texture with a typed depth format cannot also be a shader resource in Direct3D 11, and
        // D3D11Image binds every image as one. The typeless format allows both views: R32_TYPELESS
        // can be seen as D32_FLOAT when written and as R32_FLOAT when sampled.
        case DXGI_FORMAT_D16_UNORM: return DXGI_FORMAT_R16_TYPELESS;
        case DXGI_FORMAT_D24_UNORM_S8_UINT: return DXGI_FORMAT_R24G8_TYPELESS;
        case DXGI_FORMAT_D32_FLOAT: return DXGI_FORMAT_R32_TYPELESS;
        case DXGI_FORMAT_D32_FLOAT_S8X24_UINT: return DXGI_FORMAT_R32G8X24_TYPELESS;
        // The two float colour formats of kFormats end here and keep their type.
        default: return static_cast<DXGI_FORMAT>(format);
    }
}

// Goes by the requested usage alone and does not look at the format. Both image classes choose
// between a depth buffer and a render target with it.
bool IsDepth(const XrSwapchainCreateInfo& info) {
    return (info.usageFlags & XR_SWAPCHAIN_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT) != 0;
}

class D3D11Image final : public Image {
public:
    D3D11Image(ID3D11Device* device, const XrSwapchainCreateInfo& info) : m_device(device) {
        m_desc.Width = info.width;
        m_desc.Height = info.height;
        m_desc.MipLevels = info.mipCount;
        // The faces of a cube are ordinary array slices, so an array of 2 cubes with 6 faces each
        // needs 12 slices. The TEXTURECUBE flag below only permits viewing them as cubes.
        m_desc.ArraySize = info.arraySize * info.faceCount;
        m_desc.Format = TextureFormat(info.format);
        m_desc.SampleDesc.Count = info.sampleCount;
        // Sampling is possible for every image, while depth and render target exclude each other.
        // Usage and sample quality stay at the zero of m_desc, which means a default texture that
        // the CPU cannot map.
        m_desc.BindFlags =
            D3D11_BIND_SHADER_RESOURCE | (IsDepth(info) ? D3D11_BIND_DEPTH_STENCIL : D3D11_BIND_RENDER_TARGET);
        m_desc.MiscFlags = info.faceCount > 1 ? D3D11_RESOURCE_MISC_TEXTURECUBE : 0;
        CheckHResult(device->CreateTexture2D(&m_desc, nullptr, &m_texture), "CreateTexture2D");
    }

    void* Native() const override { return m_texture.Get(); }

    // The image itself cannot be mapped, so the wanted rectangle goes through a staging texture
    // made for this one call. The picture's own width and height set the size of the copy, and the
    // rectangle has to lie within the image.
    void Download(Picture& picture, uint32_t slice, int x, int y) const override {
        // The staging texture takes the image's typeless format, because a region copy converts
        // nothing and needs formats of the same family. A staging texture may have no bind flags,
        // hence the 0 after the usage.
        const D3D11_TEXTURE2D_DESC desc{
            UINT(picture.width),  UINT(picture.height), 1, 1, m_desc.Format, {1, 0}, D3D11_USAGE_STAGING, 0,
            D3D11_CPU_ACCESS_READ};
        ComPtr<ID3D11Texture2D> staging;
        CheckHResult(m_device->CreateTexture2D(&desc, nullptr, &staging), "CreateTexture2D");
        ComPtr<ID3D11DeviceContext> context;
        m_device->GetImmediateContext(&context);
        // The right, bottom and back edges are exclusive: x = 10 with a width of 4 covers columns
        // 10 to 13. Front 0 and back 1 select the single depth layer of a 2D texture.
        const D3D11_BOX box{UINT(x), UINT(y), 0, UINT(x + picture.width), UINT(y + picture.height), 1};
        // Subresources are numbered mip by mip within each slice. With 3 mip levels, slice 2
        // starts at subresource 6, which is its largest mip.
        context->CopySubresourceRegion(staging.Get(), 0, 0, 0, 0, m_texture.Get(), slice * m_desc.MipLevels, &box);
        D3D11_MAPPED_SUBRESOURCE mapped{};
        // Without the do-not-wait flag, Map blocks until the GPU has finished the copy queued
        // above, so the pixels are complete when it returns.
        CheckHResult(context->Map(staging.Get(), 0, D3D11_MAP_READ, 0, &mapped), "ID3D11DeviceContext::Map");
        // Rows may be padded, so the pitch goes along with the data. The pointer is valid only
        // until Unmap, which is why the copy has to come first.
        picture.CopyFrom(mapped.pData, mapped.RowPitch);
        context->Unmap(staging.Get(), 0);
    }

private:
    // Holds no reference of its own. The D3D11Graphics that made the image holds one, and Download
    // needs the device to be alive.
    ID3D11Device* m_device;
    // Kept after construction because Download needs the format and the mip count.
    D3D11_TEXTURE2D_DESC m_desc{};
    ComPtr<ID3D11Texture2D> m_texture;
};

class D3D11Graphics final : public Graphics {
public:
    explicit D3D11Graphics(ID3D11Device* device) : m_device(device) {}

    std::span<const Format> Formats() const override { return kFormats; }
    XrStructureType ImageStructureType() const override { return XR_TYPE_SWAPCHAIN_IMAGE_D3D11_KHR; }

    std::unique_ptr<Image> CreateImage(const XrSwapchainCreateInfo& info) override {
        return std::make_unique<D3D11Image>(m_device.Get(), info);
    }

private:
    // Taking the engine's pointer into a ComPtr adds a reference, so the device lives at least as
    // long as this object.
    ComPtr<ID3D11Device> m_device;
};

class D3D12Image final : public Image {
public:
    D3D12Image(D3D12Queue& queue, const XrSwapchainCreateInfo& info) : m_queue(queue) {
        // The members not set below stay zero, which leaves the alignment and the memory layout to
        // the driver.
        D3D12_RESOURCE_DESC desc{D3D12_RESOURCE_DIMENSION_TEXTURE2D};
        desc.Width = info.width;
        desc.Height = info.height;
        // Direct3D 12 keeps these two counts in 16 bits, hence the casts. As in D3D11Image, cube
        // faces count as slices, but there is no cube flag to set here.
        desc.DepthOrArraySize = static_cast<UINT16>(info.arraySize * info.faceCount);
        desc.MipLevels = static_cast<UINT16>(info.mipCount);
        desc.Format = TextureFormat(info.format);
        desc.SampleDesc.Count = info.sampleCount;
        desc.Flags = IsDepth(info) ? D3D12_RESOURCE_FLAG_ALLOW_DEPTH_STENCIL : D3D12_RESOURCE_FLAG_ALLOW_RENDER_TARGET;
        // The engine receives swapchain images ready for rendering, so the texture starts in the
        // state that matches its flag. Another initial state would make the engine's first barrier
        // or draw disagree with the real one.
        m_texture =
            queue.CreateResource(desc, D3D12_HEAP_TYPE_DEFAULT,
                                 IsDepth(info) ? D3D12_RESOURCE_STATE_DEPTH_WRITE : D3D12_RESOURCE_STATE_RENDER_TARGET);
    }

    void* Native() const override { return m_texture.Get(); }

    void Download(Picture& picture, uint32_t slice, int x, int y) const override {
        m_queue.Download(picture, m_texture.Get(), slice, x, y);
    }

private:
    // Refers to the queue inside the D3D12Graphics that made the image, so that object has to
    // outlive its images.
    D3D12Queue& m_queue;
    ComPtr<ID3D12Resource> m_texture;
};

class D3D12Graphics final : public Graphics {
public:
    explicit D3D12Graphics(const XrGraphicsBindingD3D12KHR& binding) : m_queue(binding.device, binding.queue) {}

    std::span<const Format> Formats() const override { return kFormats; }
    XrStructureType ImageStructureType() const override { return XR_TYPE_SWAPCHAIN_IMAGE_D3D12_KHR; }

    std::unique_ptr<Image> CreateImage(const XrSwapchainCreateInfo& info) override {
        return std::make_unique<D3D12Image>(m_queue, info);
    }

private:
    D3D12Queue m_queue;
};

// BindGraphics finds the structure by the type this function was registered with, and the cast
// relies on that.
std::unique_ptr<Graphics> BindD3D11(const void* structure) {
    const auto& binding = *static_cast<const XrGraphicsBindingD3D11KHR*>(structure);
    Require(binding.device != nullptr, XR_ERROR_GRAPHICS_DEVICE_INVALID, "the device is null");
    // Records the binding for the rest of the simulator once the device is known not to be null.
    // The queue stays null, as Direct3D 11 has none to pass.
    State<GraphicsBinding>() = {binding.type, binding.device};
    return std::make_unique<D3D11Graphics>(binding.device);
}

std::unique_ptr<Graphics> BindD3D12(const void* structure) {
    const auto& binding = *static_cast<const XrGraphicsBindingD3D12KHR*>(structure);
    Require(binding.device != nullptr && binding.queue != nullptr, XR_ERROR_GRAPHICS_DEVICE_INVALID,
            "the device or the queue is null");
    State<GraphicsBinding>() = {binding.type, binding.device, binding.queue};
    return std::make_unique<D3D12Graphics>(binding);
}

// The engine is expected to create its device on the adapter named here. A scripted value wins,
// and then DXGI is not asked at all.
LUID AdapterLuid() {
    if (const auto scripted = State<GraphicsRequirements>().adapterLuid) {
        // Both types have 8 bytes, and the low half of the number becomes LowPart:
        // 0x0000000200000001 gives LowPart 1 and HighPart 2.
        return std::bit_cast<LUID>(*scripted);
    }
    ComPtr<IDXGIFactory1> factory;
    CheckHResult(CreateDXGIFactory1(IID_PPV_ARGS(&factory)), "CreateDXGIFactory1");
    ComPtr<IDXGIAdapter> adapter;
    CheckHResult(factory->EnumAdapters(0, &adapter), "EnumAdapters");
    DXGI_ADAPTER_DESC desc{};
    CheckHResult(adapter->GetDesc(&desc), "IDXGIAdapter::GetDesc");
    return desc.AdapterLuid;
}

// Type is what the caller's structure has to carry, whereas BindingType is the key under which
// BindGraphics later looks for the note. Mixing them up would leave the session refused.
template <class Requirements, XrStructureType Type, XrStructureType BindingType>
XrResult GetRequirements(XrInstance instance, XrSystemId systemId, Requirements* requirements) {
    CheckSystem(instance, systemId);
    // Checked comes before the plain write through the pointer on the next line.
    Checked(requirements, Type).adapterLuid = AdapterLuid();
    requirements->minFeatureLevel = D3D_FEATURE_LEVEL_11_0;
    NoteRequirementsAsked(BindingType);
    return XR_SUCCESS;
}

constexpr auto GetD3D11GraphicsRequirementsKHR =
    GetRequirements<XrGraphicsRequirementsD3D11KHR, XR_TYPE_GRAPHICS_REQUIREMENTS_D3D11_KHR,
                    XR_TYPE_GRAPHICS_BINDING_D3D11_KHR>;
constexpr auto GetD3D12GraphicsRequirementsKHR =
    GetRequirements<XrGraphicsRequirementsD3D12KHR, XR_TYPE_GRAPHICS_REQUIREMENTS_D3D12_KHR,
                    XR_TYPE_GRAPHICS_BINDING_D3D12_KHR>;

SIM_FEATURE {
    AddGraphicsApi(XR_TYPE_GRAPHICS_BINDING_D3D11_KHR, XR_KHR_D3D11_ENABLE_EXTENSION_NAME, BindD3D11);
    AddGraphicsApi(XR_TYPE_GRAPHICS_BINDING_D3D12_KHR, XR_KHR_D3D12_ENABLE_EXTENSION_NAME, BindD3D12);
    SIM_ENTRY(GetD3D11GraphicsRequirementsKHR, XR_KHR_D3D11_ENABLE_EXTENSION_NAME).afterFailure = [](XrResult) {
        // A call that failed is noted too, so that creating a session afterwards is not refused
        // for a missing requirements call.
        NoteRequirementsAsked(XR_TYPE_GRAPHICS_BINDING_D3D11_KHR);
    };
    SIM_ENTRY(GetD3D12GraphicsRequirementsKHR, XR_KHR_D3D12_ENABLE_EXTENSION_NAME).afterFailure = [](XrResult) {
        NoteRequirementsAsked(XR_TYPE_GRAPHICS_BINDING_D3D12_KHR);
    };
}

}  // namespace
}  // namespace Sim
