// The models of the controllers and the keyboards.
#pragma once

#include <string>
#include <vector>

#include "util/compositoropenxr/runtime/openxr.h"

namespace Sim {

inline constexpr uint32_t kModelVendorId = 0x5A52;
inline constexpr XrRenderModelKeyZQ kVirtualKeyboardModelKey = 0x3D00000004;

struct RenderModel {
    std::string path;
    std::string name;  // one that fills its field gets no terminator
    XrRenderModelKeyZQ key = 0;
    uint32_t version = 1;
};

struct RenderModels {
    bool supported = true;
    std::vector<RenderModel> models{
        {"/model_zq/controller/left", "Left controller", 0x3D00000001},
        {"/model_zq/controller/right", "Right controller", 0x3D00000002},
        {"/model_zq/keyboard/tracked", "Tracked keyboard", 0x3D00000003},
        {"/model_zq/keyboard/virtual", "Virtual keyboard", kVirtualKeyboardModelKey},
    };
    XrRenderModelFlagsZQ lastRequestedFormats = 0;
};

// What loading the model gives: a binary glTF file with one node of the model's name.
std::string ModelData(const RenderModel& model);

}  // namespace Sim
