// Vendor extensions for spatial entities: anchors, finding, storing and sharing them, and the captured scene.
// A function that writes a request id completes later, with an event that carries the same id.
#pragma once

#include <openxr/openxr.h>

#include <cstdint>

// ---- Entities and their components ----

inline constexpr XrResult XR_ERROR_SPACE_COMPONENT_NOT_SUPPORTED_ZQ = static_cast<XrResult>(-1000113000);
// These and the next two concern one component of an entity, not the entity as a whole: the same
// space can give this error for one component type and succeed for another.
inline constexpr XrResult XR_ERROR_SPACE_COMPONENT_NOT_ENABLED_ZQ = static_cast<XrResult>(-1000113001);
inline constexpr XrResult XR_ERROR_SPACE_COMPONENT_STATUS_PENDING_ZQ = static_cast<XrResult>(-1000113002);
inline constexpr XrResult XR_ERROR_SPACE_COMPONENT_STATUS_ALREADY_SET_ZQ = static_cast<XrResult>(-1000113003);

using XrAsyncRequestIdZQ = uint64_t;

// The length in bytes, not in characters of a printed UUID.
inline constexpr uint32_t XR_UUID_SIZE_ZQ = 16;
struct XrUuidZQ {
    // Raw bytes without a terminator. Compare all 16 with memcmp or std::equal, not with string
    // functions, since a zero byte can occur anywhere.
    uint8_t data[XR_UUID_SIZE_ZQ]{};
};

// What can be done with an entity, or asked of it.
using XrSpaceComponentTypeZQ = uint32_t;
// The component types are consecutive numbers, not bits, so they cannot be combined with |. As
// this one is 0, a componentType field that nobody sets silently means LOCATABLE.
inline constexpr XrSpaceComponentTypeZQ XR_SPACE_COMPONENT_TYPE_LOCATABLE_ZQ = 0;
inline constexpr XrSpaceComponentTypeZQ XR_SPACE_COMPONENT_TYPE_STORABLE_ZQ = 1;
inline constexpr XrSpaceComponentTypeZQ XR_SPACE_COMPONENT_TYPE_SHARABLE_ZQ = 2;
inline constexpr XrSpaceComponentTypeZQ XR_SPACE_COMPONENT_TYPE_CONTAINER_ZQ = 3;
inline constexpr XrSpaceComponentTypeZQ XR_SPACE_COMPONENT_TYPE_BOUNDING_BOX_2D_ZQ = 4;
inline constexpr XrSpaceComponentTypeZQ XR_SPACE_COMPONENT_TYPE_BOUNDING_BOX_3D_ZQ = 5;
inline constexpr XrSpaceComponentTypeZQ XR_SPACE_COMPONENT_TYPE_SEMANTIC_LABELS_ZQ = 6;
inline constexpr XrSpaceComponentTypeZQ XR_SPACE_COMPONENT_TYPE_ROOM_LAYOUT_ZQ = 7;
inline constexpr XrSpaceComponentTypeZQ XR_SPACE_COMPONENT_TYPE_BOUNDARY_2D_ZQ = 8;

inline constexpr XrStructureType XR_TYPE_SPATIAL_ANCHOR_CREATE_INFO_ZQ = static_cast<XrStructureType>(1000113003);
// Describes a pose in an existing space at a given time. The call returns only a request id; the
// anchor's own XrSpace arrives later in XrEventDataSpatialAnchorCreateCompleteZQ.
struct XrSpatialAnchorCreateInfoZQ {
    XrStructureType type{XR_TYPE_SPATIAL_ANCHOR_CREATE_INFO_ZQ};
    const void* next{};
    XrSpace space{};
    // Needs a unit quaternion; the zero-initialised orientation is not one, so set at least
    // orientation.w = 1.
    XrPosef poseInSpace{};
    // Needed because the pose is relative to space, which may move: the same poseInSpace can mean
    // a different place a moment later.
    XrTime time{};
};

