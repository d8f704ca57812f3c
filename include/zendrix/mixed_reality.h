// Mixed reality capture: the external cameras that film the user.
//
// The camera list has its own lifetime, from zdx_InitializeMixedReality to zdx_ShutdownMixedReality, and NotInitialized
// refers to that here, not to the compositor. A camera index outside the list gives InvalidArgument. Calls to these
// functions must not overlap.

#ifndef ZENDRIX_MIXED_REALITY_H
#define ZENDRIX_MIXED_REALITY_H

#include "types.h"

ZDX_EXTERN_C_BEGIN

enum {
    zdxCamera_MaxCount = 8,
    zdxCamera_NameSize = 32,
};

typedef int32_t zdxCameraStatus;
enum {
    zdxCameraStatus_None = 0,  // Also when the runtime reports several at once.
    zdxCameraStatus_Connected = 1,
    zdxCameraStatus_Calibrating = 2,
    zdxCameraStatus_CalibrationFailed = 3,
    zdxCameraStatus_Calibrated = 4,
    zdxCameraStatus_Capturing = 5,
};

// A camera's lens and sensor.
typedef struct zdxCameraIntrinsics {
    zdxBool Valid;
    uint32_t Padding0;
    double LastChangeTimeSeconds;  // -1 when unknown.
    zdxFovf Fov;
    float NearPlaneDistance;
    float FarPlaneDistance;
    zdxSizei SensorResolution;
} zdxCameraIntrinsics;
ZDX_ASSERT_SIZE(zdxCameraIntrinsics, 48);
ZDX_ASSERT_OFFSET(zdxCameraIntrinsics, LastChangeTimeSeconds, 8);
ZDX_ASSERT_OFFSET(zdxCameraIntrinsics, Fov, 16);
ZDX_ASSERT_OFFSET(zdxCameraIntrinsics, NearPlaneDistance, 32);
ZDX_ASSERT_OFFSET(zdxCameraIntrinsics, FarPlaneDistance, 36);
ZDX_ASSERT_OFFSET(zdxCameraIntrinsics, SensorResolution, 40);

// Where a camera is.
typedef struct zdxCameraExtrinsics {
    zdxBool Valid;
    uint32_t Padding0;
    double LastChangeTimeSeconds;  // -1 when unknown.
    zdxCameraStatus Status;
    zdxNode AttachedNode;   // zdxNode_None for a camera that is fixed in the room.
    zdxPosef RelativePose;  // Relative to that node, or else to the tracking origin.
    uint32_t Padding1;
} zdxCameraExtrinsics;
ZDX_ASSERT_SIZE(zdxCameraExtrinsics, 56);
ZDX_ASSERT_OFFSET(zdxCameraExtrinsics, LastChangeTimeSeconds, 8);
ZDX_ASSERT_OFFSET(zdxCameraExtrinsics, Status, 16);
ZDX_ASSERT_OFFSET(zdxCameraExtrinsics, AttachedNode, 20);
ZDX_ASSERT_OFFSET(zdxCameraExtrinsics, RelativePose, 24);

// ---- The camera list

// Makes an empty list, which outlasts zdx_Shutdown2. WrongState: it exists already.
ZDX_API zdxResult zdx_InitializeMixedReality(void);

// Drops the list, if there is one.
ZDX_API zdxResult zdx_ShutdownMixedReality(void);

// Whether the list exists.
ZDX_API zdxBool zdx_GetMixedRealityInitialized(void);

// Reads the runtime's cameras anew; does nothing without a session or when the runtime lacks the feature. Of a rig of
// more than zdxCamera_MaxCount cameras, the list holds the first zdxCamera_MaxCount in the runtime's order, and the
// list's first such update logs that the others are left out. WrongState: no compositor. OperationFailed: the runtime
// failed, and the list stays as it was.
ZDX_API zdxResult zdx_UpdateExternalCamera(void);

// A camera of the engine's own, which is camera 0 for as long as the runtime reports none. Names are cut to fit.
// InvalidArgument: a valid record whose field of view is not finite, or whose pose is not finite or not of unit length.
ZDX_API zdxResult zdx_SetDefaultExternalCamera(const char* name, const zdxCameraIntrinsics* intrinsics,
                                               const zdxCameraExtrinsics* extrinsics);
