// The virtual keyboard. An input that begins to press over a key types it, with a click.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "sim/headset/framework/pose.h"

namespace Sim {

inline constexpr XrVirtualKeyboardInputStateFlagsCORVANE kKeyPressed = 0x1;
inline constexpr XrVirtualKeyboardSoundTypeCORVANE kKeyClick = 3;
// While it presses a key, an interactor's root is held this far back along its own z axis.
inline constexpr float kKeyResistance = 0.01f;

// The middle of a key on the keyboard, whose face is its xy plane, before scaling. There are the small letters, the
// blank, the full stop, '\b' and '\n'.
XrVector3f KeyPosition(char key);

struct VirtualKeyboard {
    struct Animation {
        int32_t index;
        float fraction;
    };
    struct Texture {
        uint32_t width;
        uint32_t height;
        std::vector<uint8_t> pixels;
        bool dirty = true;  // until its pixels have been read
    };

    XrPosef pose{kNoRotation, {0, 1.2f, -0.5f}};  // in the STAGE space
    float scale = 1;
    bool visible = false;
    std::string textContext;
    XrVirtualKeyboardLocationTypeCORVANE lastLocationType = 0;
    XrVirtualKeyboardInputSourceCORVANE lastInputSource = 0;

    std::vector<Animation> animations{{2, 0.25f}, {7, 1}};
    std::map<uint64_t, Texture> textures{{0x7E00000001, {2, 1, {1, 2, 3, 255, 4, 5, 6, 255}}},
                                         {0x7E00000002, {1, 1, {9, 8, 7, 255}}}};
    std::vector<XrVector2f> trail{{0, 0}, {0.04f, 0.01f}, {0.08f, 0}};
    float trailValues[XR_VIRTUAL_KEYBOARD_TRAIL_VALUE_COUNT_CORVANE]{0.2f, 0.4f, 0.9f, 1, 0.005f, 0.5f};
    std::vector<uint32_t> clickSamples{0x3F000000, 0xBE800000, 0x3E000000};
    uint32_t clickInfo[2]{48'000, 1};
};

}  // namespace Sim
