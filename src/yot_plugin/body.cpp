/*
 * Exports tracking of body, face and eyes, feature fidelity and local dimming as plain functions
 * over the compositor. Each one hands a Compositor member to a helper from export.h, which finds
 * the compositor, runs the member and turns the outcome into a zdxResult. No state is kept here.
 * Where there is an output pointer, it is tested first, so null gives zdxResult_InvalidArgument
 * even when no compositor exists.
 */
#include "util/base/checks.h"
#include "yot_plugin/export.h"

using namespace Yot::Plugin;
using Yot::Util::IsTrue;

// Query stores what the member returns through the pointer. Without a compositor the answer is
// zdxResult_NotInitialized and the caller's variable keeps its old value, so the result must be
// looked at first.
zdxResult zdx_GetBodyTrackingSupported(zdxBool* supported) {
    return Query(supported, &Compositor::GetBodyTrackingSupported);
}

zdxResult zdx_GetFaceTrackingSupported(zdxBool* supported) {
    return Query(supported, &Compositor::GetFaceTrackingSupported);
}

zdxResult zdx_GetEyeTrackingSupported(zdxBool* supported) {
    return Query(supported, &Compositor::GetEyeTrackingSupported);
}

// Call turns every result that is not negative into zdxResult_Success, so a caller cannot tell one
// kind of success from another.
zdxResult zdx_StartBodyTracking() {
    return Call(&Compositor::StartBodyTracking);
}

zdxResult zdx_StartFaceTracking() {
    return Call(&Compositor::StartFaceTracking);
}

zdxResult zdx_StartEyeTracking() {
    return Call(&Compositor::StartEyeTracking);
}

zdxResult zdx_StopBodyTracking() {
    return Call(&Compositor::StopBodyTracking);
}

zdxResult zdx_StopFaceTracking() {
    return Call(&Compositor::StopFaceTracking);
}

zdxResult zdx_StopEyeTracking() {
    return Call(&Compositor::StopEyeTracking);
}

zdxResult zdx_GetBodyTrackingEnabled(zdxBool* enabled) {
    return Query(enabled, &Compositor::GetBodyTrackingEnabled);
}

zdxResult zdx_GetFaceTrackingEnabled(zdxBool* enabled) {
    return Query(enabled, &Compositor::GetFaceTrackingEnabled);
}

zdxResult zdx_GetEyeTrackingEnabled(zdxBool* enabled) {
    return Query(enabled, &Compositor::GetEyeTrackingEnabled);
}

// The compositor gets the pointer and fills the state itself. Query would not fit, as it assigns
// the member's return value to the output.
zdxResult zdx_GetBodyState(zdxStateSource stateSource, int32_t frameIndex, zdxBodyState* bodyState) {
    return CallIf(bodyState != nullptr, &Compositor::GetBodyState, stateSource, frameIndex, bodyState);
}

zdxResult zdx_GetFaceState(zdxStateSource stateSource, int32_t frameIndex, zdxFaceState* faceState) {
    return CallIf(faceState != nullptr, &Compositor::GetFaceState, stateSource, frameIndex, faceState);
}

zdxResult zdx_GetEyeGazesState(zdxStateSource stateSource, int32_t frameIndex, zdxEyeGazesState* eyeGazesState) {
    return CallIf(eyeGazesState != nullptr, &Compositor::GetEyeGazesState, stateSource, frameIndex, eyeGazesState);
}

zdxResult zdx_FeatureFidelitySetFeatureEnable(int32_t feature, zdxBool enable) {
    return Call(&Compositor::FeatureFidelitySetFeatureEnable, feature, IsTrue(enable));
}

zdxResult zdx_FeatureFidelitySetFeatureFidelity(int32_t feature, int32_t fidelity) {
    return Call(&Compositor::FeatureFidelitySetFeatureFidelity, feature, fidelity);
}

// Both pointers are required: if either is null, the compositor is not asked and neither output is
// written. `enabled` is a bool here, not a zdxBool as in the other getters, so the compositor can
// write to it directly.
zdxResult zdx_FeatureFidelityGetFeatureState(int32_t feature, bool* enabled, int32_t* fidelity) {
    return CallIf(AllGiven(enabled, fidelity), &Compositor::FeatureFidelityGetFeatureState, feature, enabled, fidelity);
}

zdxResult zdx_GetLocalDimmingSupported(zdxBool* supported) {
    return Query(supported, &Compositor::GetLocalDimmingSupported);
}

zdxResult zdx_GetLocalDimming(zdxBool* enabled) {
    return Query(enabled, &Compositor::GetLocalDimming);
}

zdxResult zdx_SetLocalDimming(zdxBool enable) {
    return Call(&Compositor::SetLocalDimming, IsTrue(enable));
}
