// Composition layers: their checks, and the copies that the headset keeps of them.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <optional>

#include "sim/headset/framework/violations.h"
#include "sim/headset/swapchain.h"

namespace Sim {

struct ProjectionView {
    XrPosef pose{};
    XrFovf fov{};
    SubImage image;
    std::optional<XrCompositionLayerDepthInfoKHR> depth;
};

struct Layer {
    XrStructureType type = XR_TYPE_UNKNOWN;
    XrCompositionLayerFlags flags = 0;
    XrSpace space = XR_NULL_HANDLE;
    std::optional<XrReferenceSpaceType> spaceType;
    std::optional<XrCompositionLayerColorScaleBiasKHR> colorScaleBias;
    SubImage image;                       // of a quad, cylinder, cube or equirect layer
    std::array<ProjectionView, 2> views;  // of a projection layer
    std::array<std::byte, 160> bytes{};

    // The structure as it was handed over, such as XrCompositionLayerQuad. Do not follow its pointers.
    template <class T>
    T As() const {
        static_assert(sizeof(T) <= sizeof(bytes));
        T structure;
        std::memcpy(&structure, bytes.data(), sizeof(T));
        return structure;
    }
};

// Checks a layer of xrEndFrame and copies it.
Layer ReceiveLayer(const XrCompositionLayerBaseHeader* header);

namespace Detail {
void AddLayerType(XrStructureType type, const char* extension, size_t size, void (*receive)(Layer&));
}

// For features: accepts layers of a type while the extension is enabled. `receive` gets the copy with its type, flags
// and bytes filled in, and refuses what is wrong with it. It must check the space itself, if the type needs one.
template <class T>
void AddLayerType(XrStructureType type, const char* extension, void (*receive)(Layer&)) {
    static_assert(sizeof(T) <= sizeof(Layer::bytes));
    Detail::AddLayerType(type, extension, sizeof(T), receive);
}

}  // namespace Sim
