#pragma once

#include <zendrix/layers.h>

#include <atomic>
#include <map>
#include <memory>
#include <vector>

#include "util/base/reported_faults.h"
#include "util/compositor/frame_state.h"

namespace Yot::Util {

bool IsPassthroughShape(zdxShape shape);

/// A registered layer. The registry and any frame that is composing it share it; the layer mutex guards what changes
/// after set-up.
class CompositorLayer {
public:
    struct FoveationImage {
        void* image = nullptr;
        zdxSizei size{};
    };

    struct MotionVectorImages {
        void* texture = nullptr;
        void* textureAux = nullptr;
        void* depthTexture = nullptr;
        void* depthTextureAux = nullptr;
    };

    struct OcclusionMesh {
        std::vector<zdxVector2f> vertices;
        std::vector<int32_t> indices;
    };

    CompositorLayer(const zdxLayerDesc& desc, int32_t priority);
    virtual ~CompositorLayer() = default;

    CompositorLayer(const CompositorLayer&) = delete;
    CompositorLayer& operator=(const CompositorLayer&) = delete;

    virtual zdxResult CommitTextureSwapChain(int32_t /*stage*/, int32_t /*stageCount*/) { return zdxResult_Success; }
    virtual zdxResult CreateDepthSwapChain(void* /*device*/, zdxTextureFormat) { return zdxResult_Unsupported; }
    virtual zdxResult Reserved() { return zdxResult_Unsupported; }
    virtual zdxResult UpdateLayerFlags(uint32_t /*oldFlags*/, uint32_t /*newFlags*/) { return zdxResult_Unsupported; }

    /// Only the stereo layout has a swapchain for each eye.
    int32_t SwapchainCount() const { return m_desc.Layout == zdxLayout_Stereo ? kEyeCount : 1; }
    int32_t SwapchainIndex(zdxEye eye) const { return eye == zdxEye_Right ? SwapchainCount() - 1 : 0; }

    /// At least 1, so that it can divide a frame index.
    int32_t StageCount() const;

    bool IsAndroidSurface() const { return (m_desc.LayerFlags & zdxLayerFlag_AndroidSurface) != 0; }

    const OcclusionMesh& GetOcclusionMesh(zdxEye eye) const { return m_occlusionMeshes[eye == zdxEye_Right ? 1 : 0]; }

    const zdxLayerDesc m_desc;
    int32_t m_priority;

    // By swapchain index, then by stage. The handles are the runtime's.
    std::vector<void*> m_textureStages[kEyeCount];
    std::vector<void*> m_depthTextureStages[kEyeCount];
    std::vector<FoveationImage> m_foveationImages[kEyeCount];
    std::vector<MotionVectorImages> m_motionVectorImages[kEyeCount];

    OcclusionMesh m_occlusionMeshes[kEyeCount];
    void* m_surfaceObject = nullptr;

    /// The faults for which the end of frame left the layer out, logged once while they last. They belong to this
    /// layer and end with it. Used only by the thread that ends frames, inside an end of frame.
    ReportedFaults m_reportedFaults;
};

/// The entry of a per-stage list, or null when the list has no such stage.
template <class List>
auto* FindStage(List& stages, int32_t stage) {
    return stage >= 0 && static_cast<size_t>(stage) < stages.size() ? stages.data() + stage : nullptr;
}

struct LayerRegistry {
    /// In the order of set-up. Ids start at 1 and are not reused for the life of the process, so that an id kept
    /// from before a shutdown names no layer of the next initialization.
    std::map<int32_t, std::shared_ptr<CompositorLayer>> layers;
    inline static std::atomic<int32_t> nextId = 1;

    /// For a caller that uses the layer after letting go of the registry: it lives while the caller shares it, also
    /// once it is destroyed. Null for an unregistered id.
    std::shared_ptr<CompositorLayer> Share(int32_t layerId) const {
        const auto entry = layers.find(layerId);
        return entry != layers.end() ? entry->second : nullptr;
    }

    /// Null for an unregistered id. Valid while the registry stays locked.
    CompositorLayer* Find(int32_t layerId) const { return Share(layerId).get(); }

    /// Every layer, in the order of set-up, as Share gives them.
    template <class List>
    void ShareAll(List& shared) const {
        for (const auto& [layerId, layer] : layers) {
            shared.push_back(layer);
        }
    }
};

/// Where Compositor::GetLayerTexture writes. Each pair is written only when both its pointers are given.
struct LayerTextureOutputs {
    void** color = nullptr;
    void** depth = nullptr;
    void** foveation = nullptr;
    zdxSizei* foveationSize = nullptr;
    void** motionVector = nullptr;
    void** motionVectorAux = nullptr;
    void** motionVectorDepth = nullptr;
    void** motionVectorDepthAux = nullptr;
};

}  // namespace Yot::Util