ZDX_API zdxResult zdx_ResetDefaultExternalCamera(void);

// The number of cameras, at most zdxCamera_MaxCount. Also writes 0 when it gives NotInitialized.
ZDX_API zdxResult zdx_GetExternalCameraCount(int32_t* count);

// `name` holds zdxCamera_NameSize bytes and receives terminated text, which is empty for a wrong index.
ZDX_API zdxResult zdx_GetExternalCameraName(int32_t index, char* name);

// ---- One camera
//
// Without a list or with a wrong index, the functions that write a record still write one: not Valid, or the identity.

// A camera's records, with the overrides applied.
ZDX_API zdxResult zdx_GetExternalCameraIntrinsics(int32_t index, zdxCameraIntrinsics* intrinsics);
ZDX_API zdxResult zdx_GetExternalCameraExtrinsics(int32_t index, zdxCameraExtrinsics* extrinsics);

// A camera's pose relative to the tracking origin in the current frame, following the node that it is attached to.
ZDX_API zdxResult zdx_GetExternalCameraPose(int32_t index, zdxPosef* pose);

// A pose as seen from the camera. InvalidArgument: both pointers are the same.
ZDX_API zdxResult zdx_ConvertPoseToCameraSpace(int32_t index, const zdxPosef* pose, zdxPosef* poseInCameraSpace);

// Writes the identity pose.
ZDX_API zdxResult zdx_GetExternalCameraCalibrationRawPose(int32_t index, zdxPosef* pose);

// Replace a camera's field of view, or fix it at a pose; with `use` false (0; any other value is true) they undo that,
// and the pointer may be null.
// An override stays with its index when the runtime reorders the cameras. InvalidArgument: a field of view that is not
// finite, or a pose that is not finite or not of unit length.
ZDX_API zdxResult zdx_OverrideExternalCameraFov(int32_t index, zdxBool use, const zdxFovf* fov);
ZDX_API zdxResult zdx_OverrideExternalCameraStaticPose(int32_t index, zdxBool use, const zdxPosef* pose);

// Whether those overrides are in use.
ZDX_API zdxResult zdx_GetUseOverriddenExternalCameraFov(int32_t index, zdxBool* use);
ZDX_API zdxResult zdx_GetUseOverriddenExternalCameraStaticPose(int32_t index, zdxBool* use);

// ---- Not offered

// Reads none of its arguments. Unsupported, or WrongState without a compositor.
ZDX_API zdxResult zdx_SetExternalCameraProperties(const void* reserved0, const void* reserved1, const void* reserved2);