inline constexpr XrStructureType XR_TYPE_SPACE_COMPONENT_STATUS_SET_INFO_ZQ = static_cast<XrStructureType>(1000113007);
// Asks for one component to be switched on or off. To change two components, make two requests and
// wait for two events.
struct XrSpaceComponentStatusSetInfoZQ {
    XrStructureType type{XR_TYPE_SPACE_COMPONENT_STATUS_SET_INFO_ZQ};
    const void* next{};
    XrSpaceComponentTypeZQ componentType{};
    XrBool32 enabled{};
    // In nanoseconds, as for each XrDuration: 2 seconds is 2000000000. The initial 0 equals
    // XR_NO_DURATION, not XR_INFINITE_DURATION.
    XrDuration timeout{};
};

inline constexpr XrStructureType XR_TYPE_SPACE_COMPONENT_STATUS_ZQ = static_cast<XrStructureType>(1000113008);
// Answers at once, without a request id, so it can be read before xrSetSpaceComponentStatusZQ to
// avoid asking for a state that is already set.
struct XrSpaceComponentStatusZQ {
    XrStructureType type{XR_TYPE_SPACE_COMPONENT_STATUS_ZQ};
    void* next{};
    XrBool32 enabled{};
    // True while a requested change is still under way. Until it clears, enabled alone does not
    // tell which state the component will end up in.
    XrBool32 changePending{};
};

// The new space belongs to the application.
inline constexpr XrStructureType XR_TYPE_EVENT_DATA_SPATIAL_ANCHOR_CREATE_COMPLETE_ZQ =
    static_cast<XrStructureType>(1000113005);
// Arrives in an XrEventDataBuffer and is read by casting that buffer once its type matches. The
// order of the members is thus part of the interface: with 8-byte pointers, result sits at byte
// 24, space at 32 and uuid at 40.
struct XrEventDataSpatialAnchorCreateCompleteZQ {
    XrStructureType type{XR_TYPE_EVENT_DATA_SPATIAL_ANCHOR_CREATE_COMPLETE_ZQ};
    const void* next{};
    XrAsyncRequestIdZQ requestId{};
    // The return value of the call covers only the start of the request; this tells how it ended.
    // Check both, and use space and uuid only after success here.
    XrResult result{};
    XrSpace space{};
    XrUuidZQ uuid{};
};

inline constexpr XrStructureType XR_TYPE_EVENT_DATA_SPACE_SET_STATUS_COMPLETE_ZQ =
    static_cast<XrStructureType>(1000113006);
// Names the space, component and state again, so a handler can update its records from the event
// without looking up what the request asked for.
struct XrEventDataSpaceSetStatusCompleteZQ {
    XrStructureType type{XR_TYPE_EVENT_DATA_SPACE_SET_STATUS_COMPLETE_ZQ};
    const void* next{};
    XrAsyncRequestIdZQ requestId{};
    XrResult result{};
    XrSpace space{};
    XrUuidZQ uuid{};
    XrSpaceComponentTypeZQ componentType{};
    // Meaningful together with result: after a failure it must not be taken as proof that the
    // component has this state.
    XrBool32 enabled{};
};

using PFN_xrCreateSpatialAnchorZQ = XrResult(XRAPI_PTR*)(XrSession session, const XrSpatialAnchorCreateInfoZQ* info,
                                                         XrAsyncRequestIdZQ* requestId);
using PFN_xrSetSpaceComponentStatusZQ = XrResult(XRAPI_PTR*)(XrSpace space, const XrSpaceComponentStatusSetInfoZQ* info,
                                                             XrAsyncRequestIdZQ* requestId);
using PFN_xrGetSpaceComponentStatusZQ = XrResult(XRAPI_PTR*)(XrSpace space, XrSpaceComponentTypeZQ componentType,
                                                             XrSpaceComponentStatusZQ* status);
using PFN_xrEnumerateSpaceSupportedComponentsZQ = XrResult(XRAPI_PTR*)(XrSpace space, uint32_t capacityInput,
                                                                       uint32_t* countOutput,
                                                                       XrSpaceComponentTypeZQ* componentTypes);
using PFN_xrGetSpaceUuidZQ = XrResult(XRAPI_PTR*)(XrSpace space, XrUuidZQ* uuid);

