// Spaces, the places in the user's room that the runtime tracks: anchors, and the walls and furniture of the scene.
//
// A space is a 64-bit handle. Those that arrive in an event or a query result belong to the caller, who releases them
// with zdx_DestroySpace. Spaces and space users end with the session. A function with a `requestId` only starts its
// work: it writes the id, and the outcome arrives later as an event with that AsyncId (events.h).
//
// A handle that the library did not hand out, or that is destroyed or ended, gives InvalidArgument wherever it is
// passed (zdx_DestroySpace excepted), as do a component type, storage location or persistence mode that the runtime
// does not define.
//
// Unless it says otherwise, a function here gives WrongState without a session or when the runtime lacks the feature,
// and OperationFailed when the runtime fails the call. A capacity that is too small gives BufferTooSmall, or
// OperationFailed from a runtime that refuses it itself.

#ifndef ZENDRIX_SPACES_H
#define ZENDRIX_SPACES_H

#include "types.h"

ZDX_EXTERN_C_BEGIN

// Values of the runtime's own enumerations, passed on unchanged.
typedef uint32_t zdxSpaceComponentType;
typedef uint32_t zdxSpaceStorageLocation;
typedef uint32_t zdxSpaceStoragePersistenceMode;

// The spaces of the zdxTrackingOrigin values with the same names.
typedef uint32_t zdxReferenceSpaceType;
enum {
    zdxReferenceSpaceType_Local = 0,
    zdxReferenceSpaceType_Floor = 1,
    zdxReferenceSpaceType_Stage = 2,
    zdxReferenceSpaceType_View = 4,
};

typedef struct zdxSpaceLocationf {
    zdxSpaceLocationFlags LocationFlags;
    zdxPosef Pose;
    uint32_t Padding0;
} zdxSpaceLocationf;
ZDX_ASSERT_SIZE(zdxSpaceLocationf, 40);
ZDX_ASSERT_OFFSET(zdxSpaceLocationf, Pose, 8);

typedef struct zdxSpatialAnchorCreateInfo {
    zdxReferenceSpaceType ReferenceSpace;
    zdxPosef PoseInSpace;
    double Time;  // The moment at which the pose holds.
} zdxSpatialAnchorCreateInfo;
ZDX_ASSERT_SIZE(zdxSpatialAnchorCreateInfo, 40);
ZDX_ASSERT_OFFSET(zdxSpatialAnchorCreateInfo, PoseInSpace, 4);
ZDX_ASSERT_OFFSET(zdxSpatialAnchorCreateInfo, Time, 32);

typedef uint32_t zdxSpaceQueryType;
enum {
    zdxSpaceQueryType_Action = 0,
};

// Passed on to the runtime unchanged.
typedef uint32_t zdxSpaceQueryActionType;
enum {
    zdxSpaceQueryActionType_Load = 0,
};

typedef uint32_t zdxSpaceQueryFilterType;
enum {
    zdxSpaceQueryFilterType_None = 0,
    zdxSpaceQueryFilterType_Ids = 1,
    zdxSpaceQueryFilterType_Components = 2,
};

enum {
    zdxSpaceQuery_MaxIds = 1024,
    zdxSpaceQuery_MaxComponents = 16,
};

// Packed, because the record ends with its last field and has no padding after it.
#pragma pack(push, 4)
typedef struct zdxSpaceQueryInfo {
    zdxSpaceQueryType QueryType;
    uint32_t MaxQuerySpaces;  // The most results wanted.
    double Timeout;
    zdxSpaceStorageLocation Location;  // Where the two filters look.
    zdxSpaceQueryActionType ActionType;
    zdxSpaceQueryFilterType FilterType;
    zdxUuid Ids[zdxSpaceQuery_MaxIds];
    int32_t NumIds;  // From 1 to zdxSpaceQuery_MaxIds for the filter by ids.
    zdxSpaceComponentType Components[zdxSpaceQuery_MaxComponents];
    int32_t NumComponents;  // Exactly 1 for the filter by components.
} zdxSpaceQueryInfo;
#pragma pack(pop)
ZDX_ASSERT_SIZE(zdxSpaceQueryInfo, 16484);
ZDX_ASSERT_OFFSET(zdxSpaceQueryInfo, MaxQuerySpaces, 4);
ZDX_ASSERT_OFFSET(zdxSpaceQueryInfo, Timeout, 8);
ZDX_ASSERT_OFFSET(zdxSpaceQueryInfo, Location, 16);
ZDX_ASSERT_OFFSET(zdxSpaceQueryInfo, ActionType, 20);
ZDX_ASSERT_OFFSET(zdxSpaceQueryInfo, FilterType, 24);
ZDX_ASSERT_OFFSET(zdxSpaceQueryInfo, Ids, 28);
ZDX_ASSERT_OFFSET(zdxSpaceQueryInfo, NumIds, 16412);
ZDX_ASSERT_OFFSET(zdxSpaceQueryInfo, Components, 16416);
ZDX_ASSERT_OFFSET(zdxSpaceQueryInfo, NumComponents, 16480);

