#include "yot_plugin/globals.h"

#include <utility>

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

// Of the system's own: MinGW's std::shared_mutex is made at its first use, and threads that meet it first at the
// same moment can each believe that they hold it.
Undestroyed<Platform::ReaderWriterLock> g_sessionMutex;
thread_local int t_sessionShares = 0;
thread_local bool t_sessionChanging = false;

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

// Within a change, the thread holds the lock alone, and keeps it.
SessionShareGap::SessionShareGap() : m_shares(t_sessionChanging ? 0 : std::exchange(t_sessionShares, 0)) {
    if (m_shares > 0) {
        g_sessionMutex.value.unlock_shared();
    }
}

SessionShareGap::~SessionShareGap() {
    if (m_shares > 0) {
        g_sessionMutex.value.lock_shared();
        t_sessionShares = m_shares;
    }
}

SharedCompositor::SharedCompositor() : m_compositor(g_compositor) {}

Util::Compositor* SharedCompositor::Base() const {
    return m_compositor;
}

Util::CompositorOpenXR* SharedCompositor::Engine() const {
    return m_compositor != nullptr && m_compositor->UsesExternalXrObjects() ? m_compositor : nullptr;
}

bool HasCompositor() {
    return g_compositor != nullptr;
}

bool Detail::BeginSessionChange(const char* report) {
    if (t_sessionShares > 0) {
        LOG_ERROR("[%s] reported from within a call of the library's, which holds the session lock; refused", report);
        return false;
    }
    g_sessionMutex.value.lock();
    t_sessionChanging = true;
    ++t_sessionShares;  // so that the exports that this thread calls meanwhile do not wait for it
    return true;
}

void Detail::EndSessionChange() {
    --t_sessionShares;
    t_sessionChanging = false;
    g_sessionMutex.value.unlock();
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
