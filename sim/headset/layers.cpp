/*
 * Checks the composition layers of a frame and copies each into a Layer that no longer needs the
 * application's memory. A table maps a structure type to its extension, its size and a function
 * for what is special to it; features fill the table through AddLayerType. ReceiveLayer looks the
 * type up, does the checks common to all types, copies the structure and then lets that function
 * finish the Layer. Whatever is wrong refuses the call on the way.
 */
#include "sim/headset/layers.h"

#include <map>

#include "sim/headset/framework/feature.h"
#include "sim/headset/spaces.h"

namespace Sim {
namespace {

// The size is how many bytes ReceiveLayer copies from the application, and `receive` completes the
// Layer after that.
struct LayerType {
    const char* extension;
    size_t size;
    void (*receive)(Layer&);
};

using LayerTypes = std::map<XrStructureType, LayerType>;

constexpr XrCompositionLayerFlags kKnownFlags = XR_COMPOSITION_LAYER_CORRECT_CHROMATIC_ABERRATION_BIT |
                                                XR_COMPOSITION_LAYER_BLEND_TEXTURE_SOURCE_ALPHA_BIT |
                                                XR_COMPOSITION_LAYER_UNPREMULTIPLIED_ALPHA_BIT;

// A structure of an extension may be chained only when the application has enabled the extension.
void CheckChainedExtensions(const void* next) {
    // Only the types listed here are tested; a chained structure of another type passes.
    static const std::map<XrStructureType, const char*> kChainedTypes{
        {XR_TYPE_COMPOSITION_LAYER_COLOR_SCALE_BIAS_KHR, XR_KHR_COMPOSITION_LAYER_COLOR_SCALE_BIAS_EXTENSION_NAME},
        {XR_TYPE_COMPOSITION_LAYER_DEPTH_INFO_KHR, XR_KHR_COMPOSITION_LAYER_DEPTH_EXTENSION_NAME},
    };
    // Each structure in an OpenXR chain begins with type and next, so the chain can be walked
    // without knowing the rest.
    for (const auto* link = static_cast<const XrBaseInStructure*>(next); link != nullptr; link = link->next) {
        if (const auto known = kChainedTypes.find(link->type); known != kChainedTypes.end()) {
            Require(IsEnabled(known->second), "a layer chains a structure of an extension that is not enabled");
        }
    }
}

void CheckFinite(std::initializer_list<float> values) {
    Require(std::all_of(values.begin(), values.end(), [](float value) { return std::isfinite(value); }),
            "a size or an angle of a layer is not finite");
}

void CheckEyeVisibility(XrEyeVisibility visibility) {
    // Relies on both, left and right being consecutive values.
    Require(visibility >= XR_EYE_VISIBILITY_BOTH && visibility <= XR_EYE_VISIBILITY_RIGHT,
            "the eye visibility is unknown");
}

// Near may lie beyond far, as with a reversed depth buffer: an infinite near distance with a far
// one of 0.1 passes.
XrCompositionLayerDepthInfoKHR ReceiveDepth(const XrCompositionLayerDepthInfoKHR& depth) {
    ReceiveImage(depth.subImage, ImageUse::Depth);
    Require(depth.minDepth >= 0 && depth.minDepth < depth.maxDepth && depth.maxDepth <= 1,
            "the depth range is not within 0 to 1");
    // Positive distances, which may be infinite; a NaN fails too.
    Require(depth.nearZ > 0 && depth.farZ > 0 && depth.nearZ != depth.farZ,
            "the depth's near and far distances are not positive, or equal");
    return depth;
}

void ReceiveProjection(Layer& layer) {
    // The copy still holds the application's pointers. The views may be read through them here
    // because xrEndFrame has not returned yet; later only layer.views may be used.
    const auto projection = layer.As<XrCompositionLayerProjection>();
    Get<Space>(layer.space);
    // Has to precede the loop, which reads two views whatever the count says.
    Require(projection.viewCount == layer.views.size(), "a projection layer has not two views");
    for (size_t eye = 0; eye < layer.views.size(); ++eye) {
        const auto& view = Checked(&Checked(projection.views) + eye, XR_TYPE_COMPOSITION_LAYER_PROJECTION_VIEW);
        CheckFinite({view.fov.angleLeft, view.fov.angleRight, view.fov.angleUp, view.fov.angleDown});
        // This resets the view's depth to none, so depth has to be stored after it.
        layer.views[eye] = {CheckedPose(view.pose), view.fov, ReceiveImage(view.subImage, ImageUse::Color)};
        // Each view has a chain of its own, which the check of the layer's chain in ReceiveLayer
        // does not reach.
        CheckChainedExtensions(view.next);
        if (const auto* depth = FindInChain<const XrCompositionLayerDepthInfoKHR>(
                view.next, XR_TYPE_COMPOSITION_LAYER_DEPTH_INFO_KHR)) {
            layer.views[eye].depth = ReceiveDepth(*depth);
        }
    }
}

// What quads, cylinders and equirect layers have in common.
template <class T>
T ReceiveSurface(Layer& layer) {
    // Returns the typed copy so that the caller can check the sizes and angles that only its type
    // has.
    const T surface = layer.As<T>();
    Get<Space>(layer.space);
    CheckEyeVisibility(surface.eyeVisibility);
    // Called for its check alone; the pose itself stays in layer.bytes.
    CheckedPose(surface.pose);
    layer.image = ReceiveImage(surface.subImage, ImageUse::Color);
    return surface;
}

void ReceiveQuad(Layer& layer) {
    const auto quad = ReceiveSurface<XrCompositionLayerQuad>(layer);
    CheckFinite({quad.size.width, quad.size.height});
}

void ReceiveCylinder(Layer& layer) {
    const auto cylinder = ReceiveSurface<XrCompositionLayerCylinderKHR>(layer);
    // The radius is left out because it may be infinite.
    CheckFinite({cylinder.centralAngle, cylinder.aspectRatio});
    // A radius of 0 or infinity is a cylinder of infinite radius.
    Require(!std::isnan(cylinder.radius) && cylinder.radius >= 0, "a cylinder's radius is negative or not a number");
    // An angle of 0 passes, an aspect ratio of 0 does not.
    Require(cylinder.centralAngle >= 0 && cylinder.aspectRatio > 0,
            "a cylinder's angle is negative, or its aspect ratio not positive");
}

void ReceiveEquirect(Layer& layer) {
    const auto equirect = ReceiveSurface<XrCompositionLayerEquirect2KHR>(layer);
    CheckFinite({equirect.centralHorizontalAngle, equirect.upperVerticalAngle, equirect.lowerVerticalAngle});
}

void ReceiveCube(Layer& layer) {
    // A cube has an orientation but no position, and a swapchain but no rectangle, so
    // ReceiveSurface does not fit it.
    const auto cube = layer.As<XrCompositionLayerCubeKHR>();
    Get<Space>(layer.space);
    CheckEyeVisibility(cube.eyeVisibility);
    // A zero position completes the pose, so that the common check can judge the orientation.
    CheckedPose({cube.orientation, {}});
    layer.image = ReceiveImage({cube.swapchain, {}, cube.imageArrayIndex}, ImageUse::Cube);
}

// Colour scale and bias, and depth, are chained to layers and are no layers themselves, so they
// are added as extensions without a layer type.
SIM_FEATURE {
    AddExtension(XR_KHR_COMPOSITION_LAYER_COLOR_SCALE_BIAS_EXTENSION_NAME);
    AddExtension(XR_KHR_COMPOSITION_LAYER_CUBE_EXTENSION_NAME);
    AddExtension(XR_KHR_COMPOSITION_LAYER_CYLINDER_EXTENSION_NAME);
    AddExtension(XR_KHR_COMPOSITION_LAYER_DEPTH_EXTENSION_NAME);
    AddExtension(XR_KHR_COMPOSITION_LAYER_EQUIRECT2_EXTENSION_NAME);
    AddLayerType<XrCompositionLayerProjection>(XR_TYPE_COMPOSITION_LAYER_PROJECTION, kCore, ReceiveProjection);
    AddLayerType<XrCompositionLayerQuad>(XR_TYPE_COMPOSITION_LAYER_QUAD, kCore, ReceiveQuad);
    AddLayerType<XrCompositionLayerCylinderKHR>(XR_TYPE_COMPOSITION_LAYER_CYLINDER_KHR,
                                                XR_KHR_COMPOSITION_LAYER_CYLINDER_EXTENSION_NAME, ReceiveCylinder);
    AddLayerType<XrCompositionLayerCubeKHR>(XR_TYPE_COMPOSITION_LAYER_CUBE_KHR,
                                            XR_KHR_COMPOSITION_LAYER_CUBE_EXTENSION_NAME, ReceiveCube);
    AddLayerType<XrCompositionLayerEquirect2KHR>(XR_TYPE_COMPOSITION_LAYER_EQUIRECT2_KHR,
                                                 XR_KHR_COMPOSITION_LAYER_EQUIRECT2_EXTENSION_NAME, ReceiveEquirect);
}

}  // namespace

Layer ReceiveLayer(const XrCompositionLayerBaseHeader* header) {
    Require(header != nullptr, XR_ERROR_LAYER_INVALID, "a layer is null");
    const auto known = Forever<LayerTypes>().find(header->type);
    // An unknown type is caught before the entry is read. A known one whose extension is not
    // enabled gets the same error.
    if (known == Forever<LayerTypes>().end() || !IsEnabled(known->second.extension)) {
        Refuse(XR_ERROR_LAYER_INVALID, "layer type " + std::to_string(header->type) + " is unknown or not enabled");
    }
    Require((header->layerFlags & ~kKnownFlags) == 0, "a layer has unknown flags");
    CheckChainedExtensions(header->next);

    Layer layer{header->type, header->layerFlags, header->space};
    // The header is only the start of a larger structure. The registered size says how far to
    // read, and AddLayerType has asserted at compile time that it fits into bytes.
    std::memcpy(layer.bytes.data(), header, known->second.size);
    // Any other space, or none, leaves spaceType empty without a refusal, as not each type of
    // layer needs a space.
    if (const auto* space = Find<ReferenceSpace>(header->space)) {
        layer.spaceType = space->type;
    }
    if (const auto* color = FindInChain<const XrCompositionLayerColorScaleBiasKHR>(
            header->next, XR_TYPE_COMPOSITION_LAYER_COLOR_SCALE_BIAS_KHR)) {
        const XrColor4f& scale = color->colorScale;
        const XrColor4f& bias = color->colorBias;
        CheckFinite({scale.r, scale.g, scale.b, scale.a, bias.r, bias.g, bias.b, bias.a});
        layer.colorScaleBias = *color;
    }
    // Runs last, because it reads the bytes and the space that were filled in above.
    known->second.receive(layer);
    return layer;
}

void Detail::AddLayerType(XrStructureType type, const char* extension, size_t size, void (*receive)(Layer&)) {
    // Adding a type a second time replaces its first entry.
    Forever<LayerTypes>()[type] = {extension, size, receive};
}

}  // namespace Sim
