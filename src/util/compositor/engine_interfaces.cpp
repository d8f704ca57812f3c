#include "util/compositor/engine_interfaces.h"

#include <zendrix/engine.h>

#include <atomic>

#include "util/log/log.h"

namespace Yot::Util {
namespace {

enum DeviceEvent : int32_t {
    DeviceEvent_Initialize = 0,
    DeviceEvent_Shutdown = 1,
};

std::atomic<EngineInterfaceRegistry*> g_registry;
std::atomic<IUnityGraphics*> g_graphics;
std::atomic<IUnityGraphicsD3D11*> g_graphicsD3D11;

void SetRegistry(EngineInterfaceRegistry* registry) {
    g_registry = registry;
    g_graphics = nullptr;
    g_graphicsD3D11 = nullptr;
}

template <class Interface>
Interface* FetchInterface() {
    const EngineInterfaceRegistry* registry = g_registry;
    return registry != nullptr ? static_cast<Interface*>(registry->GetInterface(Interface::kId)) : nullptr;
}

// The device is asked for when a compositor starts, so its coming and going needs no work here.
void OnGraphicsDeviceInitialize() {}
void OnGraphicsDeviceShutdown() {}

void OnGraphicsDeviceEvent(int32_t eventType) {
    if (eventType == DeviceEvent_Initialize) {
        OnGraphicsDeviceInitialize();
    } else if (eventType == DeviceEvent_Shutdown) {
        OnGraphicsDeviceShutdown();
    }
}

}  // namespace

IUnityGraphics* GetUnityGraphics() {
    if (g_graphics == nullptr) {
        g_graphics = FetchInterface<IUnityGraphics>();
    }
    return g_graphics;
}

IUnityGraphicsD3D11* GetUnityGraphicsD3D11() {
    if (g_graphicsD3D11 == nullptr) {
        const IUnityGraphics* graphics = GetUnityGraphics();
        if (graphics != nullptr && graphics->GetRenderer() == EngineRenderer_D3D11) {
            g_graphicsD3D11 = FetchInterface<IUnityGraphicsD3D11>();
        }
    }
    return g_graphicsD3D11;
}

}  // namespace Yot::Util

using namespace Yot::Util;

void UnityPluginLoad(void* interfaces) {
    LOG_INFO("UnityPluginLoad called");
    SetRegistry(static_cast<EngineInterfaceRegistry*>(interfaces));
    if (const auto* graphics = FetchInterface<IUnityGraphics>()) {
        graphics->RegisterDeviceEventCallback(OnGraphicsDeviceEvent);
    }
    OnGraphicsDeviceInitialize();
}

void UnityPluginUnload() {
    if (const IUnityGraphics* graphics = GetUnityGraphics()) {
        graphics->UnregisterDeviceEventCallback(OnGraphicsDeviceEvent);
    }
    SetRegistry(nullptr);
}
