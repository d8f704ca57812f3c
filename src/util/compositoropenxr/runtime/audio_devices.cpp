#include <cstring>

#include "platform/platform.h"
#include "util/base/text.h"
#include "util/compositoropenxr/compositor_openxr.h"

namespace Yot::Util {
namespace {

using DeviceString = char16_t[XR_AUDIO_DEVICE_STRING_SIZE_VELMORA];

/// What the engine is handed pointers to. They stay valid for the life of the library.
struct AudioDevice {
    Platform::Guid guid;
    DeviceString text{};
};

Guarded<AudioDevice> g_audioOut;
Guarded<AudioDevice> g_audioIn;

/// The whole text, or else what stands in the braces at its end.
std::optional<Platform::Guid> ParseDeviceGuid(std::u16string_view text) {
    std::optional<Platform::Guid> guid = Platform::ParseGuid(text);
    if (!guid && text.size() >= 2 && text.back() == u'}') {
        text.remove_suffix(1);
        const size_t brace = text.rfind(u'{');
        guid = Platform::ParseGuid(brace != std::u16string_view::npos ? text.substr(brace + 1) : text);
    }
    return guid;
}

zdxResult PublishGuid(const char* operation, const DeviceString& text, AudioDevice& device, void** out) {
    const std::optional<Platform::Guid> guid = ParseDeviceGuid(FieldText(text));
    if (!guid) {
        LOG_ERROR("CompositorOpenXR::%s(): Unable to create GUID", operation);
        return zdxResult_OperationFailed;
    }
    device.guid = *guid;
    *out = device.guid != Platform::Guid() ? &device.guid : nullptr;
    return zdxResult_Success;
}

zdxResult PublishText(const char* /*operation*/, const DeviceString& text, AudioDevice& device, void** out) {
    std::memcpy(device.text, text, sizeof(text) - sizeof(char16_t));  // the last unit stays a terminator
    *out = device.text[0] != u'\0' ? device.text : nullptr;
    return zdxResult_Success;
}

template <class Query>
zdxResult GetAudioDevice(const char* operation, Guarded<AudioDevice>& device, decltype(&PublishText) publish,
                         void** out, Query&& query) {
    if (!IsAvailable(Extension::VELMORA_audio_device_guid)) {
        LOG_ERROR("CompositorOpenXR::%s(): XR_VELMORA_audio_device_guid not activated", operation);
        return zdxResult_WrongState;
    }
    DeviceString text{};
    if (XR_FAILED(query(text))) {
        *out = nullptr;
        return zdxResult_OperationFailed;
    }
    return publish(operation, text, *device.Lock(), out);
}

}  // namespace

zdxResult CompositorOpenXR::GetAudioOutId(void** guid) const {
    return GetAudioDevice("GetAudioOutId", g_audioOut, PublishGuid, guid, [&](char16_t* deviceOutStrBuffer) {
        return CHECK_XR_ONCE_AS("xrGetAudioOutputDeviceGuidVelmora(compositor->m_xrInstance, deviceOutStrBuffer)",
                                xrGetAudioOutputDeviceGuidVelmora(m_xrInstance, deviceOutStrBuffer));
    });
}

zdxResult CompositorOpenXR::GetAudioInId(void** guid) const {
    return GetAudioDevice("GetAudioInId", g_audioIn, PublishGuid, guid, [&](char16_t* deviceInStrBuffer) {
        return CHECK_XR_ONCE_AS("xrGetAudioInputDeviceGuidVelmora(compositor->m_xrInstance, deviceInStrBuffer)",
                                xrGetAudioInputDeviceGuidVelmora(m_xrInstance, deviceInStrBuffer));
    });
}

zdxResult CompositorOpenXR::GetAudioOutDeviceId(void** text) const {
    return GetAudioDevice("GetAudioOutDeviceId", g_audioOut, PublishText, text, [&](char16_t* deviceOutStrBuffer) {
        return CHECK_XR_ONCE_AS("xrGetAudioOutputDeviceGuidVelmora(compositor->m_xrInstance, deviceOutStrBuffer)",
                                xrGetAudioOutputDeviceGuidVelmora(m_xrInstance, deviceOutStrBuffer));
    });
}

zdxResult CompositorOpenXR::GetAudioInDeviceId(void** text) const {
    return GetAudioDevice("GetAudioInDeviceId", g_audioIn, PublishText, text, [&](char16_t* deviceInStrBuffer) {
        return CHECK_XR_ONCE_AS("xrGetAudioInputDeviceGuidVelmora(compositor->m_xrInstance, deviceInStrBuffer)",
                                xrGetAudioInputDeviceGuidVelmora(m_xrInstance, deviceInStrBuffer));
    });
}

}  // namespace Yot::Util
