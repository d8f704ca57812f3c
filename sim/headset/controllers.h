// The two controllers: where they are, what is pressed, and the interaction profiles under which they can appear.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "sim/headset/spaces.h"

namespace Sim {

// Arrays of two are indexed by side.
inline constexpr size_t kLeft = 0;
inline constexpr size_t kRight = 1;
inline constexpr std::array<std::string_view, 2> kHandPaths{"/user/hand/left", "/user/hand/right"};

// A controller can stand in for the models before it.
enum class ControllerModel { Simple, Standard, Pro };

// By model.
inline constexpr std::array kProfiles{"/interaction_profiles/khr/simple_controller",
                                      "/interaction_profiles/velmora/vextal_controller",
                                      "/interaction_profiles/quorvel/vextal_controller_pro"};

inline constexpr const char* kProExtension = "XR_ZQ_vextal_controller_pro";
inline constexpr const char* kProximityExtension = "XR_ZQ_vextal_controller_proximity";

struct Controller {
    std::optional<ControllerModel> model = ControllerModel::Pro;  // none while it is switched off
    std::optional<Location> scripted;  // its aim pose in the STAGE space; without it, it is held before the head
};

// The application sees a change of model or input after its next xrSyncActions.
struct Controllers {
    std::array<Controller, 2> sides;
    std::map<XrPath, float> inputs;   // what is not in here is at rest
    bool knowsMakersProfiles = true;  // another maker's runtime has the simple controller only
};

// For tests: `SetInput("/user/hand/left/input/x/click", 1)`.
void SetInput(const std::string& path, float value);
// Holds a controller still, with its aim pose at a pose of the LOCAL space.
void HoldController(size_t side, const XrPosef& inLocal);

// The rest is for features, under the lock.

// The side of a hand's user path, or of a path below it.
std::optional<size_t> SideOf(std::string_view path);
// Whether the model has such an input or output, with the extensions that are enabled.
bool HasComponent(ControllerModel model, std::string_view path);
// A controller's aim or grip pose in the STAGE space.
Location LocateController(size_t side, bool grip, XrTime time);

}  // namespace Sim
