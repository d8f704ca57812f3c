// The oldest functions for frames, eye textures, tracking and input. Their settings are in legacy_settings.cpp.
#include <algorithm>

#include "util/compositoropenxr/compositor_openxr.h"
#include "yot_plugin/older_export.h"

using namespace Yot::Plugin;
using namespace Yot::Util;

namespace {

// Serves the pose, velocity and acceleration of an eye, each by a call of its own, so the three
// are not one snapshot. The fallback is a resting state because a zeroed one would hold a rotation
// of all zeros, which is no rotation.
zdxPoseStatef CurrentEyePoseState(zdxEye eye) {
    return ValueOr(RestingPoseState(), &Compositor::GetEyePoseState, zdxStateSource_Frame, zdxFrameIndex_Current, eye,
                   true);
}

/// These functions hand out velocities and accelerations as poses.
zdxPosef AsPose(const zdxVector3f& vector) {
    return {kIdentityRotation, vector};
}

// Each count is cut to the room in the older structure before it serves as the copy length, so
// neither array can overrun. With room for 24 bones and 70 given, NumBones becomes 24 and the
// first 24 are copied.
void CopyHandSkeleton(const zdxSkeleton2& from, zdxSkeleton& to) {
    // The type is spelled out because std::size gives a size_t, and std::min needs both arguments
    // to be of one type.
    to.NumBones = std::min<uint32_t>(from.NumBones, std::size(to.Bones));
    to.NumBoneCapsules = std::min<uint32_t>(from.NumBoneCapsules, std::size(to.BoneCapsules));
    std::copy_n(from.Bones, to.NumBones, to.Bones);
    std::copy_n(from.BoneCapsules, to.NumBoneCapsules, to.BoneCapsules);
}

}  // namespace

// Frames

zdxBool zdx_SetupDistortionWindow() {
    // Flags of 0 also switch off whatever an earlier zdx_SetupDistortionWindow3 had switched on.
    return Succeeded(zdx_SetupDistortionWindow3(0));
}

zdxBool zdx_Update(int32_t frameIndex) {
    return Succeeded(zdx_Update3(zdxStateSource_Frame, frameIndex, 0));
}

zdxBool zdx_EndFrame(int32_t frameIndex) {
    return Try(&Compositor::EndFrameOld, frameIndex);
}

zdxBool zdx_EndEye(zdxEye eye) {
    // The older call has no stage parameter; this value stands for that and is passed on
    // unchanged.
    constexpr int32_t kNoStage = -1;
    return Succeeded(zdx_EndEye2(eye, kNoStage));
}

zdxResult zdx_EndEye2(zdxEye eye, int32_t stage) {
    return Call(&Compositor::EndEye, eye, stage);
}

// Eye textures

zdxBool zdx_SetupEyeTexture2(zdxEye eye, int32_t stage, void* device, int32_t height, int32_t width,
                             int32_t sampleCount, zdxTextureFormat format, void** texture) {
    // Height comes before width in the exported signature, but the Compositor takes the width
    // first. Both are int32_t, so the compiler would not report a mix-up; the two functions below
    // keep the exported order.
    return Try(&Compositor::SetupEyeTexture, eye, stage, device, width, height, sampleCount, format, texture);
}

zdxBool zdx_SetupEyeTexture(zdxEye eye, int32_t stage, void* device, int32_t height, int32_t width, int32_t sampleCount,
                            uint32_t srgb, void** texture) {
    // Any value but 0 selects sRGB.
    const zdxTextureFormat format = srgb != 0 ? zdxTextureFormat_R8G8B8A8_sRGB : zdxTextureFormat_R8G8B8A8;
    return zdx_SetupEyeTexture2(eye, stage, device, height, width, sampleCount, format, texture);
}

// Nothing is destroyed here first: this is zdx_SetupEyeTexture under another name.
zdxBool zdx_RecreateEyeTexture(zdxEye eye, int32_t stage, void* device, int32_t height, int32_t width,
                               int32_t sampleCount, uint32_t srgb, void** texture) {
    return zdx_SetupEyeTexture(eye, stage, device, height, width, sampleCount, srgb, texture);
}

// The Compositor method takes neither eye nor stage, so the call cannot be limited to one texture.
// Calling it for the left eye asks for the same as calling it for the right.
zdxBool zdx_DestroyEyeTexture(zdxEye /*eye*/, int32_t /*stage*/) {
    return Try(&Compositor::DestroyEyeTexture);
}

zdxBool zdx_ReleaseEyeTexture(zdxEye eye, int32_t stage) {
    return zdx_DestroyEyeTexture(eye, stage);
}

