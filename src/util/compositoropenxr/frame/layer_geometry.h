// From a layer submit to OpenXR's composition layers: arithmetic only, no runtime.
#pragma once

#include <zendrix/layers.h>

#include "util/compositoropenxr/runtime/openxr.h"

namespace Yot::Util {

/// What one eye's composition layer needs beside the submit.
struct EyeLayerTarget {
    zdxEye eye = zdxEye_Left;
    const void* next = nullptr;
    XrCompositionLayerFlags flags = 0;
    XrSpace space = XR_NULL_HANDLE;
    XrSwapchainSubImage subImage{};
};

/// `layerIndex` is the submit's position in the frame.
XrCompositionLayerFlags CalculateLayerFlags(zdxShape shape, const zdxLayerSubmit& submit, size_t layerIndex,
                                            bool eyeFovPremultiplied);

/// The pixels to show: the eye's viewport, narrowed to its normalized rectangle when the submit has those.
XrRect2Di CalculateImageRect(const zdxLayerSubmit& submit, zdxEye eye);

XrCompositionLayerProjectionView CalculateProjectionView(const zdxLayerSubmit& submit, const EyeLayerTarget& target,
                                                         const XrPosef& viewPose);
XrCompositionLayerDepthInfoKHR CalculateDepthInfo(const zdxLayerSubmit& submit, const XrSwapchainSubImage& subImage);

// With normalized rectangles, each of these shrinks and moves the shape so that the part shown stays where it would be
// on the whole shape.
XrCompositionLayerQuad CalculateQuadLayer(const zdxLayerSubmit& submit, const EyeLayerTarget& target);
XrCompositionLayerCylinderKHR CalculateCylinderLayer(const zdxLayerSubmit& submit, const EyeLayerTarget& target);
XrCompositionLayerEquirect2KHR CalculateEquirectLayer(const zdxLayerSubmit& submit, const EyeLayerTarget& target);

XrCompositionLayerCubeKHR CalculateCubeLayer(const zdxLayerSubmit& submit, const EyeLayerTarget& target);

}  // namespace Yot::Util
