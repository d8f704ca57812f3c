// What all families share: linkage, result codes, value records and selectors.
//
// An enumeration is an integer typedef followed by its named values, so that any 32-bit value can be passed and then
// refused. Records are copied whole, which makes their sizes and offsets part of the interface.

#ifndef ZENDRIX_TYPES_H
#define ZENDRIX_TYPES_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32) && defined(ZDX_BUILDING_LIBRARY)
#define ZDX_API __declspec(dllexport)
#elif defined(_WIN32)
#define ZDX_API __declspec(dllimport)
#elif defined(ZDX_BUILDING_LIBRARY)
#define ZDX_API __attribute__((visibility("default")))
#else
#define ZDX_API
#endif

#ifdef __cplusplus
#define ZDX_EXTERN_C_BEGIN extern "C" {
#define ZDX_EXTERN_C_END }
#define ZDX_ASSERT_SIZE(type, size) static_assert(sizeof(type) == (size), "size of " #type)
#define ZDX_ASSERT_OFFSET(type, field, at) static_assert(offsetof(type, field) == (at), "offset of " #type "." #field)
#else
#define ZDX_EXTERN_C_BEGIN
#define ZDX_EXTERN_C_END
// C99 has no static assertion; an array of negative size stops the compiler just as well.
#define ZDX_ASSERT_SIZE(type, size) typedef char type##HasItsSize[sizeof(type) == (size) ? 1 : -1]
#define ZDX_ASSERT_OFFSET(type, field, at) \
    typedef char type##field##HasItsOffset[offsetof(type, field) == (at) ? 1 : -1]
#endif

// Negative values are failures.
typedef int32_t zdxResult;
enum {
    zdxResult_Success = 0,
    zdxResult_NoEvent = 1,  // No event was waiting.
    zdxResult_Pending = 2,  // Passthrough finishes initializing when the session is created.

    zdxResult_Failure = -1000,             // No more specific reason is known.
    zdxResult_InvalidArgument = -1001,     // A null pointer, or a value or count out of range.
    zdxResult_NotInitialized = -1002,      // The library, or the feature, has not been initialized.
    zdxResult_WrongState = -1003,          // The call does not fit the current state.
    zdxResult_Unsupported = -1004,         // The library or the runtime does not offer the feature.
    zdxResult_NotImplemented = -1005,      // The compositor does not implement this case.
    zdxResult_OperationFailed = -1006,     // The runtime or another dependency failed.
    zdxResult_BufferTooSmall = -1007,      // The caller's capacity is below the size of the data.
    zdxResult_DataUnavailable = -1008,     // The data asked for is not there.
    zdxResult_FeatureUnavailable = -1009,  // The feature cannot be switched or queried.

    // Only from zdx_ShareSpaces and zdx_SaveSpaceList.
    zdxResult_CloudStorageDisabled = -2000,
    zdxResult_SpaceMappingInsufficient = -2001,
    zdxResult_SpaceLocalizationFailed = -2002,
    zdxResult_NetworkTimeout = -2003,
    zdxResult_NetworkRequestFailed = -2004,
};

// The library writes only 0 and 1. It takes any value but 0 for true, except in the oldest functions (legacy.h and
// the queued layers) and where a comment says "exactly 1" (the applyToAllLayers of zdx_SetColorScaleAndOffset, the
// isEditor of zdx_SetAppEngineInfo2, the Append of zdxHapticsPcmVibration): those take only 1 for true, and any other
// value, 2 as well, for false.
typedef int32_t zdxBool;
enum {
    zdxBool_False = 0,
    zdxBool_True = 1,
};

typedef struct zdxVector2f {
    float x, y;
} zdxVector2f;
ZDX_ASSERT_SIZE(zdxVector2f, 8);

typedef struct zdxVector2i {
    int32_t x, y;
} zdxVector2i;
ZDX_ASSERT_SIZE(zdxVector2i, 8);

typedef struct zdxVector3f {
    float x, y, z;
} zdxVector3f;
ZDX_ASSERT_SIZE(zdxVector3f, 12);

typedef struct zdxVector4f {
    float x, y, z, w;
} zdxVector4f;
ZDX_ASSERT_SIZE(zdxVector4f, 16);

typedef struct zdxVector4s {
    int16_t x, y, z, w;
} zdxVector4s;
ZDX_ASSERT_SIZE(zdxVector4s, 8);

// The identity is (0, 0, 0, 1).
typedef struct zdxQuaternionf {
    float x, y, z, w;
} zdxQuaternionf;
ZDX_ASSERT_SIZE(zdxQuaternionf, 16);

typedef struct zdxPosef {
    zdxQuaternionf Orientation;
    zdxVector3f Position;
} zdxPosef;
ZDX_ASSERT_SIZE(zdxPosef, 28);
ZDX_ASSERT_OFFSET(zdxPosef, Position, 16);