typedef struct zdxSpaceQueryResult {
    uint64_t Space;
    zdxUuid Uuid;
} zdxSpaceQueryResult;
ZDX_ASSERT_SIZE(zdxSpaceQueryResult, 24);
ZDX_ASSERT_OFFSET(zdxSpaceQueryResult, Uuid, 8);

typedef struct zdxRect3Df {
    zdxVector3f Pos;
    zdxVector3f Size;  // Width, height, depth.
} zdxRect3Df;
ZDX_ASSERT_SIZE(zdxRect3Df, 24);
ZDX_ASSERT_OFFSET(zdxRect3Df, Size, 12);

// In the four records below the caller sets the capacity and points the array at that many elements; the library
// writes the count. A capacity of 0 asks for the count alone, and the array may then be null.

typedef struct zdxSpaceContainer {
    uint32_t UuidCapacityInput;
    uint32_t UuidCountOutput;
    zdxUuid* Uuids;
} zdxSpaceContainer;
ZDX_ASSERT_SIZE(zdxSpaceContainer, 16);
ZDX_ASSERT_OFFSET(zdxSpaceContainer, UuidCountOutput, 4);
ZDX_ASSERT_OFFSET(zdxSpaceContainer, Uuids, 8);

typedef struct zdxSemanticLabels {
    uint32_t ByteCapacityInput;
    uint32_t ByteCountOutput;  // Includes the terminator.
    char* Labels;
} zdxSemanticLabels;
ZDX_ASSERT_SIZE(zdxSemanticLabels, 16);
ZDX_ASSERT_OFFSET(zdxSemanticLabels, ByteCountOutput, 4);
ZDX_ASSERT_OFFSET(zdxSemanticLabels, Labels, 8);

typedef struct zdxRoomLayout {
    zdxUuid FloorUuid;
    zdxUuid CeilingUuid;
    uint32_t WallUuidCapacityInput;
    uint32_t WallUuidCountOutput;
    zdxUuid* WallUuids;
} zdxRoomLayout;
ZDX_ASSERT_SIZE(zdxRoomLayout, 48);
ZDX_ASSERT_OFFSET(zdxRoomLayout, CeilingUuid, 16);
ZDX_ASSERT_OFFSET(zdxRoomLayout, WallUuidCapacityInput, 32);
ZDX_ASSERT_OFFSET(zdxRoomLayout, WallUuidCountOutput, 36);
ZDX_ASSERT_OFFSET(zdxRoomLayout, WallUuids, 40);

typedef struct zdxBoundary2D {
    uint32_t VertexCapacityInput;
    uint32_t VertexCountOutput;
    zdxVector2f* Vertices;
} zdxBoundary2D;
ZDX_ASSERT_SIZE(zdxBoundary2D, 16);
ZDX_ASSERT_OFFSET(zdxBoundary2D, VertexCountOutput, 4);
ZDX_ASSERT_OFFSET(zdxBoundary2D, Vertices, 8);

// ---- Anchors and components

// Where a space is now, relative to `origin`. The first also tells how far the pose can be trusted. InvalidArgument: an
// unknown origin. OperationFailed: the space cannot be located, for whatever reason.
ZDX_API zdxResult zdx_LocateSpace2(zdxSpaceLocationf* location, const uint64_t* space, zdxTrackingOrigin origin);
ZDX_API zdxResult zdx_LocateSpace(zdxPosef* location, const uint64_t* space, zdxTrackingOrigin origin);

// Asks for an anchor at a pose; its handle arrives with zdxEventType_SpatialAnchorCreateComplete. InvalidArgument: an
// unknown reference space, a pose that is not finite or whose orientation is not of unit length, or a time that is not
// finite and positive.
ZDX_API zdxResult zdx_CreateSpatialAnchor(const zdxSpatialAnchorCreateInfo* info, uint64_t* requestId);

// Releases a handle and sets it to 0; a saved anchor stays saved. Succeeds for 0, and whatever the runtime answers.
// A handle that is no longer alive (destroyed before, ended with its session, or never handed out) is only set to 0,
// so that spaces may be released after their session has ended.
ZDX_API zdxResult zdx_DestroySpace(uint64_t* space);

// The components that a space can have. `components` holds `capacity` entries and may be null when that is 0; `*count`
// receives their number.
ZDX_API zdxResult zdx_EnumerateSpaceSupportedComponents(const uint64_t* space, uint32_t capacity, uint32_t* count,
                                                        zdxSpaceComponentType* components);

