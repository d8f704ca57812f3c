// The tables are declared apart from the library's, so that a mistake in either shows.
#include "sim/engine/plugin_host.h"

namespace Sim {
namespace {

using DeviceCallback = void (*)(int32_t);

struct InterfaceId {
    uint64_t high;
    uint64_t low;

    bool operator==(const InterfaceId&) const = default;
};

// Captureless lambdas become plain function pointers, and callers see the table only as a void
// pointer, so the order of the members is the contract. Each lambda reads g_pluginHost when
// called, so changed settings count at once.
struct {
    int32_t (*getRenderer)() = [] { return g_pluginHost.renderer; };
    void (*addCallback)(DeviceCallback) = [](DeviceCallback added) { g_pluginHost.deviceCallbacks.push_back(added); };
    // Drops every equal entry, so a callback that was added twice goes in one call and an unknown
    // one changes nothing.
    void (*removeCallback)(DeviceCallback) = [](DeviceCallback old) { std::erase(g_pluginHost.deviceCallbacks, old); };
} g_graphics;

struct {
    void* (*getDevice)() = [] { return g_pluginHost.d3d11Device; };
} g_graphicsD3D11;

// An unknown id and an interface that is switched off both give null.
void* GetInterface(InterfaceId id) {
    if (id == InterfaceId{0x7CBA0A9CA4DDB544, 0x8C5AD4926EB17B11} && g_pluginHost.offersGraphics) {
        return &g_graphics;
    }
    if (id == InterfaceId{0xAAB37EF87A87D748, 0xBF76967F07EFB177} && g_pluginHost.offersD3D11) {
        return &g_graphicsD3D11;
    }
    return nullptr;
}

struct {
    void* (*getInterface)(InterfaceId) = GetInterface;
} g_registry;

}  // namespace

PluginHost g_pluginHost;

void* InterfaceRegistry() {
    return &g_registry;
}

}  // namespace Sim
