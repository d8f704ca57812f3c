// Camera passthrough: its layers, their styles, and the meshes that they are projected onto.
#pragma once

#include <optional>
#include <vector>

#include "util/compositoropenxr/runtime/openxr.h"

namespace Sim {

struct Passthrough {
    bool supported = true;
    XrPassthroughCapabilityFlagsZQ capabilities = 0x3;
};

struct TriangleMesh {
    std::vector<XrVector3f> vertices;
    std::vector<uint32_t> indices;
};

// A geometry instance. It stays where it was put on the stage, also when its base space moves afterwards.
struct PassthroughSurface {
    TriangleMesh mesh;
    XrPosef onStage{};
    XrVector3f scale{};
    XrTime movedAt = 0;  // the time of its latest transform; 0 before the first
};

struct PassthroughStyle {
    float opacity = 1;
    XrColor4f edgeColor{};
    XrStructureType colorMapType = XR_TYPE_UNKNOWN;
    std::vector<uint8_t> colorMap;  // what follows that structure's header
};

struct PassthroughLayerReport {
    XrPassthroughLayerPurposeZQ purpose = 0;
    bool running = false;  // the layer is resumed and the cameras are started
    PassthroughStyle style;
    std::optional<XrPassthroughKeyboardHandsIntensityZQ> handsIntensity;
    std::vector<PassthroughSurface> surfaces;
};

// For tests.
bool PassthroughCamerasRun();
// The live layers, oldest first.
std::vector<PassthroughLayerReport> PassthroughLayers();
// What the wearer sees: those among the last frame's layers that are running, in the frame's order.
std::vector<PassthroughLayerReport> ShownPassthroughLayers();

}  // namespace Sim
