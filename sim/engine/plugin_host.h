// The engine's side of its native plug-in interface.
#pragma once

#include <cstdint>
#include <vector>

namespace Sim {

inline constexpr int32_t kRendererD3D11 = 2;
inline constexpr int32_t kRendererOpenGLES = 11;

// What the interfaces answer. They are called without a `this`, so a process has one of these.
struct PluginHost {
    bool offersGraphics = true;
    bool offersD3D11 = true;
    int32_t renderer = kRendererD3D11;
    void* d3d11Device = nullptr;
    std::vector<void (*)(int32_t eventType)> deviceCallbacks;  // those that are registered
};

extern PluginHost g_pluginHost;

// The argument of UnityPluginLoad.
void* InterfaceRegistry();

}  // namespace Sim
