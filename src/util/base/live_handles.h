// The handles or ids of one kind that the runtime gave the library, that it handed to the engine, and that are still
// alive. OpenXR leaves a call with an unknown or destroyed handle undefined, and forbids ids that the runtime never
// gave, so what the engine hands back is looked up here before it goes any further.
#pragma once

#include <cstdint>
#include <mutex>
#include <unordered_set>

namespace Yot::Util {

class LiveHandles {
public:
    /// Of ids, for which 0 may be a value; of handles, a null handle is never alive.
    explicit LiveHandles(bool zeroIsValue = false) : m_zeroIsValue(zeroIsValue) {}

    void Add(uint64_t handle) {
        if (handle != 0 || m_zeroIsValue) {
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
    const bool m_zeroIsValue;
    mutable std::mutex m_mutex;
    std::unordered_set<uint64_t> m_handles;
};

}  // namespace Yot::Util
