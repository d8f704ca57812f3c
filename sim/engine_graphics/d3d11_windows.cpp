/*
 * Makes a Direct3D 11 device on the default hardware adapter and writes pictures straight into
 * textures through its immediate context.
 */
#include "sim/engine_graphics/device.h"
#include "sim/gpu/direct3d.h"

namespace Sim {
namespace {

class D3D11Device final : public EngineDevice {
public:
    D3D11Device() {
        CheckHResult(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0, D3D11_SDK_VERSION,
                                       &m_device, nullptr, &m_context),
                     "D3D11CreateDevice");
    }

    DeviceHandles Handles() const override { return {.api = zdxApiType_D3D11, .d3dDevice = m_device.Get()}; }

    void Draw(const Picture& picture, void* texture, uint32_t slice, int x, int y) override {
        auto* target = static_cast<ID3D11Texture2D*>(texture);
        D3D11_TEXTURE2D_DESC desc{};
        target->GetDesc(&desc);
        // The right and bottom edges are exclusive: a 64 by 32 picture at (10, 20) gives the box
        // from (10, 20) to (74, 52).
        const D3D11_BOX box{UINT(x), UINT(y), 0, UINT(x + picture.width), UINT(y + picture.height), 1};
        // Subresources count all mip levels of one slice before the next, so slice 2 of a texture
        // with 3 levels starts at 6.
        m_context->UpdateSubresource(target, slice * desc.MipLevels, &box, picture.pixels.data(), picture.RowBytes(),
                                     0);
    }

private:
    ComPtr<ID3D11Device> m_device;
    ComPtr<ID3D11DeviceContext> m_context;
};

}  // namespace

std::unique_ptr<EngineDevice> CreateD3D11Device() {
    return std::make_unique<D3D11Device>();
}

}  // namespace Sim
