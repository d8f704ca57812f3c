// The headset's one lock, and the state structs through which features and tests talk to each other.
#pragma once

#include <chrono>
#include <functional>
#include <typeinfo>

namespace Sim {

// Guards all of the headset. Entry points run under it. It is recursive, so the functions that script the headset
// serve tests and entry points alike. The thread sanitizer does not see it (unseen.h).
class Lock {
public:
    Lock();
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
};

// Blocks an entry point, without the lock, until the condition holds. False if the time ran out first.
// Any handle may have been destroyed meanwhile.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

// A value that is never destroyed, as an application may still call the runtime while the process exits.
template <class T>
T& Forever() {
    static T& value = *new T();
    return value;
}

namespace Detail {
void* FindState(const char* name, void* (*create)(), void (*reset)(void*));
void ResetStates();
}  // namespace Detail

// The process's one T, shared between the runtime library and the program that scripts it. Hold the lock.
// States are told apart by the name of their type, also in unnamed namespaces.
template <class T>
T& State() {
    static T& state = *static_cast<T*>(Detail::FindState(
        typeid(T).name(), []() -> void* { return new T(); }, [](void* value) { *static_cast<T*>(value) = T(); }));
    return state;
}

// For tests: `Script<Head>()->ipd = 0.07f;` changes a state under the lock.
template <class T>
class Script {
public:
    T* operator->() const { return &State<T>(); }
    T& operator*() const { return State<T>(); }

private:
    Lock m_lock;
};

// For tests: a copy of a state.
template <class T>
T Read() {
    const Lock lock;
    return State<T>();
}

}  // namespace Sim
