// What the runtime's capture of the room knows of an entity.
#include "util/compositoropenxr/compositor_openxr.h"
#include "util/compositoropenxr/runtime/preconditions.h"
#include "util/compositoropenxr/runtime/two_call.h"
#include "util/compositoropenxr/spatial/values.h"

namespace Yot::Util {
namespace {

// Goes to the runtime with each request for labels, as one comma-separated, null-terminated
// string.
constexpr const char* kRecognizedLabels =
    "DESK,COUCH,FLOOR,CEILING,WALL_FACE,WINDOW_FRAME,DOOR_FRAME,STORAGE,BED,SCREEN,LAMP,PLANT,OTHER";

// The checks that the scene calls share. The chain is returned by value so that a caller can
// append its own, such as GivenArray. The operation is a parameter so that callers can pass their
// own __func__, which in here would name this helper.
Preconditions CheckSceneQuery(const char* operation, XrSession session, const uint64_t* space,
                              const LiveHandles& liveSpaces, Extension extension = Extension::ZQ_scene) {
    return Preconditions(operation)
        .Offered(extension)
        .Session(session)
        .Given(space, "space")
        .Live("space", liveSpaces, space);
}

}  // namespace

// Lists the uuids of the entities that a space contains. It needs the container extension, not the
// scene extension that CheckSceneQuery assumes by default.
zdxResult CompositorOpenXR::GetSpaceContainer(const uint64_t* space, zdxSpaceContainer* container) {
    const uint32_t capacity = container->UuidCapacityInput;
    RETURN_IF_REFUSED(
        CheckSceneQuery(__func__, m_xrSession, space, m_engineSpaces, Extension::ZQ_spatial_entity_container)
            .GivenArray(container->Uuids, capacity, "Uuids"));
    // The runtime fills this array and not the caller's. If it reports 5 uuids for a capacity of
    // 3, Answer copies nothing, leaves UuidCountOutput alone and returns zdxResult_BufferTooSmall.
    StagingArray<XrUuidZQ> uuids(capacity);
    XrSpaceContainerZQ xrContainer{.uuidCapacityInput = capacity, .uuids = uuids.Data()};
    if (XR_FAILED(CHECK_XR_AS("xrGetSpaceContainerZQ(m_xrSession, *(XrSpace*)space, &xrContainer)",
                              xrGetSpaceContainerZQ(m_xrSession, ToXrSpace(space), &xrContainer)))) {
        return zdxResult_OperationFailed;
    }
    return uuids.Answer(xrContainer.uuidCountOutput, container->UuidCountOutput, container->Uuids);
}

zdxResult CompositorOpenXR::GetSpaceBoundingBox2D(const uint64_t* space, zdxRectf* box) {
    RETURN_IF_REFUSED(CheckSceneQuery(__func__, m_xrSession, space, m_engineSpaces));
    // Filled in place of the caller's box, which is written only after the runtime has succeeded.
    // The bit_cast compiles only while both rectangle types have the same size; the order of their
    // fields has to agree as well.
    XrRect2Df xrRect2D{};
    if (XR_FAILED(CHECK_XR_AS("xrGetSpaceBoundingBox2DZQ(m_xrSession, *(XrSpace*)space, &xrRect2D)",
                              xrGetSpaceBoundingBox2DZQ(m_xrSession, ToXrSpace(space), &xrRect2D)))) {
        return zdxResult_OperationFailed;
    }
    *box = bit_cast<zdxRectf>(xrRect2D);
    return zdxResult_Success;
}

// Works as GetSpaceBoundingBox2D does, for a volume: the caller's box keeps its old value on
// failure.
zdxResult CompositorOpenXR::GetSpaceBoundingBox3D(const uint64_t* space, zdxRect3Df* box) {
    RETURN_IF_REFUSED(CheckSceneQuery(__func__, m_xrSession, space, m_engineSpaces));
    XrRect3DfZQ xrRect3D;
    if (XR_FAILED(CHECK_XR_AS("xrGetSpaceBoundingBox3DZQ(m_xrSession, *(XrSpace*)space, &xrRect3D)",
                              xrGetSpaceBoundingBox3DZQ(m_xrSession, ToXrSpace(space), &xrRect3D)))) {
        return zdxResult_OperationFailed;
    }
    *box = bit_cast<zdxRect3Df>(xrRect3D);
    return zdxResult_Success;
}

// Here the runtime writes the text directly into the caller's buffer, since characters need no
// conversion. Capacity and count are in bytes.
zdxResult CompositorOpenXR::GetSpaceSemanticLabels(const uint64_t* space, zdxSemanticLabels* labels) {
    const uint32_t capacity = labels->ByteCapacityInput;
    RETURN_IF_REFUSED(
        CheckSceneQuery(__func__, m_xrSession, space, m_engineSpaces).GivenArray(labels->Labels, capacity, "Labels"));
    const XrSemanticLabelsSupportInfoZQ support{.recognizedLabels = kRecognizedLabels};
    // The list of recognized labels travels on the next chain, so support has to outlive the call
    // below.
    XrSemanticLabelsZQ xrLabels{.next = &support, .bufferCapacityInput = capacity, .buffer = labels->Labels};
    if (XR_FAILED(CHECK_XR_AS("xrGetSpaceSemanticLabelsZQ(m_xrSession, *(XrSpace*)space, &xrLabels)",
                              xrGetSpaceSemanticLabelsZQ(m_xrSession, ToXrSpace(space), &xrLabels)))) {
        return zdxResult_OperationFailed;
    }
    // Protects the count, not the text: when the labels do not fit, ByteCountOutput stays as it
    // was, while the buffer may already have been written to.
    return AnswerCount(capacity, xrLabels.bufferCountOutput, labels->ByteCountOutput);
}

// Checks twice on one chain, because the wall capacity can only be read once roomLayout is known
// not to be null.
zdxResult CompositorOpenXR::GetSpaceRoomLayout(const uint64_t* space, zdxRoomLayout* roomLayout) {
    Preconditions checks = CheckSceneQuery(__func__, m_xrSession, space, m_engineSpaces);
    RETURN_IF_REFUSED(checks.Given(roomLayout, "roomLayout"));
    const uint32_t capacity = roomLayout->WallUuidCapacityInput;
    RETURN_IF_REFUSED(checks.GivenArray(roomLayout->WallUuids, capacity, "WallUuids"));
    StagingArray<XrUuidZQ> walls(capacity);
    XrRoomLayoutZQ xrRoomLayout{.wallUuidCapacityInput = capacity, .wallUuids = walls.Data()};
    if (XR_FAILED(CHECK_XR_AS("xrGetSpaceRoomLayoutZQ(m_xrSession, *(XrSpace*)space, (XrRoomLayoutZQ*)&xrRoomLayout)",
                              xrGetSpaceRoomLayoutZQ(m_xrSession, ToXrSpace(space), &xrRoomLayout)))) {
        return zdxResult_OperationFailed;
    }
    const zdxResult result =
        walls.Answer(xrRoomLayout.wallUuidCountOutput, roomLayout->WallUuidCountOutput, roomLayout->WallUuids);
    // Floor and ceiling come only with the walls. For a room of 4 walls, a capacity of 0 writes
    // the count 4 and leaves both uuids alone; a capacity of 4 fills in the walls, the floor and
    // the ceiling.
    if (result >= 0 && capacity != 0) {
        roomLayout->FloorUuid = bit_cast<zdxUuid>(xrRoomLayout.floorUuid);
        roomLayout->CeilingUuid = bit_cast<zdxUuid>(xrRoomLayout.ceilingUuid);
    }
    return result;
}

// The vertices go straight into the caller's array, so the engine's vertex type must have the
// layout of XrVector2f, two floats. There is no staging copy to hold them back if the call fails.
zdxResult CompositorOpenXR::GetSpaceBoundary2D(const uint64_t* space, zdxBoundary2D* boundary) {
    const uint32_t capacity = boundary->VertexCapacityInput;
    RETURN_IF_REFUSED(CheckSceneQuery(__func__, m_xrSession, space, m_engineSpaces)
                          .GivenArray(boundary->Vertices, capacity, "Vertices"));
    XrBoundary2DZQ xrBoundary2D{.vertexCapacityInput = capacity,
                                .vertexCountOutput = boundary->VertexCountOutput,
                                .vertices = reinterpret_cast<XrVector2f*>(boundary->Vertices)};
    if (XR_FAILED(CHECK_XR_AS("xrGetSpaceBoundary2DZQ(m_xrSession, *(XrSpace*)space, &xrBoundary2D)",
                              xrGetSpaceBoundary2DZQ(m_xrSession, ToXrSpace(space), &xrBoundary2D)))) {
        return zdxResult_OperationFailed;
    }
    // A capacity of 0 passes the count on. A count above any other capacity gives
    // zdxResult_BufferTooSmall and leaves VertexCountOutput as the caller had it.
    return AnswerCount(capacity, xrBoundary2D.vertexCountOutput, boundary->VertexCountOutput);
}

}  // namespace Yot::Util
