#pragma once

#include <atomic>
#include <mutex>
#include <utility>

#include "util/base/guarded.h"
#include "util/compositoropenxr/runtime/openxr.h"

namespace Yot::Util {

/// A tracker's handle, which one thread may start and stop while others use it. A user never gets a destroyed handle,
/// and never waits for the runtime to create or destroy one.
template <class Handle>
class Tracker {
public:
    /// Unless it runs already, calls `XrResult create(Handle&)`.
    template <class Create>
    XrResult Start(Create create) {
        const std::lock_guard lock(m_startStopMutex);
        if (m_handle.Load() != XR_NULL_HANDLE) {
            return XR_SUCCESS;
        }
        Handle handle = XR_NULL_HANDLE;
        const XrResult result = create(handle);
        if (XR_SUCCEEDED(result)) {
            m_handle.Store(handle);
            m_running = true;
        }
        return result;
    }

    /// If it runs, calls `XrResult destroy(Handle)`. It counts as stopped whatever that answers.
    template <class Destroy>
    XrResult Stop(Destroy destroy) {
        const std::lock_guard lock(m_startStopMutex);
        m_running = false;
        Handle handle = std::exchange(*m_handle.Lock(), XR_NULL_HANDLE);
        return handle != XR_NULL_HANDLE ? destroy(handle) : XR_SUCCESS;
    }

    /// Null while it is stopped. Stop waits for the result to go, so keep it for one runtime call only.
    LockedPtr<const Handle> Use() const { return m_handle.Lock(); }

    /// Does not wait for a user that is in the runtime.
    bool IsRunning() const { return m_running; }

private:
    std::mutex m_startStopMutex;
    Guarded<Handle> m_handle;
    std::atomic<bool> m_running = false;
};

}  // namespace Yot::Util
