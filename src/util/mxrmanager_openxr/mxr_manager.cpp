/*
 * Mirrors the runtime's external cameras into a fixed list and answers questions about their
 * lenses and poses. Update rewrites names, intrinsics and extrinsics but leaves the overrides
 * alone, which are kept beside them and applied only when a getter reads. Poses build on one
 * another: GetExtrinsics applies the static override, GetCameraPose adds the tracked node, and
 * ConvertPoseToCameraSpace inverts the result. The default camera is stored apart from the list
 * that Update fills.
 */
#include "util/mxrmanager_openxr/mxr_manager.h"

#include <cstring>
#include <utility>
#include <vector>

#include "util/base/text.h"
#include "util/compositoropenxr/runtime/calls.h"

namespace Yot::Util {
namespace {

/// Several flags together have no status of their own.
zdxCameraStatus ToCameraStatus(XrExternalCameraStatusFlagsVELMORA flags) {
    switch (flags) {
        case XR_EXTERNAL_CAMERA_STATUS_CONNECTED_BIT_VELMORA: return zdxCameraStatus_Connected;
        case XR_EXTERNAL_CAMERA_STATUS_CALIBRATING_BIT_VELMORA: return zdxCameraStatus_Calibrating;
        case XR_EXTERNAL_CAMERA_STATUS_CALIBRATION_FAILED_BIT_VELMORA: return zdxCameraStatus_CalibrationFailed;
        case XR_EXTERNAL_CAMERA_STATUS_CALIBRATED_BIT_VELMORA: return zdxCameraStatus_Calibrated;
        case XR_EXTERNAL_CAMERA_STATUS_CAPTURING_BIT_VELMORA: return zdxCameraStatus_Capturing;
        default: return zdxCameraStatus_None;
    }
}

zdxNode ToNode(XrExternalCameraAttachedDeviceVELMORA device) {
    switch (device) {
        case XR_EXTERNAL_CAMERA_ATTACHED_DEVICE_HEADSET_VELMORA: return zdxNode_Head;
        case XR_EXTERNAL_CAMERA_ATTACHED_DEVICE_LEFT_CONTROLLER_VELMORA: return zdxNode_HandLeft;
        case XR_EXTERNAL_CAMERA_ATTACHED_DEVICE_RIGHT_CONTROLLER_VELMORA: return zdxNode_HandRight;
        default: return zdxNode_None;
    }
}

// The runtime supplies no validity flag here; a camera that it lists counts as valid.
zdxCameraIntrinsics ToIntrinsics(const XrExternalCameraIntrinsicsVELMORA& lens) {
    return {.Valid = zdxBool_True,
            .LastChangeTimeSeconds = ToSeconds(lens.lastChangeTime),
            .Fov = FromXr(lens.fov),
            .NearPlaneDistance = lens.virtualNearPlaneDistance,
            .FarPlaneDistance = lens.virtualFarPlaneDistance,
            .SensorResolution = bit_cast<zdxSizei>(lens.imageSensorPixelResolution)};
}

zdxCameraExtrinsics ToExtrinsics(const XrExternalCameraExtrinsicsVELMORA& mount) {
    return {.Valid = zdxBool_True,
            .LastChangeTimeSeconds = ToSeconds(mount.lastChangeTime),
            .Status = ToCameraStatus(mount.cameraStatusFlags),
            .AttachedNode = ToNode(mount.attachedDevice),
            .RelativePose = FromXr(mount.relativePose)};
}

}  // namespace

// Without a session or the extension this succeeds and leaves the list as it was. A failed
// enumeration leaves the list alone too, but reports the failure.
zdxResult MxrManager::Update(XrSession session) {
    if (session == XR_NULL_HANDLE || !IsAvailable(Extension::VELMORA_external_camera)) {
        return zdxResult_Success;
    }
    // The runtime's order is kept, so that a rig of more cameras than the list holds gives the first of them.
    std::vector<XrExternalCameraVELMORA> externalCameras;
    const auto enumerate = [&](uint32_t capacity, uint32_t* count, XrExternalCameraVELMORA* cameras) {
        return CHECK_XR_AS(
            "xrEnumerateExternalCamerasVELMORA(session, cameraCount, &cameraCount, externalCameras.data())",
            xrEnumerateExternalCamerasVELMORA(session, capacity, count, cameras));
    };
    if (XR_FAILED(EnumerateXr(externalCameras, {XR_TYPE_EXTERNAL_CAMERA_VELMORA}, enumerate))) {
        return zdxResult_OperationFailed;
    }
    // The exchange runs only when there are too many cameras, so the flag is set by the first such
    // update and the error is logged once per manager, not on every update.
    if (externalCameras.size() > zdxCamera_MaxCount && !std::exchange(m_saidCamerasLeftOut, true)) {
        LOG_ERROR("The runtime has %d external cameras; only the first %d are listed",
                  static_cast<int>(externalCameras.size()), static_cast<int>(zdxCamera_MaxCount));
    }
    // The minimum is taken before the cast and bounds the loop below. Entries past the new count
    // keep their old contents.
    m_cameraCount = static_cast<int32_t>(std::min<size_t>(externalCameras.size(), zdxCamera_MaxCount));
    for (int32_t index = 0; index < m_cameraCount; ++index) {
        // Overrides belong to the index and not to the camera's name, so they apply to whichever
        // camera the runtime lists at this place.
        Camera& camera = m_cameras[index];
        CopyText(camera.name, FieldText(externalCameras[index].name));
        camera.intrinsics = ToIntrinsics(externalCameras[index].intrinsics);
        camera.extrinsics = ToExtrinsics(externalCameras[index].extrinsics);
    }
    return zdxResult_Success;
}

void MxrManager::SetDefaultCamera(const char* name, const zdxCameraIntrinsics& intrinsics,
                                  const zdxCameraExtrinsics& extrinsics) {
    CopyText(m_defaultCamera.name, FieldText(name, zdxCamera_NameSize));
    m_defaultCamera.intrinsics = intrinsics;
    m_defaultCamera.extrinsics = extrinsics;
    m_hasDefaultCamera = true;
}

// Copies the whole field whatever the length of the name, so the caller's buffer must hold
// zdxCamera_NameSize characters.
void MxrManager::GetCameraName(int32_t index, char* name) const {
    std::copy_n(At(index).name, zdxCamera_NameSize, name);
}

zdxCameraIntrinsics MxrManager::GetIntrinsics(int32_t index) const {
    const Camera& camera = At(index);
    zdxCameraIntrinsics intrinsics = camera.intrinsics;
    // Only the field of view is replaced; the planes, resolution and change time remain the stored
    // ones.
    intrinsics.Fov = camera.overriddenFov.value_or(intrinsics.Fov);
    return intrinsics;
}

zdxCameraExtrinsics MxrManager::GetExtrinsics(int32_t index) const {
    const Camera& camera = At(index);
    zdxCameraExtrinsics extrinsics = camera.extrinsics;
    if (camera.overriddenStaticPose) {
        // Detaching the camera makes GetCameraPose return the overriding pose unchanged, instead
        // of moving it along with a headset or controller.
        extrinsics.AttachedNode = zdxNode_None;
        extrinsics.RelativePose = *camera.overriddenStaticPose;
    }
    return extrinsics;
}

zdxPosef MxrManager::GetCameraPose(int32_t index) const {
    const zdxCameraExtrinsics extrinsics = GetExtrinsics(index);
    zdxPoseStatef node{};
    // The node is queried only when there is one. If the query fails, the relative pose is
    // returned by itself, as for a camera that is not attached.
    if (extrinsics.AttachedNode == zdxNode_None ||
        m_queryNodePose(zdxStateSource_Frame, zdxFrameIndex_Current, extrinsics.AttachedNode, &node) < 0) {
        return extrinsics.RelativePose;
    }
    // With an unrotated head at (0, 1.6, 0) and a camera mounted at (0, 0.1, 0), the camera is at
    // (0, 1.7, 0).
    return MultiplyPoses(node.Pose, extrinsics.RelativePose);
}

// Expects the pose in the same space as GetCameraPose gives. For an unrotated camera at (0, 0, 2),
// a pose at (0, 0, 5) becomes (0, 0, 3).
zdxPosef MxrManager::ConvertPoseToCameraSpace(int32_t index, const zdxPosef& pose) const {
    return MultiplyPoses(InvertPose(GetCameraPose(index)), pose);
}

// The pointer is read only when `use` is true, so it may be null when an override is being
// removed. The value is copied and holds until the next call for this index.
void MxrManager::OverrideFov(int32_t index, bool use, const zdxFovf* fov) {
    At(index).overriddenFov = use ? std::optional(*fov) : std::nullopt;
}

// Follows the same rule for its pointer as OverrideFov. Removing the override brings back the
// attached node and relative pose of the latest update, which were never overwritten.
void MxrManager::OverrideStaticPose(int32_t index, bool use, const zdxPosef* pose) {
    At(index).overriddenStaticPose = use ? std::optional(*pose) : std::nullopt;
}

}  // namespace Yot::Util
