/*
 * Turns one eye's share of a layer submit into the OpenXR structure for its shape, by arithmetic
 * on the arguments alone, with no state kept between calls. The quad, cylinder and equirect
 * functions ask ShownPart for the normalized part of the shape that the eye sees, then use
 * CenterOffset to move or turn the pose, so that a smaller shape covers just that part. StartLayer
 * fills the fields that these shapes and the cube share. Flags, space and image arrive ready-made
 * in EyeLayerTarget, so they must be settled before a layer is built.
 */
#include "util/compositoropenxr/frame/layer_geometry.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "util/compositor/layer_records.h"
#include "util/compositoropenxr/runtime/calls.h"
#include "util/math/pose.h"

namespace Yot::Util {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

/// How far the part's centre lies from the shape's, as a share of the shape's size.
zdxVector2f CenterOffset(const zdxRectf& part) {
    // The left half, Pos.x 0 and Size.w 0.5, gives -0.5 + 0.25 = -0.25. The whole shape gives 0,
    // which leaves its pose as submitted.
    return {(part.Pos.x - 0.5f) + 0.5f * part.Size.w, (part.Pos.y - 0.5f) + 0.5f * part.Size.h};
}

/// About the pose's own y axis.
zdxPosef Turned(const zdxPosef& pose, float angle) {
    return {MultiplyQuaternions(pose.Orientation, QuaternionFromAxisAngle({0, 1, 0}, angle)), pose.Position};
}

/// Along the pose's own axes.
zdxPosef Moved(const zdxPosef& pose, const zdxVector3f& offset) {
    return {pose.Orientation, TransformPoint(pose, offset)};
}

// Fills by position, so it fits only structures that begin with type, next, flags, space and eye
// visibility in this order. The fields after them start at zero. An eye other than the left counts
// as the right.
template <class Layer>
Layer StartLayer(XrStructureType type, const EyeLayerTarget& target) {
    return {type, target.next, target.flags, target.space,
            target.eye == zdxEye_Left ? XR_EYE_VISIBILITY_LEFT : XR_EYE_VISIBILITY_RIGHT};
}

}  // namespace

XrCompositionLayerFlags CalculateLayerFlags(zdxShape shape, const zdxLayerSubmit& submit, size_t layerIndex,
                                            bool eyeFovPremultiplied) {
    const bool isEyeBuffer = shape == zdxShape_EyeFov;
    // A premultiplied eye buffer at index 0 is drawn without blending, even when the submit does
    // not set NoSourceAlpha.
    const bool isOpaqueBackground = isEyeBuffer && layerIndex == 0 && eyeFovPremultiplied;
    XrCompositionLayerFlags flags = XR_COMPOSITION_LAYER_CORRECT_CHROMATIC_ABERRATION_BIT;
    if (!isOpaqueBackground && (submit.LayerSubmitFlags & zdxLayerSubmitFlag_NoSourceAlpha) == 0) {
        flags |= XR_COMPOSITION_LAYER_BLEND_TEXTURE_SOURCE_ALPHA_BIT;
    }
    // Eye buffers follow the caller's setting, the other shapes their own BlendFactorOverride.
    if (isEyeBuffer ? !eyeFovPremultiplied : !IsTrue(submit.BlendFactorOverride)) {
        flags |= XR_COMPOSITION_LAYER_UNPREMULTIPLIED_ALPHA_BIT;
    }
    return flags;
}

XrRect2Di CalculateImageRect(const zdxLayerSubmit& submit, zdxEye eye) {
    return bit_cast<XrRect2Di>(ShownPixels(submit, eye));
}

XrCompositionLayerProjectionView CalculateProjectionView(const zdxLayerSubmit& submit, const EyeLayerTarget& target,
                                                         const XrPosef& viewPose) {
    zdxPosef pose = FromXr(viewPose);
    if (Dot(pose.Orientation, pose.Orientation) == 0) {
        pose.Orientation = kIdentityRotation;  // the view was not located; the runtime would refuse the whole frame
    }
    // The pose is the one located for the view, while the field of view is the submit's own for
    // this eye.
    return {XR_TYPE_COMPOSITION_LAYER_PROJECTION_VIEW, nullptr, ToXr(pose), ToXr(submit.Fov[target.eye]),
            target.subImage};
}

