// Anchors, queries, storage, sharing and the scene.
#include <array>
#include <cmath>

#include "sim/headset/entities.h"
#include "support/fixture.h"
#include "support/geometry.h"

// Outside any namespace, as the record is.
static bool operator==(const zdxUuid& a, const zdxUuid& b) {
    // Compares all bytes. The matchers find this operator by argument-dependent lookup, which
    // searches the namespace of zdxUuid and not the unnamed one below.
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

namespace {

using Support::IsNear;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr zdxSpaceStorageLocation kLocal = XR_SPACE_STORAGE_LOCATION_LOCAL_ZQ;
constexpr zdxSpaceStorageLocation kCloud = XR_SPACE_STORAGE_LOCATION_CLOUD_ZQ;
constexpr zdxSpaceComponentType kStorable = XR_SPACE_COMPONENT_TYPE_STORABLE_ZQ;
constexpr zdxSpaceComponentType kSharable = XR_SPACE_COMPONENT_TYPE_SHARABLE_ZQ;
// Not turned, and different on each axis, so that a swapped or negated coordinate shows. The
// expected positions in the tests are this one plus an offset.
constexpr zdxPosef kAhead{{0, 0, 0, 1}, {0.25f, 0.5f, -1}};

zdxUuid Uuid(uint32_t number) {
    // The cast compiles only if both types have the same size, and keeps the bytes in their order.
    return std::bit_cast<zdxUuid>(Sim::EntityUuid(number));
}

// The data of a polled event. Offsets are counted from the start of the poll buffer, where the type is.
struct Completion {
    template <class T>
    T At(size_t offset) const {
        T value;
        // The stored bytes begin after the type, so offset 4 is index 0. The copy avoids reading a
        // value at an unaligned address. The furthest read, a uint32_t at offset 48, takes the
        // last four of the 48 bytes.
        std::memcpy(&value, &data.at(offset - sizeof(zdxEventType)), sizeof(value));
        return value;
    }

    // Zeroed, so that a completion without an event reads as zeros.
    std::array<uint8_t, 48> data{};
};

class Spaces : public Support::HeadsetTest {
protected:
    // Takes the next event, which must answer the last request.
    Completion Await(zdxEventType expected) {
        // The frame lets the library take the runtime's events; without it the answer would not be
        // in the queue yet.
        RunFrame();
        zdxEventType type = zdxEventType_None;
        uint8_t* data = nullptr;
        Completion completion;
        // With an empty queue data stays null and is not read. The type then stays None, and the
        // expectation below reports it.
        if (zdx_PollEvent2(&type, &data) == zdxResult_Success) {
            std::memcpy(completion.data.data(), data, completion.data.size());
        }
        EXPECT_EQ(type, expected);
        EXPECT_EQ(completion.At<uint64_t>(4), m_request);
        return completion;
    }

    // Requests an anchor at kAhead and waits for its completion, which holds the result at offset
    // 12, the space at 20 and the uuid at 28. The caller owns the space and may leave it to end
    // with the session.
    zdxSpaceQueryResult CreateAnchor(zdxReferenceSpaceType referenceSpace = zdxReferenceSpaceType_Local) {
        const zdxSpatialAnchorCreateInfo info{referenceSpace, kAhead, 1000.5};
        EXPECT_EQ(zdx_CreateSpatialAnchor(&info, &m_request), zdxResult_Success);
        const Completion created = Await(zdxEventType_SpatialAnchorCreateComplete);
        EXPECT_EQ(created.At<zdxResult>(12), zdxResult_Success);
        return {created.At<uint64_t>(20), created.At<zdxUuid>(28)};
    }

    // Waits for the change to complete but does not check its result, so a test that depends on
    // the outcome must read it from the completion.
    Completion Enable(uint64_t space, zdxSpaceComponentType component) {
        EXPECT_EQ(zdx_SetSpaceComponentStatus(&space, component, zdxBool_True, 1.5, &m_request), zdxResult_Success);
        return Await(zdxEventType_SpaceSetStatusComplete);
    }

    // The fields not named are zero, which leaves the query without a filter. ByIds and
    // ByComponent build on it.
    static zdxSpaceQueryInfo Everything() { return {.MaxQuerySpaces = 100, .Timeout = 0.25}; }

    static zdxSpaceQueryInfo ByIds(const std::vector<zdxUuid>& ids, zdxSpaceStorageLocation location = kLocal) {
        zdxSpaceQueryInfo info = Everything();
        info.Location = location;
        info.FilterType = zdxSpaceQueryFilterType_Ids;
        // The record holds its ids in an array of fixed size, so at most zdxSpaceQuery_MaxIds may
        // be passed.
        std::copy(ids.begin(), ids.end(), info.Ids);
        info.NumIds = static_cast<int32_t>(ids.size());
        return info;
    }

    static zdxSpaceQueryInfo ByComponent(zdxSpaceComponentType component) {
        zdxSpaceQueryInfo info = Everything();
        info.FilterType = zdxSpaceQueryFilterType_Components;
        info.Components[0] = component;
        info.NumComponents = 1;
        return info;
    }

    // Runs a query through all its steps: the event that results are there, their count, the
    // results themselves, and then the completion event. It expects at least one result, as an
    // empty query sends no results event.
    std::vector<zdxSpaceQueryResult> Find(const zdxSpaceQueryInfo& info) {
        EXPECT_EQ(zdx_QuerySpaces(&info, &m_request), zdxResult_Success);
        Await(zdxEventType_SpaceQueryResults);
        uint32_t count = 0;
        EXPECT_EQ(zdx_RetrieveSpaceQueryResults(&m_request, 0, &count, nullptr), zdxResult_Success);
        std::vector<zdxSpaceQueryResult> results(count);
        // count is passed by value as the capacity and by address for the number written, so one
        // variable can serve both.
        EXPECT_EQ(zdx_RetrieveSpaceQueryResults(&m_request, count, &count, results.data()), zdxResult_Success);
        EXPECT_EQ(Await(zdxEventType_SpaceQueryComplete).At<zdxResult>(12), zdxResult_Success);
        return results;
    }

    // A query that matches nothing sends its completion as the first event. Had there been
    // results, their event would come first and Await would fail on its type.
    void ExpectNothingFound(const zdxSpaceQueryInfo& info) {
        EXPECT_EQ(zdx_QuerySpaces(&info, &m_request), zdxResult_Success);
        Await(zdxEventType_SpaceQueryComplete);
    }

    // Finds an entity of the simulated room in local storage. If it is missing, at(0) throws and
    // ends the test.
    uint64_t Load(uint32_t entity) { return Find(ByIds({Uuid(entity)})).at(0).Space; }

    static zdxPosef Locate(uint64_t space, zdxTrackingOrigin origin) {
        zdxPosef pose{};
        EXPECT_EQ(zdx_LocateSpace(&pose, &space, origin), zdxResult_Success);
        return pose;
    }

    // The id of the latest request, overwritten by each new one. Await compares events with it, so
    // an answer must be awaited before the next request is made.
    uint64_t m_request = 0;
};

TEST_F(Spaces, AnchorIsSavedFoundByALaterSessionSharedAndErased) {
    StartSession();
    zdxSpaceQueryResult anchor = CreateAnchor();
    EXPECT_EQ(anchor.Uuid, Uuid(Sim::kFirstAnchor));
    Enable(anchor.Space, kStorable);
    EXPECT_EQ(zdx_SaveSpace(&anchor.Space, kCloud, 0, &m_request), zdxResult_Success);
    const Completion saved = Await(zdxEventType_SpaceStorageSaveResult);
    EXPECT_EQ(saved.At<uint64_t>(12), anchor.Space);
    EXPECT_EQ(saved.At<zdxResult>(20), zdxResult_Success);
    EXPECT_EQ(saved.At<zdxUuid>(24), anchor.Uuid);
    Shutdown();

    StartSession();
    // The anchor was saved to the cloud alone, so local storage does not know it.
    ExpectNothingFound(ByIds({anchor.Uuid}, kLocal));
    // The desk is stored locally, so of the two ids only the anchor's is found in the cloud.
    const auto found = Find(ByIds({Uuid(Sim::kDesk), anchor.Uuid}, kCloud));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Uuid, anchor.Uuid);
    // The earlier handle ended with the first session. The uuid is what lasts, and the query gives
    // a new handle for it.
    anchor.Space = found[0].Space;
    EXPECT_THAT(Locate(anchor.Space, zdxTrackingOrigin_Local), IsNear(kAhead));

    // The first id needs more than 32 bits, so a cut on the way to the runtime or back would show.
    const uint64_t userIds[] = {0x1234567890, 7};
    uint64_t users[2]{};
    uint64_t userId = 0;
    EXPECT_EQ(zdx_CreateSpaceUser(&userIds[0], &users[0]), zdxResult_Success);
    EXPECT_EQ(zdx_CreateSpaceUser(&userIds[1], &users[1]), zdxResult_Success);
    EXPECT_EQ(zdx_GetSpaceUserId(&users[0], &userId), zdxResult_Success);
    EXPECT_EQ(userId, userIds[0]);
    Enable(anchor.Space, kSharable);
    EXPECT_EQ(zdx_ShareSpaces(&anchor.Space, 1, users, 2, &m_request), zdxResult_Success);
    EXPECT_EQ(Await(zdxEventType_SpaceShareResult).At<zdxResult>(12), zdxResult_Success);
    // The anchor is the newest entity. Its record lists user 7 first, although that user was
    // passed second.
    EXPECT_THAT(Sim::Read<Sim::Entities>().all.back().sharedWith, ElementsAre(7, 0x1234567890));
    EXPECT_EQ(zdx_DestroySpaceUser(&users[0]), zdxResult_Success);
    // Two users were created and one destroyed.
    EXPECT_EQ(Sim::LiveHandles("XrSpaceUserZQ").size(), 1u);

    EXPECT_EQ(zdx_EraseSpace(&anchor.Space, kCloud, &m_request), zdxResult_Success);
    const Completion erased = Await(zdxEventType_SpaceStorageEraseResult);
    // This event is laid out differently from the save result: no space, so the result is at 12,
    // the uuid at 16 and the location at 32.
    EXPECT_EQ(erased.At<zdxResult>(12), zdxResult_Success);
    EXPECT_EQ(erased.At<zdxUuid>(16), anchor.Uuid);
    EXPECT_EQ(erased.At<zdxSpaceStorageLocation>(32), kCloud);
    ExpectNothingFound(ByIds({anchor.Uuid}, kCloud));
    EXPECT_THAT(m_log.Errors(), IsEmpty());
}

TEST_F(Spaces, AnchorPoseIsTakenInItsReferenceSpace) {
    // Moves the head 1 to the side, so that a space fixed to the head can be told from one fixed
    // to the room.
    Sim::HoldHead({Sim::kNoRotation, {1, 0, 0}});
    StartSession();
    // Types 1 and 2 leave kAhead as it is on the stage. Type 0 raises it by 1.6, from 0.5 to 2.1,
    // and type 4 also adds the head's 1, from 0.25 to 1.25.
    const std::pair<zdxReferenceSpaceType, XrVector3f> onStage[] = {
        {0, {0.25f, 2.1f, -1}}, {1, {0.25f, 0.5f, -1}}, {2, {0.25f, 0.5f, -1}}, {4, {1.25f, 2.1f, -1}}};
    for (const auto& [referenceSpace, position] : onStage) {
        EXPECT_THAT(Locate(CreateAnchor(referenceSpace).Space, zdxTrackingOrigin_Stage).Position, IsNear(position));
    }
    // The library takes seconds and the runtime nanoseconds: 1000.5 becomes 1,000,500,000,000.
    EXPECT_EQ(Sim::Read<Sim::Entities>().lastAnchorTime, 1'000'500'000'000);

    // The value 3 lies between accepted types, so a plain check against the largest one would let
    // it through.
    const zdxSpatialAnchorCreateInfo info{3, kAhead, 1000};
    EXPECT_EQ(zdx_CreateSpatialAnchor(&info, &m_request), zdxResult_InvalidArgument);
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error, "[CreateSpatialAnchor] Invalid zdxReferenceSpaceType: 3"), 1);
}

