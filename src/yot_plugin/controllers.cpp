/*
 * Exports controller input, connection queries and haptics, each as one call into the compositor
 * through the helpers of export.h. Getters test their output pointer, and two of the haptics
 * setters test the pointers inside the struct they receive, before the compositor is looked for.
 * The controller mask is passed on untested.
 */
#include "yot_plugin/export.h"

using namespace Yot::Plugin;

// The compositor returns the whole state by value, and Query assigns it to the caller's struct
// only once the call has returned. An exception or a missing compositor therefore leaves the
// struct as it was.
zdxResult zdx_GetControllerState5(zdxController controllerMask, zdxControllerState5* controllerState) {
    return Query(controllerState, &Compositor::GetControllerState5, controllerMask);
}

zdxResult zdx_GetControllerState4(zdxController controllerMask, zdxControllerState4* controllerState) {
    return Query(controllerState, &Compositor::GetControllerState4, controllerMask);
}

zdxResult zdx_GetConnectedControllers2(zdxController* controllerMask) {
    return Query(controllerMask, &Compositor::GetConnectedControllers);
}

zdxResult zdx_GetActiveController2(zdxController* controllerMask) {
    return Query(controllerMask, &Compositor::GetActiveController);
}

// The member takes the output pointer itself, so only the null test is done here and the writing
// is left to the compositor.
zdxResult zdx_GetCurrentInteractionProfile(zdxHand hand, zdxInteractionProfile* interactionProfile) {
    return CallIf(interactionProfile != nullptr, &Compositor::GetCurrentInteractionProfile, hand, interactionProfile);
}

zdxResult zdx_SetControllerVibration2(zdxController controllerMask, float frequency, float amplitude) {
    return Call(&Compositor::SetControllerVibration, controllerMask, frequency, amplitude);
}

zdxResult zdx_SetControllerLocalizedVibration(zdxController controllerMask, zdxHapticsLocation hapticsLocationMask,
                                              float frequency, float amplitude) {
    return Call(&Compositor::SetControllerLocalizedVibration, controllerMask, hapticsLocationMask, frequency,
                amplitude);
}

// The struct comes by value, but its amplitudes stay in the caller's memory. Only the pointer is
// tested, so an envelope without amplitudes still needs one that is not null, or it gets
// zdxResult_InvalidArgument.
zdxResult zdx_SetControllerHapticsAmplitudeEnvelope(zdxController controllerMask,
                                                    zdxHapticsAmplitudeEnvelopeVibration hapticsVibration) {
    return CallIf(hapticsVibration.Amplitudes != nullptr, &Compositor::SetControllerHapticsAmplitudeEnvelope,
                  controllerMask, hapticsVibration);
}

// SamplesConsumed is required as well as the samples: a caller that does not care about the count
// must still supply a place for it.
zdxResult zdx_SetControllerHapticsPcm(zdxController controllerMask, zdxHapticsPcmVibration hapticsVibration) {
    return CallIf(AllGiven(hapticsVibration.Buffer, hapticsVibration.SamplesConsumed),
                  &Compositor::SetControllerHapticsPcm, controllerMask, hapticsVibration);
}

zdxResult zdx_GetControllerSampleRateHz(zdxController controllerMask, float* sampleRateHz) {
    return CallIf(sampleRateHz != nullptr, &Compositor::GetControllerSampleRateHz, controllerMask, sampleRateHz);
}

zdxResult zdx_GetControllerHapticsDesc2(zdxController controllerMask, zdxHapticsDesc* hapticsDesc) {
    return CallIf(hapticsDesc != nullptr, &Compositor::GetControllerHapticsDesc, controllerMask, hapticsDesc);
}

zdxResult zdx_GetControllerHapticsState2(zdxController controllerMask, zdxHapticsState* hapticsState) {
    return CallIf(hapticsState != nullptr, &Compositor::GetControllerHapticsState, controllerMask, hapticsState);
}

// Unlike the two setters above, nothing in the buffer is tested here, and the compositor receives
// it as given.
zdxResult zdx_SetControllerHaptics2(zdxController controllerMask, zdxHapticsBuffer hapticsBuffer) {
    return Call(&Compositor::SetControllerHaptics, controllerMask, hapticsBuffer);
}
