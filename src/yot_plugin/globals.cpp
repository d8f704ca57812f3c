#include "yot_plugin/globals.h"

#include <shared_mutex>

#include "platform/platform.h"
#include "util/aspexmrmanager/aspex_mr_manager.h"
#include "util/compositor/engine_info.h"
#include "util/compositoropenxr/compositor_openxr.h"
#include "util/mxrmanager_openxr/mxr_manager.h"
#include "util/profilerutils/profiler.h"
#include "yot_plugin/developer.h"

namespace Yot::Plugin {
namespace {

/// A global whose destructor never runs.
template <class T>
union Undestroyed {
    constexpr Undestroyed() : value() {}
    ~Undestroyed() {}

    T value;
};

// All three own their object.
std::atomic<Util::CompositorOpenXR*> g_compositor;
Undestroyed<Util::Guarded<std::shared_ptr<Util::AspexMrManager>>> g_aspexMrManager;
std::atomic<Util::MxrManager*> g_mxrManager;

Undestroyed<std::shared_mutex> g_sessionMutex;
thread_local int t_sessionShares = 0;

/// The owner changes first, so that a call that starts meanwhile does not meet a half-destroyed compositor.
bool ReplaceCompositor(std::unique_ptr<Util::CompositorOpenXR> compositor) {
    compositor.reset(g_compositor.exchange(compositor.release()));
    return compositor != nullptr;
}

void OnUnload() {
    SetMxrManager(nullptr);
    ReleaseAspexMrManager();
    StopCompositor();
    EndDeveloperModeSession();
}

}  // namespace

std::atomic<bool> g_preinitialized;
std::atomic<bool> g_distortionWindow;
std::atomic<bool> g_mirrorTexture;
std::atomic<bool> g_frameBegun;

SessionShare::SessionShare() {
    if (t_sessionShares++ == 0) {
        g_sessionMutex.value.lock_shared();
    }
}

SessionShare::~SessionShare() {
    if (--t_sessionShares == 0) {
        g_sessionMutex.value.unlock_shared();
    }
}

SessionChange::SessionChange() {
    if (t_sessionShares > 0) {
        LOG_ERROR("The engine reported a change of its OpenXR objects from within a call of the library's");
        return;
    }
    g_sessionMutex.value.lock();
    m_locked = true;
    ++t_sessionShares;  // so that the exports that this thread calls meanwhile do not wait for it
}

SessionChange::~SessionChange() {
    if (m_locked) {
        --t_sessionShares;
        g_sessionMutex.value.unlock();
    }
}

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

std::shared_ptr<Util::AspexMrManager> GetAspexMrManager() {
    return g_aspexMrManager.value.Load();
}

std::shared_ptr<Util::AspexMrManager> CreateAspexMrManager() {
    auto manager = std::make_shared<Util::AspexMrManager>();
    g_aspexMrManager.value.Store(manager);
    CleanUpOnUnload();
    return manager;
}

void ReleaseAspexMrManager() {
    // Held until the lock is gone, as the manager's destructor may call the runtime.
    const auto manager = std::exchange(*g_aspexMrManager.value.Lock(), nullptr);
}

Util::MxrManager* GetMxrManager() {
    return g_mxrManager;
}

void SetMxrManager(std::unique_ptr<Util::MxrManager> manager) {
    if (manager != nullptr) {
        CleanUpOnUnload();
    }
    manager.reset(g_mxrManager.exchange(manager.release()));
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
