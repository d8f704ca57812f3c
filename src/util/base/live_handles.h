// The handles of one kind that the library has handed to the engine and that are still alive. OpenXR leaves a call with
// an unknown or destroyed handle undefined, and a runtime may crash on one, so a handle that the engine hands back is
// looked up here before it goes any further.
#pragma once

#include <cstdint>
#include <mutex>
#include <unordered_set>

namespace Yot::Util {

class LiveHandles {
public:
    /// A null handle is never alive.
    void Add(uint64_t handle) {
        if (handle != 0) {
            const std::lock_guard lock(m_mutex);
            m_handles.insert(handle);
        }
    }

    /// Whether it was alive.
    bool Remove(uint64_t handle) {
        const std::lock_guard lock(m_mutex);
        return m_handles.erase(handle) != 0;
    }

    bool Contains(uint64_t handle) const {
        const std::lock_guard lock(m_mutex);
        return m_handles.contains(handle);
    }

    /// When their parent ends, and they with it.
    void Clear() {
        const std::lock_guard lock(m_mutex);
        m_handles.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::unordered_set<uint64_t> m_handles;
};

}  // namespace Yot::Util
