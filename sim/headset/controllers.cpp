/*
 * Decides which inputs and outputs each controller model has and where each controller is. Tests
 * write the shared Controllers state through SetInput and HoldController, which take it by Script;
 * features read it by State. Component paths are split into a hand and a remainder, and the
 * remainder is looked up in the lists below.
 */
#include "sim/headset/controllers.h"

#include "sim/headset/framework/feature.h"
#include "sim/headset/instance.h"

namespace Sim {
namespace {

using Components = std::initializer_list<std::string_view>;

const Components kOnEveryModel{"/input/aim/pose", "/input/grip/pose", "/output/haptic"};
const Components kOnSimple{"/input/select/click", "/input/menu/click"};
const Components kOnLeft{"/input/x/click", "/input/x/touch", "/input/y/click", "/input/y/touch", "/input/menu/click"};
const Components kOnRight{"/input/a/click", "/input/a/touch", "/input/b/click", "/input/b/touch",
                          "/input/system/click"};
const Components kOnBothSides{"/input/squeeze/value",    "/input/trigger/value",  "/input/trigger/touch",
                              "/input/thumbstick/x",     "/input/thumbstick/y",   "/input/thumbstick/click",
                              "/input/thumbstick/touch", "/input/thumbrest/touch"};
const Components kOnPro{"/input/thumbrest/force",  "/input/stylus_zq/force",    "/input/trigger/curl_zq",
                        "/input/trigger/slide_zq", "/output/trigger_haptic_zq", "/output/thumb_haptic_zq"};
const Components kProximitySensors{"/input/trigger/proximity_zq", "/input/thumb_zq/proximity_zq"};

SIM_FEATURE {
    AddExtension(kProExtension);
    AddExtension(kProximityExtension);
}

}  // namespace

void SetInput(const std::string& path, float value) {
    Script<Controllers>()->inputs[ToPath(path)] = value;
}

void HoldController(size_t side, const XrPosef& inLocal) {
    // The pose is converted from LOCAL here, once, and at refuses a side other than 0 or 1 by
    // throwing.
    Script<Controllers>()->sides.at(side).scripted = Location{FromLocal(inLocal)};
}

std::optional<size_t> SideOf(std::string_view path) {
    for (const size_t side : {kLeft, kRight}) {
        const std::string_view hand = kHandPaths[side];
        // The prefix must end at a slash or at the end of the path; otherwise "/user/hand/left2"
        // would count as the left hand.
        if (path.starts_with(hand) && (path.size() == hand.size() || path[hand.size()] == '/')) {
            return side;
        }
    }
    return std::nullopt;
}

bool HasComponent(ControllerModel model, std::string_view path) {
    const std::optional<size_t> side = SideOf(path);
    if (!side) {
        return false;
    }
    // Cuts off the hand's path: "/user/hand/left/input/x/click" leaves "/input/x/click". A bare
    // hand path leaves an empty text, which is in no list.
    const auto among = [component = path.substr(kHandPaths[*side].size())](Components components) {
        return std::find(components.begin(), components.end(), component) != components.end();
    };
    if (model == ControllerModel::Simple) {
        return among(kOnEveryModel) || among(kOnSimple);
    }
    const bool pro = model == ControllerModel::Pro;
    // The side picks the face buttons, so x on the right hand is refused for either model. The
    // proximity sensors come with Pro itself, while Standard has them only when their extension is
    // enabled.
    return among(kOnEveryModel) || among(kOnBothSides) || among(side == kLeft ? kOnLeft : kOnRight) ||
           (pro && among(kOnPro)) || ((pro || IsEnabled(kProximityExtension)) && among(kProximitySensors));
}

Location LocateController(size_t side, bool grip, XrTime time) {
    // In metres along the aim pose's own axes: the grip is 2 cm below it and 9 cm behind it.
    constexpr XrPosef kGripFromAim{kNoRotation, {0, -0.02f, 0.09f}};
    const std::optional<Location>& scripted = State<Controllers>().sides[side].scripted;
    // A scripted pose is the same at every time. Without one, the controller moves with the head,
    // 20 cm to its side, 40 cm below and 35 cm in front.
    const Location aim =
        scripted ? *scripted : Attached(LocateHead(time), {kNoRotation, {side == kLeft ? -0.2f : 0.2f, -0.4f, -0.35f}});
    return grip ? Attached(aim, kGripFromAim) : aim;
}

}  // namespace Sim
