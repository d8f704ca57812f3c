// Vibrations, amplitude envelopes and waveforms on the controllers.
#include <array>

#include "util/base/checks.h"
#include "util/compositoropenxr/compositor_openxr.h"
#include "util/compositoropenxr/runtime/preconditions.h"
#include "util/profilerutils/profiler.h"

namespace Yot::Util {
namespace {

// Sends vibrations to the controllers' haptic outputs and answers what the engine asks about them.
// Each setter checks its values, builds one OpenXR vibration struct and hands it to ApplyHaptics,
// which applies it to every selected pair of side and output. SetControllerHaptics first turns
// bytes into amplitudes and then goes through the envelope setter, with a duration worked out from
// the rate that GetControllerSampleRateHz reports. Nothing is queued or remembered here between
// calls. The calls need a session, and the outputs can be reached only once the actions are
// attached.
constexpr ActionId kMainOutput = ActionNamed("hand_haptic_vibration");

// Ties one location bit of the engine's mask to the action that drives that output.
struct HapticOutput {
    zdxHapticsLocation location;
    ActionId action;
};

// ApplyHaptics walks these rows for each hand, so a mask of Hand and Index on both sides makes
// four calls, two for each hand.
constexpr HapticOutput kOutputs[] = {{zdxHapticsLocation_Hand, kMainOutput},
                                     {zdxHapticsLocation_Thumb, ActionNamed("hand_thumb_haptic_vibration")},
                                     {zdxHapticsLocation_Index, ActionNamed("hand_index_haptic_vibration")}};

// The action in the result may be a null handle, so callers test for that before they pass the
// struct to the runtime.
XrHapticActionInfo DescribeOutput(const ActionSet& actions, ActionId output, zdxHand hand) {
    return {XR_TYPE_HAPTIC_ACTION_INFO, nullptr, actions.Action(output), actions.SubactionPath(hand)};
}

/// What a failure is logged as, by the kind of vibration.
const char* ApplyCallText(XrStructureType type) {
    if (type == XR_TYPE_HAPTIC_AMPLITUDE_ENVELOPE_VIBRATION_ZQ) {
        return "xrApplyHapticFeedback( m_xrSession, &hapticActionInfo, "
               "(XrHapticBaseHeader*)&hapticAmplitudeEnvelopeVibration)";
    }
    if (type == XR_TYPE_HAPTIC_PCM_VIBRATION_ZQ) {
        return "xrApplyHapticFeedback(m_xrSession, &hapticActionInfo, (XrHapticBaseHeader*)&hapticPcmVibration)";
    }
    return "xrApplyHapticFeedback(m_xrSession, &hapticActionInfo, (XrHapticBaseHeader*)&vibration)";
}

// A plain vibration can go to any of the outputs, so its log names the action. Envelopes and PCM
// go to the hand output alone, so their log names the kind instead. The id serves as the index
// into kRows.
void LogFailedVibration(XrResult result, XrStructureType type, ActionId output) {
    if (type == XR_TYPE_HAPTIC_VIBRATION) {
        LOG_ERROR("xrApplyHapticFeedback() failed: %s. actionName %s", ToXrResultString(result),
                  ActionTable::kRows[output].label);
    } else {
        LOG_ERROR("xrApplyHapticFeedback() failed: %s %s.", ToXrResultString(result),
                  type == XR_TYPE_HAPTIC_PCM_VIBRATION_ZQ ? "PCM" : "HAE");
    }
}

// One bit in common with the side's mask is enough, so a mask may select both sides at once.
bool SelectsSide(zdxController controllerMask, zdxHand hand) {
    return (controllerMask & (hand == zdxHand_Left ? zdxController_LeftSide : zdxController_RightSide)) != 0;
}

/// None unless the mask has exactly one controller or hand.
std::optional<zdxHand> OnlySide(zdxController controllerMask) {
    // Compares the whole mask, not single bits: Left together with Right matches no case and gives
    // no side.
    switch (controllerMask) {
        case zdxController_Left:
        case zdxController_LeftHand: return zdxHand_Left;
        case zdxController_Right:
        case zdxController_RightHand: return zdxHand_Right;
        default: return std::nullopt;
    }
}

/// OpenXR's amplitudes lie within 0 to 1.
bool IsAmplitude(float amplitude) {
    return InRange(amplitude, 0.0f, 1.0f);
}

// A count of 0 passes without any element being read.
bool AreAmplitudes(const float* amplitudes, uint32_t count) {
    return std::all_of(amplitudes, amplitudes + count, IsAmplitude);
}

// Unlike amplitudes, samples have no range to keep to here, so negative ones pass.
bool AreFinite(const float* samples, uint32_t count) {
    return std::all_of(samples, samples + count, [](float sample) { return IsFinite(sample); });
}

// Gives a view of the caller's struct, not a copy, so the struct has to live until the runtime has
// been called. The cast relies on OpenXR's rule that such structs begin with the same type and
// next members as the base header.
template <class Vibration>
const XrHapticBaseHeader* AsFeedback(const Vibration& vibration) {
    return reinterpret_cast<const XrHapticBaseHeader*>(&vibration);
}

}  // namespace

// Tries every selected output even after one has failed, so a Failure may mean that some of them
// do vibrate. A mask that selects nothing makes no call and is a Success. The parameter `offered`
// says whether the runtime has the extension that this kind of vibration needs.
zdxResult CompositorOpenXR::ApplyHaptics(zdxController controllerMask, zdxHapticsLocation locations, bool offered,
                                         const XrHapticBaseHeader* vibration) const {
    if (m_xrSession == XR_NULL_HANDLE) {
        return zdxResult_WrongState;
    }
    zdxResult outcome = zdxResult_Success;
    for (const zdxHand hand : {zdxHand_Left, zdxHand_Right}) {
        for (const HapticOutput& output : kOutputs) {
            if (!SelectsSide(controllerMask, hand) || (locations & output.location) == 0) {
                continue;
            }
            const XrHapticActionInfo hapticActionInfo = DescribeOutput(m_actionSet, output.action, hand);
            // Tested inside the loop, so a missing extension or action fails the call only if some
            // output was selected.
            if (!offered || !AreActionsAttached() || hapticActionInfo.action == XR_NULL_HANDLE) {
                outcome = zdxResult_Failure;
                continue;
            }
            const XrResult result = CHECK_XR_AS(ApplyCallText(vibration->type),
                                                xrApplyHapticFeedback(m_xrSession, &hapticActionInfo, vibration));
            if (XR_FAILED(result)) {
                LogFailedVibration(result, vibration->type, output.action);
                outcome = zdxResult_Failure;
            }
        }
    }
    return outcome;
}

// The same as a localized vibration at the hand output.
zdxResult CompositorOpenXR::SetControllerVibration(zdxController controllerMask, float frequency, float amplitude) {
    PROFILE_SCOPE("Yot::Util::CompositorOpenXR::SetControllerVibration", 50);
    return SetControllerLocalizedVibration(controllerMask, zdxHapticsLocation_Hand, frequency, amplitude);
}

// The frequency is ignored, and the runtime is told XR_FREQUENCY_UNSPECIFIED in its place.
zdxResult CompositorOpenXR::SetControllerLocalizedVibration(zdxController controllerMask, zdxHapticsLocation locations,
                                                            float /*frequency*/, float amplitude) {
    PROFILE_SCOPE("Yot::Util::CompositorOpenXR::SetControllerLocalizedVibration", 50);
    // Values are checked only while there is a session. Without one, ApplyHaptics answers
    // WrongState, whatever the amplitude is. The two setters below do the same.
    if (m_xrSession != XR_NULL_HANDLE) {
        RETURN_IF_REFUSED(Preconditions().Field("amplitude", [&] { return IsAmplitude(amplitude); }));
    }
    // The interface has no duration: an engine renews or stops the vibration, and one that it forgets runs out.
    constexpr XrDuration kDuration = 2'000'000'000;
    // XrDuration counts nanoseconds, so kDuration is 2 seconds.
    const XrHapticVibration vibration{XR_TYPE_HAPTIC_VIBRATION, nullptr, kDuration, XR_FREQUENCY_UNSPECIFIED,
                                      amplitude};
    return ApplyHaptics(controllerMask, locations, true, AsFeedback(vibration));
}

zdxResult CompositorOpenXR::SetControllerHapticsAmplitudeEnvelope(
    zdxController controllerMask, const zdxHapticsAmplitudeEnvelopeVibration& vibration) {
    PROFILE_SCOPE("Yot::Util::CompositorOpenXR::SetControllerHapticsAmplitudeEnvelope", 50);
    if (m_xrSession != XR_NULL_HANDLE) {
        // The amplitudes are read here, before the extension is known to be there, so the pointer
        // must hold AmplitudeCount values in any case.
        RETURN_IF_REFUSED(
            Preconditions()
                .Field("Duration", [&] { return IsFinite(vibration.Duration) && vibration.Duration >= 0; })
                .Field("Amplitudes", [&] { return AreAmplitudes(vibration.Amplitudes, vibration.AmplitudeCount); }));
    }
    // The struct points at the caller's amplitudes without copying them. Its type is left to the
    // struct's own default, and ApplyCallText and LogFailedVibration pick their texts by it.
    const XrHapticAmplitudeEnvelopeVibrationZQ envelope{.duration = ToXrTime(vibration.Duration),
                                                        .amplitudeCount = vibration.AmplitudeCount,
                                                        .amplitudes = vibration.Amplitudes};
    return ApplyHaptics(controllerMask, zdxHapticsLocation_Hand, IsAvailable(Extension::ZQ_haptic_amplitude_envelope),
                        AsFeedback(envelope));
}

zdxResult CompositorOpenXR::SetControllerHapticsPcm(zdxController controllerMask,
                                                    const zdxHapticsPcmVibration& vibration) {
    PROFILE_SCOPE("Yot::Util::CompositorOpenXR::SetControllerHapticsPcm", 50);
    if (m_xrSession != XR_NULL_HANDLE) {
        // The rate must be above 0, whereas an envelope's duration may be 0.
        RETURN_IF_REFUSED(
            Preconditions()
                .Field("SampleRateHz", [&] { return IsFinite(vibration.SampleRateHz) && vibration.SampleRateHz > 0; })
                .Field("Buffer", [&] { return AreFinite(vibration.Buffer, vibration.BufferSize); }));
    }
    // Buffer and SamplesConsumed are handed on as the caller gave them, so both must stay valid
    // during the call.
    const XrHapticPcmVibrationZQ pcm{.bufferSize = vibration.BufferSize,
                                     .buffer = vibration.Buffer,
                                     .sampleRate = vibration.SampleRateHz,
                                     .append = ToXrBool(IsExactlyTrue(vibration.Append)),
                                     .samplesConsumed = vibration.SamplesConsumed};
    return ApplyHaptics(controllerMask, zdxHapticsLocation_Hand, IsAvailable(Extension::ZQ_haptic_pcm),
                        AsFeedback(pcm));
}

// Needs a mask of exactly one controller or hand, because the runtime is asked about one action on
// one side. The output is written only on success.
zdxResult CompositorOpenXR::GetControllerSampleRateHz(zdxController controllerMask, float* sampleRateHz) {
    PROFILE_SCOPE("Yot::Util::CompositorOpenXR::GetControllerSampleRateHz", 200);
    if (m_xrSession == XR_NULL_HANDLE) {
        return zdxResult_WrongState;
    }
    const std::optional<zdxHand> hand = OnlySide(controllerMask);
    if (!IsAvailable(Extension::ZQ_haptic_pcm) || !hand || !AreActionsAttached() ||
        m_actionSet.Action(kMainOutput) == XR_NULL_HANDLE) {
        return zdxResult_Failure;
    }
    const XrHapticActionInfo hapticActionInfo = DescribeOutput(m_actionSet, kMainOutput, *hand);
    XrDeviceSampleRateStateZQ deviceSampleRate;
    if (XR_FAILED(CHECK_XR(xrGetDeviceSampleRateZQ(m_xrSession, &hapticActionInfo, &deviceSampleRate)))) {
        return zdxResult_Failure;
    }
    *sampleRateHz = deviceSampleRate.sampleRate;
    return zdxResult_Success;
}

// Succeeds only with both extensions: the envelope one is tested here and the PCM one within
// GetControllerSampleRateHz. After any failure past the session check, the description is all
// zeros.
zdxResult CompositorOpenXR::GetControllerHapticsDesc(zdxController controllerMask, zdxHapticsDesc* desc) {
    PROFILE_SCOPE("Yot::Util::CompositorOpenXR::GetControllerHapticsDesc", 200);
    if (m_xrSession == XR_NULL_HANDLE) {
        return zdxResult_WrongState;
    }
    *desc = {};
    float rate = 0;
    if (!IsAvailable(Extension::ZQ_haptic_amplitude_envelope) ||
        GetControllerSampleRateHz(controllerMask, &rate) != zdxResult_Success) {
        return zdxResult_Failure;
    }
    *desc = {.SampleRateHz = Truncate<uint32_t>(rate),
             .BytesPerSample = 1,
             .MinQueuedSamples = 0,
             .MinBufferSamples = 1,
             .PreferredBufferSamples = zdxHaptics_MaxBufferSamples,
             .MaxBufferSamples = zdxHaptics_MaxBufferSamples};
    return zdxResult_Success;
}

// The runtime is not asked: with a session and the extension, the answer is a full buffer's worth
// of free samples, whatever was sent before.
zdxResult CompositorOpenXR::GetControllerHapticsState(zdxController /*controllerMask*/, zdxHapticsState* state) {
    PROFILE_SCOPE("Yot::Util::CompositorOpenXR::GetControllerHapticsState", 200);
    if (m_xrSession == XR_NULL_HANDLE) {
        return zdxResult_WrongState;
    }
    *state = {};
    if (!IsAvailable(Extension::ZQ_haptic_amplitude_envelope)) {
        return zdxResult_Failure;
    }
    state->FreeSamples = zdxHaptics_MaxBufferSamples;
    return zdxResult_Success;
}

zdxResult CompositorOpenXR::SetControllerHaptics(zdxController controllerMask, const zdxHapticsBuffer& buffer) {
    PROFILE_SCOPE("Yot::Util::CompositorOpenXR::SetControllerHaptics", 200);
    // A buffer that is too long gets WrongState, like a missing session. The limit also keeps the
    // conversion below within its array.
    if (m_xrSession == XR_NULL_HANDLE || buffer.SamplesCount > zdxHaptics_MaxBufferSamples) {
        return zdxResult_WrongState;
    }
    if (!IsAvailable(Extension::ZQ_haptic_amplitude_envelope)) {
        return zdxResult_Failure;
    }
    // A null pointer is fine for an empty buffer. A negative count has to be refused before the
    // cast to unsigned, which would make it huge.
    if (buffer.SamplesCount < 0 || (buffer.Samples == nullptr && buffer.SamplesCount > 0)) {
        return zdxResult_InvalidArgument;
    }
    float rate = 0;
    // Written as a negation so that NaN is refused along with 0 and below; the rate is the divisor
    // of the duration.
    if (GetControllerSampleRateHz(controllerMask, &rate) != zdxResult_Success || !(rate > 0)) {
        return zdxResult_Failure;
    }

    const auto count = static_cast<uint32_t>(buffer.SamplesCount);
    // Only the first `count` elements get a value, and no others are passed on.
    std::array<float, zdxHaptics_MaxBufferSamples> amplitudes;
    // Scales 0 to 255 onto 0 to 1, so 255 becomes 1.0 and 51 becomes 0.2, which keeps every value
    // within the range that the envelope setter demands.
    std::transform(buffer.Samples, buffer.Samples + count, amplitudes.begin(),
                   [](uint8_t sample) { return static_cast<float>(sample) / UINT8_MAX; });
    // The duration is the count over the rate: 100 samples at 500 Hz last 0.2 seconds. The array
    // is local and has to outlast this call, which passes its address to the runtime.
    return SetControllerHapticsAmplitudeEnvelope(controllerMask,
                                                 {static_cast<float>(count) / rate, count, amplitudes.data()});
}

}  // namespace Yot::Util