TEST_F(Spaces, DestroyingAlwaysSucceedsAndClearsTheHandle) {
    StartSession();
    const size_t spacesBefore = Sim::LiveHandles("XrSpace").size();
    // The last handle is already 0, which must be accepted as well.
    uint64_t spaces[] = {CreateAnchor().Space, CreateAnchor().Space, 0};
    Sim::ResetCallCounts();
    // The first destruction fails in the runtime. The engine is still told of success and its
    // handle is cleared, so it has no reason to try again.
    Sim::FailOnce("xrDestroySpace");
    for (uint64_t& space : spaces) {
        EXPECT_EQ(zdx_DestroySpace(&space), zdxResult_Success);
        EXPECT_EQ(space, 0u);
    }
    // Two calls for three handles: the 0 does not reach the runtime.
    EXPECT_EQ(Sim::CallCount("xrDestroySpace"), 2u);
    EXPECT_EQ(Sim::LiveHandles("XrSpace").size(), spacesBefore);
    EXPECT_EQ(
        m_log.Count(zdxLogLevel_Error, "[XRCMD][failure] [XR_ERROR_RUNTIME_FAILURE]: xrDestroySpace(*refSpace), "), 1);
    // The same failure is logged twice in different wordings, and both are expected once.
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error, "OpenXR error: XR_ERROR_RUNTIME_FAILURE, cmd xrDestroySpace(*refSpace)"),
              1);
}

