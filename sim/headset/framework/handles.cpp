/*
 * Owns the objects behind the handles in one process-wide map from id to object, with parents
 * linked by plain pointers. Adopt gives an object its id and takes ownership, FindObject and
 * AllObjects look objects up, and Destroy takes out a whole subtree, children before parents, so
 * that no parent pointer dangles.
 */
#include "sim/headset/framework/handles.h"

#include <cstdio>
#include <map>

#include "sim/headset/framework/state.h"

namespace Sim {
namespace {

struct Registry {
    std::map<uint64_t, std::unique_ptr<Object>> objects;
    // Beyond 32 bits, so that a handle that was cut short is no handle.
    uint64_t nextId = 0x5100000010;
};

std::string Describe(const char* kind, uint64_t id) {
    char value[32];
    std::snprintf(value, sizeof(value), " 0x%llx", static_cast<unsigned long long>(id));
    return kind + std::string(value);
}

// Ids only grow and the map is sorted by them, so the first match from the end is the newest
// child.
Object* YoungestChild(const Object& parent) {
    const auto& objects = Forever<Registry>().objects;
    for (auto entry = objects.rbegin(); entry != objects.rend(); ++entry) {
        if (entry->second->parent == &parent) {
            return entry->second.get();
        }
    }
    return nullptr;
}

}  // namespace

Object* Detail::FindObject(uint64_t id) {
    const auto& objects = Forever<Registry>().objects;
    const auto entry = objects.find(id);
    return entry == objects.end() ? nullptr : entry->second.get();
}

std::vector<Object*> Detail::AllObjects() {
    std::vector<Object*> all;
    for (const auto& [id, object] : Forever<Registry>().objects) {
        all.push_back(object.get());
    }
    return all;
}

void Detail::Adopt(std::unique_ptr<Object> object, const char* kind, Object* parent) {
    Registry& registry = Forever<Registry>();
    const uint64_t id = registry.nextId++;
    object->id = id;
    object->kind = kind;
    object->parent = parent;
    registry.objects[id] = std::move(object);
}

void Detail::RefuseHandle(uint64_t id, const char* kind) {
    Refuse(XR_ERROR_HANDLE_INVALID, Describe(kind, id) + (id == 0 ? " is null" : " is dead or foreign"));
}

void Destroy(Object& object) {
    // Looks afresh each round, as the recursive call changes the map. A parent with children
    // 0x5100000011 and 0x5100000012 loses 0x5100000012 first, and each child's own children go
    // before it.
    while (Object* child = YoungestChild(object)) {
        // A child left to its parent goes without a report, but its own children are still checked
        // in the recursive call.
        if (!child->leftToParent) {
            ReportViolation(XR_SUCCESS, "leak: " + Describe(child->kind, child->id) + " outlived its " + object.kind);
        }
        Destroy(*child);
    }
    // Out of the registry first, as a destructor may look at it.
    Forever<Registry>().objects.extract(object.id).mapped().reset();
}

std::vector<std::string> LiveHandles(const std::string& kind) {
    const Lock lock;
    std::vector<std::string> handles;
    for (const Object* object : Detail::AllObjects()) {
        if (kind.empty() || kind == object->kind) {
            handles.push_back(Describe(object->kind, object->id));
        }
    }
    return handles;
}

}  // namespace Sim
