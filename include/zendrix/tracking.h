// Head, eye and controller poses, the tracking origin, and time.

#ifndef ZENDRIX_TRACKING_H
#define ZENDRIX_TRACKING_H

#include "types.h"

ZDX_EXTERN_C_BEGIN

// ---- What is tracked

// Whether the headset can track orientation and position.
ZDX_API zdxResult zdx_GetTrackingOrientationSupported2(zdxBool* supported);
ZDX_API zdxResult zdx_GetTrackingPositionSupported2(zdxBool* supported);

// The setters of this part take any value but 0 for true.
//
// On by default. While it is off, zdx_Update3 gives the eyes the identity orientation.
ZDX_API zdxResult zdx_GetTrackingOrientationEnabled2(zdxBool* enabled);
ZDX_API zdxResult zdx_SetTrackingOrientationEnabled2(zdxBool enabled);

// On by default. While it is off, zdx_Update3 puts the eyes on the x axis, on either side of the origin.
ZDX_API zdxResult zdx_GetTrackingPositionEnabled2(zdxBool* enabled);
ZDX_API zdxResult zdx_SetTrackingPositionEnabled2(zdxBool enabled);

// On by default. Recorded only.
ZDX_API zdxResult zdx_GetTrackingIPDEnabled2(zdxBool* enabled);
ZDX_API zdxResult zdx_SetTrackingIPDEnabled2(zdxBool enabled);

// ---- Tracking origin

ZDX_API zdxResult zdx_GetTrackingOriginType2(zdxTrackingOrigin* origin);

// Chooses what poses are relative to. It replaces the space in which they are located, so it must not overlap the
// frame calls or anything that locates a pose on another thread. InvalidArgument: an unknown origin. OperationFailed:
// the runtime refused it. Neither changes anything. WrongState: in the engine-OpenXR mode, where the engine chooses.
ZDX_API zdxResult zdx_SetTrackingOriginType2(zdxTrackingOrigin origin);

// The pose of `origin` relative to the tracking origin, now; the identity without a session. InvalidArgument: an
// unknown origin. OperationFailed, with the identity: the runtime could not locate it.
ZDX_API zdxResult zdx_GetTrackingTransformRelativePose(zdxPosef* pose, zdxTrackingOrigin origin);

// How often the runtime has moved a reference space, as it does when the user recenters.
ZDX_API zdxResult zdx_GetLocalTrackingSpaceRecenterCount(int32_t* count);

// Writes the identity pose.
ZDX_API zdxResult zdx_GetTrackingCalibratedOrigin2(zdxPosef* pose);

// ---- Nodes, as zdx_Update3 found them

// A node's state in the current frame; false for an unknown node. Valid means that the part of the pose can be used,
// tracked that it is being measured.
ZDX_API zdxResult zdx_GetNodePresent2(zdxNode node, zdxBool* present);
ZDX_API zdxResult zdx_GetNodeOrientationTracked2(zdxNode node, zdxBool* tracked);
ZDX_API zdxResult zdx_GetNodeOrientationValid(zdxNode node, zdxBool* valid);
ZDX_API zdxResult zdx_GetNodePositionTracked2(zdxNode node, zdxBool* tracked);
ZDX_API zdxResult zdx_GetNodePositionValid(zdxNode node, zdxBool* valid);

// Switches position tracking on for zdxNode_Head, and does nothing for the hands. InvalidArgument: any other node, or
// `tracked` is false (0; any other value is true).
ZDX_API zdxResult zdx_SetNodePositionTracked2(zdxNode node, zdxBool tracked);

// A node's pose and motion; the default pose state for an unknown node, and for a frame whose slot of the ring holds
// another frame (frame.h). The head and the centre eye lie midway between the eyes. The raw variant leaves out the
// head-pose modifier.
ZDX_API zdxResult zdx_GetNodePoseState3(zdxStateSource stateSource, int32_t frameIndex, zdxNode node,
                                        zdxPoseStatef* poseState);
ZDX_API zdxResult zdx_GetNodePoseStateRaw(zdxStateSource stateSource, int32_t frameIndex, zdxNode node,
                                          zdxPoseStatef* poseState);

// An eye's frustum in the current frame, from 0.001 to 1000 metres; that of zdxNode_EyeCenter spans both eyes. All
// zero for other nodes.
ZDX_API zdxResult zdx_GetNodeFrustum2(zdxNode node, zdxFrustumf* frustum);

// A rotation and then a translation that zdx_GetNodePoseState3 applies to the eye and head poses. InvalidArgument,
// and the modifier is kept: a rotation that is not of unit length or a translation that is not finite.
ZDX_API zdxResult zdx_SetHeadPoseModifier(const zdxQuaternionf* rotation, const zdxVector3f* translation);
ZDX_API zdxResult zdx_GetHeadPoseModifier(zdxQuaternionf* rotation, zdxVector3f* translation);

// Makes the hand nodes' poses of zdxStateSource_Frame lag behind, interpolated between earlier frames, taken in the
// order that the runtime counted them. The ring keeps a frame per slot (frame.h), so with the same index for every
// frame there is no earlier frame to look back to: the latency then acts as 0, and a warning says so once. 0 by
// default. InvalidArgument: not a number from 0 to 0.5.
ZDX_API zdxResult zdx_SetHandNodePoseStateLatency(double seconds);
ZDX_API zdxResult zdx_GetHandNodePoseStateLatency(double* seconds);

// ---- Nodes, asked of the runtime

// Locates the left or right eye, a controller or the head, now or at a given time. NotImplemented: any other node.
// InvalidArgument: the time is not positive or not finite. OperationFailed: no input focus, or the runtime failed.
ZDX_API zdxResult zdx_GetNodePoseStateImmediate(zdxNode node, zdxPoseStatef* poseState);
ZDX_API zdxResult zdx_GetNodePoseStateAtTime(double seconds, zdxNode node, zdxPoseStatef* poseState);

// ---- Time

// The runtime's clock; 0 if the runtime cannot tell it.
ZDX_API zdxResult zdx_GetTimeInSeconds(double* seconds);

// When a frame that has been waited for is expected on the display.
ZDX_API zdxResult zdx_GetPredictedDisplayTime(int32_t frameIndex, double* seconds);

// ---- Not offered

// Always WrongState.
ZDX_API zdxResult zdx_GetCurrentTrackingTransformPose(zdxPosef* pose);

// Always Unsupported.
ZDX_API zdxResult zdx_GetTrackingTransformRawPose(zdxPosef* pose);
ZDX_API zdxResult zdx_SetTrackingCalibratedOrigin2(void);
ZDX_API zdxResult zdx_RecenterTrackingOrigin2(uint32_t flags);
ZDX_API zdxResult zdx_SetNimbraPropertyInt(int32_t property, int32_t value);
ZDX_API zdxResult zdx_SetNimbraPropertyFloat(int32_t property, float value);
ZDX_API zdxResult zdx_GetNimbraPropertyInt(int32_t property, int32_t* value);
ZDX_API zdxResult zdx_GetKSFVelocityScale(float* scale);
ZDX_API zdxResult zdx_GetKSFDepthScale(float* scale);
ZDX_API zdxResult zdx_GetKSFAdaptiveMode(int32_t* mode);
ZDX_API zdxResult zdx_SetKSFAdaptiveMode(int32_t mode);
ZDX_API zdxResult zdx_IsRequestingKSFData(zdxBool* requesting);

ZDX_EXTERN_C_END

#endif  // ZENDRIX_TRACKING_H