// Engines release their anchors late, and write C's true as any value but 0.
TEST_F(Spaces, ASpaceReleasedAfterItsSessionAndATrueOfTwoAreTaken) {
    StartSession();
    uint64_t space = CreateAnchor().Space;
    ASSERT_EQ(zdx_SetSpaceComponentStatus(&space, kStorable, 2, 1.5, &m_request), zdxResult_Success);
    EXPECT_EQ(Await(zdxEventType_SpaceSetStatusComplete).At<zdxResult>(12), zdxResult_Success);
    zdxBool enabled = zdxBool_False;
    zdxBool pending = zdxBool_True;
    ASSERT_EQ(zdx_GetSpaceComponentStatus(&space, kStorable, &enabled, &pending), zdxResult_Success);
    // The component was switched on with 2, but reads back as zdxBool_True.
    EXPECT_EQ(enabled, zdxBool_True);

    Shutdown();  // the space ends with its session
    StartSession();
    // Leaves out calls made while the first session was shut down, so the count below belongs to
    // the late release alone.
    Sim::ResetCallCounts();
    EXPECT_EQ(zdx_DestroySpace(&space), zdxResult_Success);
    EXPECT_EQ(space, 0u);
    // The old handle means nothing to the new session, so the library clears it without asking the
    // runtime and without logging an error.
    EXPECT_EQ(Sim::CallCount("xrDestroySpace"), 0u);
    EXPECT_THAT(m_log.Errors(), IsEmpty());
}

