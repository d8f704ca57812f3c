// A game engine whose own OpenXR plug-in owns the instance and the session. It renders with Direct3D 11, has its own
// copy of the OpenXR loader, and makes every OpenXR call through the resolver that the library hands it.
#pragma once

#include <zendrix/types.h>

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sim/engine/plugin_host.h"
#include "sim/engine_graphics/device.h"
#include "util/compositoropenxr/runtime/openxr.h"

#define ENGINE_XR_FUNCTIONS(X)             \
    X(xrDestroyInstance)                   \
    X(xrGetSystem)                         \
    X(xrPollEvent)                         \
    X(xrStringToPath)                      \
    X(xrCreateActionSet)                   \
    X(xrDestroyActionSet)                  \
    X(xrCreateAction)                      \
    X(xrSuggestInteractionProfileBindings) \
    X(xrAttachSessionActionSets)           \
    X(xrSyncActions)                       \
    X(xrGetActionStateBoolean)             \
    X(xrGetCurrentInteractionProfile)      \
    X(xrCreateSession)                     \
    X(xrDestroySession)                    \
    X(xrBeginSession)                      \
    X(xrEndSession)                        \
    X(xrCreateReferenceSpace)              \
    X(xrDestroySpace)                      \
    X(xrCreateSwapchain)                   \
    X(xrDestroySwapchain)                  \
    X(xrAcquireSwapchainImage)             \
    X(xrWaitSwapchainImage)                \
    X(xrReleaseSwapchainImage)             \
    X(xrLocateViews)                       \
    X(xrWaitFrame)                         \
    X(xrBeginFrame)                        \
    X(xrEndFrame)

namespace Sim {

// As the hooked resolver gave them.
struct EngineFunctions {
    PFN_xrGetInstanceProcAddr xrGetInstanceProcAddr = nullptr;
    PFN_xrCreateInstance xrCreateInstance = nullptr;
#define X(name) PFN_##name name = nullptr;
    ENGINE_XR_FUNCTIONS(X)
#undef X
};

struct EngineOptions {
    zdxVersion clientVersion{1, 83, 0};
    std::optional<std::vector<std::string>> extensions;  // without it, all that the runtime offers
    // A careless engine leaves these reports to the library out.
    bool reportsSessionStates = true;
    bool reportsSessionDestroy = true;
    bool reportsInstanceDestroy = true;
};

// A step of the set-up throws std::runtime_error when an OpenXR call fails; what it made is still destroyed in order.
// The steps of a frame return the first failure instead, and allocate nothing.
class Engine {
public:
    using Layers = std::span<const XrCompositionLayerBaseHeader* const>;

    // Makes the device and loads the plug-in; the destructor destroys what is left and unloads it.
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Hooks the resolver, and makes the instance and an action, "fire", which is bound to the right trigger of the
    // simple controller and then of the standard one. Returns the answer of zdx_UnityOpenXR_OnInstanceCreate, and goes
    // on whatever that is.
    zdxResult CreateInstance();
    // Makes the session with a LOCAL app space and a swapchain for each eye, and polls events.
    void CreateSession();
    void SetAppSpace(XrReferenceSpaceType type, const XrPosef& offset = {{0, 0, 0, 1}});
    // Neither waits for the session to stop, and the second includes the first.
    void DestroySession();
    void DestroyInstance();

    // Reports each session state, and begins or ends the session as that asks.
    XrResult PollEvents();
    XrResult SyncActions();
    XrResult WaitFrame();
    // Begins the frame that was waited for last, and renders it.
    XrResult BeginFrame();
    XrResult EndFrame(Layers layers);
    // All five with the projection layer alone, or only the first while the session does not run.
    XrResult RunFrame();

    // Of the frame that was begun last. The quad shows the left eye's image.
    const XrCompositionLayerBaseHeader* ProjectionLayer() const;
    const XrCompositionLayerBaseHeader* QuadLayer() const;

    bool IsFirePressed() const;
    XrPath ToPath(const char* text) const;

    EngineOptions& Options() { return m_options; }
    EngineDevice& Device() { return *m_device; }
    const EngineFunctions& Xr() const { return m_xr; }
    XrInstance Instance() const { return m_instance; }
    XrSession Session() const { return m_session; }
    XrSpace AppSpace() const { return m_appSpace; }
    XrActionSet ActionSet() const { return m_actionSet; }
    bool IsRunning() const { return m_running; }

    // The engine's own resolver, which it hands to the library.
    static PFN_xrGetInstanceProcAddr LoaderResolver();

private:
    struct EyeSwapchain {
        XrSwapchain handle = XR_NULL_HANDLE;
        bool acquired = false;
        bool waited = false;
    };

    template <class Function>
    void Resolve(const char* name, Function& function) const;
    std::vector<std::string> OfferedExtensions() const;
    void CreateActions();
    void CreateSwapchains();
    XrResult EnterState(XrSessionState state);
    XrResult CycleImage(EyeSwapchain& swapchain) const;
    XrResult Render();

    EngineOptions m_options;
    std::unique_ptr<EngineDevice> m_device;
    EngineFunctions m_xr;

    XrInstance m_instance = XR_NULL_HANDLE;
    XrActionSet m_actionSet = XR_NULL_HANDLE;
    XrAction m_fire = XR_NULL_HANDLE;

    XrSession m_session = XR_NULL_HANDLE;
    XrSessionState m_state = XR_SESSION_STATE_UNKNOWN;
    bool m_running = false;
    XrSpace m_appSpace = XR_NULL_HANDLE;
    std::array<EyeSwapchain, 2> m_swapchains{};

    XrTime m_waitedDisplayTime = 0;
    XrTime m_begunDisplayTime = 0;
    std::array<XrCompositionLayerProjectionView, 2> m_views{};
    XrCompositionLayerProjection m_projection{};
    XrCompositionLayerQuad m_quad{};
};

}  // namespace Sim
