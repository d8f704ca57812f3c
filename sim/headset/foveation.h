// Foveation profiles, eye-tracked foveation, and the updates of a swapchain's state.
// What was applied to a swapchain is in its SwapchainReport.
#pragma once

#include <array>
#include <optional>

#include "sim/headset/swapchain.h"

namespace Sim {

struct Foveation {
    bool supportsEyeTracking = true;
    std::optional<std::array<XrVector2f, 2>> centers = std::array<XrVector2f, 2>{{{0.1f, -0.05f}, {-0.1f, -0.05f}}};
    std::optional<FoveationSettings> lastCreated;
};

}  // namespace Sim
