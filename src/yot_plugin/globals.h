// What the exported functions share between calls. None of it is destroyed at process exit, when the runtime may
// already be gone; unloading the library ends it in order.
#pragma once

#include <zendrix/types.h>

#include <atomic>
#include <memory>

namespace Yot::Util {
class AspexMrManager;
class Compositor;
class CompositorOpenXR;
class MxrManager;
struct StartupArguments;
}  // namespace Yot::Util

namespace Yot::Plugin {

// None of these is cleared by a shutdown.
extern std::atomic<bool> g_preinitialized;
extern std::atomic<bool> g_distortionWindow;
extern std::atomic<bool> g_mirrorTexture;
extern std::atomic<bool> g_frameBegun;

/// Null before initialization and after shutdown.
Util::Compositor* GetCompositor();
Util::CompositorOpenXR* GetCompositorOpenXR();

/// Creates the compositor. On success it replaces any earlier one.
zdxResult StartCompositor(const Util::StartupArguments& arguments);
/// False when there was none.
bool StopCompositor();

/// The passthrough manager, or null. A share keeps it alive, whatever another thread releases meanwhile.
std::shared_ptr<Util::AspexMrManager> GetAspexMrManager();
std::shared_ptr<Util::AspexMrManager> CreateAspexMrManager();
void ReleaseAspexMrManager();

/// The manager of the external cameras, or null.
Util::MxrManager* GetMxrManager();
/// Deletes any earlier one.
void SetMxrManager(std::unique_ptr<Util::MxrManager> manager);

void MarkPreinitialized();

/// Held by every exported function for as long as it runs. In the engine-OpenXR mode the engine's reports of its
/// instance, its session and its app space take it alone, so that a call on another thread never meets what the
/// library made on a session half torn down, nor starts something on a session that is going. A thread that holds it
/// already does not wait for it again.
class SessionShare {
public:
    SessionShare();
    ~SessionShare();
    SessionShare(const SessionShare&) = delete;
    SessionShare& operator=(const SessionShare&) = delete;
};

/// Held while the engine's OpenXR objects change: waits until no other thread holds a SessionShare, and keeps them out
/// until it ends. The thread that holds it may still call the library's exports. Taken within one of the library's
/// calls (as from a log callback), it would wait for itself, so it is then logged and not taken.
class SessionChange {
public:
    SessionChange();
    ~SessionChange();
    SessionChange(const SessionChange&) = delete;
    SessionChange& operator=(const SessionChange&) = delete;

private:
    bool m_locked = false;
};

/// For whoever makes something that must be ended if the engine unloads the library without doing so.
void CleanUpOnUnload();

}  // namespace Yot::Plugin