TEST_F(Spaces, ComponentsAreListedAndSwitched) {
    StartSession();
    const auto [space, uuid] = CreateAnchor();
    uint32_t count = 0;
    zdxSpaceComponentType components[3]{};
    EXPECT_EQ(zdx_EnumerateSpaceSupportedComponents(&space, 3, &count, components), zdxResult_Success);
    EXPECT_EQ(count, 3u);
    EXPECT_THAT(components, ElementsAre(0, kStorable, kSharable));

    const Completion switched = Enable(space, kSharable);
    // The completion holds the result at 12, the space at 20, the uuid at 28, the component at 44
    // and its new state at 48.
    EXPECT_EQ(switched.At<zdxResult>(12), zdxResult_Success);
    EXPECT_EQ(switched.At<uint64_t>(20), space);
    EXPECT_EQ(switched.At<zdxUuid>(28), uuid);
    EXPECT_EQ(switched.At<uint32_t>(44), kSharable);
    EXPECT_EQ(switched.At<uint32_t>(48), 1u);
    // Enable passes a timeout of 1.5 seconds, which is 1,500,000,000 nanoseconds.
    EXPECT_EQ(Sim::Read<Sim::Entities>().lastTimeout, 1'500'000'000);
    for (const zdxSpaceComponentType component : {kStorable, kSharable}) {
        // Both start at -1, so an answer that the library did not write is neither true nor false
        // and fails below.
        zdxBool enabled = -1;
        zdxBool pending = -1;
        EXPECT_EQ(zdx_GetSpaceComponentStatus(&space, component, &enabled, &pending), zdxResult_Success);
        // Only the sharable component was switched on. The storable one is supported, yet still
        // off, so listing a component does not mean that it is enabled.
        EXPECT_EQ(enabled, component == kSharable);
        EXPECT_EQ(pending, zdxBool_False);
    }

    // An infinite number of seconds has no value in integer nanoseconds, so it must become the
    // runtime's own constant for no limit.
    EXPECT_EQ(zdx_SetSpaceComponentStatus(&space, kStorable, 1, HUGE_VAL, &m_request), zdxResult_Success);
    EXPECT_EQ(Sim::Read<Sim::Entities>().lastTimeout, XR_INFINITE_DURATION);
}

TEST_F(Spaces, ListIsSavedAndItsOutcomeArrivesInTheEvent) {
    StartSession();
    const zdxSpaceQueryResult anchors[] = {CreateAnchor(), CreateAnchor()};
    const uint64_t spaces[] = {anchors[0].Space, anchors[1].Space};
    Enable(spaces[0], kStorable);
    Enable(spaces[1], kStorable);
    // The request itself succeeds in both cases, and the outcome comes later in the event.
    // XR_SESSION_LOSS_PENDING is not an error code in OpenXR, so it counts as success.
    const std::pair<XrResult, zdxResult> outcomes[] = {{XR_ERROR_SPACE_NETWORK_TIMEOUT_ZQ, zdxResult_Failure},
                                                       {XR_SESSION_LOSS_PENDING, zdxResult_Success}};
    for (const auto& [outcome, result] : outcomes) {
        Sim::Script<Sim::Entities>()->outcome = outcome;
        EXPECT_EQ(zdx_SaveSpaceList(spaces, 2, kCloud, &m_request), zdxResult_Success);
        EXPECT_EQ(Await(zdxEventType_SpaceListSaveResult).At<zdxResult>(12), result);
    }
    EXPECT_EQ(Find(ByIds({anchors[0].Uuid, anchors[1].Uuid}, kCloud)).size(), 2u);
}

TEST_F(Spaces, CloudFailuresHaveTheirOwnResults) {
    // Here the runtime refuses the call at once, so the result is returned directly and no event
    // is awaited. Each of these codes has its own result and its own advice in the log.
    const struct {
        int xrResult;
        zdxResult result;
        std::string advice;
    } cases[] = {{-1000169004, -2000, "Cloud storage is disabled. Please go to Settings and enable Share point cloud."},
                 {-1000169000, -2001, "Space mapping is insufficient. Scan the area in your surroundings"},
                 {-1000169001, -2002, "Space localization failed."},
                 {-1000169002, -2003, "Network timeout."},
                 {-1000169003, -2004, "Network request failed."}};
    StartSession();
    const uint64_t spaces[] = {CreateAnchor().Space, CreateAnchor().Space};
    for (const auto& failure : cases) {
        Sim::FailOnce("xrShareSpacesZQ", static_cast<XrResult>(failure.xrResult));
        Sim::FailOnce("xrSaveSpaceListZQ", static_cast<XrResult>(failure.xrResult));
        // Sharing and saving must translate a code alike. Their log lines differ in the prefix,
        // which tells the engine's developer which call failed.
        EXPECT_EQ(zdx_ShareSpaces(spaces, 2, nullptr, 0, &m_request), failure.result);
        EXPECT_EQ(zdx_SaveSpaceList(spaces, 2, kCloud, &m_request), failure.result);
        EXPECT_EQ(m_log.Count(zdxLogLevel_Error, "[ShareSpaces] " + failure.advice), 1);
        EXPECT_EQ(m_log.Count(zdxLogLevel_Error, "[SaveSpaceList] " + failure.advice), 1);
    }
}

TEST_F(Spaces, StorageFunctionsLogWhatIsWrongWithACall) {
    const uint64_t none[] = {0, 0};
    // The list functions count handles that are not 0, so this list has one valid space before any
    // session exists. The 5 is no real handle, and none of these calls gets far enough to use it.
    const uint64_t one[] = {0, 5};
    // Expects exactly one error, beginning with the given text, and clears the log so that the
    // next call is judged by its own line. The line also names the failing case, as the check is
    // shared.
    const auto expect = [&](zdxResult actual, zdxResult expected, const char* line) {
        EXPECT_EQ(actual, expected) << line;
        EXPECT_THAT(m_log.Errors(), ElementsAre(testing::StartsWith(line)));
        m_log.Clear();
    };
    expect(zdx_SaveSpace(nullptr, 0, 0, nullptr), -1001, "zdx_SaveSpace: Invalid handle 0");
    // The pointer is what counts as the handle here: it leads to a 0, and the call still goes on
    // to the request id.
    expect(zdx_SaveSpace(one, 0, 0, nullptr), -1001, "zdx_SaveSpace: Invalid request id 0");
    expect(zdx_SaveSpace(one, 0, 0, &m_request), -1002, "zdx_SaveSpace: Zendrix not initialized");
    expect(zdx_SaveSpaceList(none, 2, 0, &m_request), -1001, "zdx_SaveSpaceList: valid space(s): 0");
    expect(zdx_SaveSpaceList(nullptr, 2, 0, &m_request), -1001, "zdx_SaveSpaceList: valid space(s): 0");
    // The order of the checks shows here: without a session the list functions report that first,
    // and a null request id only once a session runs, as below.
    expect(zdx_SaveSpaceList(one, 2, 0, nullptr), -1002, "zdx_SaveSpaceList: not initialized");
    // A count of 0 leaves no valid space, although the array holds one.
    expect(zdx_ShareSpaces(one, 0, one, 2, &m_request), -1001, "zdx_ShareSpaces: valid space(s): 0");
    expect(zdx_ShareSpaces(one, 2, one, 2, &m_request), -1002, "zdx_ShareSpaces: not initialized");
    StartSession();
    expect(zdx_SaveSpaceList(one, 2, 0, nullptr), -1001, "[SaveSpaceList] requestId == null");
    // Both the request id and the users are missing, and the request id is reported first.
    expect(zdx_ShareSpaces(one, 2, nullptr, 1, nullptr), -1001, "[ShareSpaces] requestId == null");
    expect(zdx_ShareSpaces(one, 2, nullptr, 1, &m_request), -1001, "[ShareSpaces] users == null");
}

TEST_F(Spaces, QueriesFilterAndLimitTheirResults) {
    StartSession();
    zdxSpaceQueryInfo unfiltered = Everything();
    unfiltered.Location = kCloud;  // counts only with a filter
    // The eight are the room itself, its floor, ceiling and four walls, and the desk.
    EXPECT_EQ(Find(unfiltered).size(), 8u);
    // The timeout of 0.25 seconds arrives as 250,000,000 nanoseconds.
    EXPECT_EQ(Sim::Read<Sim::Entities>().lastTimeout, 250'000'000);
    unfiltered.MaxQuerySpaces = 3;
    EXPECT_EQ(Find(unfiltered).size(), 3u);

    // Floor, ceiling and four walls have a flat outline; the room and the desk are not among them.
    zdxSpaceQueryInfo planes = ByComponent(XR_SPACE_COMPONENT_TYPE_BOUNDARY_2D_ZQ);
    EXPECT_EQ(Find(planes).size(), 6u);
    planes.Location = kCloud;
    // With a filter the location counts, and none of the planes is in the cloud.
    ExpectNothingFound(planes);

    // Fills the record to its limit, with the one known id at the very end. The zero ids before it
    // match nothing, so the single result shows that the last id was passed on.
    std::vector<zdxUuid> ids(zdxSpaceQuery_MaxIds);
    ids.back() = Uuid(Sim::kDesk);
    EXPECT_EQ(Find(ByIds(ids)).size(), 1u);

    Shutdown();
    // Without the storage extension the location cannot be part of the query. The same two kinds
    // of query, still asking for the cloud, now find what is stored locally: six planes where
    // there were none before.
    Sim::Withhold({"XR_ZQ_spatial_entity_storage"});
    StartSession();
    EXPECT_EQ(Find(planes).size(), 6u);
    EXPECT_EQ(Find(ByIds(ids, kCloud)).size(), 1u);
}

TEST_F(Spaces, MalformedQueriesDoNotReachTheRuntime) {
    const struct {
        zdxSpaceQueryType queryType;
        zdxSpaceQueryFilterType filterType;
        int32_t count;
        zdxResult result;
        const char* line;
    } cases[] = {{1, 1, 0, -1003, "[QuerySpaces] Invalid query type"},
                 {0, 1, 0, -1001, "[QuerySpaces] Query by id requires at least one id."},
                 {0, 1, -1, -1001, "[QuerySpaces] Query by id requires at least one id."},
                 {0, 1, 1025, -1001, "[QuerySpaces] "},
                 {0, 2, 2, -1003, "[QuerySpaces] Invalid number of components specified in the filter"},
                 {0, 3, 1, -1003, "[QuerySpaces] Invalid filter type"}};
    StartSession();
    for (const auto& query : cases) {
        // One count serves both kinds of filter, since the filter type decides which of the two
        // fields is looked at.
        const zdxSpaceQueryInfo info{.QueryType = query.queryType,
                                     .FilterType = query.filterType,
                                     .NumIds = query.count,
                                     .NumComponents = query.count};
        EXPECT_EQ(zdx_QuerySpaces(&info, &m_request), query.result);
        EXPECT_THAT(m_log.Errors(), ElementsAre(testing::StartsWith(query.line)));
        m_log.Clear();
    }
    // All six were refused by the library itself, before any call to the runtime.
    EXPECT_EQ(Sim::CallCount("xrQuerySpacesZQ"), 0u);
}

TEST_F(Spaces, RoomIsRead) {
    StartSession();
    const uint64_t room = Find(ByComponent(XR_SPACE_COMPONENT_TYPE_ROOM_LAYOUT_ZQ)).at(0).Space;
    zdxSpaceContainer container{};
    EXPECT_EQ(zdx_GetSpaceContainer(&room, &container), zdxResult_Success);
    // The first call had no capacity and gave the number of uuids, for which there is now room.
    std::vector<zdxUuid> contents(container.UuidCountOutput);
    container = {container.UuidCountOutput, 0, contents.data()};
    EXPECT_EQ(zdx_GetSpaceContainer(&room, &container), zdxResult_Success);

    std::vector<std::string> labels;
    for (const zdxSpaceQueryResult& part : Find(ByIds(contents))) {
        zdxSemanticLabels answer{};
        EXPECT_EQ(zdx_GetSpaceSemanticLabels(&part.Space, &answer), zdxResult_Success);
        // The byte count includes the terminating zero, so the buffer can be read as a string. For
        // FLOOR it is 6, one more than the text.
        std::vector<char> text(answer.ByteCountOutput);
        answer = {answer.ByteCountOutput, 0, text.data()};
        EXPECT_EQ(zdx_GetSpaceSemanticLabels(&part.Space, &answer), zdxResult_Success);
        EXPECT_EQ(answer.ByteCountOutput, labels.emplace_back(text.data()).size() + 1);
    }
    EXPECT_THAT(labels, ElementsAre("FLOOR", "CEILING", "WALL_FACE", "WALL_FACE", "WALL_FACE", "WALL_FACE", "DESK"));

    zdxRoomLayout layout{};
    EXPECT_EQ(zdx_GetSpaceRoomLayout(&room, &layout), zdxResult_Success);
    // Without capacity for the walls just their number is given. The floor stays zero until the
    // call below, which has room for all four.
    EXPECT_EQ(layout.WallUuidCountOutput, 4u);
    EXPECT_EQ(layout.FloorUuid, zdxUuid{});
    // One place more than there are walls, so that the last one shows that nothing is written past
    // the fourth.
    zdxUuid walls[5]{};
    layout = {.WallUuidCapacityInput = 5, .WallUuids = walls};
    EXPECT_EQ(zdx_GetSpaceRoomLayout(&room, &layout), zdxResult_Success);
    EXPECT_EQ(layout.FloorUuid, Uuid(Sim::kFloor));
    EXPECT_EQ(layout.CeilingUuid, Uuid(Sim::kCeiling));
    EXPECT_THAT(walls, ElementsAre(Uuid(Sim::kNorthWall), Uuid(Sim::kEastWall), Uuid(Sim::kSouthWall),
                                   Uuid(Sim::kWestWall), zdxUuid{}));
}

TEST_F(Spaces, WallsAndFurnitureHaveTheirShapes) {
    // The desk is the last entity. Its label is replaced before the session starts, by one that
    // engines do not know.
    Sim::Script<Sim::Entities>()->all.back().label = "PIANO";
    StartSession();
    const uint64_t wall = Load(Sim::kEastWall);
    zdxSpaceLocationf location{};
    EXPECT_EQ(zdx_LocateSpace2(&location, &wall, zdxTrackingOrigin_Stage), zdxResult_Success);
    EXPECT_EQ(location.LocationFlags, Sim::kPoseTracked);
    EXPECT_THAT(location.Pose.Position, IsNear(XrVector3f{2, 1.25f, 0}));
    zdxRectf rect{};
    EXPECT_EQ(zdx_GetSpaceBoundingBox2D(&wall, &rect), zdxResult_Success);
    // The rectangle is centred on the wall: 3 wide from -1.5, and 2.5 high from -1.25. That fits
    // the wall's position, whose height of 1.25 is half of its own.
    EXPECT_THAT((std::array{rect.Pos.x, rect.Pos.y, rect.Size.w, rect.Size.h}), ElementsAre(-1.5f, -1.25f, 3, 2.5f));
    zdxVector2f vertices[4]{};
    // The capacity is far larger than the array, which is enough because a wall has four corners.
    zdxBoundary2D outline{0x80000000, 0, vertices};  // negative, were it signed
    EXPECT_EQ(zdx_GetSpaceBoundary2D(&wall, &outline), zdxResult_Success);
    EXPECT_EQ(outline.VertexCountOutput, 4u);
    EXPECT_THAT(vertices[1], IsNear(XrVector2f{1.5f, -1.25f}));

    const uint64_t furniture = Load(Sim::kDesk);
    zdxRect3Df box{};
    EXPECT_EQ(zdx_GetSpaceBoundingBox3D(&furniture, &box), zdxResult_Success);
    // The desk's origin is in the middle of its top: the box reaches from -0.75 up to 0, and is
    // centred on the other two axes.
    EXPECT_THAT(box.Pos, IsNear(XrVector3f{-0.7f, -0.75f, -0.4f}));
    EXPECT_THAT(box.Size, IsNear(XrVector3f{1.4f, 0.75f, 0.8f}));
    char text[16]{};
    zdxSemanticLabels labels{0x80000000, 0, text};
    EXPECT_EQ(zdx_GetSpaceSemanticLabels(&furniture, &labels), zdxResult_Success);
    EXPECT_STREQ(text, "OTHER") << "the runtime is told which labels engines know";

    zdxUuid uuid{};
    // These two functions answer with a wrong state even though the session runs and the wall is a
    // valid space.
    EXPECT_EQ(zdx_GetSpaceUuid(&wall, &uuid), zdxResult_WrongState);
    EXPECT_EQ(zdx_RequestSceneCapture(text, &m_request), zdxResult_WrongState);
}

// The library knows a query's request until its results are taken in full, or its session ends.
TEST_F(Spaces, AQueryIsKeptUntilItsResultsAreTakenOrItsSessionEnds) {
    StartSession();
    const zdxSpaceQueryInfo query = Everything();
    ASSERT_EQ(zdx_QuerySpaces(&query, &m_request), zdxResult_Success);
    uint32_t count = 0;
    ASSERT_EQ(zdx_RetrieveSpaceQueryResults(&m_request, 0, &count, nullptr), zdxResult_Success);
    ASSERT_GT(count, 1u);
    std::vector<zdxSpaceQueryResult> results(count);
    uint32_t written = 0;
    // Either answer of the runtime to too small a buffer leaves the results to be taken.
    const std::pair<XrResult, zdxResult> runtimes[] = {{XR_SUCCESS, zdxResult_BufferTooSmall},
                                                       {XR_ERROR_SIZE_INSUFFICIENT, zdxResult_OperationFailed}};
    for (const auto& [whenTooSmall, expected] : runtimes) {
        Sim::Script<Sim::Capacities>()->whenTooSmall = whenTooSmall;
        // One place too few. The result depends on how the runtime answers, but in neither case
        // may the library forget the request, or the retry below would be refused.
        EXPECT_EQ(zdx_RetrieveSpaceQueryResults(&m_request, count - 1, &written, results.data()), expected);
    }
    EXPECT_EQ(zdx_RetrieveSpaceQueryResults(&m_request, count, &written, results.data()), zdxResult_Success)
        << "a retry with room for all";
    EXPECT_EQ(written, count);

    uint64_t old = 0;
    // This query's results are not taken, so that its request is still open when the session ends.
    ASSERT_EQ(zdx_QuerySpaces(&query, &old), zdxResult_Success);
    Shutdown();
    StartSession();
    Sim::ResetCallCounts();
    m_log.Clear();
    // The new session does not know the old request. It is refused before the runtime is asked,
    // and with another result than a failed retrieval.
    EXPECT_EQ(zdx_RetrieveSpaceQueryResults(&old, 0, &count, nullptr), zdxResult_InvalidArgument);
    EXPECT_EQ(Sim::CallCount("xrRetrieveSpaceQueryResultsZQ"), 0u);
    EXPECT_THAT(m_log.Errors(), ElementsAre(testing::StartsWith("zdx_RetrieveSpaceQueryResults: invalid requestId")));
}

TEST_F(Spaces, NothingIsWrittenWhenTheCapacityIsTooSmall) {
    StartSession();
    const uint64_t room = Load(Sim::kRoom);
    const uint64_t wall = Load(Sim::kNorthWall);
    const zdxSpaceQueryInfo query = Everything();
    // One query serves both rounds below, because its results are never taken in full.
    ASSERT_EQ(zdx_QuerySpaces(&query, &m_request), zdxResult_Success);

    const std::pair<XrResult, zdxResult> runtimes[] = {{XR_ERROR_SIZE_INSUFFICIENT, zdxResult_OperationFailed},
                                                       {XR_SUCCESS, zdxResult_BufferTooSmall}};
    for (const auto& [whenTooSmall, expected] : runtimes) {
        Sim::Script<Sim::Capacities>()->whenTooSmall = whenTooSmall;
        // Marks counts and first elements before each round. Any write by the library, even of a
        // correct count, would replace it.
        constexpr uint32_t kUntouched = 99;
        uint32_t count = kUntouched;
        zdxSpaceQueryResult results[2]{{kUntouched}};
        zdxUuid uuids[2]{Uuid(kUntouched)};
        char text[2]{};
        zdxVector2f vertices[2]{};
        // A capacity of 2 is too small for each answer: 8 results, 7 uuids in the room, 4 walls,
        // 10 bytes for WALL_FACE with its zero, and 4 corners.
        zdxSpaceContainer container{2, kUntouched, uuids};
        zdxRoomLayout layout{{}, {}, 2, kUntouched, uuids};
        zdxSemanticLabels labels{2, kUntouched, text};
        zdxBoundary2D outline{2, kUntouched, vertices};
        EXPECT_EQ(zdx_RetrieveSpaceQueryResults(&m_request, 2, &count, results), expected);
        EXPECT_EQ(zdx_GetSpaceContainer(&room, &container), expected);
        EXPECT_EQ(zdx_GetSpaceRoomLayout(&room, &layout), expected);
        EXPECT_EQ(zdx_GetSpaceSemanticLabels(&wall, &labels), expected);
        EXPECT_EQ(zdx_GetSpaceBoundary2D(&wall, &outline), expected);
        EXPECT_THAT((std::array{count, container.UuidCountOutput, layout.WallUuidCountOutput, labels.ByteCountOutput,
                                outline.VertexCountOutput}),
                    testing::Each(kUntouched));
        EXPECT_EQ(results[0].Space, kUntouched);
        EXPECT_EQ(uuids[0], Uuid(kUntouched));
        // The floor is not part of the list of walls, but it too must stay unwritten when that
        // list does not fit.
        EXPECT_EQ(layout.FloorUuid, zdxUuid{});

        zdxSpaceComponentType components[2]{};
        // Uses the same count as the query, so it comes after that count was compared. The wall
        // supports more than two components.
        EXPECT_EQ(zdx_EnumerateSpaceSupportedComponents(&wall, 2, &count, components), expected);
    }
}

}  // namespace