// The method is static, so the answer does not depend on there being a compositor.
zdxBool zdx_SetEyeTexture(zdxEye /*eye*/, void* /*reserved0*/, void* /*reserved1*/) {
    return Compositor::SetEyeTexture();
}

zdxSizei zdx_GetEyeTextureSize(zdxEye eye) {
    return Value(&Compositor::GetEyeTextureSize, eye);
}

zdxBool zdx_GetEyePreviewRect(zdxEye eye, zdxRecti* rect) {
    return Try(&Compositor::GetEyePreviewRect, eye, rect);
}

zdxBool zdx_GetEyeOcclusionMesh(zdxEye eye, const zdxVector2f** vertices, const int32_t** indices,
                                int32_t* indexCount) {
    return Try(&Compositor::GetEyeOcclusionMesh, eye, vertices, indices, indexCount);
}

int32_t zdx_GetEyeTextureStageCount() {
    return Value(&Compositor::GetEyeTextureStageCount);
}

int32_t zdx_GetBufferCount() {
    return zdx_GetEyeTextureStageCount();
}

// The fallback is 1 because a scale of 0 would turn a texture size multiplied by it into nothing.
float zdx_GetEyeRecommendedResolutionScale() {
    return ValueOr(1.0f, &Compositor::GetEyeRecommendedResolutionScale);
}

zdxResult zdx_CalculateEyeLayerDesc(zdxLayout layout, float textureScale, int32_t mipLevels, int32_t sampleCount,
                                    zdxTextureFormat format, zdxLayerFlags layerFlags, zdxLayerDesc* desc) {
    return zdx_CalculateEyeLayerDesc2(layout, textureScale, mipLevels, sampleCount, format, zdxTextureFormat_None,
                                      layerFlags, desc);
}

zdxResult zdx_GetLayerTexture(int32_t layerId, int32_t stage, zdxEye eye, void** texture) {
    return CallIf(texture != nullptr, [&](Compositor& compositor) {
        return compositor.GetLayerTexture(layerId, stage, eye, {.color = texture}) >= 0;
    });
}

// Tracking and input

zdxResult zdx_GetNodePoseState2(zdxStateSource stateSource, zdxNode node, zdxPoseStatef* poseState) {
    return zdx_GetNodePoseState3(stateSource, zdxFrameIndex_Current, node, poseState);
}

zdxPosef zdx_GetNodePose2(zdxStateSource stateSource, zdxNode node) {
    return zdx_GetNodePoseState(stateSource, node).Pose;
}

// The velocity travels in the position of the pose. Its rotation is the identity and carries no
// angular velocity.
zdxPosef zdx_GetNodeVelocity2(zdxStateSource stateSource, zdxNode node) {
    return AsPose(zdx_GetNodePoseState(stateSource, node).Velocity);
}

zdxPosef zdx_GetNodeAcceleration2(zdxStateSource stateSource, zdxNode node) {
    return AsPose(zdx_GetNodePoseState(stateSource, node).Acceleration);
}

// This and the next two fix the state source to the frame and leave the rest to their newer
// namesakes.
zdxPosef zdx_GetNodePose(zdxNode node) {
    return zdx_GetNodePose2(zdxStateSource_Frame, node);
}

zdxPosef zdx_GetNodeVelocity(zdxNode node) {
    return zdx_GetNodeVelocity2(zdxStateSource_Frame, node);
}

zdxPosef zdx_GetNodeAcceleration(zdxNode node) {
    return zdx_GetNodeAcceleration2(zdxStateSource_Frame, node);
}

zdxPosef zdx_GetEyePose(zdxEye eye) {
    return CurrentEyePoseState(eye).Pose;
}

zdxPosef zdx_GetEyeVelocity(zdxEye eye) {
    return AsPose(CurrentEyePoseState(eye).Velocity);
}

zdxPosef zdx_GetEyeAcceleration(zdxEye eye) {
    return AsPose(CurrentEyePoseState(eye).Acceleration);
}

zdxFrustumLegacyf zdx_GetNodeFrustum(zdxNode node) {
    return ToLegacyFrustum(Value(&Compositor::GetNodeFrustum, node));
}

// Both eyes are answered with the frustum of the centre eye. A value outside the three gives a
// zeroed frustum without any query.
zdxFrustumLegacyf zdx_GetEyeFrustum(zdxEye eye) {
    switch (eye) {
        case zdxEye_Left: return zdx_GetNodeFrustum(zdxNode_EyeLeft);
        case zdxEye_Right: return zdx_GetNodeFrustum(zdxNode_EyeRight);
        case zdxEye_Both: return zdx_GetNodeFrustum(zdxNode_EyeCenter);
        default: return {};
    }
}