// ---- Storage ----

using XrSpaceStorageLocationZQ = uint32_t;
// Value 0, so a save, erase or filter whose location is never set means local storage. Cloud
// storage has to be asked for explicitly.
inline constexpr XrSpaceStorageLocationZQ XR_SPACE_STORAGE_LOCATION_LOCAL_ZQ = 0;
inline constexpr XrSpaceStorageLocationZQ XR_SPACE_STORAGE_LOCATION_CLOUD_ZQ = 1;

using XrSpacePersistenceModeZQ = uint32_t;
inline constexpr XrSpacePersistenceModeZQ XR_SPACE_PERSISTENCE_MODE_UNTIL_ERASED_ZQ = 0;

inline constexpr XrStructureType XR_TYPE_SPACE_SAVE_INFO_ZQ = static_cast<XrStructureType>(1000158000);
// Saves a single space. Its event repeats the space and UUID, while the list variant below reports
// only one result for the whole list.
struct XrSpaceSaveInfoZQ {
    XrStructureType type{XR_TYPE_SPACE_SAVE_INFO_ZQ};
    const void* next{};
    XrSpace space{};
    XrSpaceStorageLocationZQ location{};
    XrSpacePersistenceModeZQ persistenceMode{};
};

inline constexpr XrStructureType XR_TYPE_SPACE_ERASE_INFO_ZQ = static_cast<XrStructureType>(1000158001);
// Has no persistence mode, only the place to erase from. A space saved in both places takes two
// requests, one for each location.
struct XrSpaceEraseInfoZQ {
    XrStructureType type{XR_TYPE_SPACE_ERASE_INFO_ZQ};
    const void* next{};
    XrSpace space{};
    XrSpaceStorageLocationZQ location{};
};

inline constexpr XrStructureType XR_TYPE_SPACE_LIST_SAVE_INFO_ZQ = static_cast<XrStructureType>(1000238000);
// Points to an array of handles owned by the caller. To save three spaces, set spaceCount to 3 and
// spaces to the first of three consecutive XrSpace values.
struct XrSpaceListSaveInfoZQ {
    XrStructureType type{XR_TYPE_SPACE_LIST_SAVE_INFO_ZQ};
    const void* next{};
    uint32_t spaceCount{};
    const XrSpace* spaces{};
    XrSpaceStorageLocationZQ location{};
};

inline constexpr XrStructureType XR_TYPE_EVENT_DATA_SPACE_SAVE_COMPLETE_ZQ = static_cast<XrStructureType>(1000158106);
// The UUID is what to keep for a later session: the XrSpace handle is valid only while this
// instance of the application holds it, whereas the UUID can go into XrSpaceUuidFilterInfoZQ to
// find the entity again.
struct XrEventDataSpaceSaveCompleteZQ {
    XrStructureType type{XR_TYPE_EVENT_DATA_SPACE_SAVE_COMPLETE_ZQ};
    const void* next{};
    XrAsyncRequestIdZQ requestId{};
    XrResult result{};
    XrSpace space{};
    XrUuidZQ uuid{};
    XrSpaceStorageLocationZQ location{};
};

inline constexpr XrStructureType XR_TYPE_EVENT_DATA_SPACE_ERASE_COMPLETE_ZQ = static_cast<XrStructureType>(1000158107);
// Has the same members in the same order as the save event, so only type tells the two apart.
// Check it before casting the event buffer.
struct XrEventDataSpaceEraseCompleteZQ {
    XrStructureType type{XR_TYPE_EVENT_DATA_SPACE_ERASE_COMPLETE_ZQ};
    const void* next{};
    XrAsyncRequestIdZQ requestId{};
    XrResult result{};
    XrSpace space{};
    XrUuidZQ uuid{};
    XrSpaceStorageLocationZQ location{};
};

inline constexpr XrStructureType XR_TYPE_EVENT_DATA_SPACE_LIST_SAVE_COMPLETE_ZQ =
    static_cast<XrStructureType>(1000238001);
