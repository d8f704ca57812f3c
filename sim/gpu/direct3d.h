// What the headset and the engines both do with Direct3D devices. A failed call throws std::runtime_error.
#pragma once

#include <d3d11.h>
#include <d3d12.h>
#include <wrl/client.h>

#include "sim/gpu/picture.h"

namespace Sim {

using Microsoft::WRL::ComPtr;

void CheckHResult(HRESULT result, const char* what);

// Runs copies on a queue and waits for them. Textures rest in D3D12_RESOURCE_STATE_RENDER_TARGET, as OpenXR has it.
class D3D12Queue {
public:
    D3D12Queue(ID3D12Device* device, ID3D12CommandQueue* queue);

    ComPtr<ID3D12Resource> CreateResource(const D3D12_RESOURCE_DESC& desc, D3D12_HEAP_TYPE heap,
                                          D3D12_RESOURCE_STATES state) const;

    // Between a picture and the same size of area at (x, y) of a texture with four bytes per pixel.
    void Upload(const Picture& picture, ID3D12Resource* texture, uint32_t slice, int x, int y);
    void Download(Picture& picture, ID3D12Resource* texture, uint32_t slice, int x, int y);

private:
    struct Transfer;

    Transfer BeginTransfer(const Picture& picture, ID3D12Resource* texture, uint32_t slice, D3D12_HEAP_TYPE heap);
    void FinishTransfer(const Transfer& transfer);

    ComPtr<ID3D12Device> m_device;
    ComPtr<ID3D12CommandQueue> m_queue;
    ComPtr<ID3D12Fence> m_fence;
    UINT64 m_fenceValue = 0;
};

}  // namespace Sim
