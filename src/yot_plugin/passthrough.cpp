#include "util/aspexmrmanager/aspex_mr_manager.h"
#include "util/aspexmrmanager/values.h"
#include "util/compositoropenxr/compositor_openxr.h"
#include "yot_plugin/export.h"

using namespace Yot::Plugin;
using namespace Yot::Util;

namespace {

/// Runs an operation of the manager, which is tested before the arguments, and returns its result unchanged. `check`
/// answers Success or the refusal of the arguments.
template <class Check, class Operation, class... Args>
zdxResult ForwardChecked(Check check, Operation operation, const Args&... args) noexcept {
    return NoThrow([&]() -> zdxResult {
        const SessionShare session;
        const auto manager = GetAspexMrManager();
        if (manager == nullptr) {
            return zdxResult_WrongState;
        }
        const zdxResult refusal = check();
        return refusal < 0 ? refusal : std::invoke(operation, *manager, args...);
    });
}

template <class Operation, class... Args>
zdxResult ForwardIf(bool argumentsValid, Operation operation, const Args&... args) noexcept {
    return ForwardChecked([=] { return argumentsValid ? zdxResult_Success : zdxResult_InvalidArgument; }, operation,
                          args...);
}

template <class Operation, class... Args>
zdxResult Forward(Operation operation, const Args&... args) noexcept {
    return ForwardIf(true, operation, args...);
}

}  // namespace

zdxResult zdx_IsAspexPassthroughSupported(zdxBool* supported) {
    Answer(supported, zdxBool_False);
    return Query(supported, &Compositor::IsPassthroughSupported);
}

zdxResult zdx_GetPassthroughCapabilityFlags(uint32_t* flags) {
    return Query(flags, &Compositor::GetPassthroughCapabilityFlags);
}

zdxResult zdx_InitializeAspexPassthrough() {
    return NoThrow([]() -> zdxResult {
        const SharedCompositor compositor;
        if (!compositor) {
            return zdxResult_NotInitialized;
        }
        auto manager = GetAspexMrManager();
        if (manager == nullptr) {
            if (!compositor->IsPassthroughSupported()) {
                return zdxResult_Unsupported;
            }
            manager = CreateAspexMrManager();
        }
        compositor->SetPassthroughManager(manager);
        manager->SetCompositor(*compositor.Get());
        const bool readyOrPending = manager->GetInitializationState() >= 0;
        return readyOrPending ? zdxResult_Success : manager->Initialize();
    });
}

zdxResult zdx_ShutdownAspexPassthrough() {
    return Forward([](AspexMrManager& manager) {
        const zdxResult result = manager.Shutdown();
        if (manager.IsShutDown()) {
            ReleaseAspexMrManager();
        }
        return result;
    });
}

zdxResult zdx_GetAspexPassthroughInitializationState() {
    return NoThrow([]() -> zdxResult {
        const auto manager = GetAspexMrManager();
        return manager != nullptr ? manager->GetInitializationState() : zdxResult_NotInitialized;
    });
}

zdxBool zdx_GetAspexPassthroughInitialized() {
    return zdx_GetAspexPassthroughInitializationState() == zdxResult_Success;
}

zdxResult zdx_CreateAspexTriangleMesh(uint32_t reserved, const zdxVector3f* vertices, uint32_t vertexCount,
                                      const uint32_t* indices, uint32_t triangleCount, uint64_t* mesh) {
    const char* function = __func__;
    const auto check = [&] {
        return mesh != nullptr ? CheckMesh(function, vertices, vertexCount, indices, triangleCount)
                               : zdxResult_InvalidArgument;
    };
    return ForwardChecked(check, &AspexMrManager::CreateTriangleMesh, reserved, vertices, vertexCount, indices,
                          triangleCount, mesh);
}

zdxResult zdx_DestroyAspexTriangleMesh(uint64_t mesh) {
    return Forward(&AspexMrManager::DestroyTriangleMesh, mesh);
}

zdxResult zdx_AddAspexPassthroughSurfaceGeometry(int32_t layerId, uint64_t mesh, const float* matrix,
                                                 uint64_t* instance) {
    const char* function = __func__;
    const auto check = [&] {
        return AllGiven(matrix, instance) ? CheckPlacement(function, matrix) : zdxResult_InvalidArgument;
    };
    return ForwardChecked(check, &AspexMrManager::AddPassthroughSurfaceGeometry, layerId, mesh, matrix, instance);
}

zdxResult zdx_DestroyAspexPassthroughGeometryInstance(uint64_t instance) {
    return Forward(&AspexMrManager::DestroyPassthroughGeometryInstance, instance);
}

zdxResult zdx_UpdateAspexPassthroughGeometryTransform(uint64_t instance, const float* matrix) {
    const char* function = __func__;
    const auto check = [&] { return matrix != nullptr ? CheckPlacement(function, matrix) : zdxResult_InvalidArgument; };
    return ForwardChecked(check, &AspexMrManager::UpdatePassthroughSurfaceGeometryTransform, instance, matrix);
}

zdxResult zdx_SetAspexPassthroughStyle(int32_t layerId, zdxAspexPassthroughStyle style) {
    const char* function = __func__;
    return ForwardChecked([&] { return CheckStyle(function, style); }, &AspexMrManager::SetPassthroughStyle, layerId,
                          style);
}

zdxResult zdx_SetAspexPassthroughKeyboardHandsIntensity(int32_t layerId, zdxAspexKeyboardHandsIntensity intensity) {
    const char* function = __func__;
    return ForwardChecked([&] { return CheckHandsIntensity(function, intensity); },
                          &AspexMrManager::SetPassthroughKeyboardHandsIntensity, layerId, intensity);
}
