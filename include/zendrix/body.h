// Body, face and eye tracking.
//
// Each tracker runs only between its start and its stop, and is read by zdx_Update3 while the application has input
// focus. Trackers end with their session; start them again in the next one.

#ifndef ZENDRIX_BODY_H
#define ZENDRIX_BODY_H

#include "types.h"

ZDX_EXTERN_C_BEGIN

enum {
    zdxBody_JointCount = 70,
};

typedef struct zdxBodyJointLocation {
    zdxSpaceLocationFlags LocationFlags;
    zdxPosef Pose;
    uint32_t Padding0;
} zdxBodyJointLocation;
ZDX_ASSERT_SIZE(zdxBodyJointLocation, 40);
ZDX_ASSERT_OFFSET(zdxBodyJointLocation, Pose, 8);
ZDX_ASSERT_OFFSET(zdxBodyJointLocation, Padding0, 36);

typedef struct zdxBodyState {
    zdxBool IsActive;
    float Confidence;
    uint32_t SkeletonChangedCount;  // When it changes, call zdx_GetSkeleton2 again.
    uint32_t Padding0;
    double Time;
    zdxBodyJointLocation JointLocations[zdxBody_JointCount];  // In the runtime's order.
} zdxBodyState;
ZDX_ASSERT_SIZE(zdxBodyState, 2824);
ZDX_ASSERT_OFFSET(zdxBodyState, Confidence, 4);
ZDX_ASSERT_OFFSET(zdxBodyState, SkeletonChangedCount, 8);
ZDX_ASSERT_OFFSET(zdxBodyState, Time, 16);
ZDX_ASSERT_OFFSET(zdxBodyState, JointLocations, 24);

enum {
    zdxFace_ExpressionCount = 63,
    zdxFace_ConfidenceCount = 2,
};

typedef struct zdxFaceState {
    float ExpressionWeights[zdxFace_ExpressionCount];            // In the runtime's order.
    float ExpressionWeightConfidences[zdxFace_ConfidenceCount];  // Lower face, upper face.
    zdxBool IsValid;
    zdxBool IsEyeFollowingBlendshapesValid;
    uint32_t Padding0;
    double Time;
} zdxFaceState;
ZDX_ASSERT_SIZE(zdxFaceState, 280);
ZDX_ASSERT_OFFSET(zdxFaceState, ExpressionWeightConfidences, 252);
ZDX_ASSERT_OFFSET(zdxFaceState, IsValid, 260);
ZDX_ASSERT_OFFSET(zdxFaceState, IsEyeFollowingBlendshapesValid, 264);
ZDX_ASSERT_OFFSET(zdxFaceState, Time, 272);

typedef struct zdxEyeGazeState {
    zdxPosef Pose;
    float Confidence;
    zdxBool IsValid;
} zdxEyeGazeState;
ZDX_ASSERT_SIZE(zdxEyeGazeState, 36);
ZDX_ASSERT_OFFSET(zdxEyeGazeState, Confidence, 28);
ZDX_ASSERT_OFFSET(zdxEyeGazeState, IsValid, 32);

typedef struct zdxEyeGazesState {
    zdxEyeGazeState EyeGazes[zdxEye_Count];
    double Time;
} zdxEyeGazesState;
ZDX_ASSERT_SIZE(zdxEyeGazesState, 80);
ZDX_ASSERT_OFFSET(zdxEyeGazesState, Time, 72);

ZDX_EXTERN_C_END

#endif  // ZENDRIX_BODY_H