XrCompositionLayerDepthInfoKHR CalculateDepthInfo(const zdxLayerSubmit& submit, const XrSwapchainSubImage& subImage) {
    const auto& eyeFov = submit.Shape.EyeFov;
    const float depthFar = eyeFov.DepthFar != 0 ? eyeFov.DepthFar : std::numeric_limits<float>::infinity();
    const bool reversed = (submit.LayerSubmitFlags & zdxLayerSubmitFlag_ReverseZ) != 0;
    // OpenXR ties nearZ to minDepth and farZ to maxDepth, so reversed depth swaps the distances:
    // DepthNear 0.1 and DepthFar 0 with ReverseZ give nearZ infinity and farZ 0.1.
    return {.type = XR_TYPE_COMPOSITION_LAYER_DEPTH_INFO_KHR,
            .subImage = subImage,
            .minDepth = 0,
            .maxDepth = 1,
            .nearZ = reversed ? depthFar : eyeFov.DepthNear,
            .farZ = reversed ? eyeFov.DepthNear : depthFar};
}

XrCompositionLayerQuad CalculateQuadLayer(const zdxLayerSubmit& submit, const EyeLayerTarget& target) {
    const zdxSizef size = submit.Shape.Quad.Size;
    const zdxRectf part = ShownPart(submit, target.eye);
    const zdxVector2f center = CenterOffset(part);
    auto quad = StartLayer<XrCompositionLayerQuad>(XR_TYPE_COMPOSITION_LAYER_QUAD, target);
    quad.subImage = target.subImage;
    // The right half of a quad 2 wide moves by 0.25 * 2 = 0.5 and becomes 1 wide.
    quad.pose = ToXr(Moved(submit.Pose, {center.x * size.w, center.y * size.h, 0}));
    quad.size = {size.w * part.Size.w, size.h * part.Size.h};
    return quad;
}

XrCompositionLayerCylinderKHR CalculateCylinderLayer(const zdxLayerSubmit& submit, const EyeLayerTarget& target) {
    const auto [size, radius] = submit.Shape.Cylinder;
    // A radius of 0 or infinity is an infinite cylinder, whose angle is its width.
    const float angle = radius > 0 && std::isfinite(radius) ? std::min(size.w / radius, 2 * kPi) : size.w;
    const zdxRectf part = ShownPart(submit, target.eye);
    const zdxVector2f center = CenterOffset(part);
    auto cylinder = StartLayer<XrCompositionLayerCylinderKHR>(XR_TYPE_COMPOSITION_LAYER_CYLINDER_KHR, target);
    cylinder.subImage = target.subImage;
    // A positive turn goes left, hence the minus sign. With an angle of 2, the left half turns by
    // 0.5 and spans 1. Turning about y leaves the y axis alone, so the move still runs along the
    // cylinder's height.
    cylinder.pose = ToXr(Moved(Turned(submit.Pose, -center.x * angle), {0, center.y * size.h, 0}));
    cylinder.radius = radius;
    cylinder.centralAngle = part.Size.w * angle;
    cylinder.aspectRatio = part.Size.w / part.Size.h * (size.w / size.h);
    return cylinder;
}

XrCompositionLayerEquirect2KHR CalculateEquirectLayer(const zdxLayerSubmit& submit, const EyeLayerTarget& target) {
    const zdxRectf part = ShownPart(submit, target.eye);
    auto equirect = StartLayer<XrCompositionLayerEquirect2KHR>(XR_TYPE_COMPOSITION_LAYER_EQUIRECT2_KHR, target);
    equirect.subImage = target.subImage;
    // The whole image spans 2 pi, so its right half turns by -pi/2 and spans pi. The radius stays
    // 0, which OpenXR takes as an infinite sphere.
    equirect.pose = ToXr(Turned(submit.Pose, -2 * kPi * CenterOffset(part).x));
    equirect.centralHorizontalAngle = part.Size.w * 2 * kPi;
    // Pos.y counts from the bottom: the upper half, Pos.y 0.5 and Size.h 0.5, reaches from 0 up to
    // pi/2.
    equirect.upperVerticalAngle = kPi / 2 - ((1 - part.Pos.y) - part.Size.h) * kPi;
    equirect.lowerVerticalAngle = part.Pos.y * kPi - kPi / 2;
    return equirect;
}

XrCompositionLayerCubeKHR CalculateCubeLayer(const zdxLayerSubmit& submit, const EyeLayerTarget& target) {
    auto cube = StartLayer<XrCompositionLayerCubeKHR>(XR_TYPE_COMPOSITION_LAYER_CUBE_KHR, target);
    // A cube layer has no image rectangle, so only the swapchain and array index of the sub-image
    // are used.
    cube.swapchain = target.subImage.swapchain;
    cube.imageArrayIndex = target.subImage.imageArrayIndex;
    cube.orientation = ToXr(submit.Pose).orientation;
    return cube;
}

}  // namespace Yot::Util
