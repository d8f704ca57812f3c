/*
 * Records what an application tells the controllers to play, without playing it. A request is
 * checked by its kind and turned into one Vibration, and then the action is resolved to sides and
 * to bound outputs, each of which gets its entry in State<Haptics>().playing. Stopping takes the
 * same way and erases the entries. The query of the sample rate reads the state and changes
 * nothing there.
 */
#include "sim/headset/haptics.h"

#include <algorithm>
#include <cmath>

#include "sim/headset/actions.h"
#include "sim/headset/framework/feature.h"
#include "sim/headset/instance.h"
#include "sim/headset/session.h"

namespace Sim {
namespace {

const Action& GetOutputAction(XrSession session, const XrHapticActionInfo* info) {
    return GetAttachedAction(session, Checked(info, XR_TYPE_HAPTIC_ACTION_INFO).action,
                             XR_ACTION_TYPE_VIBRATION_OUTPUT);
}

// Calls `visit(path)` for each output that the call means. Only a focused session reaches the controllers.
template <class Visit>
XrResult ForEachOutput(XrSession session, const XrHapticActionInfo* info, Visit visit) {
    // The action and the subaction path are resolved ahead of the focus test, so what they refuse
    // is refused in an unfocused session too.
    const Action& action = GetOutputAction(session, info);
    const std::array<bool, 2> selected = SelectSides(action, info->subactionPath);
    // XR_SESSION_NOT_FOCUSED is a success code in OpenXR. No output is visited then, so what was
    // playing stays recorded.
    if (Get<Session>(session).state != XR_SESSION_STATE_FOCUSED) {
        return XR_SESSION_NOT_FOCUSED;
    }
    for (const size_t side : {kLeft, kRight}) {
        if (selected[side]) {
            for (const XrPath output : BoundSources(action, side)) {
                visit(PathText(output));
            }
        }
    }
    return XR_SUCCESS;
}

// A NaN fails both comparisons and so is no amplitude.
bool IsAmplitude(float amplitude) {
    return amplitude >= 0 && amplitude <= 1;
}

XrResult ApplyHapticFeedback(XrSession session, const XrHapticActionInfo* info, const XrHapticBaseHeader* feedback) {
    // The type alone selects the branch below, and only then is the pointer cast to the full
    // structure.
    Vibration vibration{Checked(feedback).type};
    std::span<const float> samples;
    uint32_t* consumed = nullptr;
    if (vibration.type == XR_TYPE_HAPTIC_AMPLITUDE_ENVELOPE_VIBRATION_ZQ) {
        const auto& envelope = *reinterpret_cast<const XrHapticAmplitudeEnvelopeVibrationZQ*>(feedback);
        Require(IsEnabled(kEnvelopeExtension), "envelopes are not enabled");
        vibration.duration = envelope.duration;
        Require(envelope.duration >= 0, "a duration is negative");
        // The span still points into the application's memory. The samples are copied further
        // down, once per output.
        samples = CheckedArray(envelope.amplitudes, envelope.amplitudeCount);
        Require(std::ranges::all_of(samples, IsAmplitude), "an amplitude is not within 0 to 1");
    } else if (vibration.type == XR_TYPE_HAPTIC_PCM_VIBRATION_ZQ) {
        const auto& pcm = *reinterpret_cast<const XrHapticPcmVibrationZQ*>(feedback);
        Require(IsEnabled(kPcmExtension), "waveforms are not enabled");
        Require(pcm.append <= XR_TRUE, "append is not a boolean");
        vibration.frequency = pcm.sampleRate;
        vibration.append = pcm.append == XR_TRUE;
        Require(std::isfinite(pcm.sampleRate) && pcm.sampleRate > 0, "the sample rate is not positive");
        // Takes no more than the headset's buffer holds: of 10000 samples with a capacity of 4000,
        // the first 4000 are checked and stored, and samplesConsumed becomes 4000.
        samples = CheckedArray(pcm.buffer, std::min(pcm.bufferSize, State<Haptics>().bufferCapacity));
        Require(std::ranges::all_of(samples, [](float sample) { return std::isfinite(sample); }),
                "a sample is not finite");
        // Zeroed at once, so that a call that reaches no output reports that nothing was consumed.
        consumed = &Checked(pcm.samplesConsumed);
        *consumed = 0;
    } else {
        // Any other type ends up here too, and is held against XR_TYPE_HAPTIC_VIBRATION.
        const auto& plain = Checked(reinterpret_cast<const XrHapticVibration*>(feedback), XR_TYPE_HAPTIC_VIBRATION);
        Require(IsAmplitude(plain.amplitude), "the amplitude is not within 0 to 1");
        vibration = {plain.type, plain.duration, plain.frequency, plain.amplitude};
    }

    return ForEachOutput(session, info, [&](const std::string& output) {
        Vibration& playing = State<Haptics>().playing[output];
        playing = vibration;  // a copy, so that the samples' storage is kept
        // The samples replace the earlier ones even when append is set; the flag is only recorded.
        playing.samples.assign(samples.begin(), samples.end());
        if (consumed != nullptr) {
            *consumed = static_cast<uint32_t>(samples.size());
        }
    });
}

XrResult StopHapticFeedback(XrSession session, const XrHapticActionInfo* info) {
    return ForEachOutput(session, info, [](const std::string& output) { State<Haptics>().playing.erase(output); });
}

XrResult GetDeviceSampleRateZQ(XrSession session, const XrHapticActionInfo* info, XrDeviceSampleRateStateZQ* state) {
    const Action& action = GetOutputAction(session, info);
    // One rate has to answer the call, so the left side wins when both are selected.
    const size_t side = SelectSides(action, info->subactionPath)[kLeft] ? kLeft : kRight;
    Checked(state, XR_TYPE_DEVICE_SAMPLE_RATE_STATE_ZQ).sampleRate = State<Haptics>().sampleRates[side];
    return XR_SUCCESS;
}

// ApplyHapticFeedback is a core entry, which is why it tests itself whether the extension of an
// envelope or a waveform is enabled.
SIM_FEATURE {
    AddExtension(kEnvelopeExtension);
    AddExtension(kPcmExtension);
    SIM_ENTRY(ApplyHapticFeedback, kCore);
    SIM_ENTRY(StopHapticFeedback, kCore);
    SIM_ENTRY(GetDeviceSampleRateZQ, kPcmExtension);
}

}  // namespace
}  // namespace Sim
