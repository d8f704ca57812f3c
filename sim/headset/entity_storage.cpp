// Saving, erasing, sharing and finding the entities of entities.h.
#include "sim/headset/entities.h"
#include "sim/headset/framework/feature.h"
#include "sim/headset/instance.h"
#include "sim/headset/session.h"

namespace Sim {
namespace {

constexpr const char* kStorage = "XR_ZQ_spatial_entity_storage";
constexpr const char* kBatch = "XR_ZQ_spatial_entity_storage_batch";
constexpr const char* kSharing = "XR_ZQ_spatial_entity_sharing";
constexpr const char* kUser = "XR_ZQ_spatial_entity_user";
constexpr const char* kQuery = "XR_ZQ_spatial_entity_query";

struct SpaceUser : Object {
    using Handle = XrSpaceUserZQ;
    static constexpr const char* kKind = "XrSpaceUserZQ";

    XrSpaceUserIdZQ userId = 0;
};

// Results wait here until they have been retrieved.
struct QueryResults {
    // Copies, taken when the query ran: later changes to an entity do not alter which results are
    // waiting. An entry stays until it is retrieved in full or the session is destroyed.
    std::map<XrAsyncRequestIdZQ, std::vector<Entity>> byRequest;
};

XrSpaceStorageLocationZQ CheckedLocation(XrSpaceStorageLocationZQ location) {
    // The last location serves as the upper bound. The value is handed back so that the check can
    // stand where the location is used.
    Require(location <= XR_SPACE_STORAGE_LOCATION_CLOUD_ZQ, "the storage location is unknown");
    return location;
}

// Accepts a request to change entities that all have the component on.
template <class Event, class Change>
XrResult ChangeEntities(std::span<const XrSpace> spaces, XrSpaceComponentTypeZQ component,
                        XrAsyncRequestIdZQ* requestId, Event event, Change change) {
    Require(!spaces.empty(), "there is no space");
    // All spaces are checked before an id is taken or anything is changed. If the second of three
    // lacks the component, the first is not changed either, and no event follows.
    for (XrSpace space : spaces) {
        if (const XrResult result = NeedComponent(EntityOf(space), component); XR_FAILED(result)) {
            return result;
        }
    }
    // The caller has filled in the fields of its own event type; this adds the request id and the
    // outcome.
    event = AcceptRequest(requestId, event);
    if (XR_SUCCEEDED(event.result)) {
        // The changes passed in here insert into a set or erase from one, so a space that is
        // listed twice ends up as if listed once.
        for (XrSpace space : spaces) {
            change(EntityOf(space));
        }
    }
    // Pushed for a failed outcome too. Once a request has its id, the call returns XR_SUCCESS and
    // the event alone tells how it went.
    PushEvent(event);
    return XR_SUCCESS;
}

XrResult SaveSpaceZQ(XrSession session, const XrSpaceSaveInfoZQ* info, XrAsyncRequestIdZQ* requestId) {
    Get<Session>(session);
    const auto location = CheckedLocation(Checked(info, XR_TYPE_SPACE_SAVE_INFO_ZQ).location);
    Require(info->persistenceMode == XR_SPACE_PERSISTENCE_MODE_UNTIL_ERASED_ZQ, "the persistence mode is unknown");
    // The UUID is looked up while the event is built, so a space without an entity is refused
    // here, before ChangeEntities runs.
    const XrEventDataSpaceSaveCompleteZQ event{
        .space = info->space, .uuid = EntityOf(info->space).uuid, .location = location};
    return ChangeEntities({&info->space, 1}, XR_SPACE_COMPONENT_TYPE_STORABLE_ZQ, requestId, event,
                          [&](Entity& entity) { entity.savedAt.insert(location); });
}

XrResult EraseSpaceZQ(XrSession session, const XrSpaceEraseInfoZQ* info, XrAsyncRequestIdZQ* requestId) {
    Get<Session>(session);
    const auto location = CheckedLocation(Checked(info, XR_TYPE_SPACE_ERASE_INFO_ZQ).location);
    const XrEventDataSpaceEraseCompleteZQ event{
        .space = info->space, .uuid = EntityOf(info->space).uuid, .location = location};
    // Only this location is taken off; the entity stays in the list and its spaces go on working.
    // If it was saved at two locations, queries still find it by the other. After the last one is
    // gone, queries pass it over and it is dropped with the session. Erasing where it was not
    // saved changes nothing and still succeeds.
    return ChangeEntities({&info->space, 1}, XR_SPACE_COMPONENT_TYPE_STORABLE_ZQ, requestId, event,
                          [&](Entity& entity) { entity.savedAt.erase(location); });
}

XrResult SaveSpaceListZQ(XrSession session, const XrSpaceListSaveInfoZQ* info, XrAsyncRequestIdZQ* requestId) {
    Get<Session>(session);
    const auto location = CheckedLocation(Checked(info, XR_TYPE_SPACE_LIST_SAVE_INFO_ZQ).location);
    // Unlike the event for a single save, this one names neither spaces nor location, so the
    // application has to match it by request id.
    const XrEventDataSpaceListSaveCompleteZQ event{};
    return ChangeEntities(CheckedArray(info->spaces, info->spaceCount), XR_SPACE_COMPONENT_TYPE_STORABLE_ZQ, requestId,
                          event, [&](Entity& entity) { entity.savedAt.insert(location); });
}

XrResult ShareSpacesZQ(XrSession session, const XrSpaceShareInfoZQ* info, XrAsyncRequestIdZQ* requestId) {
    Get<Session>(session);
    Checked(info, XR_TYPE_SPACE_SHARE_INFO_ZQ);
    // Handles are resolved to ids before the request is accepted: a bad one refuses the call with
    // nothing shared, and destroying a user later does not undo a share.
    std::vector<XrSpaceUserIdZQ> userIds;
    for (XrSpaceUserZQ user : CheckedArray(info->users, info->userCount)) {
        userIds.push_back(Get<SpaceUser>(user).userId);
    }
    const XrEventDataSpaceShareCompleteZQ event{};
    return ChangeEntities(CheckedArray(info->spaces, info->spaceCount), XR_SPACE_COMPONENT_TYPE_SHARABLE_ZQ, requestId,
                          event, [&](Entity& entity) { entity.sharedWith.insert(userIds.begin(), userIds.end()); });
}

XrResult CreateSpaceUserZQ(XrSession session, const XrSpaceUserCreateInfoZQ* info, XrSpaceUserZQ* handle) {
    Session& parent = Get<Session>(session);
    Checked(info, XR_TYPE_SPACE_USER_CREATE_INFO_ZQ);
    // Both pointers are checked before Create, so that a refused call leaves no user behind.
    Checked(handle);
    auto& user = Create<SpaceUser>(&parent);
    user.userId = info->userId;
    user.leftToParent = true;
    *handle = HandleOf(user);
    return XR_SUCCESS;
}

constexpr auto DestroySpaceUserZQ = DestroyHandle<SpaceUser>;

XrResult GetSpaceUserIdZQ(XrSpaceUserZQ user, XrSpaceUserIdZQ* userId) {
    Checked(userId) = Get<SpaceUser>(user).userId;
    return XR_SUCCESS;
}

// Whether an entity passes every filter of a chain.
bool Passes(const Entity& entity, const void* filters) {
    // Each kind of filter is optional, and one that is absent rules nothing out. Those present
    // must all be met.
    if (const auto* filter = FindInChain<const XrSpaceUuidFilterInfoZQ>(filters, XR_TYPE_SPACE_UUID_FILTER_INFO_ZQ)) {
        if (std::ranges::count(CheckedArray(filter->uuids, filter->uuidCount), entity.uuid) == 0) {
            return false;
        }
    }
    if (const auto* filter =
            FindInChain<const XrSpaceComponentFilterInfoZQ>(filters, XR_TYPE_SPACE_COMPONENT_FILTER_INFO_ZQ)) {
        // The component has to be on, not just supported: a new anchor passes a filter for the
        // storable component only after it has been switched on.
        if (NeedComponent(entity, filter->componentType) != XR_SUCCESS) {
            return false;
        }
    }
    const auto* filter =
        FindInChain<const XrSpaceStorageLocationFilterInfoZQ>(filters, XR_TYPE_SPACE_STORAGE_LOCATION_FILTER_INFO_ZQ);
    Require(filter == nullptr || IsEnabled(kStorage), "the filter by location needs the storage extension");
    return filter == nullptr || entity.savedAt.contains(CheckedLocation(filter->location));
}

XrResult QuerySpacesZQ(XrSession session, const XrSpaceQueryInfoBaseHeaderZQ* info, XrAsyncRequestIdZQ* requestId) {
    Get<Session>(session);
    // The cast from the base header proves nothing by itself; the check of the structure type has
    // to come before the query's own fields are read.
    const auto& query = Checked(reinterpret_cast<const XrSpaceQueryInfoZQ*>(info), XR_TYPE_SPACE_QUERY_INFO_ZQ);
    Require(query.queryAction == XR_SPACE_QUERY_ACTION_LOAD_ZQ, "the query action is unknown");
    Entities& entities = State<Entities>();
    entities.lastTimeout = query.timeout;
    std::vector<Entity> found;
    for (const Entity& entity : entities.all) {
        // Passes accepts an entity when it finds no filter, so without the null test a query that
        // excludes nothing would exclude everything.
        const bool excluded = query.excludeFilter != nullptr && Passes(entity, query.excludeFilter);
        // Entities that are saved nowhere are not found, even while their spaces are in use.
        // Matches are taken in the order of the list up to the limit: with a maximum of 2 and
        // three matches, the third is left out. A maximum of 0 finds nothing.
        if (!entity.savedAt.empty() && Passes(entity, query.filter) && !excluded &&
            found.size() < query.maxResultCount) {
            found.push_back(entity);
        }
    }

    // Accepted after the search, so that a refused filter uses up no id.
    const auto event = AcceptRequest<XrEventDataSpaceQueryCompleteZQ>(requestId);
    // An empty result is not stored: the application gets the completion event alone, and trying
    // to retrieve results for that request is refused. The retrieval also relies on each stored
    // entry having at least one result.
    if (XR_SUCCEEDED(event.result) && !found.empty()) {
        State<QueryResults>().byRequest[event.requestId] = std::move(found);
        // Pushed ahead of the completion event, after the results have been stored under the id
        // that it names.
        PushEvent(XrEventDataSpaceQueryResultsAvailableZQ{.requestId = event.requestId});
    }
    PushEvent(event);
    return XR_SUCCESS;
}

XrResult RetrieveSpaceQueryResultsZQ(XrSession session, XrAsyncRequestIdZQ requestId, XrSpaceQueryResultsZQ* results) {
    Session& parent = Get<Session>(session);
    XrSpaceQueryResultsZQ& out = Checked(results, XR_TYPE_SPACE_QUERY_RESULTS_ZQ);
    auto& byRequest = State<QueryResults>().byRequest;
    const auto waiting = byRequest.find(requestId);
    Require(waiting != byRequest.end(), "no results are waiting for that request");
    // The usual two calls: for three results, a capacity of 0 reports a count of 3, and a second
    // call with room for 3 fills them in.
    const XrResult result = Enumerate(out.resultCapacityInput, &out.resultCountOutput, out.results, waiting->second,
                                      [&](XrSpaceQueryResultZQ& slot, const Entity& entity) {
                                          // Each result gets a new space handle that belongs to
                                          // this session, even if the application already has one
                                          // for the entity. It leads by UUID to the entity as it
                                          // is now, not to the stored copy.
                                          slot = {CreateEntitySpace(parent, entity), entity.uuid};
                                      });
    // The entry goes once the results have fitted, so they can be retrieved only once. Stored
    // results are never empty, which means that asking for the count with a capacity of 0 cannot
    // erase them.
    if (out.resultCapacityInput >= out.resultCountOutput) {
        byRequest.erase(waiting);
    }
    return result;
}

// Results still waiting are dropped when the session is destroyed, so a later session cannot
// retrieve them by an old request id.
SIM_FEATURE {
    for (const char* extension : {kStorage, kBatch, kSharing, kUser, kQuery}) {
        AddExtension(extension);
    }
    OnSessionDestroyed([] { State<QueryResults>() = {}; });
    SIM_ENTRY(SaveSpaceZQ, kStorage);
    SIM_ENTRY(EraseSpaceZQ, kStorage);
    SIM_ENTRY(SaveSpaceListZQ, kBatch);
    SIM_ENTRY(ShareSpacesZQ, kSharing);
    SIM_ENTRY(CreateSpaceUserZQ, kUser);
    SIM_ENTRY(DestroySpaceUserZQ, kUser);
    SIM_ENTRY(GetSpaceUserIdZQ, kUser);
    SIM_ENTRY(QuerySpacesZQ, kQuery);
    SIM_ENTRY(RetrieveSpaceQueryResultsZQ, kQuery);
}

}  // namespace
}  // namespace Sim