// Carries no handles or UUIDs. The application has to remember which spaces belong to requestId,
// and a failure does not say which of them caused it.
struct XrEventDataSpaceListSaveCompleteZQ {
    XrStructureType type{XR_TYPE_EVENT_DATA_SPACE_LIST_SAVE_COMPLETE_ZQ};
    const void* next{};
    XrAsyncRequestIdZQ requestId{};
    XrResult result{};
};

using PFN_xrSaveSpaceZQ = XrResult(XRAPI_PTR*)(XrSession session, const XrSpaceSaveInfoZQ* info,
                                               XrAsyncRequestIdZQ* requestId);
using PFN_xrEraseSpaceZQ = XrResult(XRAPI_PTR*)(XrSession session, const XrSpaceEraseInfoZQ* info,
                                                XrAsyncRequestIdZQ* requestId);
using PFN_xrSaveSpaceListZQ = XrResult(XRAPI_PTR*)(XrSession session, const XrSpaceListSaveInfoZQ* info,
                                                   XrAsyncRequestIdZQ* requestId);

// ---- Queries ----

using XrSpaceQueryActionZQ = uint32_t;
inline constexpr XrSpaceQueryActionZQ XR_SPACE_QUERY_ACTION_LOAD_ZQ = 0;

// What every filter begins with.
struct XrSpaceFilterInfoBaseHeaderZQ {
    // XR_TYPE_UNKNOWN because the header is never a filter by itself. It serves as the pointer
    // type for filter and excludeFilter; the type of the real structure behind it decides how the
    // rest is read.
    XrStructureType type{XR_TYPE_UNKNOWN};
    const void* next{};
};

inline constexpr XrStructureType XR_TYPE_SPACE_UUID_FILTER_INFO_ZQ = static_cast<XrStructureType>(1000156054);
// Looks entities up by identity, for instance those whose UUIDs were kept from a save event, read
// from a container or taken from a room layout.
struct XrSpaceUuidFilterInfoZQ {
    XrStructureType type{XR_TYPE_SPACE_UUID_FILTER_INFO_ZQ};
    const void* next{};
    // Has to match the array: for five entries set 5, as the runtime cannot tell the length from
    // the pointer.
    uint32_t uuidCount{};
    const XrUuidZQ* uuids{};
};

inline constexpr XrStructureType XR_TYPE_SPACE_COMPONENT_FILTER_INFO_ZQ = static_cast<XrStructureType>(1000156052);
struct XrSpaceComponentFilterInfoZQ {
    XrStructureType type{XR_TYPE_SPACE_COMPONENT_FILTER_INFO_ZQ};
    const void* next{};
    // Takes one type only, and as 0 is LOCATABLE, a forgotten assignment still gives a valid
    // filter, just not the intended one.
    XrSpaceComponentTypeZQ componentType{};
};

// Chained to one of the other filters.
inline constexpr XrStructureType XR_TYPE_SPACE_STORAGE_LOCATION_FILTER_INFO_ZQ =
    static_cast<XrStructureType>(1000156003);
// Not a filter to point filter at, but an addition placed in the next of a UUID or component
// filter to choose the storage that it searches.
struct XrSpaceStorageLocationFilterInfoZQ {
    XrStructureType type{XR_TYPE_SPACE_STORAGE_LOCATION_FILTER_INFO_ZQ};
    const void* next{};
    XrSpaceStorageLocationZQ location{};
};

// What every kind of query begins with.
struct XrSpaceQueryInfoBaseHeaderZQ {
    // XR_TYPE_UNKNOWN as in the filter header: xrQuerySpacesZQ takes this type, so a caller casts
    // its XrSpaceQueryInfoZQ pointer and leaves that structure's own type in place.
    XrStructureType type{XR_TYPE_UNKNOWN};
    const void* next{};
};

