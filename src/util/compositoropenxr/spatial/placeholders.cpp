// Stands in for this folder's operations until they are written.
#include "util/compositoropenxr/compositor_openxr.h"

namespace Yot::Util {

// Reads none of its arguments, which is why they are unnamed. The request id is not written, so a
// caller must go by the result and not wait for that id.
zdxResult CompositorOpenXR::CreateSpatialAnchor(const zdxSpatialAnchorCreateInfo*, uint64_t*) {
    return zdxResult_NotImplemented;
}

// The handle is neither destroyed nor cleared: the caller's value stays as it was.
zdxResult CompositorOpenXR::DestroySpace(uint64_t*) {
    return zdxResult_NotImplemented;
}

zdxResult CompositorOpenXR::SetSpaceComponentStatus(const uint64_t*, zdxSpaceComponentType, zdxBool, double,
                                                    uint64_t*) {
    return zdxResult_NotImplemented;
}

// Neither flag is written, so after this result they hold whatever the caller put there.
zdxResult CompositorOpenXR::GetSpaceComponentStatus(const uint64_t*, zdxSpaceComponentType, zdxBool*, zdxBool*) {
    return zdxResult_NotImplemented;
}

zdxResult CompositorOpenXR::EnumerateSpaceSupportedComponents(const uint64_t*, uint32_t, uint32_t*,
                                                              zdxSpaceComponentType*) {
    return zdxResult_NotImplemented;
}

zdxResult CompositorOpenXR::QuerySpaces(const zdxSpaceQueryInfo*, uint64_t*) {
    return zdxResult_NotImplemented;
}

// Not even a capacity of 0 yields a count, so a two-call sequence has to stop at the first result.
zdxResult CompositorOpenXR::RetrieveSpaceQueryResults(const uint64_t*, uint32_t, uint32_t*, zdxSpaceQueryResult*) {
    return zdxResult_NotImplemented;
}

zdxResult CompositorOpenXR::SaveSpace(const uint64_t*, zdxSpaceStorageLocation, zdxSpaceStoragePersistenceMode,
                                      uint64_t*) {
    return zdxResult_NotImplemented;
}

zdxResult CompositorOpenXR::EraseSpace(const uint64_t*, zdxSpaceStorageLocation, uint64_t*) {
    return zdxResult_NotImplemented;
}

// The container's count stays untouched, like its array.
zdxResult CompositorOpenXR::GetSpaceContainer(const uint64_t*, zdxSpaceContainer*) {
    return zdxResult_NotImplemented;
}

zdxResult CompositorOpenXR::GetSpaceBoundingBox2D(const uint64_t*, zdxRectf*) {
    return zdxResult_NotImplemented;
}

zdxResult CompositorOpenXR::GetSpaceBoundingBox3D(const uint64_t*, zdxRect3Df*) {
    return zdxResult_NotImplemented;
}

// Writes no label and no byte count, so the caller's buffer is not terminated here either.
zdxResult CompositorOpenXR::GetSpaceSemanticLabels(const uint64_t*, zdxSemanticLabels*) {
    return zdxResult_NotImplemented;
}

zdxResult CompositorOpenXR::GetSpaceRoomLayout(const uint64_t*, zdxRoomLayout*) {
    return zdxResult_NotImplemented;
}

zdxResult CompositorOpenXR::GetSpaceBoundary2D(const uint64_t*, zdxBoundary2D*) {
    return zdxResult_NotImplemented;
}

}  // namespace Yot::Util
