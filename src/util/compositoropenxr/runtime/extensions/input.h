// Vendor extensions for controller haptics. The vibration records go to xrApplyHapticFeedback.
#pragma once

#include <openxr/openxr.h>

#include <cstdint>

// Amplitudes from 0 to 1, played over the duration.
inline constexpr XrStructureType XR_TYPE_HAPTIC_AMPLITUDE_ENVELOPE_VIBRATION_ZQ =
    static_cast<XrStructureType>(1000173001);
struct XrHapticAmplitudeEnvelopeVibrationZQ {
    XrStructureType type{XR_TYPE_HAPTIC_AMPLITUDE_ENVELOPE_VIBRATION_ZQ};
    const void* next{};
    XrDuration duration{};
    uint32_t amplitudeCount{};
    const float* amplitudes{};
};

// A stretch of a waveform.
inline constexpr XrStructureType XR_TYPE_HAPTIC_PCM_VIBRATION_ZQ = static_cast<XrStructureType>(1000209001);
struct XrHapticPcmVibrationZQ {
    XrStructureType type{XR_TYPE_HAPTIC_PCM_VIBRATION_ZQ};
    const void* next{};
    uint32_t bufferSize{};  // in samples
    const float* buffer{};
    float sampleRate{};  // Hz
    XrBool32 append{};
    uint32_t* samplesConsumed{};  // written by the runtime
};

// The rate, in Hz, at which a device plays samples.
inline constexpr XrStructureType XR_TYPE_DEVICE_SAMPLE_RATE_STATE_ZQ = static_cast<XrStructureType>(1000209002);
struct XrDeviceSampleRateStateZQ {
    XrStructureType type{XR_TYPE_DEVICE_SAMPLE_RATE_STATE_ZQ};
    void* next{};
    float sampleRate{};
};

using PFN_xrGetDeviceSampleRateZQ = XrResult(XRAPI_PTR*)(XrSession session, const XrHapticActionInfo* actionInfo,
                                                         XrDeviceSampleRateStateZQ* state);
