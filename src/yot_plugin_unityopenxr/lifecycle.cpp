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

/// A report of the end of a handle that is not the engine's own changes nothing.
template <class Handle>
bool IsForeign(const char* function, const char* field, Handle reported, Handle own) {
    if (reported == own) {
        return false;
    }
    LOG_ERROR("[%s] %s is not the engine's; ignored", function, field);
    return true;
}

template <class... Args>
void TellCompositor(void (CompositorOpenXR::*operation)(Args...), Args... args) {
    const SharedCompositor shared;
    if (CompositorOpenXR* compositor = shared.Engine()) {
        NoThrow([&] { (compositor->*operation)(args...); });
    } else {
        LOG_ERROR("Compositor invalid");
    }
}

/// Whether `resolver` gives the engine's functions for `instance`, so that it can take another resolver's place.
bool Serves(PFN_xrGetInstanceProcAddr resolver, XrInstance instance) {
    PFN_xrVoidFunction function = nullptr;
    return instance != XR_NULL_HANDLE && XR_SUCCEEDED(resolver(instance, "xrGetInstanceProperties", &function)) &&
           function != nullptr;
}

/// While a compositor of the library's own mode runs, it keeps its table and its instance, and the engine's resolver
/// only waits for the engine's instance. That is no change of the session, and must not wait as one.
bool KeepResolverBesideOwnCompositor(PFN_xrGetInstanceProcAddr resolver) {
    if (!OwnModeRuns()) {
        return false;
    }
    g_runtime.externalResolver = resolver;
    MarkPreinitialized();
    return true;
}

void TakeResolver(PFN_xrGetInstanceProcAddr resolver) {
    if (resolver != g_runtime.externalResolver) {
        // The engine goes on with its instance through the new resolver, and so does the library: its objects stay
        // where they are, and its table is bound again. A resolver that does not know the instance means that the
        // instance is gone.
        const XrInstance instance = g_runtime.externalInstance;
        const bool keepsInstance = Serves(resolver, instance);
        if (!keepsInstance) {
            ReplaceEngineInstance(XR_NULL_HANDLE);
        }
        CompositorOpenXR::SetExternalXrGetInstanceProcAddr(resolver);
        if (keepsInstance) {
            SetOpenXRResolver(g_xr, resolver);
            BindOpenXRCoreEntries(g_xr, instance);
            if (SharedCompositor().Engine() != nullptr) {
                BindOpenXRExtensionEntries(g_xr, instance);
            }
        }
    }
    // The probe would take the dispatch table and the extension table away from an instance that is in use.
    const bool inUse = g_runtime.externalInstance != XR_NULL_HANDLE || HasCompositor();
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
    // Without the engine's resolver, the library would look for the engine's functions in a loader of its own.
    if (g_runtime.externalResolver == nullptr) {
        LOG_ERROR("[zdx_UnityOpenXR_OnInstanceCreate] zdx_UnityOpenXR_HookGetInstanceProcAddr was not called");
        return zdxResult_WrongState;
    }
    if (instance == XR_NULL_HANDLE) {
        LOG_ERROR("[zdx_UnityOpenXR_OnInstanceCreate] instance == XR_NULL_HANDLE");
        return zdxResult_InvalidArgument;
    }
    if (instance != g_runtime.externalInstance) {
        TakeEngineInstance(instance);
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
        NoThrow([&] {
            const auto resolver = reinterpret_cast<PFN_xrGetInstanceProcAddr>(getInstanceProcAddr);
            if (!KeepResolverBesideOwnCompositor(resolver)) {
                ChangeSession("zdx_UnityOpenXR_HookGetInstanceProcAddr", [&] { TakeResolver(resolver); });
            }
        });
    }
    return hooked;
}

zdxResult zdx_UnityOpenXR_OnInstanceCreate(uint64_t instance) {
    LogCall(__func__, instance);
    const char* const function = __func__;
    return NoThrow([&] {
        zdxResult result = zdxResult_WrongState;
        ChangeEngineSession(function, [&] { result = StartEngineCompositor(bit_cast<XrInstance>(instance)); });
        return result;
    });
}

void zdx_UnityOpenXR_OnSessionCreate(uint64_t session) {
    LogCall(__func__, session);
    const char* const function = __func__;
    NoThrow([&] {
        ChangeEngineSession(function, [&] {
            CompositorOpenXR::SetExternalXrSession(bit_cast<XrSession>(session));
            TellCompositor(&CompositorOpenXR::OnExternalSessionCreate);
        });
    });
}

void zdx_UnityOpenXR_OnAppSpaceChange(uint64_t space) {
    LogCall(__func__, space);
    const char* const function = __func__;
    NoThrow([&] {
        ChangeEngineSession(
            function, [&] { TellCompositor(&CompositorOpenXR::SetExternalXrAppSpace, bit_cast<XrSpace>(space)); });
    });
}

void zdx_UnityOpenXR_OnSessionStateChange(int32_t oldState, int32_t newState) {
    LOG_INFO("zdx_UnityOpenXR_OnSessionStateChange(%d, %d)", oldState, newState);
    if (RefuseInOwnMode(__func__)) {
        return;
    }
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
    const char* const function = __func__;
    NoThrow([&] {
        ChangeEngineSession(function, [&] {
            if (!IsForeign(function, "session", bit_cast<XrSession>(session), g_runtime.externalSession)) {
                CompositorOpenXR::SetExternalXrSession(XR_NULL_HANDLE);
                TellCompositor(&CompositorOpenXR::OnExternalSessionDestroy);
            }
        });
    });
}

void zdx_UnityOpenXR_OnInstanceDestroy(uint64_t instance) {
    LogCall(__func__, instance);
    const char* const function = __func__;
    NoThrow([&] {
        ChangeEngineSession(function, [&] {
            if (!IsForeign(function, "instance", bit_cast<XrInstance>(instance), g_runtime.externalInstance)) {
                zdx_Shutdown2();
                ReplaceEngineInstance(XR_NULL_HANDLE);
                CompositorOpenXR::SetExternalXrGetInstanceProcAddr(nullptr);
            }
        });
    });
}
