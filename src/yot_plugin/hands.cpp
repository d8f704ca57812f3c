/*
 * Hands the engine's questions about hands, skeletons and meshes to Compositor methods, with
 * pointers and enumeration values tested here as the condition of the call. The older hand query
 * runs through the newer one, so one null check serves both. Nothing is kept between calls.
 */
#include "yot_plugin/export.h"

using namespace Yot::Plugin;

zdxResult zdx_GetHandTrackingEnabled(zdxBool* enabled) {
    return Query(enabled, &Compositor::GetHandTrackingEnabled);
}

zdxResult zdx_GetHandState2(zdxStateSource stateSource, int32_t frameIndex, zdxHand hand, zdxHandState* handState) {
    return CallIf(handState != nullptr, &Compositor::GetHandState, stateSource, frameIndex, hand, handState);
}

zdxResult zdx_GetHandState(zdxStateSource stateSource, zdxHand hand, zdxHandState* handState) {
    return zdx_GetHandState2(stateSource, zdxFrameIndex_Current, hand, handState);
}

// The range test needs the skeleton types from HandLeft to Body to stay consecutive; a type added
// after Body stays unknown here until the bound is moved.
zdxResult zdx_GetSkeleton2(zdxSkeletonType skeletonType, zdxSkeleton2* skeleton) {
    const bool known = skeletonType >= zdxSkeletonType_HandLeft && skeletonType <= zdxSkeletonType_Body;
    return CallIf(known && skeleton != nullptr, &Compositor::GetSkeleton2, skeletonType, skeleton);
}

zdxResult zdx_GetMesh(zdxMeshType meshType, zdxMesh* mesh) {
    const bool known = meshType == zdxMeshType_HandLeft || meshType == zdxMeshType_HandRight;
    return CallIf(known && mesh != nullptr, &Compositor::GetMesh, meshType, mesh);
}
