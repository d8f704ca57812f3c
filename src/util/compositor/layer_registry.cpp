/*
 * Creates layers, keeps them under their ids, answers questions about them and removes them.
 * SetupLayer builds a layer completely before it registers it, and passthrough shapes also get a
 * counterpart in the passthrough manager. The map behind m_layers is the shared state: the getters
 * hold its lock while they copy handles or pointers out of a layer. Queued set-ups and
 * destructions end in the same SetupLayer and DestroyLayer as direct calls.
 */
#include <algorithm>

#include "util/compositor/compositor.h"
#include "util/log/log.h"
#include "util/profilerutils/profiler.h"

namespace Yot::Util {
namespace {

/// Makes the passthrough manager's side of a layer; a failure leaves no layer waiting for an id there.
zdxResult CreatePassthroughLayer(AspexMrManagerInterface& manager, zdxShape shape, int32_t layerId) {
    if (const zdxResult result = manager.CreatePassthroughLayer(shape, 0); result < 0) {
        return result;
    }
    const zdxResult result = manager.AssignLayerId(layerId);
    if (result < 0) {
        // The new layer has no id of its own yet, so it can only be named by the placeholder.
        manager.DestroyPassthroughLayer(AspexMrManagerInterface::kUnassignedLayerId);
    }
    return result;
}

// Tells whether the stage exists, not whether anything was copied: a null `out` is no failure.
bool CopyStage(const std::vector<void*>& stages, int32_t stage, void** out) {
    void* const* texture = FindStage(stages, stage);
    if (texture != nullptr && out != nullptr) {
        *out = *texture;
    }
    return texture != nullptr;
}

}  // namespace

// The id is written only once everything has succeeded. RunQueuedSetup relies on this, as its
// variable must still say kSetupFailed after a failure.
zdxResult Compositor::SetupLayer(void* device, const zdxLayerDesc& desc, int32_t priority, int32_t* layerId) {
    const ProfilerScope scope("Yot::Util::Compositor::SetupLayer");
    if (layerId == nullptr) {
        return zdxResult_InvalidArgument;
    }
    if (const zdxResult result = Before_SetupLayer(device); result < 0) {
        return result;
    }

    std::shared_ptr<Layer> layer;
    if (const zdxResult result = CreateLayer(device, desc, priority, layer); result < 0) {
        return result;
    }
    // Done before the layer is registered, while no other thread can find it. A mesh that cannot
    // be built stays empty and does not fail the set-up.
    if (desc.Shape == zdxShape_EyeFov && desc.Layout != zdxLayout_Mono) {
        for (const zdxEye eye : {zdxEye_Left, zdxEye_Right}) {
            layer->m_occlusionMeshes[eye] = BuildOcclusionMesh(eye);
        }
    }

    int32_t id = kNoLayer;
    if (const zdxResult result = RegisterLayer(std::move(layer), id); result < 0) {
        return result;
    }
    const zdxResult result = After_SetupLayer();
    if (result < 0) {
        // The layer is already registered, so it is taken out through DestroyLayer, which also
        // removes a passthrough counterpart.
        DestroyLayer(id);
        return result;
    }
    void* noDevice = nullptr;
    // Only the first device is kept: the exchange takes place only while none is recorded, and a
    // later set-up with another device does not replace it.
    m_graphicsDevice.compare_exchange_strong(noDevice, device);
    *layerId = id;
    return result;
}

zdxResult Compositor::RegisterLayer(std::shared_ptr<Layer> layer, int32_t& layerId) {
    const zdxShape shape = layer->m_desc.Shape;
    const auto manager = IsPassthroughShape(shape) ? GetPassthroughManager() : nullptr;
    // For other shapes the manager stays null, which also skips the manager's steps below.
    if (IsPassthroughShape(shape) && (manager == nullptr || !IsPassthroughSupported())) {
        return zdxResult_Unsupported;
    }

    // The manager gives an id to its newest layer, so its two steps must not interleave with another set-up's.
    const auto registry = m_layers.Lock();
    // The counter moves on even if the registration then fails, so a failed layer's id is not
    // handed out again. Commands and pending submits name layers by id alone and would otherwise
    // reach the wrong one.
    const auto entry = registry->layers.emplace(LayerRegistry::nextId++, std::move(layer)).first;
    if (manager != nullptr) {
        if (const zdxResult result = CreatePassthroughLayer(*manager, shape, entry->first); result < 0) {
            registry->layers.erase(entry);
            return result;
        }
    }
    layerId = entry->first;
    return zdxResult_Success;
}

// Asks for the mesh in two steps, first its size and then its contents. Each failure gives an
// empty mesh; a runtime that does not support the query is an expected case and is not logged.
CompositorLayer::OcclusionMesh Compositor::BuildOcclusionMesh(zdxEye eye) const {
    const bool symmetric = !m_legacy.appAsymmetricFov;
    StencilMesh mesh;
    if (const zdxResult result = SizeStencilMesh(eye, zdxStencilType_HiddenArea, symmetric, mesh); result < 0) {
        if (result != zdxResult_Unsupported) {
            LOG_ERROR("Error %d returns from GetViewportStencil when querying size", result);
        }
        return {};
    }
    if (const zdxResult result = FillStencilMesh(eye, zdxStencilType_HiddenArea, symmetric, mesh); result < 0) {
        LOG_ERROR("Error %d returns from GetViewportStencil when generating buffer", result);
        return {};
    }
    // The engine draws the mesh as it is, so an index beyond its vertices would have it read outside them.
    if (std::ranges::any_of(mesh.indices, [&](uint16_t index) { return index >= mesh.vertices.size(); })) {
        // With 4 vertices the indices 0 to 3 are valid, and a single 4 discards the whole mesh.
        return {};
    }
    // The indices are widened to 32 bits here because GetLayerOcclusionMesh hands out a pointer to
    // them in that form.
    return {std::move(mesh.vertices), {mesh.indices.begin(), mesh.indices.end()}};
}

zdxResult Compositor::SetupLayerDepth(void* device, zdxTextureFormat depthFormat, int32_t layerId) {
    const ProfilerScope scope("Yot::Util::Compositor::SetupLayerDepth");
    if (depthFormat == zdxTextureFormat_None) {
        return zdxResult_InvalidArgument;
    }
    // Held until the swap chain is made, so that the layer cannot be taken out of the registry
    // meanwhile.
    const auto registry = m_layers.Lock();
    Layer* layer = registry->Find(layerId);
    if (layer == nullptr) {
        return zdxResult_Success;  // engines rely on this
    }
    return layer->m_desc.Shape == zdxShape_EyeFov ? layer->CreateDepthSwapChain(device, depthFormat)
                                                  : zdxResult_WrongState;
}

zdxResult Compositor::DestroyLayer(int32_t layerId) {
    const ProfilerScope scope("Yot::Util::Compositor::DestroyLayer");
    // The registry is locked for this statement only. The extracted entry keeps the layer alive
    // until the function returns, so the manager and the hook below are called without that lock.
    const auto entry = m_layers.Lock()->layers.extract(layerId);
    // An unknown id is a failure, but After_DestroyLayer still runs for it.
    zdxResult result = entry ? zdxResult_Success : zdxResult_Failure;
    if (entry && IsPassthroughShape(entry.mapped()->m_desc.Shape)) {
        const auto composition = LockComposition();
        const auto manager = GetPassthroughManager();
        result = manager != nullptr ? manager->DestroyPassthroughLayer(layerId) : zdxResult_WrongState;
    }
    if (const zdxResult hookResult = After_DestroyLayer(); hookResult < 0) {
        // A failing hook is only logged; the caller gets the result of the destruction itself.
        LOG_ERROR("After_DestroyLayer() failed: %d", hookResult);
    }
    return result;
}

// Takes the queue, the composition and the registry in this order; the queue comes first in the
// enqueue functions too, and reversing the order could deadlock.
void Compositor::ReleaseLayers() {
    const auto queue = m_layerQueue.Lock();
    // A slot that is forgotten here sets its layer up anew at the engine's next enqueue call.
    std::erase_if(queue->ids, [](const auto& entry) { return entry.second > 0; });
    // The other commands name layers that are about to go. Set-ups that have not run stay,
    // together with their kSetupQueued entries, and make their layers at a later end.
    std::erase_if(queue->commands, [](const LayerCommand& command) { return command.type != LayerCommandType_Setup; });
    queue->pending.clear();
    m_legacyEyeLayerId = kNoLayer;

    const auto composition = LockComposition();
    m_layers.Lock()->layers.clear();
}

zdxResult Compositor::GetEyeFovLayerId(int32_t* layerId) const {
    if (layerId == nullptr) {
        return zdxResult_InvalidArgument;
    }
    const auto registry = m_layers.Lock();
    for (const auto& [id, layer] : registry->layers) {
        if (layer->m_desc.Shape == zdxShape_EyeFov) {
            *layerId = id;
            return zdxResult_Success;
        }
    }
    return zdxResult_Failure;
}

int32_t Compositor::GetLayerTextureStageCount(int32_t layerId) const {
    const auto registry = m_layers.Lock();
    const Layer* layer = registry->Find(layerId);
    // An unknown layer gives 1 and not an error, so the result does not tell whether the layer
    // exists.
    return layer != nullptr ? layer->StageCount() : 1;
}

// Foveation, motion vectors and motion depth are each asked for by a pair of pointers, and half a
// pair counts as not asked for. A failure can come after some outputs have been written, so the
// result must be checked before any of them is used.
zdxResult Compositor::GetLayerTexture(int32_t layerId, int32_t stage, zdxEye eye,
                                      const LayerTextureOutputs& out) const {
    const bool wantsFoveation = out.foveation != nullptr && out.foveationSize != nullptr;
    const bool wantsMotion = out.motionVector != nullptr && out.motionVectorAux != nullptr;
    const bool wantsMotionDepth = out.motionVectorDepth != nullptr && out.motionVectorDepthAux != nullptr;
    if (out.color == nullptr && out.depth == nullptr && !wantsFoveation && !wantsMotion && !wantsMotionDepth) {
        return zdxResult_InvalidArgument;
    }
    if (!IsEye(eye)) {
        LOG_ERROR("[GetLayerTexture] eye %d is neither left nor right", eye);
        return zdxResult_Failure;
    }

    const auto registry = m_layers.Lock();
    const Layer* layer = registry->Find(layerId);
    if (layer == nullptr) {
        return zdxResult_Failure;
    }
    if (layer->IsAndroidSurface()) {
        return zdxResult_WrongState;
    }

    const int32_t index = layer->SwapchainIndex(eye);
    // The colour stage must exist even if only other outputs are wanted; a depth stage is needed
    // only when depth is asked for.
    if (!CopyStage(layer->m_textureStages[index], stage, out.color) ||
        (out.depth != nullptr && !CopyStage(layer->m_depthTextureStages[index], stage, out.depth))) {
        return zdxResult_Failure;
    }
    if (wantsFoveation) {
        const auto* foveation = FindStage(layer->m_foveationImages[index], stage);
        if (foveation == nullptr) {
            return zdxResult_Failure;
        }
        *out.foveation = foveation->image;
        *out.foveationSize = foveation->size;
    }
    // Motion vectors and their depth come from the same record. A layer without one fails only if
    // either was asked for.
    const auto* motion = FindStage(layer->m_motionVectorImages[index], stage);
    if ((wantsMotion || wantsMotionDepth) && motion == nullptr) {
        return zdxResult_Failure;
    }
    if (wantsMotion) {
        *out.motionVector = motion->texture;
        *out.motionVectorAux = motion->textureAux;
    }
    if (wantsMotionDepth) {
        *out.motionVectorDepth = motion->depthTexture;
        *out.motionVectorDepthAux = motion->depthTextureAux;
    }
    return zdxResult_Success;
}

bool Compositor::GetLayerTexturePtr(int32_t layerId, int32_t stage, zdxEye eye, void** texture) {
    return GetLayerTexture(layerId, stage, eye, {.color = texture}) >= 0;
}

zdxResult Compositor::GetLayerAndroidSurfaceObject(int32_t layerId, void** surface) const {
    if (surface == nullptr) {
        return zdxResult_InvalidArgument;
    }
    const auto registry = m_layers.Lock();
    const Layer* layer = registry->Find(layerId);
    if (layer == nullptr) {
        return zdxResult_Failure;
    }
    // The reverse of GetLayerTexture, which refuses the layers that this function accepts.
    if (!layer->IsAndroidSurface()) {
        return zdxResult_WrongState;
    }
    *surface = layer->m_surfaceObject;
    return zdxResult_Success;
}

zdxResult Compositor::GetLayerOcclusionMesh(int32_t layerId, zdxEye eye, const zdxVector2f** vertices,
                                            int32_t* vertexCount, const int32_t** indices, int32_t* indexCount) const {
    if (vertices == nullptr || vertexCount == nullptr || indices == nullptr || indexCount == nullptr) {
        return zdxResult_InvalidArgument;
    }
    if (!IsEye(eye)) {
        LOG_ERROR("[GetLayerOcclusionMesh] eye %d is neither left nor right", eye);
        return zdxResult_Failure;
    }
    const auto registry = m_layers.Lock();
    const Layer* layer = registry->Find(layerId);
    if (layer == nullptr) {
        return zdxResult_Failure;
    }
    // The engine receives pointers into the layer's own arrays, not copies, so they last no longer
    // than the layer. A layer without a mesh still succeeds, with both counts at 0.
    const Layer::OcclusionMesh& mesh = layer->GetOcclusionMesh(eye);
    *vertices = mesh.vertices.data();
    *vertexCount = static_cast<int32_t>(mesh.vertices.size());
    *indices = mesh.indices.data();
    *indexCount = static_cast<int32_t>(mesh.indices.size());
    return zdxResult_Success;
}

void Compositor::UpdatePassthroughLayerVisibility(std::span<const zdxLayerSubmit> submits) const {
    // Without a manager there is nothing to update, and the call does nothing.
    if (const auto manager = GetPassthroughManager()) {
        manager->UpdateLayerVisibility(submits);
    }
}

}  // namespace Yot::Util
