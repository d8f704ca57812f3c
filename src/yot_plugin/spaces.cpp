#include <algorithm>

#include "util/log/log.h"
#include "yot_plugin/export.h"

using namespace Yot::Plugin;

namespace {

/// The checks of a function that takes a list of spaces, of which at least one must not be 0.
zdxResult CheckSpaceList(const char* function, const uint64_t* spaces, uint32_t count) {
    if (spaces == nullptr || std::all_of(spaces, spaces + count, [](uint64_t space) { return space == 0; })) {
        LOG_ERROR("%s: valid space(s): 0", function);
        return zdxResult_InvalidArgument;
    }
    if (!HasCompositor()) {
        LOG_ERROR("%s: not initialized", function);
        return zdxResult_NotInitialized;
    }
    return zdxResult_Success;
}

}  // namespace

zdxResult zdx_LocateSpace2(zdxSpaceLocationf* location, const uint64_t* space, zdxTrackingOrigin origin) {
    return CallIf(AllGiven(location, space), &Compositor::LocateSpace2, location, space, origin);
}

zdxResult zdx_LocateSpace(zdxPosef* location, const uint64_t* space, zdxTrackingOrigin origin) {
    return CallIf(AllGiven(location, space), &Compositor::LocateSpace, location, space, origin);
}

zdxResult zdx_CreateSpatialAnchor(const zdxSpatialAnchorCreateInfo* info, uint64_t* requestId) {
    return CallIf(AllGiven(info, requestId), &Compositor::CreateSpatialAnchor, info, requestId);
}

zdxResult zdx_DestroySpace(uint64_t* space) {
    return CallIf(space != nullptr, &Compositor::DestroySpace, space);
}

zdxResult zdx_EnumerateSpaceSupportedComponents(const uint64_t* space, uint32_t capacity, uint32_t* count,
                                                zdxSpaceComponentType* components) {
    return CallIf(space != nullptr, &Compositor::EnumerateSpaceSupportedComponents, space, capacity, count, components);
}

zdxResult zdx_SetSpaceComponentStatus(const uint64_t* space, zdxSpaceComponentType type, zdxBool enable,
                                      double timeoutSeconds, uint64_t* requestId) {
    return CallIf(AllGiven(space, requestId), &Compositor::SetSpaceComponentStatus, space, type, enable, timeoutSeconds,
                  requestId);
}

zdxResult zdx_GetSpaceComponentStatus(const uint64_t* space, zdxSpaceComponentType type, zdxBool* enabled,
                                      zdxBool* changePending) {
    return CallIf(AllGiven(space, enabled, changePending), &Compositor::GetSpaceComponentStatus, space, type, enabled,
                  changePending);
}

zdxResult zdx_QuerySpaces(const zdxSpaceQueryInfo* info, uint64_t* requestId) {
    return CallIf(AllGiven(info, requestId), &Compositor::QuerySpaces, info, requestId);
}

zdxResult zdx_RetrieveSpaceQueryResults(const uint64_t* requestId, uint32_t capacity, uint32_t* count,
                                        zdxSpaceQueryResult* results) {
    return CallIf(AllGiven(requestId, count) && (capacity == 0 || results != nullptr),
                  &Compositor::RetrieveSpaceQueryResults, requestId, capacity, count, results);
}

zdxResult zdx_SaveSpace(const uint64_t* space, zdxSpaceStorageLocation location, zdxSpaceStoragePersistenceMode mode,
                        uint64_t* requestId) {
    if (space == nullptr) {
        LOG_ERROR("zdx_SaveSpace: Invalid handle 0");
        return zdxResult_InvalidArgument;
    }
    if (requestId == nullptr) {
        LOG_ERROR("zdx_SaveSpace: Invalid request id 0");
        return zdxResult_InvalidArgument;
    }
    if (!HasCompositor()) {
        LOG_ERROR("zdx_SaveSpace: Zendrix not initialized");
    }
    return Call(&Compositor::SaveSpace, space, location, mode, requestId);
}

zdxResult zdx_EraseSpace(const uint64_t* space, zdxSpaceStorageLocation location, uint64_t* requestId) {
    return CallIf(AllGiven(space, requestId), &Compositor::EraseSpace, space, location, requestId);
}

zdxResult zdx_SaveSpaceList(const uint64_t* spaces, uint32_t count, zdxSpaceStorageLocation location,
                            uint64_t* requestId) {
    const zdxResult result = CheckSpaceList(__func__, spaces, count);
    return result < 0 ? result : Call(&Compositor::SaveSpaceList, spaces, count, location, requestId);
}

zdxResult zdx_ShareSpaces(const uint64_t* spaces, uint32_t spaceCount, const uint64_t* users, uint32_t userCount,
                          uint64_t* requestId) {
    const zdxResult result = CheckSpaceList(__func__, spaces, spaceCount);
    return result < 0 ? result : Call(&Compositor::ShareSpaces, spaces, spaceCount, users, userCount, requestId);
}

zdxResult zdx_CreateSpaceUser(const uint64_t* userId, uint64_t* spaceUser) {
    return CallIf(AllGiven(userId, spaceUser), &Compositor::CreateSpaceUser, userId, spaceUser);
}

zdxResult zdx_GetSpaceUserId(const uint64_t* spaceUser, uint64_t* userId) {
    return CallIf(AllGiven(spaceUser, userId), &Compositor::GetSpaceUserId, spaceUser, userId);
}

zdxResult zdx_DestroySpaceUser(const uint64_t* spaceUser) {
    return CallIf(spaceUser != nullptr, &Compositor::DestroySpaceUser, spaceUser);
}

zdxResult zdx_GetSpaceContainer(const uint64_t* space, zdxSpaceContainer* container) {
    return CallIf(AllGiven(space, container), &Compositor::GetSpaceContainer, space, container);
}

zdxResult zdx_GetSpaceBoundingBox2D(const uint64_t* space, zdxRectf* rect) {
    return CallIf(AllGiven(space, rect), &Compositor::GetSpaceBoundingBox2D, space, rect);
}

zdxResult zdx_GetSpaceBoundingBox3D(const uint64_t* space, zdxRect3Df* rect) {
    return CallIf(AllGiven(space, rect), &Compositor::GetSpaceBoundingBox3D, space, rect);
}

zdxResult zdx_GetSpaceBoundary2D(const uint64_t* space, zdxBoundary2D* boundary) {
    return CallIf(AllGiven(space, boundary), &Compositor::GetSpaceBoundary2D, space, boundary);
}

zdxResult zdx_GetSpaceSemanticLabels(const uint64_t* space, zdxSemanticLabels* labels) {
    return CallIf(AllGiven(space, labels), &Compositor::GetSpaceSemanticLabels, space, labels);
}

zdxResult zdx_GetSpaceRoomLayout(const uint64_t* space, zdxRoomLayout* roomLayout) {
    return CallIf(AllGiven(space, roomLayout), &Compositor::GetSpaceRoomLayout, space, roomLayout);
}

zdxResult zdx_GetSpaceUuid(const uint64_t* space, zdxUuid* uuid) {
    return CallIf(space != nullptr, &Compositor::GetSpaceUuid, space, uuid);
}

zdxResult zdx_RequestSceneCapture(const void* request, uint64_t* requestId) {
    return CallIf(AllGiven(request, requestId), &Compositor::RequestSceneCapture, request, requestId);
}