// Falls back to the identity pose, not to a zeroed one, so that the rotation stays usable.
zdxPosef zdx_GetTrackerPose(int32_t tracker) {
    return ValueOr(kIdentityPose, &Compositor::GetTrackerPose, tracker);
}

zdxFrustumLegacyf zdx_GetTrackerFrustum(int32_t tracker) {
    return ToLegacyFrustum(Value(&Compositor::GetTrackerFrustum, tracker));
}

zdxBool zdx_RecenterPose() {
    return zdx_RecenterTrackingOrigin(0);
}

zdxControllerState zdx_GetInputState(zdxController controllerMask) {
    return zdx_GetControllerState(controllerMask);
}

// Only the two hands are accepted, though GetSkeleton2 is also exported for other types. The
// newer, larger form is fetched into a local and then cut down; on failure the caller's structure
// is left as it was.
zdxResult zdx_GetSkeleton(zdxSkeletonType skeletonType, zdxSkeleton* skeleton) {
    const bool isHand = skeletonType == zdxSkeletonType_HandLeft || skeletonType == zdxSkeletonType_HandRight;
    return CallIf(isHand && skeleton != nullptr, [&](Compositor& compositor) {
        zdxSkeleton2 whole{};
        const zdxResult result = compositor.GetSkeleton2(skeletonType, &whole);
        if (result >= 0) {
            // The type is the one asked for, not one read back from `whole`.
            skeleton->Type = skeletonType;
            CopyHandSkeleton(whole, *skeleton);
        }
        return result;
    });
}

zdxBoundaryGeometry zdx_GetBoundaryGeometry(zdxBoundaryType boundaryType) {
    zdxBoundaryGeometry geometry{};
    geometry.PointsCount = zdxBoundaryGeometry_MaxPoints;  // going in, the count is the capacity
    // The count goes in as capacity and comes back as the number of points. On failure the whole
    // structure is cleared, or the capacity would remain and read as that many points.
    if (!zdx_GetBoundaryGeometry2(boundaryType, geometry.Points, &geometry.PointsCount)) {
        geometry = {};
    }
    return geometry;
}

// The system

zdxBool zdx_ShowUI(int32_t ui) {
    return Try(&Compositor::ShowUI, ui);
}

// The fallback is Unknown, so that a missing answer is not taken for a real battery state.
zdxBatteryStatus zdx_GetBatteryStatus() {
    return ValueOr<zdxBatteryStatus>(zdxBatteryStatus_Unknown, &Compositor::GetBatteryStatus);
}

zdxBool zdx_GetHeadphonesPresent() {
    return Value(&Compositor::GetHeadphonesPresent);
}

void* zdx_GetNativePointer() {
    return zdx_GetNativeSDKPointer();
}

// Asks CompositorOpenXR directly, not the Compositor base that the other functions here go
// through.
void* zdx_GetAdapterId() {
    return Get<void*>(CompositorOpenXR::GetDisplayAdapterId);
}

// Without effect

zdxBool zdx_SetOverlayQuad() {
    // The answer is false with or without a compositor, and likewise for the next three functions.
    return zdxBool_False;
}

zdxBool zdx_SetOverlayQuad2() {
    return zdxBool_False;
}

zdxBool zdx_SetOverlayQuad3() {
    return zdxBool_False;
}

zdxBool zdx_DismissHSW() {
    return zdxBool_False;
}

// Tells only whether the library is initialized. After zdx_SetAppChromaticCorrection(false) the
// answer is still true, since the setter ignores its argument.
zdxBool zdx_GetAppChromaticCorrection() {
    return zdx_GetInitialized();
}

zdxBool zdx_SetAppChromaticCorrection(zdxBool /*enabled*/) {
    return zdx_GetInitialized();
}

zdxBool zdx_SetAppIgnoreVrFocus(zdxBool /*ignore*/) {
    return zdx_GetInitialized();
}

// Once initialized, the answer is true whatever the setter below was given: that one reports
// success but stores nothing.
zdxResult zdx_GetReorientHMDOnControllerRecenter(uint32_t* reorient) {
    return zdx_GetInitialized() ? Answer(reorient, zdxBool_True) : zdxResult_NotInitialized;
}

zdxResult zdx_SetReorientHMDOnControllerRecenter(zdxBool /*reorient*/) {
    return zdx_GetInitialized() ? zdxResult_Success : zdxResult_NotInitialized;
}

// Unlike the functions above, this pair does not look at initialization: the feature is
// unavailable before it as well as after.
zdxResult zdx_SetKSFEnable() {
    return zdxResult_FeatureUnavailable;
}

zdxResult zdx_GetKSFEnable() {
    return zdxResult_FeatureUnavailable;
}
