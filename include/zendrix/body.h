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

// Whether the headset has the feature.
ZDX_API zdxResult zdx_GetBodyTrackingSupported(zdxBool* supported);
ZDX_API zdxResult zdx_GetFaceTrackingSupported(zdxBool* supported);
ZDX_API zdxResult zdx_GetEyeTrackingSupported(zdxBool* supported);

// Starts the body tracker, unless it is running. Failure: no session. Unsupported: the headset lacks the feature.
// OperationFailed: the runtime failed.
ZDX_API zdxResult zdx_StartBodyTracking(void);

// Start the tracker, unless it is running. Failure: no session, the headset lacks the feature, or the runtime failed.
ZDX_API zdxResult zdx_StartFaceTracking(void);
ZDX_API zdxResult zdx_StartEyeTracking(void);

// Stop the tracker, if it is running. OperationFailed: the runtime failed; it counts as stopped all the same.
ZDX_API zdxResult zdx_StopBodyTracking(void);
ZDX_API zdxResult zdx_StopFaceTracking(void);
ZDX_API zdxResult zdx_StopEyeTracking(void);

// Whether the last zdx_Update3 got data from the tracker. No update reads the trackers without input focus, so these
// are false then, and when focus returns, until an update has read again. After a stop they stay as they were until
// the next update.
ZDX_API zdxResult zdx_GetBodyTrackingEnabled(zdxBool* enabled);
ZDX_API zdxResult zdx_GetFaceTrackingEnabled(zdxBool* enabled);
ZDX_API zdxResult zdx_GetEyeTrackingEnabled(zdxBool* enabled);

// What zdx_Update3 read for a frame; all zero if it read nothing. WrongState: no session. Unsupported: the headset
// lacks the feature.
ZDX_API zdxResult zdx_GetBodyState(zdxStateSource stateSource, int32_t frameIndex, zdxBodyState* bodyState);
ZDX_API zdxResult zdx_GetFaceState(zdxStateSource stateSource, int32_t frameIndex, zdxFaceState* faceState);
ZDX_API zdxResult zdx_GetEyeGazesState(zdxStateSource stateSource, int32_t frameIndex, zdxEyeGazesState* eyeGazesState);

// ---- Not offered

// Always Unsupported. `enable` is true for any value but 0.
ZDX_API zdxResult zdx_FeatureFidelitySetFeatureEnable(int32_t feature, zdxBool enable);
ZDX_API zdxResult zdx_FeatureFidelitySetFeatureFidelity(int32_t feature, int32_t fidelity);
ZDX_API zdxResult zdx_FeatureFidelityGetFeatureState(int32_t feature, bool* enabled, int32_t* fidelity);

// The getters write false; the setter gives WrongState. `enable` is true for any value but 0.
ZDX_API zdxResult zdx_GetLocalDimmingSupported(zdxBool* supported);
ZDX_API zdxResult zdx_GetLocalDimming(zdxBool* enabled);
ZDX_API zdxResult zdx_SetLocalDimming(zdxBool enable);

ZDX_EXTERN_C_END

#endif  // ZENDRIX_BODY_H