// Asks to switch a component on or off (`enable`: any value but 0 is on). Completed by
// zdxEventType_SpaceSetStatusComplete.
ZDX_API zdxResult zdx_SetSpaceComponentStatus(const uint64_t* space, zdxSpaceComponentType type, zdxBool enable,
                                              double timeoutSeconds, uint64_t* requestId);

// Whether a component is on, and whether a change to it is under way.
ZDX_API zdxResult zdx_GetSpaceComponentStatus(const uint64_t* space, zdxSpaceComponentType type, zdxBool* enabled,
                                              zdxBool* changePending);

// ---- Queries

// Starts a search. zdxEventType_SpaceQueryResults announces results and zdxEventType_SpaceQueryComplete the end.
// InvalidArgument: NumIds is out of range. WrongState: also an unknown query or filter type, or a wrong NumComponents.
ZDX_API zdxResult zdx_QuerySpaces(const zdxSpaceQueryInfo* info, uint64_t* requestId);

// Fetches the announced results. `results` holds `capacity` entries and may be null when that is 0; `*count` receives
// their number. Nothing is written when the capacity is too small. InvalidArgument: a request id that no query of this
// session gave, or whose results were already taken in full.
ZDX_API zdxResult zdx_RetrieveSpaceQueryResults(const uint64_t* requestId, uint32_t capacity, uint32_t* count,
                                                zdxSpaceQueryResult* results);

// ---- Storage and sharing

// Asks to save a space. Completed by zdxEventType_SpaceStorageSaveResult.
ZDX_API zdxResult zdx_SaveSpace(const uint64_t* space, zdxSpaceStorageLocation location,
                                zdxSpaceStoragePersistenceMode mode, uint64_t* requestId);

// Asks to remove a space from storage. Completed by zdxEventType_SpaceStorageEraseResult.
ZDX_API zdxResult zdx_EraseSpace(const uint64_t* space, zdxSpaceStorageLocation location, uint64_t* requestId);

// Ask to save several spaces, or to share them with space users. Completed by zdxEventType_SpaceListSaveResult and
// zdxEventType_SpaceShareResult. InvalidArgument: no space other than 0, or a 0 among them. The runtime can also
// refuse at once with CloudStorageDisabled, SpaceMappingInsufficient, SpaceLocalizationFailed, NetworkTimeout or
// NetworkRequestFailed.
ZDX_API zdxResult zdx_SaveSpaceList(const uint64_t* spaces, uint32_t count, zdxSpaceStorageLocation location,
                                    uint64_t* requestId);
ZDX_API zdxResult zdx_ShareSpaces(const uint64_t* spaces, uint32_t spaceCount, const uint64_t* users,
                                  uint32_t userCount, uint64_t* requestId);

// A space user is a handle that stands for a user id; the caller destroys it. Unsupported: the runtime lacks them.
ZDX_API zdxResult zdx_CreateSpaceUser(const uint64_t* userId, uint64_t* spaceUser);
ZDX_API zdxResult zdx_GetSpaceUserId(const uint64_t* spaceUser, uint64_t* userId);
ZDX_API zdxResult zdx_DestroySpaceUser(const uint64_t* spaceUser);

// ---- Scene

// The ids of the entities that a space, such as a room, contains.
ZDX_API zdxResult zdx_GetSpaceContainer(const uint64_t* space, zdxSpaceContainer* container);

// The extent of a flat or a solid entity, in its own space.
ZDX_API zdxResult zdx_GetSpaceBoundingBox2D(const uint64_t* space, zdxRectf* rect);
ZDX_API zdxResult zdx_GetSpaceBoundingBox3D(const uint64_t* space, zdxRect3Df* rect);

// The outline of a flat entity, in its own space.
ZDX_API zdxResult zdx_GetSpaceBoundary2D(const uint64_t* space, zdxBoundary2D* boundary);

// What an entity is, as comma-separated labels out of DESK, COUCH, FLOOR, CEILING, WALL_FACE, WINDOW_FRAME, DOOR_FRAME,
// STORAGE, BED, SCREEN, LAMP, PLANT and OTHER.
ZDX_API zdxResult zdx_GetSpaceSemanticLabels(const uint64_t* space, zdxSemanticLabels* labels);

// The ids of a room's floor, ceiling and walls. A capacity of 0 writes only the number of walls.
ZDX_API zdxResult zdx_GetSpaceRoomLayout(const uint64_t* space, zdxRoomLayout* roomLayout);

// ---- Not offered

// Always WrongState. A space's id comes with the event or the query result that delivered it.
ZDX_API zdxResult zdx_GetSpaceUuid(const uint64_t* space, zdxUuid* uuid);
ZDX_API zdxResult zdx_RequestSceneCapture(const void* request, uint64_t* requestId);

ZDX_EXTERN_C_END

#endif  // ZENDRIX_SPACES_H
