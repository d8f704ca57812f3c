// Saving, erasing and sharing spatial entities, and the users whom they are shared with.
#include "util/compositoropenxr/compositor_openxr.h"
#include "util/compositoropenxr/runtime/preconditions.h"
#include "util/compositoropenxr/spatial/values.h"

namespace Yot::Util {
namespace {

/// A failure that the user can do something about, and so has a result of its own.
struct CloudFailure {
    // The key that ToCloudResult searches by, so each code should stand in the table once: the
    // first match wins.
    XrResult xrResult;
    zdxResult result;
    // Goes to the log only; the caller learns of the failure through the result.
    const char* advice;
};

// Codes that are not listed here, success among them, get the general translation of ToResult. A
// further failure with a result of its own needs only another row.
constexpr CloudFailure kCloudFailures[] = {
    {XR_ERROR_SPACE_CLOUD_STORAGE_DISABLED_ZQ, zdxResult_CloudStorageDisabled,
     "Cloud storage is disabled. Please go to Settings and enable Share point cloud."},
    {XR_ERROR_SPACE_MAPPING_INSUFFICIENT_ZQ, zdxResult_SpaceMappingInsufficient,
     "Space mapping is insufficient. Scan the area in your surroundings with the headset."},
    {XR_ERROR_SPACE_LOCALIZATION_FAILED_ZQ, zdxResult_SpaceLocalizationFailed, "Space localization failed."},
    {XR_ERROR_SPACE_NETWORK_TIMEOUT_ZQ, zdxResult_NetworkTimeout, "Network timeout."},
    {XR_ERROR_SPACE_NETWORK_REQUEST_FAILED_ZQ, zdxResult_NetworkRequestFailed, "Network request failed."},
};

// Searches the table by xrResult. XR_ERROR_SPACE_NETWORK_TIMEOUT_ZQ, for instance, logs "Network
// timeout." under the operation's name and becomes zdxResult_NetworkTimeout. SaveSpaceList and
// ShareSpaces answer through this function, the other calls here through ToResult or a fixed
// result.
zdxResult ToCloudResult(const char* operation, XrResult result) {
    const auto* failure = std::ranges::find(kCloudFailures, result, &CloudFailure::xrResult);
    if (failure == std::end(kCloudFailures)) {
        return ToResult(result);
    }
    LOG_ERROR("[%s] %s", operation, failure->advice);
    return failure->result;
}

}  // namespace

// Starts saving one space. Location and mode go to the runtime without conversion, so the checks
// have to stop values that it would not know. Success means that the request was accepted.
zdxResult CompositorOpenXR::SaveSpace(const uint64_t* space, zdxSpaceStorageLocation location,
                                      zdxSpaceStoragePersistenceMode mode, uint64_t* requestId) {
    RETURN_IF_REFUSED(Preconditions()
                          .Offered(Extension::ZQ_spatial_entity_storage)
                          .Session(m_xrSession)
                          .Given(space, "space")
                          .Given(requestId, "requestId")
                          .Live("space", m_engineSpaces, space)
                          .Field("location", [&] { return IsStorageLocation(location); })
                          .Field("mode", [&] { return IsPersistenceMode(mode); }));
    const XrSpaceSaveInfoZQ saveInfo{.space = ToXrSpace(space), .location = location, .persistenceMode = mode};
    return ToResult(CHECK_XR_AS("xrSaveSpaceZQ(m_xrSession, &saveInfo, (XrAsyncRequestIdZQ*)requestId)",
                                xrSaveSpaceZQ(m_xrSession, &saveInfo, requestId)));
}

// Concerns what is stored, not the handle: the space stays in m_engineSpaces, and the engine still
// has to release it with DestroySpace.
zdxResult CompositorOpenXR::EraseSpace(const uint64_t* space, zdxSpaceStorageLocation location, uint64_t* requestId) {
    RETURN_IF_REFUSED(Preconditions()
                          .Offered(Extension::ZQ_spatial_entity_storage)
                          .Session(m_xrSession)
                          .Given(space, "space")
                          .Given(requestId, "requestId")
                          .Live("space", m_engineSpaces, space)
                          .Field("location", [&] { return IsStorageLocation(location); }));
    const XrSpaceEraseInfoZQ eraseInfo{.space = ToXrSpace(space), .location = location};
    return ToResult(CHECK_XR_AS("xrEraseSpaceZQ(m_xrSession, &eraseInfo, (XrAsyncRequestIdZQ*)requestId)",
                                xrEraseSpaceZQ(m_xrSession, &eraseInfo, requestId)));
}

// Saves several spaces under a single request id, and needs the batch extension where SaveSpace
// needs the storage one. One space that is not alive refuses the whole list. GivenArray comes
// before AllLive, which has to read the array.
zdxResult CompositorOpenXR::SaveSpaceList(const uint64_t* spaces, uint32_t count, zdxSpaceStorageLocation location,
                                          uint64_t* requestId) {
    RETURN_IF_REFUSED(Preconditions()
                          .Offered(Extension::ZQ_spatial_entity_storage_batch)
                          .Session(m_xrSession)
                          .Given(requestId, "requestId")
                          .GivenArray(spaces, count, "spaces")
                          .AllLive("spaces", m_engineSpaces, spaces, count)
                          .Field("location", [&] { return IsStorageLocation(location); }));
    // A handle fills 64 bits on both sides, so the engine's array can be read as an array of
    // XrSpace without a copy. It has to stay valid until the call returns.
    const XrSpaceListSaveInfoZQ saveInfo{
        .spaceCount = count, .spaces = reinterpret_cast<const XrSpace*>(spaces), .location = location};
    return ToCloudResult(__func__,
                         CHECK_XR_AS("xrSaveSpaceListZQ(m_xrSession, &saveInfo, (XrAsyncRequestIdZQ*)requestId)",
                                     xrSaveSpaceListZQ(m_xrSession, &saveInfo, requestId)));
}

// Shares every listed space with every listed user in one request. The two lists are checked
// against different registries: spaces against m_engineSpaces, users against m_spaceUsers, which
// CreateSpaceUser fills. A user's plain id is not a handle and does not belong in users.
zdxResult CompositorOpenXR::ShareSpaces(const uint64_t* spaces, uint32_t spaceCount, const uint64_t* users,
                                        uint32_t userCount, uint64_t* requestId) {
    LOG_DEBUG("[ShareSpaces] called with %i spaces and %i users", static_cast<int>(spaceCount),
              static_cast<int>(userCount));
    RETURN_IF_REFUSED(Preconditions()
                          .Offered(Extension::ZQ_spatial_entity_sharing)
                          .Session(m_xrSession)
                          .Given(requestId, "requestId")
                          .GivenArray(spaces, spaceCount, "spaces")
                          .GivenArray(users, userCount, "users")
                          .AllLive("spaces", m_engineSpaces, spaces, spaceCount)
                          .AllLive("users", m_spaceUsers, users, userCount));
    const XrSpaceShareInfoZQ shareInfo{.spaceCount = spaceCount,
                                       .spaces = reinterpret_cast<const XrSpace*>(spaces),
                                       .userCount = userCount,
                                       .users = reinterpret_cast<const XrSpaceUserZQ*>(users)};
    return ToCloudResult(__func__,
                         CHECK_XR_AS("xrShareSpacesZQ(m_xrSession, &shareInfo, (XrAsyncRequestIdZQ*)requestId)",
                                     xrShareSpacesZQ(m_xrSession, &shareInfo, requestId)));
}

// Turns a user's id into a handle that ShareSpaces accepts. The handle belongs to the engine until
// DestroySpaceUser or the end of the session. Where the extension is not offered, kUnsupported
// takes the place of the usual refusal.
zdxResult CompositorOpenXR::CreateSpaceUser(const uint64_t* userId, uint64_t* spaceUser) {
    LOG_DEBUG("[CreateSpaceUser] called for spaceUserId %llu", static_cast<unsigned long long>(*userId));
    RETURN_IF_REFUSED(Preconditions().Offered(Extension::ZQ_spatial_entity_user, kUnsupported).Session(m_xrSession));
    const XrSpaceUserCreateInfoZQ info{.userId = *userId};
    // A local handle, so that the caller's spaceUser is written only if the runtime made a user.
    XrSpaceUserZQ user = XR_NULL_HANDLE;
    if (XR_FAILED(CHECK_XR_AS("xrCreateSpaceUserZQ(m_xrSession, &info, (XrSpaceUserZQ*)spaceUser)",
                              xrCreateSpaceUserZQ(m_xrSession, &info, &user)))) {
        return zdxResult_OperationFailed;
    }
    *spaceUser = HandleValue(user);
    // Without this entry ShareSpaces, GetSpaceUserId and DestroySpaceUser would all refuse the new
    // handle.
    m_spaceUsers.Add(*spaceUser);
    return zdxResult_Success;
}

// The way back from CreateSpaceUser: from the handle to the id that it was made from. Live
// precedes the call, as the handle is read and passed to the runtime there.
zdxResult CompositorOpenXR::GetSpaceUserId(const uint64_t* spaceUser, uint64_t* userId) {
    LOG_DEBUG("[GetSpaceUserId] called");
    RETURN_IF_REFUSED(Preconditions()
                          .Offered(Extension::ZQ_spatial_entity_user, kUnsupported)
                          .Session(m_xrSession)
                          .Live("spaceUser", m_spaceUsers, spaceUser));
    return ToResult(CHECK_XR_AS("xrGetSpaceUserIdZQ(*(XrSpaceUserZQ*)spaceUser, (XrSpaceUserIdZQ*)spaceUserId)",
                                xrGetSpaceUserIdZQ(bit_cast<XrSpaceUserZQ>(*spaceUser), userId)));
}

// Taken out of the registry first, so that two threads cannot both destroy one user.
zdxResult CompositorOpenXR::DestroySpaceUser(const uint64_t* spaceUser) {
    // Remove is a check with a side effect, so it must stay last in the chain: a refusal after it
    // would leave a user that is out of the registry but not destroyed. No session is asked for,
    // since DestroyXrSession empties m_spaceUsers and Remove then finds nothing.
    RETURN_IF_REFUSED(Preconditions()
                          .Offered(Extension::ZQ_spatial_entity_user, kUnsupported)
                          .Given(spaceUser, "spaceUser")
                          .Field("spaceUser", [&] { return m_spaceUsers.Remove(*spaceUser); }));
    // If the runtime fails here, its error is returned but the handle stays out of the registry,
    // so a second attempt is refused by the check above.
    return ToResult(CHECK_XR_AS("xrDestroySpaceUserZQ((XrSpaceUserZQ)*spaceUser)",
                                xrDestroySpaceUserZQ(bit_cast<XrSpaceUserZQ>(*spaceUser))));
}

}  // namespace Yot::Util