// Media capture: always Unsupported, at any time. Arguments that a caller passes are ignored.
ZDX_API zdxResult zdx_Media_Initialize(void);
ZDX_API zdxResult zdx_Media_Shutdown(void);
ZDX_API zdxResult zdx_Media_GetInitialized(void);
ZDX_API zdxResult zdx_Media_Update(void);
ZDX_API zdxResult zdx_Media_GetMrcActivationMode(void);
ZDX_API zdxResult zdx_Media_SetMrcActivationMode(void);
ZDX_API zdxResult zdx_Media_SetPlatformInitialized(void);
ZDX_API zdxResult zdx_Media_GetPlatformCameraMode(void);
ZDX_API zdxResult zdx_Media_SetPlatformCameraMode(void);
ZDX_API zdxResult zdx_Media_IsMrcEnabled(void);
ZDX_API zdxResult zdx_Media_IsMrcActivated(void);
ZDX_API zdxResult zdx_Media_UseMrcDebugCamera(void);
ZDX_API zdxResult zdx_Media_SetMrcInputVideoBufferType(void);
ZDX_API zdxResult zdx_Media_GetMrcInputVideoBufferType(void);
ZDX_API zdxResult zdx_Media_SetMrcFrameSize(void);
ZDX_API zdxResult zdx_Media_GetMrcFrameSize(void);
ZDX_API zdxResult zdx_Media_SetMrcAudioSampleRate(void);
ZDX_API zdxResult zdx_Media_GetMrcAudioSampleRate(void);
ZDX_API zdxResult zdx_Media_SetMrcFrameImageFlipped(void);
ZDX_API zdxResult zdx_Media_GetMrcFrameImageFlipped(void);
ZDX_API zdxResult zdx_Media_SetMrcFrameInverseAlpha(void);
ZDX_API zdxResult zdx_Media_GetMrcFrameInverseAlpha(void);
ZDX_API zdxResult zdx_Media_SetAvailableQueueIndexVulkan(void);
ZDX_API zdxResult zdx_Media_EncodeMrcFrame(void);
ZDX_API zdxResult zdx_Media_EncodeMrcFrameWithDualTextures(void);
ZDX_API zdxResult zdx_Media_SyncMrcFrame(void);
ZDX_API zdxResult zdx_Media_EncodeMrcFrameWithPoseTime(void);
ZDX_API zdxResult zdx_Media_EncodeMrcFrameDualTexturesWithPoseTime(void);
ZDX_API zdxResult zdx_Media_SetHeadsetControllerPose(void);
ZDX_API zdxResult zdx_Media_EnumerateCameraAnchorHandles(void);
ZDX_API zdxResult zdx_Media_GetCurrentCameraAnchorHandle(void);
ZDX_API zdxResult zdx_Media_GetCameraAnchorName(void);
ZDX_API zdxResult zdx_Media_GetCameraAnchorHandle(void);
ZDX_API zdxResult zdx_Media_GetCameraAnchorType(void);
ZDX_API zdxResult zdx_Media_CreateCustomCameraAnchor(void);
ZDX_API zdxResult zdx_Media_DestroyCustomCameraAnchor(void);
ZDX_API zdxResult zdx_Media_GetCustomCameraAnchorPose(void);
ZDX_API zdxResult zdx_Media_SetCustomCameraAnchorPose(void);
ZDX_API zdxResult zdx_Media_GetCameraMinMaxDistance(void);
ZDX_API zdxResult zdx_Media_SetCameraMinMaxDistance(void);
ZDX_API zdxResult zdx_Media_IsCastingToRemoteClient(void);

// Camera devices: always Unsupported, at any time. Arguments that a caller passes are ignored.
ZDX_API zdxResult zdx_EnumerateAllCameraDevices(void);
ZDX_API zdxResult zdx_EnumerateAvailableCameraDevices(void);
ZDX_API zdxResult zdx_UpdateCameraDevices(void);
ZDX_API zdxResult zdx_IsCameraDeviceAvailable2(void);
ZDX_API zdxResult zdx_SetCameraDevicePreferredColorFrameSize(void);
ZDX_API zdxResult zdx_OpenCameraDevice(void);
ZDX_API zdxResult zdx_CloseCameraDevice(void);
ZDX_API zdxResult zdx_HasCameraDeviceOpened2(void);
ZDX_API zdxResult zdx_GetCameraDeviceIntrinsicsParameters(void);
ZDX_API zdxResult zdx_IsCameraDeviceColorFrameAvailable2(void);
ZDX_API zdxResult zdx_GetCameraDeviceColorFrameSize(void);
ZDX_API zdxResult zdx_GetCameraDeviceColorFrameBgraPixels(void);
ZDX_API zdxResult zdx_DoesCameraDeviceSupportDepth(void);
ZDX_API zdxResult zdx_GetCameraDeviceDepthSensingMode(void);
ZDX_API zdxResult zdx_SetCameraDeviceDepthSensingMode(void);
ZDX_API zdxResult zdx_GetCameraDevicePreferredDepthQuality(void);
ZDX_API zdxResult zdx_SetCameraDevicePreferredDepthQuality(void);
ZDX_API zdxResult zdx_IsCameraDeviceDepthFrameAvailable(void);
ZDX_API zdxResult zdx_GetCameraDeviceDepthFrameSize(void);
ZDX_API zdxResult zdx_GetCameraDeviceDepthFramePixels(void);
ZDX_API zdxResult zdx_GetCameraDeviceDepthConfidencePixels(void);

// Camera devices: always false.
ZDX_API zdxBool zdx_IsCameraDeviceAvailable(void);
ZDX_API zdxBool zdx_HasCameraDeviceOpened(void);
ZDX_API zdxBool zdx_IsCameraDeviceColorFrameAvailable(void);

ZDX_EXTERN_C_END

#endif  // ZENDRIX_MIXED_REALITY_H
