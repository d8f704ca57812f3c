// The oldest generation of the interface, for engines written against it. New code should use the other headers.
//
// Without a compositor these functions return false, 0, null, a zero record or the identity pose unless they say
// otherwise, and those with a zdxResult give NotInitialized. A boolean argument is true only when it is exactly 1.

#ifndef ZENDRIX_LEGACY_H
#define ZENDRIX_LEGACY_H

#include "hands.h"
#include "layers.h"
#include "system.h"
#include "types.h"
#include "unversioned.h"

ZDX_EXTERN_C_BEGIN

// Settings as one word.
typedef uint32_t zdxCaps;
enum {
    zdxCaps_SRGB = 0x1,
    zdxCaps_Reserved1 = 0x2,  // Always set.
    zdxCaps_FlippedY = 0x4,
    zdxCaps_OrientationTracking = 0x8,
    zdxCaps_Reserved4 = 0x10,  // Never set.
    zdxCaps_PositionTracking = 0x20,
    zdxCaps_Flag6 = 0x40,  // Never set.
    zdxCaps_Flag7 = 0x80,  // Never set.
    zdxCaps_Monoscopic = 0x100,
    zdxCaps_SharedTexture = 0x200,
    zdxCaps_OcclusionMesh = 0x400,
};

// Status as one word.
typedef uint32_t zdxStatus;
enum {
    zdxStatus_Flag0 = 0x1,      // Never set.
    zdxStatus_Reserved1 = 0x2,  // Never set.
    zdxStatus_PositionSupported = 0x4,
    zdxStatus_PositionTracked = 0x8,
    zdxStatus_PowerSaving = 0x10,
    zdxStatus_Reserved5 = 0x20,  // Always set.
    zdxStatus_HmdPresent = 0x40,
    zdxStatus_UserPresent = 0x80,
    zdxStatus_HasVrFocus = 0x100,
    zdxStatus_ShouldQuit = 0x200,
    zdxStatus_ShouldRecenter = 0x400,
    zdxStatus_ShouldRecreateDistortionWindow = 0x800,
};

// The numbered properties always read 0.
typedef int32_t zdxFloatKey;
enum {
    zdxFloatKey_UserEyeDepth = 3,  // Writable.
    zdxFloatKey_UserEyeHeight = 4,
    zdxFloatKey_Property5 = 5,
    zdxFloatKey_Property6 = 6,
    zdxFloatKey_SystemCpuLevel = 7,  // Writable; the fraction is dropped.
    zdxFloatKey_SystemGpuLevel = 8,  // Writable; the fraction is dropped.
    zdxFloatKey_Property9 = 9,
    zdxFloatKey_Property10 = 10,
    zdxFloatKey_UserIPD = 11,
    zdxFloatKey_EyeTextureScale = 12,   // Writable.
    zdxFloatKey_EyeViewportScale = 13,  // Writable.
    zdxFloatKey_SystemDisplayFrequency = 14,
};

typedef int32_t zdxStringKey;
enum {
    zdxStringKey_SystemProductName = 1,
    zdxStringKey_AppLatencyTimings = 2,  // Always null.
    zdxStringKey_NativeSDKVersion = 15,
};

typedef struct zdxFrustumLegacyf {
    float zNear;
    float zFar;
    zdxVector2f Fov;  // The full horizontal and vertical angles of the symmetric frustum that holds the view.
} zdxFrustumLegacyf;
ZDX_ASSERT_SIZE(zdxFrustumLegacyf, 16);
ZDX_ASSERT_OFFSET(zdxFrustumLegacyf, Fov, 8);

enum {
    zdxBoundaryGeometry_MaxPoints = 256,
};

typedef struct zdxBoundaryGeometry {
    uint32_t Reserved;
    zdxVector3f Points[zdxBoundaryGeometry_MaxPoints];
    int32_t PointsCount;
} zdxBoundaryGeometry;
ZDX_ASSERT_SIZE(zdxBoundaryGeometry, 3080);
ZDX_ASSERT_OFFSET(zdxBoundaryGeometry, Points, 4);
ZDX_ASSERT_OFFSET(zdxBoundaryGeometry, PointsCount, 3076);

// As zdxSkeleton2, with room for a hand only.
typedef struct zdxSkeleton {
    zdxSkeletonType Type;
    uint32_t NumBones;
    uint32_t NumBoneCapsules;
    zdxBone Bones[zdxHandBone_Count];
    zdxBoneCapsule BoneCapsules[zdxSkeleton_MaxBoneCapsules];
} zdxSkeleton;
ZDX_ASSERT_SIZE(zdxSkeleton, 1484);
ZDX_ASSERT_OFFSET(zdxSkeleton, Bones, 12);
ZDX_ASSERT_OFFSET(zdxSkeleton, BoneCapsules, 876);

ZDX_EXTERN_C_END

#endif  // ZENDRIX_LEGACY_H
