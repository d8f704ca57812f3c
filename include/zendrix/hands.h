// Tracked hands, the rest skeletons of hands and body, and the hand mesh.
//
// To pose a hand, place its skeleton at RootPose and give each bone the orientation from BoneRotations in place of its
// rest orientation.

#ifndef ZENDRIX_HANDS_H
#define ZENDRIX_HANDS_H

#include "types.h"

ZDX_EXTERN_C_BEGIN

// Indices into zdxHandState.BoneRotations and into a hand skeleton's Bones.
typedef int32_t zdxHandBone;
enum {
    zdxHandBone_None = -1,
    zdxHandBone_Wrist = 0,
    zdxHandBone_ForearmStub = 1,
    zdxHandBone_ThumbTrapezium = 2,
    zdxHandBone_ThumbMetacarpal = 3,
    zdxHandBone_ThumbProximal = 4,
    zdxHandBone_ThumbDistal = 5,
    zdxHandBone_IndexProximal = 6,
    zdxHandBone_IndexIntermediate = 7,
    zdxHandBone_IndexDistal = 8,
    zdxHandBone_MiddleProximal = 9,
    zdxHandBone_MiddleIntermediate = 10,
    zdxHandBone_MiddleDistal = 11,
    zdxHandBone_RingProximal = 12,
    zdxHandBone_RingIntermediate = 13,
    zdxHandBone_RingDistal = 14,
    zdxHandBone_LittleMetacarpal = 15,
    zdxHandBone_LittleProximal = 16,
    zdxHandBone_LittleIntermediate = 17,
    zdxHandBone_LittleDistal = 18,
    zdxHandBone_ThumbTip = 19,
    zdxHandBone_IndexTip = 20,
    zdxHandBone_MiddleTip = 21,
    zdxHandBone_RingTip = 22,
    zdxHandBone_LittleTip = 23,
    zdxHandBone_Count = 24,
};

typedef int32_t zdxHandFinger;
enum {
    zdxHandFinger_Thumb = 0,
    zdxHandFinger_Index = 1,
    zdxHandFinger_Middle = 2,
    zdxHandFinger_Ring = 3,
    zdxHandFinger_Little = 4,
    zdxHandFinger_Count = 5,
};

typedef uint32_t zdxHandStatus;
enum {
    zdxHandStatus_HandTracked = 0x1,  // RootPose is valid.
    zdxHandStatus_AimValid = 0x2,     // AimPose is valid.
    zdxHandStatus_SystemGesture = 0x40,
    zdxHandStatus_DominantHand = 0x80,
    zdxHandStatus_MenuPressed = 0x100,
};

// The fingers that pinch. The thumb is set exactly when another finger is.
typedef uint32_t zdxHandPinch;
enum {
    zdxHandPinch_Thumb = 0x1,
    zdxHandPinch_Index = 0x2,
    zdxHandPinch_Middle = 0x4,
    zdxHandPinch_Ring = 0x8,
    zdxHandPinch_Little = 0x10,
};

typedef struct zdxHandState {
    zdxHandStatus Status;
    zdxPosef RootPose;                                // The wrist.
    zdxQuaternionf BoneRotations[zdxHandBone_Count];  // Each relative to its parent bone.
    zdxHandPinch Pinches;
    float PinchStrength[zdxHandFinger_Count];      // From 0 to 1; the thumb has the largest of the others.
    zdxPosef AimPose;                              // Where the hand points.
    float HandScale;                               // The user's hand relative to the skeleton and the mesh.
    float HandConfidence;                          // 1 while the wrist is fully tracked, otherwise 0.
    float FingerConfidences[zdxHandFinger_Count];  // The same for each fingertip.
    double TargetTime;                             // Both times are the frame's predicted display time.
    double SampleTime;
} zdxHandState;
ZDX_ASSERT_SIZE(zdxHandState, 512);
ZDX_ASSERT_OFFSET(zdxHandState, RootPose, 4);
ZDX_ASSERT_OFFSET(zdxHandState, BoneRotations, 32);
ZDX_ASSERT_OFFSET(zdxHandState, Pinches, 416);
ZDX_ASSERT_OFFSET(zdxHandState, PinchStrength, 420);
ZDX_ASSERT_OFFSET(zdxHandState, AimPose, 440);
ZDX_ASSERT_OFFSET(zdxHandState, HandScale, 468);
ZDX_ASSERT_OFFSET(zdxHandState, HandConfidence, 472);
ZDX_ASSERT_OFFSET(zdxHandState, FingerConfidences, 476);
ZDX_ASSERT_OFFSET(zdxHandState, TargetTime, 496);
ZDX_ASSERT_OFFSET(zdxHandState, SampleTime, 504);

typedef int32_t zdxSkeletonType;
enum {
    zdxSkeletonType_HandLeft = 0,
    zdxSkeletonType_HandRight = 1,
    zdxSkeletonType_Body = 2,
};

enum {
    zdxSkeleton_MaxBones = 70,
    zdxSkeleton_MaxBoneCapsules = 19,
};

typedef struct zdxBone {
    uint32_t Id;              // A zdxHandBone, or the number of a body joint.
    int16_t ParentBoneIndex;  // -1 for the root.
    uint16_t Padding0;
    zdxPosef Pose;  // Hands: relative to the parent bone. Body: as the runtime gives it.
} zdxBone;
ZDX_ASSERT_SIZE(zdxBone, 36);
ZDX_ASSERT_OFFSET(zdxBone, ParentBoneIndex, 4);
ZDX_ASSERT_OFFSET(zdxBone, Pose, 8);

