// What the controllers were told to play.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "util/compositoropenxr/runtime/openxr.h"

namespace Sim {

inline constexpr const char* kEnvelopeExtension = "XR_ZQ_haptic_amplitude_envelope";
inline constexpr const char* kPcmExtension = "XR_ZQ_haptic_pcm";

// Fields that the kind of vibration does not have are zero.
struct Vibration {
    XrStructureType type = XR_TYPE_UNKNOWN;
    XrDuration duration = 0;
    float frequency = 0;  // a waveform's sample rate
    float amplitude = 0;
    bool append = false;
    std::vector<float> samples;
};

struct Haptics {
    std::map<std::string, Vibration> playing;  // the latest for each output, such as "/user/hand/left/output/haptic"
    float sampleRates[2] = {2000, 2000};       // by side
    uint32_t bufferCapacity = 4000;            // how many samples of a waveform are taken at once
};

}  // namespace Sim
