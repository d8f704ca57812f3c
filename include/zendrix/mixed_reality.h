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

ZDX_EXTERN_C_END

#endif  // ZENDRIX_MIXED_REALITY_H
