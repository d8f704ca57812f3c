/*
 * Copies pictures to and from Direct3D 12 textures through a temporary buffer, and turns failed
 * HRESULTs into exceptions. BeginTransfer makes the buffer and an open command list, the caller
 * records one copy, and FinishTransfer submits it and blocks until the GPU is done. A transfer
 * expects the texture in the render target state and puts it back there, so that the next one
 * finds it as it needs it.
 */
#include "sim/gpu/direct3d.h"

#include <cstdio>
#include <stdexcept>

namespace Sim {
namespace {

// The barrier covers all subresources, so the whole texture must be in the old state, not just the
// slice that is copied.
void ChangeState(ID3D12GraphicsCommandList* commands, ID3D12Resource* texture, D3D12_RESOURCE_STATES from,
                 D3D12_RESOURCE_STATES to) {
    D3D12_RESOURCE_BARRIER barrier{D3D12_RESOURCE_BARRIER_TYPE_TRANSITION};
    barrier.Transition = {texture, D3D12_RESOURCE_BARRIER_ALL_SUBRESOURCES, from, to};
    commands->ResourceBarrier(1, &barrier);
}

void* Map(ID3D12Resource* buffer) {
    void* bytes = nullptr;
    CheckHResult(buffer->Map(0, nullptr, &bytes), "ID3D12Resource::Map");
    return bytes;
}

}  // namespace

void CheckHResult(HRESULT result, const char* what) {
    if (FAILED(result)) {
        char text[160];
        // The cast makes the argument fit %lx, so E_FAIL reads 0x80004005; a message too long for
        // the array is cut off.
        std::snprintf(text, sizeof(text), "%s failed with HRESULT 0x%08lx", what, static_cast<unsigned long>(result));
        throw std::runtime_error(text);
    }
}

// The two ends of a copy, and the open command list for it.
struct D3D12Queue::Transfer {
    // The GPU uses the buffer, the allocator and the list until the wait in FinishTransfer ends,
    // so a Transfer has to outlive that call.
    ComPtr<ID3D12Resource> buffer;
    D3D12_TEXTURE_COPY_LOCATION inBuffer{};
    D3D12_TEXTURE_COPY_LOCATION inTexture{};
    D3D12_RESOURCE_STATES textureState{};
    ComPtr<ID3D12CommandAllocator> allocator;
    ComPtr<ID3D12GraphicsCommandList> commands;
};

D3D12Queue::D3D12Queue(ID3D12Device* device, ID3D12CommandQueue* queue) : m_device(device), m_queue(queue) {
    // Starts at 0 like m_fenceValue, so the first transfer signals 1 and its wait cannot be met
    // too early.
    CheckHResult(device->CreateFence(0, D3D12_FENCE_FLAG_NONE, IID_PPV_ARGS(&m_fence)), "CreateFence");
}

ComPtr<ID3D12Resource> D3D12Queue::CreateResource(const D3D12_RESOURCE_DESC& desc, D3D12_HEAP_TYPE heap,
                                                  D3D12_RESOURCE_STATES state) const {
    const D3D12_HEAP_PROPERTIES properties{heap};
    ComPtr<ID3D12Resource> resource;
    CheckHResult(m_device->CreateCommittedResource(&properties, D3D12_HEAP_FLAG_NONE, &desc, state, nullptr,
                                                   IID_PPV_ARGS(&resource)),
                 "CreateCommittedResource");
    return resource;
}

void D3D12Queue::Upload(const Picture& picture, ID3D12Resource* texture, uint32_t slice, int x, int y) {
    const Transfer transfer = BeginTransfer(picture, texture, slice, D3D12_HEAP_TYPE_UPLOAD);
    // The rows of the buffer are padded, so the copy takes the pitch of the footprint rather than
    // the picture's own.
    picture.CopyTo(Map(transfer.buffer.Get()), transfer.inBuffer.PlacedFootprint.Footprint.RowPitch);
    transfer.buffer->Unmap(0, nullptr);
    transfer.commands->CopyTextureRegion(&transfer.inTexture, x, y, 0, &transfer.inBuffer, nullptr);
    FinishTransfer(transfer);
}

void D3D12Queue::Download(Picture& picture, ID3D12Resource* texture, uint32_t slice, int x, int y) {
    const Transfer transfer = BeginTransfer(picture, texture, slice, D3D12_HEAP_TYPE_READBACK);
    const D3D12_BOX box{UINT(x), UINT(y), 0, UINT(x + picture.width), UINT(y + picture.height), 1};
    transfer.commands->CopyTextureRegion(&transfer.inBuffer, 0, 0, 0, &transfer.inTexture, &box);
    FinishTransfer(transfer);
    // The buffer holds the pixels only after the wait in FinishTransfer, so mapping it sooner
    // could read stale bytes.
    picture.CopyFrom(Map(transfer.buffer.Get()), transfer.inBuffer.PlacedFootprint.Footprint.RowPitch);
    transfer.buffer->Unmap(0, nullptr);
}

D3D12Queue::Transfer D3D12Queue::BeginTransfer(const Picture& picture, ID3D12Resource* texture, uint32_t slice,
                                               D3D12_HEAP_TYPE heap) {
    constexpr UINT kAlignment = D3D12_TEXTURE_DATA_PITCH_ALIGNMENT;
    // Rounds up to the 256 bytes that Direct3D 12 demands of a row pitch: for 400 bytes, 655 / 256
    // gives 2, and so 512.
    const UINT rowPitch = (picture.RowBytes() + kAlignment - 1) / kAlignment * kAlignment;
    const bool uploading = heap == D3D12_HEAP_TYPE_UPLOAD;
    const D3D12_RESOURCE_DESC textureDesc = texture->GetDesc();
    const D3D12_RESOURCE_DESC bufferDesc{
        D3D12_RESOURCE_DIMENSION_BUFFER, 0, UINT64(rowPitch) * picture.height, 1, 1, 1, DXGI_FORMAT_UNKNOWN, {1, 0},
        D3D12_TEXTURE_LAYOUT_ROW_MAJOR};

    Transfer transfer;
    // Direct3D 12 requires these first states for the two heap types, and neither buffer may leave
    // its state, so only the texture gets barriers.
    transfer.buffer = CreateResource(bufferDesc, heap,
                                     uploading ? D3D12_RESOURCE_STATE_GENERIC_READ : D3D12_RESOURCE_STATE_COPY_DEST);
    transfer.inBuffer = {transfer.buffer.Get(), D3D12_TEXTURE_COPY_TYPE_PLACED_FOOTPRINT};
    transfer.inBuffer.PlacedFootprint.Footprint = {textureDesc.Format, UINT(picture.width), UINT(picture.height), 1,
                                                   rowPitch};
    transfer.inTexture = {texture, D3D12_TEXTURE_COPY_TYPE_SUBRESOURCE_INDEX};
    // Picks the top mip level of the slice: with 3 levels, slice 2 is subresource 6.
    transfer.inTexture.SubresourceIndex = slice * textureDesc.MipLevels;
    transfer.textureState = uploading ? D3D12_RESOURCE_STATE_COPY_DEST : D3D12_RESOURCE_STATE_COPY_SOURCE;

    CheckHResult(m_device->CreateCommandAllocator(D3D12_COMMAND_LIST_TYPE_DIRECT, IID_PPV_ARGS(&transfer.allocator)),
                 "CreateCommandAllocator");
    CheckHResult(m_device->CreateCommandList(0, D3D12_COMMAND_LIST_TYPE_DIRECT, transfer.allocator.Get(), nullptr,
                                             IID_PPV_ARGS(&transfer.commands)),
                 "CreateCommandList");
    // A new command list starts out open, so the barrier can be recorded at once, ahead of the
    // caller's copy.
    ChangeState(transfer.commands.Get(), texture, D3D12_RESOURCE_STATE_RENDER_TARGET, transfer.textureState);
    return transfer;
}

void D3D12Queue::FinishTransfer(const Transfer& transfer) {
    ChangeState(transfer.commands.Get(), transfer.inTexture.pResource, transfer.textureState,
                D3D12_RESOURCE_STATE_RENDER_TARGET);
    CheckHResult(transfer.commands->Close(), "ID3D12GraphicsCommandList::Close");
    ID3D12CommandList* list = transfer.commands.Get();
    m_queue->ExecuteCommandLists(1, &list);
    // Each transfer raises the value by one, so waiting for it covers this submission and not
    // merely an earlier one.
    CheckHResult(m_queue->Signal(m_fence.Get(), ++m_fenceValue), "ID3D12CommandQueue::Signal");
    // Without an event the call itself waits.
    CheckHResult(m_fence->SetEventOnCompletion(m_fenceValue, nullptr), "SetEventOnCompletion");
}

}  // namespace Sim
