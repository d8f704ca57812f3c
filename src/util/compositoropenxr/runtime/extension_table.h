// The instance extensions that the library knows, and which of them it may use. Written on the start-up paths only.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "util/compositoropenxr/runtime/openxr.h"

// In the order in which they are enabled.
#define OPENXR_EXTENSIONS(X)                  \
    X(KHR_D3D11_enable)                       \
    X(KHR_D3D12_enable)                       \
    X(KHR_vulkan_enable)                      \
    X(EXT_performance_settings)               \
    X(KHR_composition_layer_color_scale_bias) \
    X(EXT_hand_tracking)                      \
    X(ZQ_hand_tracking_mesh)                  \
    X(ZQ_hand_tracking_aim)                   \
    X(ZQ_hand_tracking_capsules)              \
    X(ZQ_display_refresh_rate)                \
    X(ZQ_color_space)                         \
    X(ZQ_swapchain_update_state)              \
    X(ZQ_swapchain_update_state_vulkan)       \
    X(ZQ_foveation)                           \
    X(ZQ_foveation_configuration)             \
    X(ZQ_foveation_vulkan)                    \
    X(CORVANE_vulkan_swapchain_create_info)   \
    X(CORVANE_foveation_eye_tracked)          \
    X(KHR_composition_layer_depth)            \
    X(KHR_visibility_mask)                    \
    X(KHR_composition_layer_cylinder)         \
    X(KHR_composition_layer_cube)             \
    X(KHR_composition_layer_equirect2)        \
    X(KHR_convert_timespec_time)              \
    X(ZQ_passthrough)                         \
    X(ZQ_triangle_mesh)                       \
    X(ZQ_passthrough_keyboard_hands)          \
    X(VELMORA_audio_device_guid)              \
    X(VELMORA_external_camera)                \
    X(ZQ_keyboard_tracking)                   \
    X(ZQ_render_model)                        \
    X(CORVANEX1_virtual_keyboard)             \
    X(ZQ_scene)                               \
    X(ZQ_spatial_entity)                      \
    X(ZQ_spatial_entity_container)            \
    X(ZQ_spatial_entity_query)                \
    X(ZQ_spatial_entity_storage)              \
    X(ZQ_spatial_entity_storage_batch)        \
    X(ZQ_spatial_entity_sharing)              \
    X(ZQ_spatial_entity_user)                 \
    X(ZQ_face_tracking)                       \
    X(ZQ_eye_tracking_social)                 \
    X(ZQ_body_tracking)                       \
    X(ZQ_vextal_controller_pro)               \
    X(ZQ_vextal_controller_proximity)         \
    X(ZQ_haptic_amplitude_envelope)           \
    X(ZQ_haptic_pcm)                          \
    X(CORVANE_performance_metrics)

namespace Yot::Util {

enum class Extension {
#define X(name) name,
    OPENXR_EXTENSIONS(X)
#undef X
};

/// In the order in which the probe instance enables them.
inline constexpr Extension kGraphicsExtensions[] = {Extension::KHR_vulkan_enable, Extension::KHR_D3D11_enable,
                                                    Extension::KHR_D3D12_enable};

/// From name to specification version.
using ExtensionVersions = std::map<std::string, uint32_t, std::less<>>;

const char* ExtensionName(Extension extension);
bool IsAvailable(Extension extension);
/// 0 when the runtime gave none.
uint32_t SpecVersion(Extension extension);

/// Makes exactly the known extensions among `offered` available.
void UpdateExtensionAvailability(const ExtensionVersions& offered);

/// Makes all that the runtime offers available, and logs its list.
void RefreshAvailableExtensions();

/// Makes only the runtime's graphics extensions available, until the engine says what it enables.
void RefreshGraphicsExtensions();

/// Logs the extensions of an API layer.
XrResult LogApiLayerExtensions(const char* layerName);

std::vector<const char*> BuildEnabledExtensionList();

}  // namespace Yot::Util