// A collision shape, in the frame of the bone that carries it.
typedef struct zdxBoneCapsule {
    int16_t BoneIndex;
    uint16_t Padding0;
    zdxVector3f StartPoint;
    zdxVector3f EndPoint;
    float Radius;
} zdxBoneCapsule;
ZDX_ASSERT_SIZE(zdxBoneCapsule, 32);
ZDX_ASSERT_OFFSET(zdxBoneCapsule, StartPoint, 4);
ZDX_ASSERT_OFFSET(zdxBoneCapsule, EndPoint, 16);
ZDX_ASSERT_OFFSET(zdxBoneCapsule, Radius, 28);

typedef struct zdxSkeleton2 {
    zdxSkeletonType Type;
    uint32_t NumBones;         // 24 for a hand, 70 for the body.
    uint32_t NumBoneCapsules;  // 0 for the body. Always 19 for a hand, though the last ones may be all zero.
    zdxBone Bones[zdxSkeleton_MaxBones];
    zdxBoneCapsule BoneCapsules[zdxSkeleton_MaxBoneCapsules];
} zdxSkeleton2;
ZDX_ASSERT_SIZE(zdxSkeleton2, 3140);
ZDX_ASSERT_OFFSET(zdxSkeleton2, NumBones, 4);
ZDX_ASSERT_OFFSET(zdxSkeleton2, NumBoneCapsules, 8);
ZDX_ASSERT_OFFSET(zdxSkeleton2, Bones, 12);
ZDX_ASSERT_OFFSET(zdxSkeleton2, BoneCapsules, 2532);

typedef int32_t zdxMeshType;
enum {
    zdxMeshType_HandLeft = 0,
    zdxMeshType_HandRight = 1,
};

enum {
    zdxMesh_MaxVertices = 3000,
    zdxMesh_MaxIndices = 18000,
};

// A skinned triangle list. At 200 KB it is best kept off the stack.
typedef struct zdxMesh {
    zdxMeshType Type;
    uint32_t NumVertices;
    uint32_t NumIndices;
    zdxVector3f VertexPositions[zdxMesh_MaxVertices];
    int16_t Indices[zdxMesh_MaxIndices];
    zdxVector3f VertexNormals[zdxMesh_MaxVertices];
    zdxVector2f VertexUV0[zdxMesh_MaxVertices];
    zdxVector4s BlendIndices[zdxMesh_MaxVertices];  // zdxHandBone values, zdxHandBone_None among them.
    zdxVector4f BlendWeights[zdxMesh_MaxVertices];
} zdxMesh;
ZDX_ASSERT_SIZE(zdxMesh, 204012);
ZDX_ASSERT_OFFSET(zdxMesh, NumVertices, 4);
ZDX_ASSERT_OFFSET(zdxMesh, NumIndices, 8);
ZDX_ASSERT_OFFSET(zdxMesh, VertexPositions, 12);
ZDX_ASSERT_OFFSET(zdxMesh, Indices, 36012);
ZDX_ASSERT_OFFSET(zdxMesh, VertexNormals, 72012);
ZDX_ASSERT_OFFSET(zdxMesh, VertexUV0, 108012);
ZDX_ASSERT_OFFSET(zdxMesh, BlendIndices, 132012);
ZDX_ASSERT_OFFSET(zdxMesh, BlendWeights, 156012);

// Whether the last zdx_Update3 found at least one tracked hand. No update looks for hands without a session or input
// focus, so this is false then, and when focus returns, until an update has looked again. Hand tracking needs no
// start.
ZDX_API zdxResult zdx_GetHandTrackingEnabled(zdxBool* enabled);

// A hand as zdx_Update3 found it; test Status before using the poses. WrongState: no session, or the headset does not
// track hands. InvalidArgument: an unknown hand. Failure: no hand is being tracked, or this side is not present.
ZDX_API zdxResult zdx_GetHandState2(zdxStateSource stateSource, int32_t frameIndex, zdxHand hand,
                                    zdxHandState* handState);

// zdx_GetHandState2 for the current frame.
ZDX_API zdxResult zdx_GetHandState(zdxStateSource stateSource, zdxHand hand, zdxHandState* handState);

// A skeleton at rest. This asks the runtime and allocates, so keep the answer. InvalidArgument: an unknown type.
// WrongState: no session, the runtime has no hand mesh, or the body is not being tracked (zdx_GetBodyTrackingEnabled
// is false). Unsupported: the headset does not track the body. Failure, with the record all zero: the runtime failed or
// gave unusable data.
ZDX_API zdxResult zdx_GetSkeleton2(zdxSkeletonType skeletonType, zdxSkeleton2* skeleton);

// A hand's mesh at rest; keep this answer too. InvalidArgument: an unknown type. WrongState: no session, or the runtime
// has no hand mesh. Failure, with the record all zero: the runtime failed, or its mesh does not fit.
ZDX_API zdxResult zdx_GetMesh(zdxMeshType meshType, zdxMesh* mesh);

ZDX_EXTERN_C_END

#endif  // ZENDRIX_HANDS_H
