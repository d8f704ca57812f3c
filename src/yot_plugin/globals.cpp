#include "yot_plugin/globals.h"

#include "platform/platform.h"
#include "util/compositor/engine_info.h"
#include "util/compositoropenxr/compositor_openxr.h"
#include "util/profilerutils/profiler.h"
#include "yot_plugin/developer.h"

namespace Yot::Plugin {
namespace {

/// Owning.
std::atomic<Util::CompositorOpenXR*> g_compositor;

/// The owner changes first, so that a call that starts meanwhile does not meet a half-destroyed compositor.
bool ReplaceCompositor(std::unique_ptr<Util::CompositorOpenXR> compositor) {
    compositor.reset(g_compositor.exchange(compositor.release()));
    return compositor != nullptr;
}

void OnUnload() {
    StopCompositor();
    EndDeveloperModeSession();
}

}  // namespace

std::atomic<bool> g_preinitialized;
std::atomic<bool> g_distortionWindow;
std::atomic<bool> g_mirrorTexture;
std::atomic<bool> g_frameBegun;

Util::Compositor* GetCompositor() {
    return g_compositor;
}

Util::CompositorOpenXR* GetCompositorOpenXR() {
    return g_compositor;
}

zdxResult StartCompositor(const Util::StartupArguments& arguments) {
    std::unique_ptr<Util::CompositorOpenXR> compositor;
    if (const zdxResult result = Util::CompositorOpenXR::Create(arguments, compositor); result < 0) {
        return result;
    }
    ReplaceCompositor(std::move(compositor));
    CleanUpOnUnload();
    return zdxResult_Success;
}

bool StopCompositor() {
    return ReplaceCompositor(nullptr);
}

void MarkPreinitialized() {
    g_preinitialized = true;
    Util::ProfilerSystem::GetInstance();
    LOG_INFO("Zendrix %s ... preinitialized", Util::kPluginVersion);
}

void CleanUpOnUnload() {
    Platform::SetUnloadHandler(OnUnload);
}

}  // namespace Yot::Plugin
