// The fixture for tests of the engine-OpenXR mode, in which the stand-in engine owns the instance and the session.
// It is for *_windows_test.cpp files only.
#pragma once

#include <optional>
#include <vector>

#include "sim/engine/engine.h"
#include "support/fixture.h"

namespace Support {

// Hands the engine's resolver to the library, as the engine's OpenXR plug-in does, and returns the hooked one.
inline void* Hook(PFN_xrGetInstanceProcAddr resolver) {
    return zdx_UnityOpenXR_HookGetInstanceProcAddr(reinterpret_cast<void*>(resolver));
}

// Hands the engine's own resolver over and makes an instance with these extensions through the hooked xrCreateInstance,
// as the engine's OpenXR plug-in does, but reports nothing of it.
XrResult CreateInstanceThroughTheHook(const std::vector<const char*>& extensions, XrInstance& instance);
// Through the engine's own resolver, which the library does not see.
XrResult DestroyInstanceUnseen(XrInstance instance);

// Script the headset and m_engine's options first, then call StartEngine. These helpers take the place of the base's
// for starting and for frames. The teardown destroys the engine before it looks for violations and live handles.
class EngineTest : public HeadsetTest {
protected:
    EngineTest();
    void TearDown() override;
    Sim::EngineDevice& Device() override { return m_engine->Device(); }

    // Makes the instance and the session, and runs one frame; the session is then focused and m_log empty.
    void StartEngine();
    // StartEngine, then a quad queued as an overlay, which every frame from then on merges around the engine's layer.
    void StartEngineWithAQueuedQuad();
    // A whole frame through the hooks: the engine's projection layer, with the queued layers around it.
    void RunEngineFrame();

    // Queues a set-up and runs the frame that carries it out. `layerId` is the request's slot, and gets the id.
    void SetupQueuedLayer(const zdxLayerDesc& desc, int32_t& layerId);
    // Queues a submit, a square metre 2 m ahead, which is in every frame from the next on.
    static void SubmitQueuedLayer(int32_t layerId, zdxQueuedLayerFlags flags, int32_t queueIndex = 0);

    std::optional<Sim::Engine> m_engine;
    int32_t m_queuedQuadId = 0;  // the slot of the queued quad's set-up, which must outlive it
};

}  // namespace Support
