// Searching for spatial entities.
#include "util/compositoropenxr/compositor_openxr.h"
#include "util/compositoropenxr/runtime/preconditions.h"
#include "util/compositoropenxr/runtime/two_call.h"
#include "util/compositoropenxr/spatial/values.h"

namespace Yot::Util {
namespace {

// Adds what the filter type demands to the caller's chain and returns that same chain, so a
// refusal recorded earlier is still in it. A query without a filter adds no demand.
Preconditions& CheckFilter(Preconditions& checks, const zdxSpaceQueryInfo& info) {
    switch (info.FilterType) {
        case zdxSpaceQueryFilterType_None: return checks;
        // Accepts 1 to 1024 ids, so 0 and 1025 are both refused, with zdxResult_InvalidArgument
        // instead of Require's default result. The range also keeps the cast of NumIds to uint32_t
        // in StartQuery exact.
        case zdxSpaceQueryFilterType_Ids:
            return checks
                .Require([&] { return info.NumIds >= 1; }, "Query by id requires at least one id.",
                         zdxResult_InvalidArgument)
                .Require([&] { return info.NumIds <= zdxSpaceQuery_MaxIds; }, "Query by id takes at most 1024 ids.",
                         zdxResult_InvalidArgument);
        case zdxSpaceQueryFilterType_Components:
            // Exactly one, because StartQuery passes on Components[0] and nothing after it.
            return checks.Require([&] { return info.NumComponents == 1; },
                                  "Invalid number of components specified in the filter");
        // A condition that never holds turns an unknown type into a refusal in the same chain, so
        // the caller needs no second way to learn of it.
        default: return checks.Require([&] { return false; }, "Invalid filter type");
    }
}

// Expects info to have passed the checks in QuerySpaces. The structs point to one another, from
// query to filter to location, and all live on this stack frame, so they last just long enough for
// the call at the end.
zdxResult StartQuery(XrSession session, const zdxSpaceQueryInfo& info, uint64_t* requestId) {
    const XrSpaceStorageLocationFilterInfoZQ byLocation{.location = info.Location};
    // A struct of an extension may only be chained when that extension is there. The location
    // hangs on the filters, so a query without a filter carries no location at all.
    const void* next = IsAvailable(Extension::ZQ_spatial_entity_storage) ? &byLocation : nullptr;
    const XrSpaceUuidFilterInfoZQ byIds{.next = next,
                                        .uuidCount = static_cast<uint32_t>(info.NumIds),
                                        .uuids = reinterpret_cast<const XrUuidZQ*>(info.Ids)};
    const XrSpaceComponentFilterInfoZQ byComponent{.next = next, .componentType = info.Components[0]};

    XrSpaceQueryInfoZQ actionQuery{
        .queryAction = info.ActionType, .maxResultCount = info.MaxQuerySpaces, .timeout = ToXrTime(info.Timeout)};
    // With zdxSpaceQueryFilterType_None neither branch runs and the filter stays null, which the
    // log line below shows as 1.
    if (info.FilterType == zdxSpaceQueryFilterType_Ids) {
        actionQuery.filter = reinterpret_cast<const XrSpaceFilterInfoBaseHeaderZQ*>(&byIds);
    } else if (info.FilterType == zdxSpaceQueryFilterType_Components) {
        actionQuery.filter = reinterpret_cast<const XrSpaceFilterInfoBaseHeaderZQ*>(&byComponent);
    }
    LOG_DEBUG(
        "[QuerySpaces] inputs to xrQuerySpacesZQ: actionQuery.filter == nullptr?: %i, actionQuery.queryAction: %i",
        actionQuery.filter == nullptr, static_cast<int>(actionQuery.queryAction));
    const auto* query = reinterpret_cast<const XrSpaceQueryInfoBaseHeaderZQ*>(&actionQuery);
    return ToResult(CHECK_XR_AS(
        "xrQuerySpacesZQ(m_xrSession, (XrSpaceQueryInfoBaseHeaderZQ*)&actionQuery, (XrAsyncRequestIdZQ*)requestId)",
        xrQuerySpacesZQ(session, query, requestId)));
}

}  // namespace

// Checks in three stages on one Preconditions object, since the later stages read through info and
// may only run once the first has returned for null. A null argument gives zdxResult_WrongState
// here.
zdxResult CompositorOpenXR::QuerySpaces(const zdxSpaceQueryInfo* info, uint64_t* requestId) {
    Preconditions checks;
    RETURN_IF_REFUSED(checks.Offered(Extension::ZQ_spatial_entity_query)
                          .Session(m_xrSession)
                          .Given(info, "queryInfo", zdxResult_WrongState)
                          .Given(requestId, "requestId", zdxResult_WrongState));
    // A refusal here is only recorded; the next RETURN_IF_REFUSED, on the same object, acts on it.
    checks.Require([&] { return info->QueryType == zdxSpaceQueryType_Action; }, "Invalid query type");
    RETURN_IF_REFUSED(CheckFilter(checks, *info));
    // Mirrors the condition under which StartQuery sends the location, so that a location nobody
    // will use cannot fail the query.
    const bool byLocation =
        info->FilterType != zdxSpaceQueryFilterType_None && IsAvailable(Extension::ZQ_spatial_entity_storage);
    RETURN_IF_REFUSED(checks.Field("ActionType", [&] { return info->ActionType == zdxSpaceQueryActionType_Load; })
                          .Field("Timeout", [&] { return IsDuration(info->Timeout); })
                          .Field("Location", [&] { return !byLocation || IsStorageLocation(info->Location); }));
    const zdxResult result = StartQuery(m_xrSession, *info, requestId);
    // Only a started query has an id worth keeping. RetrieveSpaceQueryResults refuses ids that are
    // not in m_spaceQueries.
    if (result >= 0) {
        m_spaceQueries.Add(*requestId);
    }
    return result;
}

// Can be called repeatedly for one request until the results are handed out. With 3 results, a
// capacity of 0 writes 3 to count and keeps the id. If the runtime reports 3 for a capacity of 2,
// the result is zdxResult_BufferTooSmall, with count and results untouched and the id still alive.
// A capacity of 3 copies all of them and retires the id.
zdxResult CompositorOpenXR::RetrieveSpaceQueryResults(const uint64_t* requestId, uint32_t capacity, uint32_t* count,
                                                      zdxSpaceQueryResult* results) {
    RETURN_IF_REFUSED(Preconditions()
                          .Offered(Extension::ZQ_spatial_entity_query)
                          .Session(m_xrSession)
                          .Given(requestId, "requestId", zdxResult_WrongState)
                          .Given(count, "resultCountOutput", zdxResult_WrongState)
                          .GivenArray(results, capacity, "results")
                          .Live("requestId", m_spaceQueries, requestId));
    StagingArray<XrSpaceQueryResultZQ> found(capacity);
    XrSpaceQueryResultsZQ xrQueryResults{.resultCapacityInput = capacity, .results = found.Data()};
    if (XR_FAILED(
            CHECK_XR_AS("xrRetrieveSpaceQueryResultsZQ(m_xrSession, *(XrAsyncRequestIdZQ*)requestId, &xrQueryResults)",
                        xrRetrieveSpaceQueryResultsZQ(m_xrSession, *requestId, &xrQueryResults)))) {
        LOG_ERROR("[RetrieveSpaceQueryResults] retrieving resultCountOutput failed");
        return zdxResult_OperationFailed;
    }
    const uint32_t resultCount = xrQueryResults.resultCountOutput;
    const zdxResult result = found.Answer(resultCount, *count, results);
    // The capacity must be tested too: a count-only call also succeeds, but found is then empty
    // and a span of resultCount items would reach past it.
    if (result >= 0 && capacity != 0) {
        for (const XrSpaceQueryResultZQ& handedOut : std::span(found.Data(), resultCount)) {
            // From here on the engine may pass these spaces to the calls that demand a live space,
            // until DestroySpace or the end of the session.
            m_engineSpaces.Add(HandleValue(handedOut.space));
        }
        m_spaceQueries.Remove(*requestId);  // the runtime has handed out all of them
    }
    return result;
}

}  // namespace Yot::Util
