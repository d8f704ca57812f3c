// The external cameras of mixed reality capture.
#pragma once

#include <vector>

#include "sim/headset/framework/pose.h"

namespace Sim {

struct ExternalCameras {
    // One on a tripod that faces the wearer, and one on top of the headset.
    std::vector<XrExternalCameraVELMORA> cameras{
        {.name = "Tripod",
         .intrinsics = {900'000'000'000, {-0.6f, 0.65f, 0.4f, -0.35f}, 0.1f, 100, {1920, 1080}},
         .extrinsics = {950'000'000'000,
                        XR_EXTERNAL_CAMERA_STATUS_CALIBRATED_BIT_VELMORA,
                        XR_EXTERNAL_CAMERA_ATTACHED_DEVICE_NONE_VELMORA,
                        {{0, 1, 0, 0}, {0, 0, -3}}}},
        {.name = "Head mount",
         .intrinsics = {900'000'000'000, {-0.9f, 0.9f, 0.7f, -0.7f}, 0.05f, 50, {1280, 960}},
         .extrinsics = {950'000'000'000,
                        XR_EXTERNAL_CAMERA_STATUS_CAPTURING_BIT_VELMORA,
                        XR_EXTERNAL_CAMERA_ATTACHED_DEVICE_HEADSET_VELMORA,
                        {kNoRotation, {0, 0.1f, -0.05f}}}}};
};

}  // namespace Sim
