#pragma once

#include <mutex>
#include <utility>

namespace Yot::Util {

/// A pointer that holds a mutex for as long as it lives. As a temporary, that is to the end of the statement. It may
/// be moved, so that a function can choose which of two it returns.
template <class T>
class LockedPtr {
public:
    LockedPtr(std::mutex& mutex, T& value) : m_lock(mutex), m_value(&value) {}
    /// For a value that never changes, which needs no lock.
    explicit LockedPtr(T& constant) : m_value(&constant) {}

    T* operator->() const { return m_value; }
    T& operator*() const { return *m_value; }

private:
    std::unique_lock<std::mutex> m_lock;
    T* m_value;
};

/// A value that threads share, which can only be reached through its mutex.
template <class T>
class Guarded {
public:
    Guarded() = default;
    explicit Guarded(T value) : m_value(std::move(value)) {}

    LockedPtr<T> Lock() { return {m_mutex, m_value}; }
    LockedPtr<const T> Lock() const { return {m_mutex, m_value}; }

    T Load() const { return *Lock(); }
    void Store(T value) { *Lock() = std::move(value); }

private:
    mutable std::mutex m_mutex;
    T m_value{};
};

}  // namespace Yot::Util