// Either filter may be null.
inline constexpr XrStructureType XR_TYPE_SPACE_QUERY_INFO_ZQ = static_cast<XrStructureType>(1000156001);
// Starts a search in four steps: xrQuerySpacesZQ returns a request id, an event announces results,
// xrRetrieveSpaceQueryResultsZQ fetches them with that id, and a completion event gives the
// outcome.
struct XrSpaceQueryInfoZQ {
    XrStructureType type{XR_TYPE_SPACE_QUERY_INFO_ZQ};
    const void* next{};
    XrSpaceQueryActionZQ queryAction{};
    // Starts at 0, so set it to the largest number of entities that the caller is ready to handle.
    uint32_t maxResultCount{};
    XrDuration timeout{};
    // To narrow by UUID or component, point this at the filter cast to the base header. The filter
    // must outlive the call to xrQuerySpacesZQ.
    const XrSpaceFilterInfoBaseHeaderZQ* filter{};
    const XrSpaceFilterInfoBaseHeaderZQ* excludeFilter{};
};

// The space belongs to the application.
struct XrSpaceQueryResultZQ {
    // Each result therefore needs its own xrDestroySpace, including those the caller looks at and
    // decides not to keep.
    XrSpace space{};
    XrUuidZQ uuid{};
};
// An 8-byte handle and 16 UUID bytes, with no padding. The runtime fills an array of these, so a
// different size would shift each element after the first.
static_assert(sizeof(XrSpaceQueryResultZQ) == 24);

inline constexpr XrStructureType XR_TYPE_SPACE_QUERY_RESULTS_ZQ = static_cast<XrStructureType>(1000156002);
// Follows the OpenXR two-call idiom: a first call with resultCapacityInput 0 gives
// resultCountOutput, then a second call with an array of that size fills it. For 3 results the
// array takes 72 bytes.
struct XrSpaceQueryResultsZQ {
    XrStructureType type{XR_TYPE_SPACE_QUERY_RESULTS_ZQ};
    void* next{};
    uint32_t resultCapacityInput{};
    uint32_t resultCountOutput{};
    XrSpaceQueryResultZQ* results{};
};

// Precedes the completion event when there are results to retrieve.
inline constexpr XrStructureType XR_TYPE_EVENT_DATA_SPACE_QUERY_RESULTS_AVAILABLE_ZQ =
    static_cast<XrStructureType>(1000156103);
// Says only that results can be fetched, not how many there are or whether the query ended well.
// Keep requestId, which xrRetrieveSpaceQueryResultsZQ takes.
struct XrEventDataSpaceQueryResultsAvailableZQ {
    XrStructureType type{XR_TYPE_EVENT_DATA_SPACE_QUERY_RESULTS_AVAILABLE_ZQ};
    const void* next{};
    XrAsyncRequestIdZQ requestId{};
};

inline constexpr XrStructureType XR_TYPE_EVENT_DATA_SPACE_QUERY_COMPLETE_ZQ = static_cast<XrStructureType>(1000156104);
// Closes the request. With no matches this is the only event for it, so waiting for the results
// event alone could wait forever.
struct XrEventDataSpaceQueryCompleteZQ {
    XrStructureType type{XR_TYPE_EVENT_DATA_SPACE_QUERY_COMPLETE_ZQ};
    const void* next{};
    XrAsyncRequestIdZQ requestId{};
    XrResult result{};
};

using PFN_xrQuerySpacesZQ = XrResult(XRAPI_PTR*)(XrSession session, const XrSpaceQueryInfoBaseHeaderZQ* info,
                                                 XrAsyncRequestIdZQ* requestId);
using PFN_xrRetrieveSpaceQueryResultsZQ = XrResult(XRAPI_PTR*)(XrSession session, XrAsyncRequestIdZQ requestId,
                                                               XrSpaceQueryResultsZQ* results);

// ---- Users and sharing ----

// Saving a list of spaces can fail in these ways too.
inline constexpr XrResult XR_ERROR_SPACE_MAPPING_INSUFFICIENT_ZQ = static_cast<XrResult>(-1000169000);
// Negative like the other failures, so XR_FAILED() catches these in a return value and in the
// result of an event alike.
inline constexpr XrResult XR_ERROR_SPACE_LOCALIZATION_FAILED_ZQ = static_cast<XrResult>(-1000169001);
inline constexpr XrResult XR_ERROR_SPACE_NETWORK_TIMEOUT_ZQ = static_cast<XrResult>(-1000169002);
inline constexpr XrResult XR_ERROR_SPACE_NETWORK_REQUEST_FAILED_ZQ = static_cast<XrResult>(-1000169003);
inline constexpr XrResult XR_ERROR_SPACE_CLOUD_STORAGE_DISABLED_ZQ = static_cast<XrResult>(-1000169004);

