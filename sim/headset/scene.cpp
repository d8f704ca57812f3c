// The captured room, and what can be asked of its entities (entities.h).
#include "sim/headset/entities.h"
#include "sim/headset/framework/feature.h"
#include "sim/headset/session.h"

namespace Sim {
namespace {

constexpr const char* kScene = "XR_ZQ_scene";
constexpr const char* kContainer = "XR_ZQ_spatial_entity_container";
constexpr const char* kWallLabel = "WALL_FACE";

// What the room's entities start from: a place, a label and a local save. Callers add further
// components, or replace them as SmallRoom does for the room itself.
Entity Captured(uint32_t number, const char* label, const XrPosef& pose) {
    Entity entity;
    entity.uuid = EntityUuid(number);
    entity.pose = pose;
    entity.label = label;
    entity.components = {{XR_SPACE_COMPONENT_TYPE_LOCATABLE_ZQ, true},
                         {XR_SPACE_COMPONENT_TYPE_SEMANTIC_LABELS_ZQ, true}};
    entity.savedAt = {XR_SPACE_STORAGE_LOCATION_LOCAL_ZQ};
    return entity;
}

// A rectangle around its origin, which faces along its z axis.
Entity Plane(uint32_t number, const char* label, const XrPosef& pose, XrExtent2Df size) {
    Entity plane = Captured(number, label, pose);
    // The offset is the low corner, not the centre: a size of 4 by 3 gives the offset (-2, -1.5)
    // with the extent (4, 3).
    plane.box2D = {{-size.width / 2, -size.height / 2}, size};
    plane.components[XR_SPACE_COMPONENT_TYPE_BOUNDING_BOX_2D_ZQ] = true;
    plane.components[XR_SPACE_COMPONENT_TYPE_BOUNDARY_2D_ZQ] = true;
    return plane;
}

// Runs `answer(entity)` if the space's entity has the component on.
template <class Answer>
XrResult Ask(XrSession session, XrSpace space, XrSpaceComponentTypeZQ component, Answer answer) {
    Get<Session>(session);
    const Entity& entity = EntityOf(space);
    // If the component is missing or off, its error is returned and `answer` never runs, so the
    // lambdas below can rely on the entity's matching data.
    const XrResult result = NeedComponent(entity, component);
    return XR_SUCCEEDED(result) ? answer(entity) : result;
}

XrResult GetSpaceContainerZQ(XrSession session, XrSpace space, XrSpaceContainerZQ* container) {
    XrSpaceContainerZQ& out = Checked(container, XR_TYPE_SPACE_CONTAINER_ZQ);
    return Ask(session, space, XR_SPACE_COMPONENT_TYPE_CONTAINER_ZQ, [&](const Entity& entity) {
        return Enumerate(out.uuidCapacityInput, &out.uuidCountOutput, out.uuids, entity.contents);
    });
}

XrResult GetSpaceBoundingBox2DZQ(XrSession session, XrSpace space, XrRect2Df* box) {
    return Ask(session, space, XR_SPACE_COMPONENT_TYPE_BOUNDING_BOX_2D_ZQ, [&](const Entity& entity) {
        // The output pointer is checked only here, so an entity without the component is refused
        // before the pointer matters.
        Checked(box) = entity.box2D;
        return XR_SUCCESS;
    });
}

XrResult GetSpaceBoundingBox3DZQ(XrSession session, XrSpace space, XrRect3DfZQ* box) {
    return Ask(session, space, XR_SPACE_COMPONENT_TYPE_BOUNDING_BOX_3D_ZQ, [&](const Entity& entity) {
        Checked(box) = entity.box3D;
        return XR_SUCCESS;
    });
}

XrResult GetSpaceSemanticLabelsZQ(XrSession session, XrSpace space, XrSemanticLabelsZQ* labels) {
    XrSemanticLabelsZQ& out = Checked(labels, XR_TYPE_SEMANTIC_LABELS_ZQ);
    const auto* support =
        FindInChain<const XrSemanticLabelsSupportInfoZQ>(out.next, XR_TYPE_SEMANTIC_LABELS_SUPPORT_INFO_ZQ);
    return Ask(session, space, XR_SPACE_COMPONENT_TYPE_SEMANTIC_LABELS_ZQ, [&](const Entity& entity) {
        // Commas at both ends make only whole labels match: ",DESK," is found in
        // ",WALL_FACE,DESK," but not in ",DESKTOP,".
        const auto inCommas = [](const std::string& text) { return ',' + text + ','; };
        // An application that chains no support info gets the label as it is. One that does gets
        // "OTHER" for a label missing from its list.
        const bool recognized =
            support == nullptr ||
            inCommas(&Checked(support->recognizedLabels)).find(inCommas(entity.label)) != std::string::npos;
        return EnumerateText(out.bufferCapacityInput, &out.bufferCountOutput, out.buffer,
                             recognized ? entity.label : "OTHER");
    });
}

XrResult GetSpaceRoomLayoutZQ(XrSession session, XrSpace space, XrRoomLayoutZQ* layout) {
    XrRoomLayoutZQ& out = Checked(layout, XR_TYPE_ROOM_LAYOUT_ZQ);
    return Ask(session, space, XR_SPACE_COMPONENT_TYPE_ROOM_LAYOUT_ZQ, [&](const Entity& room) {
        // Relies on the order in which SmallRoom lists the parts: the floor first, the ceiling
        // second. at() throws if the room has fewer.
        out.floorUuid = room.contents.at(0);
        out.ceilingUuid = room.contents.at(1);
        std::vector<XrUuidZQ> walls = room.contents;
        // Leaves the walls in their order within the room. Other parts such as the desk go, and so
        // do ids whose entity no longer exists.
        std::erase_if(walls, [](const XrUuidZQ& uuid) {
            const Entity* part = FindEntity(uuid);
            return part == nullptr || part->label != kWallLabel;
        });
        return Enumerate(out.wallUuidCapacityInput, &out.wallUuidCountOutput, out.wallUuids, walls);
    });
}

XrResult GetSpaceBoundary2DZQ(XrSession session, XrSpace space, XrBoundary2DZQ* boundary) {
    XrBoundary2DZQ& out = Checked(boundary, XR_TYPE_BOUNDARY_2D_ZQ);
    return Ask(session, space, XR_SPACE_COMPONENT_TYPE_BOUNDARY_2D_ZQ, [&](const Entity& entity) {
        const XrOffset2Df low = entity.box2D.offset;
        const XrOffset2Df high{low.x + entity.box2D.extent.width, low.y + entity.box2D.extent.height};
        // Counterclockwise as seen from the side that the plane faces, starting at the low corner,
        // which isn't repeated at the end. A 4 by 3 floor gives (-2, -1.5), (2, -1.5), (2, 1.5),
        // (-2, 1.5).
        const XrVector2f corners[] = {{low.x, low.y}, {high.x, low.y}, {high.x, high.y}, {low.x, high.y}};
        return Enumerate(out.vertexCapacityInput, &out.vertexCountOutput, out.vertices, corners);
    });
}

SIM_FEATURE {
    AddExtension(kScene);
    AddExtension(kContainer);
    SIM_ENTRY(GetSpaceContainerZQ, kContainer);
    SIM_ENTRY(GetSpaceBoundingBox2DZQ, kScene);
    SIM_ENTRY(GetSpaceBoundingBox3DZQ, kScene);
    SIM_ENTRY(GetSpaceSemanticLabelsZQ, kScene);
    SIM_ENTRY(GetSpaceRoomLayoutZQ, kScene);
    SIM_ENTRY(GetSpaceBoundary2DZQ, kScene);
}

}  // namespace

// A room 4 m wide along x, 3 m deep along z and 2.5 m high, with the origin in the middle of its
// floor. Each plane is turned so that its z axis points into the room: the floor's up, the
// ceiling's down, the north wall's towards +z.
std::vector<Entity> SmallRoom() {
    Entity desk = Captured(kDesk, "DESK", {kNoRotation, {0, 0.75f, -1.1f}});
    // The desk's origin is the centre of its top, so the box hangs below it: from the height 0.75
    // down to the floor. In depth it spans -1.1 ± 0.4, so its back touches the north wall at -1.5.
    desk.box3D = {{-0.7f, -0.75f, -0.4f}, {1.4f, 0.75f, 0.8f}};
    desk.components[XR_SPACE_COMPONENT_TYPE_BOUNDING_BOX_3D_ZQ] = true;
    std::vector<Entity> entities{
        Plane(kFloor, "FLOOR", {Turn(kAxisX, -kPi / 2), {0, 0, 0}}, {4, 3}),
        Plane(kCeiling, "CEILING", {Turn(kAxisX, kPi / 2), {0, 2.5f, 0}}, {4, 3}),
        Plane(kNorthWall, kWallLabel, {kNoRotation, {0, 1.25f, -1.5f}}, {4, 2.5f}),
        Plane(kEastWall, kWallLabel, {Turn(kAxisY, -kPi / 2), {2, 1.25f, 0}}, {3, 2.5f}),
        Plane(kSouthWall, kWallLabel, {Turn(kAxisY, kPi), {0, 1.25f, 1.5f}}, {4, 2.5f}),
        Plane(kWestWall, kWallLabel, {Turn(kAxisY, kPi / 2), {-2, 1.25f, 0}}, {3, 2.5f}),
        desk,
    };

    Entity room = Captured(kRoom, "", kIdentity);
    // Replaces the components that Captured set, so the room itself has neither a location nor
    // labels to ask for.
    room.components = {{XR_SPACE_COMPONENT_TYPE_CONTAINER_ZQ, true}, {XR_SPACE_COMPONENT_TYPE_ROOM_LAYOUT_ZQ, true}};
    // The parts' order becomes that of the room's contents, which GetSpaceRoomLayoutZQ reads by
    // index. New parts must go behind the floor and the ceiling.
    for (const Entity& part : entities) {
        room.contents.push_back(part.uuid);
    }
    // Only after the loop, or the room would list itself among its contents.
    entities.insert(entities.begin(), room);
    return entities;
}

}  // namespace Sim
