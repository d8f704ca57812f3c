#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "util/aspexmrmanager/transform.h"
#include "util/compositor/aspex_mr_manager_interface.h"
#include "util/compositoropenxr/runtime/dispatch.h"

#define PASSTHROUGH_REQUIRED_ENTRIES(X) \
    X(xrCreatePassthroughZQ)            \
    X(xrDestroyPassthroughZQ)           \
    X(xrPassthroughStartZQ)             \
    X(xrPassthroughPauseZQ)             \
    X(xrCreatePassthroughLayerZQ)       \
    X(xrDestroyPassthroughLayerZQ)      \
    X(xrPassthroughLayerPauseZQ)        \
    X(xrPassthroughLayerResumeZQ)       \
    X(xrPassthroughLayerSetStyleZQ)     \
    X(xrCreateGeometryInstanceZQ)       \
    X(xrDestroyGeometryInstanceZQ)      \
    X(xrGeometryInstanceSetTransformZQ)

// Those of the extensions that passthrough works without.
#define PASSTHROUGH_OPTIONAL_ENTRIES(X) \
    X(xrCreateTriangleMeshZQ)           \
    X(xrDestroyTriangleMeshZQ)          \
    X(xrPassthroughLayerSetKeyboardHandsIntensityZQ)

namespace Yot::Util {

class CompositorOpenXR;

/// Puts the headset's camera view into the frame. It owns the session's passthrough object, a runtime layer for each
/// compositor layer of a passthrough shape, and the meshes and geometry instances that those are projected onto. All
/// of these end with their session; the manager outlives sessions and compositors.
class AspexMrManager final : public AspexMrManagerInterface {
public:
    // lifecycle.cpp

    ~AspexMrManager() override;

    void SetCompositor(CompositorOpenXR& compositor);
    zdxResult Initialize() override;
    /// Takes the composition mutex first, as a frame that is being ended may name the layers.
    zdxResult Shutdown() override;
    void DetachCompositor(const Compositor* compositor) override;
    void OnVrModeEnter() override;
    void OnVrModeLeave() override;
    void OnSessionLost() override;
    zdxResult GetInitializationState() const override;
    bool IsShutDown() const override;

    // layers.cpp

    zdxResult CreatePassthroughLayer(zdxShape shape, uint64_t flags) override;
    zdxResult AssignLayerId(int32_t layerId) override;
    zdxResult DestroyPassthroughLayer(int32_t layerId) override;
    zdxResult UpdateLayerVisibility(std::span<const zdxLayerSubmit> submits) override;
    zdxResult ConfigureLayerOpenXr(int32_t layerId, XrCompositionLayerPassthroughZQ& layer) override;

    // geometry.cpp

    zdxResult CreateTriangleMesh(uint32_t reserved, const zdxVector3f* vertices, uint32_t vertexCount,
                                 const uint32_t* indices, uint32_t triangleCount, uint64_t* mesh) override;
    zdxResult DestroyTriangleMesh(uint64_t mesh) override;
    zdxResult AddPassthroughSurfaceGeometry(int32_t layerId, uint64_t mesh, const float* matrix,
                                            uint64_t* instance) override;
    zdxResult DestroyPassthroughGeometryInstance(uint64_t instance) override;
    zdxResult UpdatePassthroughSurfaceGeometryTransform(uint64_t instance, const float* matrix) override;
    zdxResult OnReferenceSpaceUpdate() override;

    // style.cpp

    zdxResult SetPassthroughStyle(int32_t layerId, const zdxAspexPassthroughStyle& style) override;
    zdxResult SetPassthroughKeyboardHandsIntensity(int32_t layerId,
                                                   const zdxAspexKeyboardHandsIntensity& intensity) override;

private:
    enum class InitializationState { None, Pending, Ready, Failed };

    struct FunctionTable {
#define X(name) XrEntry<PFN_##name> name;
        PASSTHROUGH_REQUIRED_ENTRIES(X)
        PASSTHROUGH_OPTIONAL_ENTRIES(X)
#undef X
    };

    struct PassthroughLayer {
        int32_t layerId = kUnassignedLayerId;
        XrPassthroughLayerZQ handle = XR_NULL_HANDLE;
        /// Only a surface-projected layer takes geometry.
        zdxShape shape = zdxShape_ReconstructionPassthrough;
        bool paused = true;
    };

    struct GeometryInstance {
        /// What the engine knows it by.
        uint64_t id = 0;
        /// Null once its layer or its mesh is gone. The entry stays until the engine destroys the instance.
        XrGeometryInstanceZQ handle = XR_NULL_HANDLE;
        XrPassthroughLayerZQ layer = XR_NULL_HANDLE;
        XrTriangleMeshZQ mesh = XR_NULL_HANDLE;
        /// The last that the runtime accepted.
        Transform transform{};
        bool lastPushFailed = false;
    };

    // All but ReadDisplayTime need the mutex. Those that take a `purpose` log it when they find nothing.

    bool IsReady() const {
        return m_state == InitializationState::Ready;
    }
    zdxResult BindFunctions();
    zdxResult CreatePassthrough();
    zdxResult FinishInitialization(bool lastChance);
    /// When that fails, the passthrough object and its layers remain.
    zdxResult DestroyPassthrough();
    void ForgetObjects();

    PassthroughLayer* FindLayer(int32_t layerId, const char* purpose);
    XrResult CreateRuntimeLayer(zdxShape shape, uint64_t flags, XrPassthroughLayerZQ& handle) const;
    void RunCameras(bool run);
    XrResult SetPaused(PassthroughLayer& layer, bool paused) const;

    bool HasMesh(XrTriangleMeshZQ mesh) const;
    GeometryInstance* FindInstance(uint64_t id);
    GeometryInstance* FindInstance(uint64_t id, const char* purpose);
    /// Destroys the runtime's side of the instances that use a layer or a mesh, or of all. False if one remains; what
    /// it uses must then remain too.
    bool EndInstances(const std::function<bool(const GeometryInstance&)>& isAffected);
    bool DestroyGeometry();
    /// Takes a frame state's lock, so it comes before the mutex.
    std::optional<XrTime> ReadDisplayTime() const;
    bool PushGeometryTransform(GeometryInstance& instance, const Transform& transform, std::optional<XrTime> time);

    XrResult ApplyStyle(XrPassthroughLayerZQ layer, const zdxAspexPassthroughStyle& style) const;

    /// Never null while there is a passthrough object.
    std::atomic<CompositorOpenXR*> m_compositor = nullptr;

    mutable std::mutex m_mutex;
    InitializationState m_state = InitializationState::None;
    /// The state is Pending only because the session in which it was Ready has ended.
    bool m_leavePending = false;
    FunctionTable m_functions;
    XrPassthroughZQ m_passthrough = XR_NULL_HANDLE;
    bool m_camerasRun = false;
    std::vector<PassthroughLayer> m_layers;
    std::vector<XrTriangleMeshZQ> m_meshes;
    std::vector<GeometryInstance> m_geometryInstances;
    // The tracking origin that the transforms were last sent for.
    int32_t m_lastRecenterCount = 0;
    XrSpace m_lastAppSpace = XR_NULL_HANDLE;
};

}  // namespace Yot::Util