// A handle made from a user id, not the id itself. On 64-bit builds the compiler tells them apart;
// on 32-bit builds both are uint64_t, so a mix-up compiles.
XR_DEFINE_HANDLE(XrSpaceUserZQ)
using XrSpaceUserIdZQ = uint64_t;

inline constexpr XrStructureType XR_TYPE_SPACE_USER_CREATE_INFO_ZQ = static_cast<XrStructureType>(1000241001);
// The id is needed only here. Sharing takes the handle, and xrGetSpaceUserIdZQ gets the id back
// from it; xrDestroySpaceUserZQ releases the handle.
struct XrSpaceUserCreateInfoZQ {
    XrStructureType type{XR_TYPE_SPACE_USER_CREATE_INFO_ZQ};
    const void* next{};
    XrSpaceUserIdZQ userId{};
};

inline constexpr XrStructureType XR_TYPE_SPACE_SHARE_INFO_ZQ = static_cast<XrStructureType>(1000169001);
// Two separate lists with their own counts, not pairs matched by index: sharing 2 spaces with 3
// users means spaceCount 2 and userCount 3.
struct XrSpaceShareInfoZQ {
    XrStructureType type{XR_TYPE_SPACE_SHARE_INFO_ZQ};
    const void* next{};
    uint32_t spaceCount{};
    const XrSpace* spaces{};
    uint32_t userCount{};
    const XrSpaceUserZQ* users{};
};

inline constexpr XrStructureType XR_TYPE_EVENT_DATA_SPACE_SHARE_COMPLETE_ZQ = static_cast<XrStructureType>(1000169002);
// One result for the whole request. It names neither spaces nor users, so the caller has to find
// them through requestId.
struct XrEventDataSpaceShareCompleteZQ {
    XrStructureType type{XR_TYPE_EVENT_DATA_SPACE_SHARE_COMPLETE_ZQ};
    const void* next{};
    XrAsyncRequestIdZQ requestId{};
    XrResult result{};
};

using PFN_xrCreateSpaceUserZQ = XrResult(XRAPI_PTR*)(XrSession session, const XrSpaceUserCreateInfoZQ* info,
                                                     XrSpaceUserZQ* user);
using PFN_xrDestroySpaceUserZQ = XrResult(XRAPI_PTR*)(XrSpaceUserZQ user);
using PFN_xrGetSpaceUserIdZQ = XrResult(XRAPI_PTR*)(XrSpaceUserZQ user, XrSpaceUserIdZQ* userId);
using PFN_xrShareSpacesZQ = XrResult(XRAPI_PTR*)(XrSession session, const XrSpaceShareInfoZQ* info,
                                                 XrAsyncRequestIdZQ* requestId);

// ---- Containers and the scene ----

// The entities that another entity, such as a room, holds.
inline constexpr XrStructureType XR_TYPE_SPACE_CONTAINER_ZQ = static_cast<XrStructureType>(1000199000);
// Yields UUIDs, not handles. To work with the entities, pass these UUIDs to a query with
// XrSpaceUuidFilterInfoZQ, which returns an XrSpace for each one found.
struct XrSpaceContainerZQ {
    XrStructureType type{XR_TYPE_SPACE_CONTAINER_ZQ};
    void* next{};
    // 0 asks for the count only; then provide that many elements and call again. Four entities
    // need 4 elements, or 64 bytes.
    uint32_t uuidCapacityInput{};
    uint32_t uuidCountOutput{};
    XrUuidZQ* uuids{};
};

struct XrExtent3DfZQ {
    float width{};
    float height{};
    float depth{};
};

