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

/// A share of the session lock. Held by every exported function and every hook for as long as it runs, except over a
/// runtime call that waits for another thread's call (see SessionShareGap). In the engine-OpenXR mode the engine's
/// reports of its instance, its session and its app space, and a new resolver, take the lock alone (ChangeSession), so
/// that a call on another thread never meets what the library made on a session half torn down, nor a dispatch table
/// half bound. A thread that holds it already does not wait for it again.
class SessionShare {
public:
    SessionShare();
    ~SessionShare();
    SessionShare(const SessionShare&) = delete;
    SessionShare& operator=(const SessionShare&) = delete;
};

/// Lets go of this thread's share for as long as it lives, and takes it back at its end. Only around a runtime call
/// that may wait for another thread's call (xrWaitFrame waits for the begin of the frame before): a report queued
/// meanwhile would keep that other thread out, and so wait for ever. Whatever was read under the share and is used
/// afterwards must be something that no report ends while the engine's call on it is under way.
class SessionShareGap {
public:
    SessionShareGap();
    ~SessionShareGap();
    SessionShareGap(const SessionShareGap&) = delete;
    SessionShareGap& operator=(const SessionShareGap&) = delete;

private:
    int m_shares;
};

/// The one way to the compositor: it holds a share of the session lock for as long as it lives, so that no report on
/// another thread ends the compositor, or what it made on the engine's objects, meanwhile. Null before initialization
/// and after shutdown.
class SharedCompositor {
public:
    SharedCompositor();

    Util::CompositorOpenXR* Get() const { return m_compositor; }
    Util::Compositor* Base() const;
    /// The compositor if it works on the engine's objects, else null.
    Util::CompositorOpenXR* Engine() const;
    Util::CompositorOpenXR* operator->() const { return m_compositor; }
    explicit operator bool() const { return m_compositor != nullptr; }

private:
    SessionShare m_share;
    Util::CompositorOpenXR* m_compositor;
};

/// Whether there is a compositor at this moment; for a function that only tells so, or refuses without one.
bool HasCompositor();

namespace Detail {
bool BeginSessionChange(const char* report);
void EndSessionChange();
}  // namespace Detail

/// Runs `body` holding the session lock alone, once no other thread holds a share, and keeps every other thread's
/// shares out until it ends; the thread may still call the library's exports meanwhile. Made on a thread that holds a
/// share already (as from a log callback within one of the library's calls), it would wait for itself, or change what
/// that call is using: then nothing of `body` is done, a line that names `report` is logged, and the answer is false.
template <class Body>
bool ChangeSession(const char* report, Body&& body) {
    if (!Detail::BeginSessionChange(report)) {
        return false;
    }
    struct End {
        ~End() { Detail::EndSessionChange(); }
    } const end;
    body();
    return true;
}

/// For whoever makes something that must be ended if the engine unloads the library without doing so.
void CleanUpOnUnload();

}  // namespace Yot::Plugin
