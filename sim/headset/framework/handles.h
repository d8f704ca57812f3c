// The objects behind OpenXR's handles. Except for LiveHandles, everything here needs the lock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sim/headset/framework/violations.h"

namespace Sim {

// The base of a handle's object. A derived struct names its handle type:
//
//     struct HandTracker : Object {
//         using Handle = XrHandTrackerEXT;
//         static constexpr const char* kKind = "XrHandTrackerEXT";
//     };
struct Object {
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    uint64_t id = 0;  // the handle's value, which is never used again
    const char* kind = "";
    Object* parent = nullptr;
    bool leftToParent = false;  // the application need not destroy it, so it is no leak when its parent goes
};

namespace Detail {
Object* FindObject(uint64_t id);
std::vector<Object*> AllObjects();
void Adopt(std::unique_ptr<Object> object, const char* kind, Object* parent);
[[noreturn]] void RefuseHandle(uint64_t id, const char* kind);
}  // namespace Detail

template <class T>
typename T::Handle HandleOf(const T& object) {
    return reinterpret_cast<typename T::Handle>(object.id);
}

// Makes an object that lives until it, or its parent, is destroyed.
template <class T, class... Args>
T& Create(Object* parent, Args&&... args) {
    auto object = std::make_unique<T>(std::forward<Args>(args)...);
    T& created = *object;
    Detail::Adopt(std::move(object), T::kKind, parent);
    return created;
}

// Destroys the children, reporting them as leaks, and then the object.
void Destroy(Object& object);

// The handle's object, or null if it is dead or of another type.
template <class T>
T* Find(typename T::Handle handle) {
    return dynamic_cast<T*>(Detail::FindObject(reinterpret_cast<uint64_t>(handle)));
}

// The handle's object; refuses the call if there is none.
template <class T>
T& Get(typename T::Handle handle) {
    T* object = Find<T>(handle);
    if (object == nullptr) {
        Detail::RefuseHandle(reinterpret_cast<uint64_t>(handle), T::kKind);
    }
    return *object;
}

// The live objects of a type, oldest first.
template <class T>
std::vector<T*> All() {
    std::vector<T*> found;
    for (Object* object : Detail::AllObjects()) {
        if (T* typed = dynamic_cast<T*>(object)) {
            found.push_back(typed);
        }
    }
    return found;
}

// The whole body of most xrDestroy functions: `constexpr auto DestroyHandTrackerEXT = DestroyHandle<HandTracker>;`
template <class T>
XrResult DestroyHandle(typename T::Handle handle) {
    Destroy(Get<T>(handle));
    return XR_SUCCESS;
}

// "XrSpace 0x5100a0" for each live handle, oldest first; with a kind such as "XrSpace", only for those.
std::vector<std::string> LiveHandles(const std::string& kind = "");

}  // namespace Sim
