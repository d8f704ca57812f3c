// What the engine's OpenXR plug-in reports of its instance and its session.
#include <zendrix/zendrix.h>

#include "util/compositor/engine_interfaces.h"
#include "yot_plugin/globals.h"
#include "yot_plugin/no_throw.h"
#include "yot_plugin_unityopenxr/hooks.h"

using namespace Yot::Plugin;
using namespace Yot::Util;

namespace {

constexpr zdxInitializeFlags kInitializeFlags =
    zdxInitializeFlag_UseExternalXrObjects | zdxInitializeFlag_Reserved4 | zdxInitializeFlag_Reserved2;

zdxVersion g_clientVersion{};

void LogCall(const char* function, uint64_t handle) {
    LOG_INFO("%s(%llu)", function, static_cast<unsigned long long>(handle));
}

template <class... Args>
void TellCompositor(void (CompositorOpenXR::*operation)(Args...), Args... args) {
    if (CompositorOpenXR* compositor = GetEngineCompositor()) {
        NoThrow([&] { (compositor->*operation)(args...); });
    } else {
        LOG_ERROR("Compositor invalid");
    }
}

void TakeResolver(PFN_xrGetInstanceProcAddr resolver) {
    if (resolver != g_runtime.externalResolver) {
        ReplaceEngineInstance(XR_NULL_HANDLE);
        CompositorOpenXR::SetExternalXrGetInstanceProcAddr(resolver);
    }
    // The probe would take the dispatch table and the extension table away from an instance that is in use.
    const bool inUse = g_runtime.externalInstance != XR_NULL_HANDLE || GetCompositor() != nullptr;
    if (!inUse && CompositorOpenXR::PreInitialize(nullptr, zdxApiType_None, zdxPreinitializeFlag_Reserved0) < 0) {
        LOG_ERROR("CompositorOpenXR::PreInitialize() returns failure");
    }
    MarkPreinitialized();
}

zdxResult ReadEngineGraphics(StartupArguments& arguments) {
    const IUnityGraphics* graphics = GetUnityGraphics();
    if (graphics == nullptr) {
        LOG_ERROR("Unable to obtain IUnityGraphics");
        return zdxResult_Failure;
    }
    switch (const EngineRenderer renderer = graphics->GetRenderer()) {
        case EngineRenderer_OpenGLES:
            LOG_INFO("Use GLES Renderer");
            arguments.apiType = zdxApiType_OpenGLES;
            break;
        case EngineRenderer_D3D11:
            LOG_INFO("Use D3D11 Renderer");
            arguments.apiType = zdxApiType_D3D11;
            break;
        default: LOG_ERROR("Unsupported Graphics API: %d", renderer); return zdxResult_OperationFailed;
    }
    if (const IUnityGraphicsD3D11* d3d11 = GetUnityGraphicsD3D11()) {
        arguments.d3dDevice = d3d11->GetDevice();
    } else {
        LOG_INFO("Unable to obtain IUnityGraphicsD3D11 interface");
    }
    return zdxResult_Success;
}

zdxResult StartEngineCompositor(XrInstance instance) {
    if (instance != g_runtime.externalInstance) {
        ReplaceEngineInstance(instance);
    }
    StartupArguments arguments{
        .vulkan = {.queueFamilyIndex = UINT32_MAX}, .flags = kInitializeFlags, .clientVersion = g_clientVersion};
    if (const zdxResult result = ReadEngineGraphics(arguments); result < 0) {
        return result;
    }
    // An earlier compositor goes first, as an instance cannot have two action sets of one name.
    StopCompositor();
    if (const zdxResult result = StartCompositor(arguments); result < 0) {
        LOG_ERROR("Unable to create compositor: %d", result);
        return result;
    }
    LOG_INFO("UnityOpenXR_OnInstanceCreate successful");
    return zdxResult_Success;
}

}  // namespace

void zdx_UnityOpenXR_SetClientVersion(int32_t major, int32_t minor, int32_t patch) {
    LOG_INFO("UnityOpenXR_SetClientVersion(%d, %d, %d) called", major, minor, patch);
    g_clientVersion = {major, minor, patch};
}

void* zdx_UnityOpenXR_HookGetInstanceProcAddr(void* getInstanceProcAddr) {
    LOG_INFO("zdx_UnityOpenXR_HookGetInstanceProcAddr(%p)", getInstanceProcAddr);
    auto* const hooked = reinterpret_cast<void*>(Func_xrGetInstanceProcAddr);
    // Handed its own resolver back, the library would ask itself for ever.
    if (getInstanceProcAddr != hooked) {
        NoThrow([&] { TakeResolver(reinterpret_cast<PFN_xrGetInstanceProcAddr>(getInstanceProcAddr)); });
    }
    return hooked;
}

zdxResult zdx_UnityOpenXR_OnInstanceCreate(uint64_t instance) {
    LogCall(__func__, instance);
    return NoThrow([&] { return StartEngineCompositor(bit_cast<XrInstance>(instance)); });
}

void zdx_UnityOpenXR_OnSessionCreate(uint64_t session) {
    LogCall(__func__, session);
    CompositorOpenXR::SetExternalXrSession(bit_cast<XrSession>(session));
    TellCompositor(&CompositorOpenXR::OnExternalSessionCreate);
}

void zdx_UnityOpenXR_OnAppSpaceChange(uint64_t space) {
    LogCall(__func__, space);
    TellCompositor(&CompositorOpenXR::SetExternalXrAppSpace, bit_cast<XrSpace>(space));
}

void zdx_UnityOpenXR_OnSessionStateChange(int32_t oldState, int32_t newState) {
    LOG_INFO("zdx_UnityOpenXR_OnSessionStateChange(%d, %d)", oldState, newState);
    TellCompositor(&CompositorOpenXR::OnExternalSessionStateChange,
                   newState >= 0 ? static_cast<XrSessionState>(newState) : XR_SESSION_STATE_UNKNOWN);
}

void zdx_UnityOpenXR_OnSessionBegin(uint64_t session) {
    LogCall(__func__, session);
}

void zdx_UnityOpenXR_OnSessionEnd(uint64_t session) {
    LogCall(__func__, session);
}

void zdx_UnityOpenXR_OnSessionExiting(uint64_t session) {
    LogCall(__func__, session);
}

void zdx_UnityOpenXR_OnSessionDestroy(uint64_t session) {
    LogCall(__func__, session);
    CompositorOpenXR::SetExternalXrSession(XR_NULL_HANDLE);
    TellCompositor(&CompositorOpenXR::OnExternalSessionDestroy);
}

void zdx_UnityOpenXR_OnInstanceDestroy(uint64_t instance) {
    LogCall(__func__, instance);
    zdx_Shutdown2();
    ReplaceEngineInstance(XR_NULL_HANDLE);
    CompositorOpenXR::SetExternalXrGetInstanceProcAddr(nullptr);
}
