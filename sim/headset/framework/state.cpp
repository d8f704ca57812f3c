/*
 * Builds the recursive lock, the wait that lets go of it, and the table of state structs on values
 * that are never destroyed. States are made on first use.
 */
#include "sim/headset/framework/state.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

#include "sim/headset/framework/unseen.h"

namespace Sim {
namespace {

struct Monitor {
    std::recursive_mutex mutex;
    std::condition_variable_any changed;
    int waiting = 0;
};

struct StateSlot {
    void* value = nullptr;
    void (*reset)(void*) = nullptr;
};

using StateSlots = std::map<std::string, StateSlot>;

}  // namespace

Lock::Lock() {
    {
        const Detail::UnseenSync unseen;
        Forever<Monitor>().mutex.lock();
    }
    Detail::BeginUnseenAccesses();
}

Lock::~Lock() {
    {
        const Detail::UnseenSync unseen;
        Monitor& monitor = Forever<Monitor>();
        // The holder may have changed what a waiter's condition reads, so each release wakes the
        // waiters, if there are any.
        if (monitor.waiting > 0) {
            monitor.changed.notify_all();
        }
        monitor.mutex.unlock();
    }
    Detail::EndUnseenAccesses();
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    Monitor& monitor = Forever<Monitor>();
    ++monitor.waiting;
    bool met = false;
    {
        const Detail::UnseenSync unseen;
        // Unlocks the recursive mutex by one level only, so the caller must hold it exactly once,
        // or no other thread could get in to make the condition true.
        met = monitor.changed.wait_for(monitor.mutex, timeout, std::cref(condition));
    }
    --monitor.waiting;
    return met;
}

void* Detail::FindState(const char* name, void* (*create)(), void (*reset)(void*)) {
    const Lock lock;
    StateSlot& slot = Forever<StateSlots>()[name];
    if (slot.value == nullptr) {
        slot = {create(), reset};
    }
    return slot.value;
}

void Detail::ResetStates() {
    for (const auto& [name, slot] : Forever<StateSlots>()) {
        // Assigns a fresh value into the same object, so the references that State keeps stay
        // good.
        slot.reset(slot.value);
    }
}

}  // namespace Sim
