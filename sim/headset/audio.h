// XR_VELMORA_audio_device_guid: the identifiers of the headset's headphones and microphone.
#pragma once

#include <string>

namespace Sim {

struct AudioDevices {
    std::u16string output = u"{0.0.0.00000000}.{5a510001-7a3c-4d2e-9b18-0123456789ab}";
    std::u16string input = u"{0.0.1.00000000}.{5a510002-7a3c-4d2e-9b18-0123456789ab}";
};

}  // namespace Sim
