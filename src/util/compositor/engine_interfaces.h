// What the library calls of the engine's native plug-in interface. The engine's tables go on beyond these functions.
#pragma once

#include <cstdint>

namespace Yot::Util {

struct EngineInterfaceId {
    uint64_t high;
    uint64_t low;
};

enum EngineRenderer : int32_t {
    EngineRenderer_D3D11 = 2,
    EngineRenderer_OpenGLES = 11,
};

/// Handed to UnityPluginLoad.
struct EngineInterfaceRegistry {
    /// Null when the engine has no such interface.
    void* (*GetInterface)(EngineInterfaceId id);
};

struct IUnityGraphics {
    static constexpr EngineInterfaceId kId{0x7CBA0A9CA4DDB544, 0x8C5AD4926EB17B11};
    using DeviceEventCallback = void (*)(int32_t eventType);

    EngineRenderer (*GetRenderer)();
    void (*RegisterDeviceEventCallback)(DeviceEventCallback callback);
    void (*UnregisterDeviceEventCallback)(DeviceEventCallback callback);
};

struct IUnityGraphicsD3D11 {
    static constexpr EngineInterfaceId kId{0xAAB37EF87A87D748, 0xBF76967F07EFB177};

    /// The engine's ID3D11Device, without a reference for the caller.
    void* (*GetDevice)();
};

/// Null before the engine has loaded the plug-in, and when it has no graphics.
IUnityGraphics* GetUnityGraphics();
/// Null unless the engine renders with Direct3D 11.
IUnityGraphicsD3D11* GetUnityGraphicsD3D11();

}  // namespace Yot::Util
