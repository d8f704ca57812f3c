/*
 * Creates spatial anchors and reports or switches the components of entities. The entities live in
 * one shared list, and a space handle refers to its entity by UUID, so each call looks the entity
 * up again through EntityOf or FindEntity. Requests first check their input, then take an id and
 * the scripted outcome from AcceptRequest, change the list only if that outcome is a success, and
 * push the completing event. The storage calls use the same helpers.
 */
#include "sim/headset/entities.h"

#include "sim/headset/framework/feature.h"
#include "sim/headset/instance.h"
#include "sim/headset/session.h"

namespace Sim {
namespace {

constexpr const char* kSpatialEntity = "XR_ZQ_spatial_entity";

struct EntitySpace : Space {
    Location Origin(XrTime /*time*/) const override {
        const Entity* entity = FindEntity(uuid);
        const bool locatable =
            entity != nullptr && NeedComponent(*entity, XR_SPACE_COMPONENT_TYPE_LOCATABLE_ZQ) == XR_SUCCESS;
        // A missing entity, or one whose locatable component is off or unsupported, makes the
        // space untracked instead of failing the call that locates it.
        return locatable ? Location{entity->pose} : kUntracked;
    }

    // A UUID rather than a pointer, since the list is a vector: adding or erasing entities can
    // move the others.
    XrUuidZQ uuid;
};

XrResult CreateSpatialAnchorZQ(XrSession session, const XrSpatialAnchorCreateInfoZQ* info,
                               XrAsyncRequestIdZQ* requestId) {
    Session& parent = Get<Session>(session);
    const Space& base = Get<Space>(Checked(info, XR_TYPE_SPATIAL_ANCHOR_CREATE_INFO_ZQ).space);
    Entities& entities = State<Entities>();
    entities.lastAnchorTime = CheckedTime(info->time);
    // The anchor is fixed on the stage at the base's pose of that moment and does not follow the
    // base later. An unrotated base at (1, 0, 0) and a pose of (0, 1, -2) give (1, 1, -2).
    const XrPosef pose = Multiply(OnStage(base, info->time).pose, CheckedPose(info->poseInSpace));

    auto event = AcceptRequest<XrEventDataSpatialAnchorCreateCompleteZQ>(requestId);
    // On a scripted failure the call still returns XR_SUCCESS and the event carries the error. No
    // anchor is added and no anchor number is used up.
    if (XR_SUCCEEDED(event.result)) {
        Entity& anchor = entities.all.emplace_back();
        anchor.uuid = event.uuid = EntityUuid(entities.nextAnchor++);
        anchor.pose = pose;
        // A new anchor can be located at once, but storing and sharing must be switched on before
        // the calls that need them accept it.
        anchor.components = {{XR_SPACE_COMPONENT_TYPE_LOCATABLE_ZQ, true},
                             {XR_SPACE_COMPONENT_TYPE_STORABLE_ZQ, false},
                             {XR_SPACE_COMPONENT_TYPE_SHARABLE_ZQ, false}};
        event.space = CreateEntitySpace(parent, anchor);
    }
    PushEvent(event);
    return XR_SUCCESS;
}

XrResult SetSpaceComponentStatusZQ(XrSpace space, const XrSpaceComponentStatusSetInfoZQ* info,
                                   XrAsyncRequestIdZQ* requestId) {
    Entity& entity = EntityOf(space);
    State<Entities>().lastTimeout = Checked(info, XR_TYPE_SPACE_COMPONENT_STATUS_SET_INFO_ZQ).timeout;
    Require(info->enabled <= XR_TRUE, "enabled is not a boolean");
    const auto component = entity.components.find(info->componentType);
    if (component == entity.components.end()) {
        return XR_ERROR_SPACE_COMPONENT_NOT_SUPPORTED_ZQ;
    }
    // Setting the status that already holds is an error, so a request that gets past here is
    // always a flip.
    if (component->second == (info->enabled != XR_FALSE)) {
        return XR_ERROR_SPACE_COMPONENT_STATUS_ALREADY_SET_ZQ;
    }
    auto event = AcceptRequest<XrEventDataSpaceSetStatusCompleteZQ>(requestId);
    if (XR_SUCCEEDED(event.result)) {
        component->second = !component->second;
    }
    event.space = space;
    event.uuid = entity.uuid;
    event.componentType = component->first;
    // Read after the flip, so the event tells the status that now holds: the new one on success,
    // the old one on failure.
    event.enabled = component->second;
    PushEvent(event);
    return XR_SUCCESS;
}

XrResult GetSpaceComponentStatusZQ(XrSpace space, XrSpaceComponentTypeZQ type, XrSpaceComponentStatusZQ* status) {
    const XrResult found = NeedComponent(EntityOf(space), type);
    Checked(status, XR_TYPE_SPACE_COMPONENT_STATUS_ZQ).enabled = found == XR_SUCCESS;
    status->changePending = XR_FALSE;
    // A component that is supported but off is an ordinary answer, with enabled false; only an
    // unsupported one fails the call.
    return found == XR_ERROR_SPACE_COMPONENT_NOT_SUPPORTED_ZQ ? found : XR_SUCCESS;
}

XrResult EnumerateSpaceSupportedComponentsZQ(XrSpace space, uint32_t capacity, uint32_t* count,
                                             XrSpaceComponentTypeZQ* types) {
    return Enumerate(capacity, count, types, EntityOf(space).components,
                     [](XrSpaceComponentTypeZQ& type, const auto& component) { type = component.first; });
}

XrResult GetSpaceUuidZQ(XrSpace space, XrUuidZQ* uuid) {
    Checked(uuid) = EntityOf(space).uuid;
    return XR_SUCCESS;
}

// When the session is destroyed, entities that are saved nowhere are dropped. Saved ones stay,
// with their components as they were last set.
SIM_FEATURE {
    AddExtension(kSpatialEntity);
    OnSessionDestroyed(
        [] { std::erase_if(State<Entities>().all, [](const Entity& entity) { return entity.savedAt.empty(); }); });
    SIM_ENTRY(CreateSpatialAnchorZQ, kSpatialEntity);
    SIM_ENTRY(SetSpaceComponentStatusZQ, kSpatialEntity);
    SIM_ENTRY(GetSpaceComponentStatusZQ, kSpatialEntity);
    SIM_ENTRY(EnumerateSpaceSupportedComponentsZQ, kSpatialEntity);
    SIM_ENTRY(GetSpaceUuidZQ, kSpatialEntity);
}

}  // namespace

XrUuidZQ EntityUuid(uint32_t number) {
    XrUuidZQ uuid{{0, 0, 0, 0, 0x5e, 0x11, 0x4c, 0x07, 0x9a, 0x3d, 0xe2, 0x48, 0x71, 0xb6, 0x2f, 0xc9}};
    // The number replaces the first four bytes and the rest are the same for all, so different
    // numbers give different UUIDs.
    std::memcpy(uuid.data, &number, sizeof(number));
    return uuid;
}

Entity* FindEntity(const XrUuidZQ& uuid) {
    std::vector<Entity>& all = State<Entities>().all;
    const auto found = std::ranges::find(all, uuid, &Entity::uuid);
    // The pointer holds only until the list next grows or shrinks.
    return found != all.end() ? &*found : nullptr;
}

Entity& EntityOf(XrSpace space) {
    Entity* entity = FindEntity(Get<EntitySpace>(space).uuid);
    // A handle can still be live when its entity has left the list; the caller then gets the error
    // of an invalid handle.
    Require(entity != nullptr, XR_ERROR_HANDLE_INVALID, "the space's entity is gone");
    return *entity;
}

XrSpace CreateEntitySpace(Object& session, const Entity& entity) {
    auto& space = Create<EntitySpace>(&session);
    // Handles made for the same entity share it through the UUID, so a status set by one is seen
    // through the others.
    space.uuid = entity.uuid;
    space.leftToParent = true;
    return HandleOf(space);
}

XrResult NeedComponent(const Entity& entity, XrSpaceComponentTypeZQ component) {
    const auto found = entity.components.find(component);
    if (found == entity.components.end()) {
        return XR_ERROR_SPACE_COMPONENT_NOT_SUPPORTED_ZQ;
    }
    return found->second ? XR_SUCCESS : XR_ERROR_SPACE_COMPONENT_NOT_ENABLED_ZQ;
}

}  // namespace Sim
