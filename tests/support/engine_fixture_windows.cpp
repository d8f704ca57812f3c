/*
 * Puts a simulated engine between the test and the library: the constructor builds it, StartEngine
 * makes its instance and session, and RunEngineFrame drives each step after that. Layers are
 * queued between engine frames. The two free functions make and destroy an OpenXR instance by
 * hand, one through the resolver that Hook returns and the other through the loader's resolver
 * alone.
 */
#include "support/engine_fixture.h"

namespace Support {

XrResult CreateInstanceThroughTheHook(const std::vector<const char*>& extensions, XrInstance& instance) {
    // The lookup passes a null instance, as OpenXR allows for xrCreateInstance, because no
    // instance exists yet.
    auto* const hooked = reinterpret_cast<PFN_xrGetInstanceProcAddr>(Hook(Sim::Engine::LoaderResolver()));
    PFN_xrVoidFunction function = nullptr;
    if (const XrResult result = hooked(XR_NULL_HANDLE, "xrCreateInstance", &function); XR_FAILED(result)) {
        return result;
    }
    const XrInstanceCreateInfo createInfo{.type = XR_TYPE_INSTANCE_CREATE_INFO,
                                          .applicationInfo = {"Game", 1, "Stand-in", 1, XR_CURRENT_API_VERSION},
                                          .enabledExtensionCount = static_cast<uint32_t>(extensions.size()),
                                          .enabledExtensionNames = extensions.data()};
    return reinterpret_cast<PFN_xrCreateInstance>(function)(&createInfo, &instance);
}

XrResult DestroyInstanceUnseen(XrInstance instance) {
    PFN_xrVoidFunction function = nullptr;
    if (const XrResult result = Sim::Engine::LoaderResolver()(instance, "xrDestroyInstance", &function);
        XR_FAILED(result)) {
        return result;
    }
    return reinterpret_cast<PFN_xrDestroyInstance>(function)(instance);
}

EngineTest::EngineTest() {
    Sim::g_pluginHost = {};
    m_api = zdxApiType_D3D11;
    m_engine.emplace();
}

void EngineTest::TearDown() {
    // The engine goes before the base teardown, which lists the handles that are still alive and
    // would count the engine's own.
    Sim::RemoveCallActions();
    m_engine.reset();
    HeadsetTest::TearDown();
}

void EngineTest::StartEngine() {
    MUST_SUCCEED(m_engine->CreateInstance());
    m_engine->CreateSession();
    // One frame runs before the log is cleared, so a test reads only the lines that it causes
    // itself.
    RunEngineFrame();
    m_log.Clear();
}

void EngineTest::StartEngineWithAQueuedQuad() {
    StartEngine();
    SetupQueuedLayer(DescribeLayer(zdxShape_Quad), m_queuedQuadId);
    SubmitQueuedLayer(m_queuedQuadId, zdxQueuedLayerFlag_Overlay);
    RunEngineFrame();
}

void EngineTest::RunEngineFrame() {
    MUST_SUCCEED(m_engine->RunFrame());
}

void EngineTest::SetupQueuedLayer(const zdxLayerDesc& desc, int32_t& layerId) {
    // Queued once before a frame and once after it, with the same id variable, so the second call
    // passes in whatever the first one left there.
    MUST_SUCCEED(zdx_EnqueueSetupLayer(&desc, &layerId));
    RunEngineFrame();
    MUST_SUCCEED(zdx_EnqueueSetupLayer(&desc, &layerId));
}

void EngineTest::SubmitQueuedLayer(int32_t layerId, zdxQueuedLayerFlags flags, int32_t queueIndex) {
    const zdxPosef pose{{0, 0, 0, 1}, {0, 0, -2}};
    const zdxVector3f size{1, 1, 2};
    MUST_SUCCEED(zdx_EnqueueSubmitLayer(flags, nullptr, nullptr, layerId, 0, &pose, &size, queueIndex));
}

}  // namespace Support
