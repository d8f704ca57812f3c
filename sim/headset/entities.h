// Spatial entities: the application's anchors and the parts of a small room. They are kept in memory, where the saved
// ones outlast the session. A request takes effect at once, and its event is there for the next poll.
#pragma once

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "sim/headset/framework/structures.h"
#include "sim/headset/spaces.h"

inline bool operator==(const XrUuidZQ& a, const XrUuidZQ& b) {
    return std::equal(std::begin(a.data), std::end(a.data), b.data);
}

namespace Sim {

// The numbers of the room's entities. Anchors count on from the last.
enum : uint32_t { kRoom = 1, kFloor, kCeiling, kNorthWall, kEastWall, kSouthWall, kWestWall, kDesk, kFirstAnchor };

XrUuidZQ EntityUuid(uint32_t number);

struct Entity {
    XrUuidZQ uuid;
    XrPosef pose = kIdentity;                           // in the STAGE space
    std::map<XrSpaceComponentTypeZQ, bool> components;  // those that it supports, and whether they are on
    std::set<XrSpaceStorageLocationZQ> savedAt;
    std::set<XrSpaceUserIdZQ> sharedWith;

    // Each counts only with its component.
    std::string label;
    XrRect2Df box2D{};  // also the outline
    XrRect3DfZQ box3D;
    std::vector<XrUuidZQ> contents;  // a room's: the floor, the ceiling, then everything else
};

// 4 m wide, 3 m deep and 2.5 m high, around the origin of the STAGE space, with a desk at its north wall.
std::vector<Entity> SmallRoom();

struct Entities {
    std::vector<Entity> all = SmallRoom();
    XrResult outcome = XR_SUCCESS;  // of the requests to come, in their events; one that fails has no effect
    XrTime lastAnchorTime = 0;
    XrDuration lastTimeout = 0;  // of a query or a change of status
    uint32_t nextAnchor = kFirstAnchor;
    XrAsyncRequestIdZQ nextRequestId = 0x7700000001;  // beyond 32 bits, like the handles
};

// The rest is for features, and needs the lock.

// Null if there is none.
Entity* FindEntity(const XrUuidZQ& uuid);
// Refuses the call unless the space is an entity's.
Entity& EntityOf(XrSpace space);
// A new handle, which the application may leave to the session.
XrSpace CreateEntitySpace(Object& session, const Entity& entity);
// XR_SUCCESS if the component is on, or else the error for a call that needs it.
XrResult NeedComponent(const Entity& entity, XrSpaceComponentTypeZQ component);

// Gives a request its id, and puts that and the outcome into the event that will complete it.
template <class Event>
Event AcceptRequest(XrAsyncRequestIdZQ* requestId, Event event = {}) {
    Entities& entities = State<Entities>();
    event.requestId = Checked(requestId) = entities.nextRequestId++;
    event.result = entities.outcome;
    return event;
}

}  // namespace Sim
