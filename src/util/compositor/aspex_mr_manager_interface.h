#pragma once

#include <zendrix/layers.h>
#include <zendrix/passthrough.h>

#include <limits>
#include <span>

struct XrCompositionLayerPassthroughZQ;

namespace Yot::Util {

class Compositor;

/// The passthrough manager as the compositor and the exported functions see it. Each operation takes the manager's
/// mutex, which comes after all of the compositor's locks.
class AspexMrManagerInterface {
public:
    /// The id of a passthrough layer between CreatePassthroughLayer and AssignLayerId.
    static constexpr int32_t kUnassignedLayerId = std::numeric_limits<int32_t>::min();

    virtual ~AspexMrManagerInterface() = default;

    virtual zdxResult Initialize() = 0;
    virtual zdxResult Shutdown() = 0;
    /// The compositor is being destroyed; its session has already ended.
    virtual void DetachCompositor(const Compositor* compositor) = 0;
    /// A session was created.
    virtual void OnVrModeEnter() = 0;
    /// The session is about to be destroyed, and the compositor's layers with it.
    virtual void OnVrModeLeave() = 0;
    /// The session is gone already, so the OnVrModeLeave that follows must not call the runtime.
    virtual void OnSessionLost() = 0;
    virtual zdxResult GetInitializationState() const = 0;
    virtual bool IsShutDown() const = 0;

    virtual zdxResult CreatePassthroughLayer(zdxShape shape, uint64_t flags) = 0;
    virtual zdxResult AssignLayerId(int32_t layerId) = 0;
    virtual zdxResult DestroyPassthroughLayer(int32_t layerId) = 0;
    /// Resumes the passthrough layers among a frame's submits and pauses the others.
    virtual zdxResult UpdateLayerVisibility(std::span<const zdxLayerSubmit> submits) = 0;
    /// Called by every tracking update, to send the geometry transforms again after a recenter.
    virtual zdxResult OnReferenceSpaceUpdate() = 0;
    virtual zdxResult ConfigureLayerOpenXr(int32_t layerId, XrCompositionLayerPassthroughZQ& layer) = 0;

    virtual zdxResult CreateTriangleMesh(uint32_t reserved, const zdxVector3f* vertices, uint32_t vertexCount,
                                         const uint32_t* indices, uint32_t triangleCount, uint64_t* mesh) = 0;
    virtual zdxResult DestroyTriangleMesh(uint64_t mesh) = 0;
    virtual zdxResult AddPassthroughSurfaceGeometry(int32_t layerId, uint64_t mesh, const float* matrix,
                                                    uint64_t* instance) = 0;
    virtual zdxResult DestroyPassthroughGeometryInstance(uint64_t instance) = 0;
    virtual zdxResult UpdatePassthroughSurfaceGeometryTransform(uint64_t instance, const float* matrix) = 0;
    virtual zdxResult SetPassthroughStyle(int32_t layerId, const zdxAspexPassthroughStyle& style) = 0;
    virtual zdxResult SetPassthroughKeyboardHandsIntensity(int32_t layerId,
                                                           const zdxAspexKeyboardHandsIntensity& intensity) = 0;
};

}  // namespace Yot::Util
