/*
 * Copies the headset's two audio device identifiers, both held in the shared AudioDevices state,
 * into the application's buffers; one template serves both calls.
 */
#include "sim/headset/audio.h"

#include "sim/headset/framework/feature.h"
#include "sim/headset/instance.h"

namespace Sim {
namespace {

constexpr const char* kExtension = "XR_VELMORA_audio_device_guid";

template <std::u16string AudioDevices::*Device>
XrResult GetDeviceGuid(XrInstance instance, char16_t* buffer) {
    Get<Instance>(instance);
    const std::u16string& text = State<AudioDevices>().*Device;
    // copy returns how many characters it wrote, so the terminator lands right behind them. A
    // longer text is cut to leave it room.
    buffer[text.copy(&Checked(buffer), XR_AUDIO_DEVICE_STRING_SIZE_VELMORA - 1)] = u'\0';
    return XR_SUCCESS;
}

constexpr auto GetAudioOutputDeviceGuidVelmora = GetDeviceGuid<&AudioDevices::output>;
constexpr auto GetAudioInputDeviceGuidVelmora = GetDeviceGuid<&AudioDevices::input>;

SIM_FEATURE {
    AddExtension(kExtension);
    SIM_ENTRY(GetAudioOutputDeviceGuidVelmora, kExtension);
    SIM_ENTRY(GetAudioInputDeviceGuidVelmora, kExtension);
}

}  // namespace
}  // namespace Sim
