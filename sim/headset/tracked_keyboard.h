// The physical keyboard that lies on the desk.
#pragma once

#include "sim/headset/spaces.h"

namespace Sim {

struct TrackedKeyboard {
    bool supported = true;
    XrKeyboardDescriptionZQ description{
        0x4B00000001, {0.43f, 0.02f, 0.13f}, XR_KEYBOARD_TRACKING_EXISTS_BIT_ZQ, "Simulated keyboard"};
    Location location{{kNoRotation, {0, 0.76f, -0.9f}}};  // in the STAGE space
    XrFlags64 lastQueryFlags = 0;
};

}  // namespace Sim
