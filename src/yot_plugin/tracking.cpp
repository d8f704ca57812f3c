#include "util/base/checks.h"
#include "util/math/pose.h"
#include "yot_plugin/export.h"

using namespace Yot::Plugin;
using namespace Yot::Util;

zdxResult zdx_GetTrackingOrientationSupported2(zdxBool* supported) {
    return Query(supported, &Compositor::GetTrackingOrientationSupported);
}

zdxResult zdx_GetTrackingPositionSupported2(zdxBool* supported) {
    return Query(supported, &Compositor::GetTrackingPositionSupported);
}

zdxResult zdx_GetTrackingOrientationEnabled2(zdxBool* enabled) {
    return Query(enabled, &Compositor::GetTrackingOrientationEnabled);
}

zdxResult zdx_SetTrackingOrientationEnabled2(zdxBool enabled) {
    return Call(&Compositor::SetTrackingOrientationEnabled, IsTrue(enabled));
}

zdxResult zdx_GetTrackingPositionEnabled2(zdxBool* enabled) {
    return Query(enabled, &Compositor::GetTrackingPositionEnabled);
}

zdxResult zdx_SetTrackingPositionEnabled2(zdxBool enabled) {
    return Call(&Compositor::SetTrackingPositionEnabled, IsTrue(enabled));
}

zdxResult zdx_GetTrackingIPDEnabled2(zdxBool* enabled) {
    return Query(enabled, &Compositor::GetTrackingIPDEnabled);
}

zdxResult zdx_SetTrackingIPDEnabled2(zdxBool enabled) {
    return Call(&Compositor::SetTrackingIPDEnabled, IsTrue(enabled));
}

zdxResult zdx_GetTrackingOriginType2(zdxTrackingOrigin* origin) {
    return Query(origin, &Compositor::GetTrackingOriginType);
}

zdxResult zdx_SetTrackingOriginType2(zdxTrackingOrigin origin) {
    return Call(&Compositor::SetTrackingOriginType, origin);
}

zdxResult zdx_GetTrackingTransformRelativePose(zdxPosef* pose, zdxTrackingOrigin origin) {
    return CallIf(pose != nullptr, &Compositor::GetTrackingTransformRelativePose, pose, origin);
}

zdxResult zdx_GetLocalTrackingSpaceRecenterCount(int32_t* count) {
    return CallIf(count != nullptr, &Compositor::GetLocalTrackingSpaceRecenterCount, count);
}

zdxResult zdx_GetTrackingCalibratedOrigin2(zdxPosef* pose) {
    return Query(pose, &Compositor::GetTrackingCalibratedOrigin);
}

zdxResult zdx_GetNodePresent2(zdxNode node, zdxBool* present) {
    return Query(present, &Compositor::GetNodePresent, node);
}

zdxResult zdx_GetNodeOrientationTracked2(zdxNode node, zdxBool* tracked) {
    return Query(tracked, &Compositor::GetNodeOrientationTracked, node);
}

zdxResult zdx_GetNodeOrientationValid(zdxNode node, zdxBool* valid) {
    return Query(valid, &Compositor::GetNodeOrientationValid, node);
}

zdxResult zdx_GetNodePositionTracked2(zdxNode node, zdxBool* tracked) {
    return Query(tracked, &Compositor::GetNodePositionTracked, node);
}

zdxResult zdx_GetNodePositionValid(zdxNode node, zdxBool* valid) {
    return Query(valid, &Compositor::GetNodePositionValid, node);
}

zdxResult zdx_SetNodePositionTracked2(zdxNode node, zdxBool tracked) {
    return CallIf(IsTrue(tracked), &Compositor::SetNodePositionTracked, node, true);
}

zdxResult zdx_GetNodePoseState3(zdxStateSource stateSource, int32_t frameIndex, zdxNode node,
                                zdxPoseStatef* poseState) {
    return Query(poseState, &Compositor::GetNodePoseState, stateSource, frameIndex, node, true);
}

zdxResult zdx_GetNodePoseStateRaw(zdxStateSource stateSource, int32_t frameIndex, zdxNode node,
                                  zdxPoseStatef* poseState) {
    return Query(poseState, &Compositor::GetNodePoseState, stateSource, frameIndex, node, false);
}

zdxResult zdx_GetNodeFrustum2(zdxNode node, zdxFrustumf* frustum) {
    return Query(frustum, &Compositor::GetNodeFrustum, node);
}

