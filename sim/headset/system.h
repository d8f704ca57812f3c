// The device: its name, its abilities and its two displays.
#pragma once

#include <string>
#include <vector>

#include "util/compositoropenxr/runtime/openxr.h"

namespace Sim {

inline constexpr XrSystemId kSystemId = 0x5157;
inline constexpr uint32_t kMaxImageSize = 4096;
inline constexpr uint32_t kMaxSampleCount = 4;
// Twice the usual number, as a layer that each eye sees in its own way takes two.
inline constexpr uint32_t kMaxLayerCount = 64;

struct System {
    std::string name = "Corvane Tandra Pro";
    bool connected = true;
    bool tracksOrientation = true;
    bool tracksPosition = true;
    std::vector<XrViewConfigurationType> viewConfigurations{XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO};
    uint32_t viewCount = 2;
    XrExtent2Di recommendedSize{400, 432};  // small, because the tests render in software
};

// Refuses the call unless these are the live instance and its system.
void CheckSystem(XrInstance instance, XrSystemId systemId);
void CheckViewConfiguration(XrViewConfigurationType type);

// For features: `fill` is given the structure of that type whenever xrGetSystemProperties finds one in its chain and
// the extension is enabled.
void AddSystemProperties(XrStructureType type, const char* extension, void (*fill)(void* structure));

}  // namespace Sim
