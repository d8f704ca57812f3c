// Hand tracking, with its gestures, mesh and capsules.
#pragma once

#include <array>
#include <optional>

#include "sim/headset/controllers.h"
#include "sim/headset/hand_model.h"

namespace Sim {

struct Hand {
    explicit Hand(size_t side) : mesh(BuildHandMesh(side)) {}

    bool tracked = true;
    std::optional<XrPosef> wrist;  // in the STAGE space; without it the hand is held before the head
    HandShape shape{{0.1f, 0.2f, 0.25f, 0.3f, 0.35f}, 0.05f, 0.2f};
    std::array<XrSpaceLocationFlags, XR_HAND_JOINT_COUNT_EXT> lostFlags{};  // what each joint lacks of kPoseTracked
    XrHandTrackingAimFlagsZQ aimStatus = XR_HAND_TRACKING_AIM_COMPUTED_BIT_ZQ | XR_HAND_TRACKING_AIM_VALID_BIT_ZQ;
    std::array<float, 4> pinchStrengths{};  // index finger first
    float scale = 1;
    HandMesh mesh;

    // What the latest xrLocateHandJointsEXT answered.
    HandPoses lastJoints{};
    XrPosef lastAim{};
    XrTime lastLocatedAt = 0;
};

struct Hands {
    bool supported = true;
    std::array<Hand, 2> sides{Hand(kLeft), Hand(kRight)};
};

// For tests: neither hand is tracked, so the hand nodes are the controllers.
void HideHands();

}  // namespace Sim