zdxResult zdx_SetHeadPoseModifier(const zdxQuaternionf* rotation, const zdxVector3f* translation) {
    const char* const function = __func__;
    return CallIf(AllGiven(rotation, translation), [&](Compositor& compositor) -> zdxResult {
        // Every head and eye pose passes through the modifier, so a bad one would spoil all of them, and one within
        // OpenXR's tolerance is made of unit length, so that the poses made with it are too.
        RETURN_IF_REFUSED(CheckFields(function, {{"rotation", [&] { return IsUnit(*rotation); }},
                                                 {"translation", [&] { return IsFinite(*translation); }}}));
        const zdxQuaternionf unit = Normalize(*rotation);
        compositor.SetHeadPoseModifier(&unit, translation);
        return zdxResult_Success;
    });
}

zdxResult zdx_GetHeadPoseModifier(zdxQuaternionf* rotation, zdxVector3f* translation) {
    return CallIf(AllGiven(rotation, translation), &Compositor::GetHeadPoseModifier, rotation, translation);
}

zdxResult zdx_SetHandNodePoseStateLatency(double seconds) {
    return Call(&Compositor::SetHandNodePoseStateLatency, seconds);
}

zdxResult zdx_GetHandNodePoseStateLatency(double* seconds) {
    return Query(seconds, &Compositor::GetHandNodePoseStateLatency);
}

zdxResult zdx_GetNodePoseStateImmediate(zdxNode node, zdxPoseStatef* poseState) {
    return CallIf(poseState != nullptr, &Compositor::GetNodePoseStateImmediate, node, poseState);
}

zdxResult zdx_GetNodePoseStateAtTime(double seconds, zdxNode node, zdxPoseStatef* poseState) {
    const char* const function = __func__;
    return CallIf(poseState != nullptr, [&](Compositor& compositor) -> zdxResult {
        RETURN_IF_REFUSED(CheckFields(function, {{"seconds", [&] { return IsFinite(seconds); }}}));
        return compositor.GetNodePoseStateAtTime(seconds, node, poseState);
    });
}

zdxResult zdx_GetTimeInSeconds(double* seconds) {
    return Query(seconds, &Compositor::GetTimeInSeconds);
}

zdxResult zdx_GetPredictedDisplayTime(int32_t frameIndex, double* seconds) {
    return Query(seconds, &Compositor::GetPredictedDisplayTime, frameIndex);
}

zdxResult zdx_GetCurrentTrackingTransformPose(zdxPosef* pose) {
    return CallIf(pose != nullptr, &Compositor::GetCurrentTrackingTransformPose, pose);
}

zdxResult zdx_GetTrackingTransformRawPose(zdxPosef* pose) {
    return CallIf(pose != nullptr, &Compositor::GetTrackingTransformRawPose, pose);
}

zdxResult zdx_SetTrackingCalibratedOrigin2() {
    return Call(&Compositor::SetTrackingCalibratedOrigin);
}

zdxResult zdx_RecenterTrackingOrigin2(uint32_t flags) {
    return Call(&Compositor::RecenterTrackingOrigin, flags);
}

zdxResult zdx_SetNimbraPropertyInt(int32_t property, int32_t value) {
    return Call(&Compositor::SetNimbraPropertyInt, property, value);
}

zdxResult zdx_SetNimbraPropertyFloat(int32_t property, float value) {
    return Call(&Compositor::SetNimbraPropertyFloat, property, value);
}

zdxResult zdx_GetNimbraPropertyInt(int32_t property, int32_t* value) {
    return CallIf(value != nullptr, &Compositor::GetNimbraPropertyInt, property, value);
}

zdxResult zdx_GetKSFVelocityScale(float* scale) {
    return CallIf(scale != nullptr, &Compositor::GetKSFVelocityScale, scale);
}

zdxResult zdx_GetKSFDepthScale(float* scale) {
    return CallIf(scale != nullptr, &Compositor::GetKSFDepthScale, scale);
}

zdxResult zdx_GetKSFAdaptiveMode(int32_t* mode) {
    return CallIf(mode != nullptr, &Compositor::GetKSFAdaptiveMode, mode);
}

zdxResult zdx_SetKSFAdaptiveMode(int32_t mode) {
    return Call(&Compositor::SetKSFAdaptiveMode, mode);
}

zdxResult zdx_IsRequestingKSFData(zdxBool* requesting) {
    return CallIf(requesting != nullptr, &Compositor::IsRequestingKSFData, requesting);
}
