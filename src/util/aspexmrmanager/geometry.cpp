// The meshes that passthrough is projected onto, and the instances that place them relative to the tracking origin.
#include <algorithm>
#include <span>

#include "util/aspexmrmanager/aspex_mr_manager.h"
#include "util/aspexmrmanager/values.h"
#include "util/base/checks.h"
#include "util/compositoropenxr/compositor_openxr.h"

namespace Yot::Util {

// Judges the contents of a mesh, where CreateTriangleMesh looks only at null pointers: each vertex
// must be finite, and each index must name one of the vertices.
zdxResult CheckMesh(const char* function, const zdxVector3f* vertices, uint32_t vertexCount, const uint32_t* indices,
                    uint32_t triangleCount) {
    // Null is accepted with a count of zero, and all_of is true for an empty span, so an empty
    // mesh passes both fields. The flag is tested before the span is built, so a span never joins
    // a null pointer with a count above zero.
    const bool verticesGiven = vertices != nullptr || vertexCount == 0;
    const bool indicesGiven = indices != nullptr || triangleCount == 0;
    const auto finite = [](const zdxVector3f& vertex) { return IsFinite(vertex); };
    // With 4 vertices the indices 0 to 3 pass and 4 is refused. With no vertices every index is
    // refused.
    const auto named = [vertexCount](uint32_t index) { return index < vertexCount; };
    // The product is taken in size_t, because 1431655766 triangles times 3 would wrap to 2 in 32
    // bits, and only two indices would be looked at.
    return CheckFields(
        function,
        {{"vertices", [&] { return verticesGiven && std::ranges::all_of(std::span(vertices, vertexCount), finite); }},
         {"indices",
          [&] { return indicesGiven && std::ranges::all_of(std::span(indices, size_t{3} * triangleCount), named); }}});
}

// The matrix is read by ReadTransform, as in the methods that add and move instances, so what is
// judged here is the same Transform that they work with.
zdxResult CheckPlacement(const char* function, const float* matrix) {
    return CheckFields(function, {{"matrix", [&] { return IsPlacement(ReadTransform(matrix)); }}});
}

// The engine hands meshes back as plain 64-bit numbers. This lookup comes before such a number is
// used as a runtime handle, so a stale or made-up one is turned away.
bool AspexMrManager::HasMesh(XrTriangleMeshZQ mesh) const {
    return std::find(m_meshes.begin(), m_meshes.end(), mesh) != m_meshes.end();
}

// This overload logs nothing, as the search for a free id expects to find nothing in the end. The
// pointer leads into the vector and is good only until an entry is added or erased.
AspexMrManager::GeometryInstance* AspexMrManager::FindInstance(uint64_t id) {
    const auto found = std::find_if(m_geometryInstances.begin(), m_geometryInstances.end(),
                                    [id](const GeometryInstance& instance) { return instance.id == id; });
    return found != m_geometryInstances.end() ? &*found : nullptr;
}

AspexMrManager::GeometryInstance* AspexMrManager::FindInstance(uint64_t id, const char* purpose) {
    GeometryInstance* instance = FindInstance(id);
    if (instance == nullptr) {
        LOG_ERROR("Invalid geometry instance handle provided to %s: %llu", purpose,
                  static_cast<unsigned long long>(id));
    }
    return instance;
}

// Stops at the first instance that the runtime refuses to destroy. Those already ended stay ended
// and are passed over by the null check, so a repeated call goes on with the rest.
bool AspexMrManager::EndInstances(const std::function<bool(const GeometryInstance&)>& isAffected) {
    for (GeometryInstance& instance : m_geometryInstances) {
        if (instance.handle != XR_NULL_HANDLE && isAffected(instance)) {
            if (XR_FAILED(m_functions.xrDestroyGeometryInstanceZQ(instance.handle))) {
                return false;
            }
            // Everything but the id is reset. With layer and mesh null, the entry cannot match a
            // later layer or mesh that happens to get the same handle.
            instance = {.id = instance.id};
        }
    }
    return true;
}

// Instances go before the meshes they refer to. If one of them remains, no mesh is touched and
// both lists are kept, so the caller can try again.
bool AspexMrManager::DestroyGeometry() {
    if (!EndInstances([](const GeometryInstance&) { return true; })) {
        return false;
    }
    m_geometryInstances.clear();
    for (XrTriangleMeshZQ mesh : m_meshes) {
        m_functions.xrDestroyTriangleMeshZQ(mesh);
    }
    m_meshes.clear();
    return true;
}

// Writes to `mesh` only on success. The number it gives out is the runtime handle itself, unlike
// an instance id, which can differ from its handle.
zdxResult AspexMrManager::CreateTriangleMesh(uint32_t /*reserved*/, const zdxVector3f* vertices, uint32_t vertexCount,
                                             const uint32_t* indices, uint32_t triangleCount, uint64_t* mesh) {
    const std::lock_guard lock(m_mutex);
    if (!IsReady()) {
        return zdxResult_NotInitialized;
    }
    if ((vertices == nullptr && vertexCount > 0) || (indices == nullptr && triangleCount > 0)) {
        return zdxResult_InvalidArgument;
    }
    // The vertices are passed in place, so zdxVector3f has to keep the memory layout of
    // XrVector3f. The count is of triangles, not indices: for a count of 2 the index buffer holds
    // 6.
    const XrTriangleMeshCreateInfoZQ createInfo{.windingOrder = XR_WINDING_ORDER_UNKNOWN_ZQ,
                                                .vertexCount = vertexCount,
                                                .vertexBuffer = reinterpret_cast<const XrVector3f*>(vertices),
                                                .triangleCount = triangleCount,
                                                .indexBuffer = indices};
    XrTriangleMeshZQ handle = XR_NULL_HANDLE;
    if (XR_FAILED(m_functions.xrCreateTriangleMeshZQ(m_compositor.load()->GetXrSession(), &createInfo, &handle))) {
        return zdxResult_OperationFailed;
    }
    // Being in this list is what lets HasMesh accept the handle later and DestroyGeometry end it.
    m_meshes.push_back(handle);
    *mesh = HandleValue(handle);
    return zdxResult_Success;
}

zdxResult AspexMrManager::DestroyTriangleMesh(uint64_t mesh) {
    const std::lock_guard lock(m_mutex);
    if (!IsReady()) {
        return zdxResult_NotInitialized;
    }
    auto* const handle = bit_cast<XrTriangleMeshZQ>(mesh);
    if (!HasMesh(handle)) {
        LOG_ERROR("Invalid mesh ID provided to destroy: %llu", HandleValue(handle));
        return zdxResult_InvalidArgument;
    }
    // The instances that use the mesh are ended first, and the mesh is left alone if one of them
    // remains. After a failure of either step the mesh is still listed, so the call can be
    // repeated.
    if (!EndInstances([&](const GeometryInstance& instance) { return instance.mesh == handle; }) ||
        XR_FAILED(m_functions.xrDestroyTriangleMeshZQ(handle))) {
        return zdxResult_OperationFailed;
    }
    std::erase(m_meshes, handle);
    return zdxResult_Success;
}

zdxResult AspexMrManager::AddPassthroughSurfaceGeometry(int32_t layerId, uint64_t mesh, const float* matrix,
                                                        uint64_t* instance) {
    const std::lock_guard lock(m_mutex);
    if (!IsReady()) {
        return zdxResult_NotInitialized;
    }
    const PassthroughLayer* layer = FindLayer(layerId, "add surface geometry");
    if (layer == nullptr) {
        return zdxResult_InvalidArgument;
    }
    // The runtime refuses geometry for a layer of another purpose.
    RETURN_IF_REFUSED(CheckFields("zdx_AddAspexPassthroughSurfaceGeometry",
                                  {{"layerId", [&] { return layer->shape == zdxShape_SurfaceProjectedPassthrough; }}}));
    // The transform is kept as the last accepted one, so an update that brings the same matrix
    // right after creation sends nothing.
    GeometryInstance added{
        .layer = layer->handle, .mesh = bit_cast<XrTriangleMeshZQ>(mesh), .transform = ReadTransform(matrix)};
    if (!HasMesh(added.mesh)) {
        LOG_ERROR("Invalid mesh handle provided to add surface geometry: %llu", HandleValue(added.mesh));
        return zdxResult_InvalidArgument;
    }

    const CompositorOpenXR& compositor = *m_compositor;
    XrSpace appSpace = compositor.GetAppSpace();
    const std::optional<PoseAndScale> placement = MatrixToPoseAndScale(added.transform);
    if (!placement || appSpace == XR_NULL_HANDLE) {
        return zdxResult_OperationFailed;
    }
    // Creation takes no time, so an instance can be added before there is a predicted display
    // time, while moving it needs one.
    const XrGeometryInstanceCreateInfoZQ createInfo{.layer = added.layer,
                                                    .mesh = added.mesh,
                                                    .baseSpace = appSpace,
                                                    .pose = ToXr(placement->pose),
                                                    .scale = bit_cast<XrVector3f>(placement->scale)};
    if (XR_FAILED(m_functions.xrCreateGeometryInstanceZQ(compositor.GetXrSession(), &createInfo, &added.handle))) {
        return zdxResult_OperationFailed;
    }

    // The runtime may reuse the handle of an ended instance that the engine has yet to destroy.
    added.id = HandleValue(added.handle);
    // If an ended entry still has id 100 and the runtime returns handle 100 again, the new
    // instance gets 101, or 102 if 101 is taken too. An id therefore can't be cast back to a
    // handle; go through FindInstance.
    while (FindInstance(added.id) != nullptr) {
        ++added.id;
    }
    // Has to follow the search, which would otherwise find the new entry itself and give the
    // engine an id that the list doesn't hold.
    m_geometryInstances.push_back(added);
    *instance = added.id;
    return zdxResult_Success;
}

zdxResult AspexMrManager::DestroyPassthroughGeometryInstance(uint64_t instance) {
    const std::lock_guard lock(m_mutex);
    if (!IsReady()) {
        return zdxResult_NotInitialized;
    }
    const GeometryInstance* entry = FindInstance(instance, "destroy");
    if (entry == nullptr) {
        return zdxResult_InvalidArgument;
    }
    // An instance that ended with its layer or mesh has nothing left in the runtime, so only its
    // entry is dropped. If the runtime refuses, the entry stays and the engine can try again.
    if (entry->handle != XR_NULL_HANDLE && XR_FAILED(m_functions.xrDestroyGeometryInstanceZQ(entry->handle))) {
        return zdxResult_OperationFailed;
    }
    // `entry` points into the vector, so its distance from the start is its index. The pointer
    // must not be used after this.
    m_geometryInstances.erase(m_geometryInstances.begin() + (entry - m_geometryInstances.data()));
    return zdxResult_Success;
}

std::optional<XrTime> AspexMrManager::ReadDisplayTime() const {
    const CompositorOpenXR* compositor = m_compositor;
    const std::optional<XrTime> time = compositor != nullptr ? compositor->GetPredictedDisplayXrTime() : std::nullopt;
    // An empty optional compares as less than any value, so a missing compositor, a missing time
    // and a time of 0 or below all come out empty.
    return time > 0 ? time : std::nullopt;  // a frame whose wait failed has none
}

// The caller makes sure that the instance's handle is not null.
bool AspexMrManager::PushGeometryTransform(GeometryInstance& instance, const Transform& transform,
                                           std::optional<XrTime> time) {
    // Set before anything can fail, so that each early return leaves it set. The engine may then
    // repeat the same matrix and have it sent, where it would otherwise be skipped as unchanged.
    instance.lastPushFailed = true;
    XrSpace appSpace = m_compositor.load()->GetAppSpace();
    const std::optional<PoseAndScale> placement = MatrixToPoseAndScale(transform);
    if (!placement || !time || appSpace == XR_NULL_HANDLE) {
        return false;
    }
    const XrGeometryInstanceTransformZQ record{.baseSpace = appSpace,
                                               .time = *time,
                                               .pose = ToXr(placement->pose),
                                               .scale = bit_cast<XrVector3f>(placement->scale)};
    if (XR_FAILED(m_functions.xrGeometryInstanceSetTransformZQ(instance.handle, &record))) {
        return false;
    }
    instance.transform = transform;
    instance.lastPushFailed = false;
    return true;
}

zdxResult AspexMrManager::UpdatePassthroughSurfaceGeometryTransform(uint64_t instance, const float* matrix) {
    // Read before the mutex is taken, since it takes a frame state's lock, which has to come
    // first.
    const std::optional<XrTime> time = ReadDisplayTime();
    const std::lock_guard lock(m_mutex);
    if (!IsReady()) {
        return zdxResult_NotInitialized;
    }
    GeometryInstance* entry = FindInstance(instance, "update transform");
    if (entry == nullptr) {
        return zdxResult_InvalidArgument;
    }
    // An ended instance is still known, so this is a failed operation and not an invalid argument.
    if (entry->handle == XR_NULL_HANDLE) {
        return zdxResult_OperationFailed;
    }
    const Transform transform = ReadTransform(matrix);
    // The same matrix given twice reaches the runtime once, unless the last push failed.
    const bool unchanged = !entry->lastPushFailed && transform == entry->transform;
    return unchanged || PushGeometryTransform(*entry, transform, time) ? zdxResult_Success : zdxResult_OperationFailed;
}

zdxResult AspexMrManager::OnReferenceSpaceUpdate() {
    const std::optional<XrTime> time = ReadDisplayTime();
    const std::lock_guard lock(m_mutex);
    if (!IsReady()) {
        return zdxResult_NotInitialized;
    }
    const CompositorOpenXR& compositor = *m_compositor;
    int32_t recenterCount = 0;
    if (compositor.GetLocalTrackingSpaceRecenterCount(&recenterCount) != zdxResult_Success) {
        return zdxResult_OperationFailed;
    }
    XrSpace appSpace = compositor.GetAppSpace();
    // Without a time nothing can be sent, so the change is left for a later update.
    if (!time || (recenterCount == m_lastRecenterCount && appSpace == m_lastAppSpace)) {
        return zdxResult_Success;
    }
    // The origin counts as handled even if a push below fails. A failed instance keeps its flag,
    // so its next update is sent even with an unchanged matrix.
    m_lastRecenterCount = recenterCount;
    m_lastAppSpace = appSpace;
    LOG_DEBUG("[Aspex MR] Updating surface geometry transforms due to reference space change.");
    // The transforms are relative to the tracking origin, so the same values are sent again with
    // the current space and time.
    for (GeometryInstance& instance : m_geometryInstances) {
        if (instance.handle != XR_NULL_HANDLE) {
            PushGeometryTransform(instance, instance.transform, time);
        }
    }
    return zdxResult_Success;
}

}  // namespace Yot::Util