// The 3D counterpart of the XrRect2Df that xrGetSpaceBoundingBox2DZQ fills: a position and a size,
// not two opposite corners.
struct XrRect3DfZQ {
    XrVector3f offset{};
    XrExtent3DfZQ extent{};
};

// An entity's labels, separated by commas. The count includes the terminator.
inline constexpr XrStructureType XR_TYPE_SEMANTIC_LABELS_ZQ = static_cast<XrStructureType>(1000175000);
struct XrSemanticLabelsZQ {
    XrStructureType type{XR_TYPE_SEMANTIC_LABELS_ZQ};
    // Const although buffer is written to, because what gets chained here,
    // XrSemanticLabelsSupportInfoZQ, is input that the runtime only reads.
    const void* next{};
    uint32_t bufferCapacityInput{};
    // For the labels TABLE and LAMP the text is "TABLE,LAMP": 10 characters, so the count is 11.
    // Subtract 1 when making a std::string from it, or the terminator becomes part of the text.
    uint32_t bufferCountOutput{};
    char* buffer{};
};

// Chained to XrSemanticLabelsZQ: the labels that the application understands, separated by commas.
inline constexpr XrStructureType XR_TYPE_SEMANTIC_LABELS_SUPPORT_INFO_ZQ = static_cast<XrStructureType>(1000175010);
struct XrSemanticLabelsSupportInfoZQ {
    XrStructureType type{XR_TYPE_SEMANTIC_LABELS_SUPPORT_INFO_ZQ};
    const void* next{};
    XrFlags64 flags{};
    // A null-terminated string that the caller keeps alive during the call. It starts out null, so
    // chaining the structure without setting it names no labels.
    const char* recognizedLabels{};
};

inline constexpr XrStructureType XR_TYPE_ROOM_LAYOUT_ZQ = static_cast<XrStructureType>(1000175001);
// Floor and ceiling are stored in place, while the walls use a caller's array. Only wallUuids
// therefore needs the call for the count and the second call to fill it.
struct XrRoomLayoutZQ {
    XrStructureType type{XR_TYPE_ROOM_LAYOUT_ZQ};
    void* next{};
    XrUuidZQ floorUuid{};
    XrUuidZQ ceilingUuid{};
    uint32_t wallUuidCapacityInput{};
    uint32_t wallUuidCountOutput{};
    XrUuidZQ* wallUuids{};
};

// The polygon that outlines a flat entity.
inline constexpr XrStructureType XR_TYPE_BOUNDARY_2D_ZQ = static_cast<XrStructureType>(1000175002);
// The points are two-dimensional, so they describe a shape within the entity's own plane. Placing
// them in the room also takes the entity's pose, located through its XrSpace.
struct XrBoundary2DZQ {
    XrStructureType type{XR_TYPE_BOUNDARY_2D_ZQ};
    void* next{};
    // Counts vertices, not floats or bytes: an outline of 6 points needs a capacity of 6 and 48
    // bytes of storage.
    uint32_t vertexCapacityInput{};
    uint32_t vertexCountOutput{};
    XrVector2f* vertices{};
};

using PFN_xrGetSpaceContainerZQ = XrResult(XRAPI_PTR*)(XrSession session, XrSpace space, XrSpaceContainerZQ* container);
using PFN_xrGetSpaceBoundingBox2DZQ = XrResult(XRAPI_PTR*)(XrSession session, XrSpace space, XrRect2Df* box);
using PFN_xrGetSpaceBoundingBox3DZQ = XrResult(XRAPI_PTR*)(XrSession session, XrSpace space, XrRect3DfZQ* box);
using PFN_xrGetSpaceSemanticLabelsZQ = XrResult(XRAPI_PTR*)(XrSession session, XrSpace space,
                                                            XrSemanticLabelsZQ* labels);
using PFN_xrGetSpaceRoomLayoutZQ = XrResult(XRAPI_PTR*)(XrSession session, XrSpace space, XrRoomLayoutZQ* layout);
using PFN_xrGetSpaceBoundary2DZQ = XrResult(XRAPI_PTR*)(XrSession session, XrSpace space, XrBoundary2DZQ* boundary);
