// XR_KHR_visibility_mask: the lenses show an octagon and hide the four corners.
#pragma once

#include <optional>
#include <vector>

#include "util/compositoropenxr/runtime/openxr.h"

namespace Sim {

struct MaskMesh {
    std::vector<XrVector2f> vertices;  // tangents of the eye's view
    std::vector<uint32_t> indices;
};

struct VisibilityMask {
    std::optional<MaskMesh> scripted;  // for both eyes and every mask type
    uint32_t lastEye = 0;
    XrVisibilityMaskTypeKHR lastType{};
};

}  // namespace Sim