// A pose and its motion at one moment. The default pose state is the identity pose with everything else zero.
typedef struct zdxPoseStatef {
    zdxPosef Pose;
    zdxVector3f Velocity;
    zdxVector3f Acceleration;
    zdxVector3f AngularVelocity;
    zdxVector3f AngularAcceleration;
    uint32_t Padding0;
    double Time;
} zdxPoseStatef;
ZDX_ASSERT_SIZE(zdxPoseStatef, 88);
ZDX_ASSERT_OFFSET(zdxPoseStatef, Velocity, 28);
ZDX_ASSERT_OFFSET(zdxPoseStatef, Time, 80);

// Tangents of the four half-angles; all are positive for a view that contains its axis.
typedef struct zdxFovf {
    float UpTan;
    float DownTan;
    float LeftTan;
    float RightTan;
} zdxFovf;
ZDX_ASSERT_SIZE(zdxFovf, 16);

typedef struct zdxFrustumf {
    float zNear;
    float zFar;
    zdxFovf Fov;
} zdxFrustumf;
ZDX_ASSERT_SIZE(zdxFrustumf, 24);
ZDX_ASSERT_OFFSET(zdxFrustumf, Fov, 8);

typedef struct zdxSizei {
    int32_t w, h;
} zdxSizei;
ZDX_ASSERT_SIZE(zdxSizei, 8);

typedef struct zdxSizef {
    float w, h;
} zdxSizef;
ZDX_ASSERT_SIZE(zdxSizef, 8);

typedef struct zdxRecti {
    zdxVector2i Pos;
    zdxSizei Size;
} zdxRecti;
ZDX_ASSERT_SIZE(zdxRecti, 16);

typedef struct zdxRectf {
    zdxVector2f Pos;
    zdxSizef Size;
} zdxRectf;
ZDX_ASSERT_SIZE(zdxRectf, 16);

typedef struct zdxUuid {
    uint8_t data[16];
} zdxUuid;
ZDX_ASSERT_SIZE(zdxUuid, 16);

typedef struct zdxVersion {
    int32_t Major;
    int32_t Minor;
    int32_t Patch;
} zdxVersion;
ZDX_ASSERT_SIZE(zdxVersion, 12);

// Something that is tracked.
typedef int32_t zdxNode;
enum {
    zdxNode_None = -1,
    zdxNode_EyeLeft = 0,
    zdxNode_EyeRight = 1,
    zdxNode_EyeCenter = 2,
    zdxNode_HandLeft = 3,  // The controller, or the hand itself while it is tracked.
    zdxNode_HandRight = 4,
    zdxNode_Tracker0 = 5,  // The trackers and the extra device are never present.
    zdxNode_Tracker1 = 6,
    zdxNode_Tracker2 = 7,
    zdxNode_Tracker3 = 8,
    zdxNode_Head = 9,
    zdxNode_ExtraDevice = 10,
    zdxNode_Count = 11,
};

typedef int32_t zdxEye;
enum {
    zdxEye_Both = -2,  // Both eyes as one view, where a function accepts it.
    zdxEye_Left = 0,
    zdxEye_Right = 1,
    zdxEye_Count = 2,
};

typedef int32_t zdxHand;
enum {
    zdxHand_Left = 0,
    zdxHand_Right = 1,
    zdxHand_Count = 2,
};

// Which tracking state an update writes or a query reads.
typedef int32_t zdxStateSource;
enum {
    zdxStateSource_Frame = -1,  // That of the given frame index. The last 64 frames are kept.
    zdxStateSource_Latest = 0,  // One separate state, whatever the frame index.
};

// In place of a frame index: the highest one that zdx_Update3 has updated with zdxStateSource_Frame.
enum {
    zdxFrameIndex_Current = -1,
};

// A set of controllers and tracked hands.
typedef uint32_t zdxController;
enum {
    zdxController_None = 0,
    zdxController_Left = 0x1,
    zdxController_Right = 0x2,
    zdxController_LeftHand = 0x20,
    zdxController_RightHand = 0x40,

    zdxController_BothControllers = zdxController_Left | zdxController_Right,
    zdxController_BothHands = zdxController_LeftHand | zdxController_RightHand,
    zdxController_LeftSide = zdxController_Left | zdxController_LeftHand,
    zdxController_RightSide = zdxController_Right | zdxController_RightHand,
};

// What poses are relative to.
typedef int32_t zdxTrackingOrigin;
enum {
    zdxTrackingOrigin_Local = 0,  // Where the head was at start-up or at the last recenter. The default.
    zdxTrackingOrigin_Floor = 1,  // The same space as zdxTrackingOrigin_Stage.
    zdxTrackingOrigin_Stage = 2,  // The centre of the play area, on the floor.
    zdxTrackingOrigin_View = 4,   // The head.
};

// How far a located pose can be trusted. A part that is valid but not tracked is inferred or last known.
typedef uint64_t zdxSpaceLocationFlags;
enum {
    zdxSpaceLocationFlag_OrientationValid = 0x1,
    zdxSpaceLocationFlag_PositionValid = 0x2,
    zdxSpaceLocationFlag_OrientationTracked = 0x4,
    zdxSpaceLocationFlag_PositionTracked = 0x8,
};

#endif  // ZENDRIX_TYPES_H
