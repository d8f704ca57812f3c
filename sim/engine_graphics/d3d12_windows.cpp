/*
 * Makes a Direct3D 12 device with one command queue, and leaves the copying of pictures, with its
 * waits, to D3D12Queue.
 */
#include "sim/engine_graphics/device.h"
#include "sim/gpu/direct3d.h"

namespace Sim {
namespace {

class D3D12Device final : public EngineDevice {
public:
    D3D12Device(ID3D12Device* device, ID3D12CommandQueue* queue) : m_commandQueue(queue), m_queue(device, queue) {}

    DeviceHandles Handles() const override { return {.api = zdxApiType_D3D12, .d3dDevice = m_commandQueue}; }

    void Draw(const Picture& picture, void* texture, uint32_t slice, int x, int y) override {
        m_queue.Upload(picture, static_cast<ID3D12Resource*>(texture), slice, x, y);
    }

private:
    ID3D12CommandQueue* m_commandQueue;  // kept alive by m_queue
    D3D12Queue m_queue;
};

}  // namespace

std::unique_ptr<EngineDevice> CreateD3D12Device() {
    ComPtr<ID3D12Device> device;
    CheckHResult(D3D12CreateDevice(nullptr, D3D_FEATURE_LEVEL_11_0, IID_PPV_ARGS(&device)), "D3D12CreateDevice");
    // The type has to match the direct command lists that D3D12Queue submits to it.
    const D3D12_COMMAND_QUEUE_DESC desc{D3D12_COMMAND_LIST_TYPE_DIRECT};
    ComPtr<ID3D12CommandQueue> queue;
    CheckHResult(device->CreateCommandQueue(&desc, IID_PPV_ARGS(&queue)), "CreateCommandQueue");
    // The constructor takes bare pointers; the ComPtrs in m_queue add their own references before
    // the local ones are released here.
    return std::make_unique<D3D12Device>(device.Get(), queue.Get());
}

}  // namespace Sim
