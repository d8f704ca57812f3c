// The runtime's visibility mask, as a mesh in an eye's viewport coordinates.
#include <limits>

#include "util/compositoropenxr/compositor_openxr.h"

namespace Yot::Util {
namespace {

// A stencil type with no OpenXR counterpart gives nullopt, which the caller reports as
// unsupported.
std::optional<XrVisibilityMaskTypeKHR> ToMaskType(zdxStencilType stencilType) {
    switch (stencilType) {
        case zdxStencilType_HiddenArea: return XR_VISIBILITY_MASK_TYPE_HIDDEN_TRIANGLE_MESH_KHR;
        case zdxStencilType_VisibleArea: return XR_VISIBILITY_MASK_TYPE_VISIBLE_TRIANGLE_MESH_KHR;
        case zdxStencilType_VisibleOutline: return XR_VISIBILITY_MASK_TYPE_LINE_LOOP_KHR;
        default: return std::nullopt;
    }
}

/// From the view's tangent space to 0..1 across its field of view.
zdxVector2f ToViewport(const XrVector2f& vertex, const zdxFovf& fov) {
    // The tangents are distances from the view axis, so x = -LeftTan lands on 0 and x = RightTan
    // on 1. With both tangents 1, x = 0 gives 0.5. On y, 0 is the lower edge.
    return {(vertex.x + fov.LeftTan) / (fov.LeftTan + fov.RightTan),
            (vertex.y + fov.DownTan) / (fov.UpTan + fov.DownTan)};
}

}  // namespace

// Answers in two ways: with either count at 0 it reports the sizes needed, otherwise it fills the
// caller's buffers. Missing support is reported before the arguments are looked at.
zdxResult CompositorOpenXR::GetViewportStencil(zdxEye eye, zdxStencilType stencilType, bool /*symmetric*/,
                                               zdxVector2f* vertices, int32_t* vertexCount, uint16_t* indices,
                                               int32_t* indexCount) const {
    const std::optional<XrVisibilityMaskTypeKHR> maskType = ToMaskType(stencilType);
    if (!IsAvailable(Extension::KHR_visibility_mask) || !maskType) {
        return zdxResult_Unsupported;
    }
    if (vertexCount == nullptr || indexCount == nullptr || *vertexCount < 0 || *indexCount < 0 ||
        (eye != zdxEye_Left && eye != zdxEye_Right)) {
        return zdxResult_InvalidArgument;
    }
    // A size query may pass null buffers, so they are tested only when a mesh is wanted.
    const bool sizeQuery = *vertexCount == 0 || *indexCount == 0;
    if (!sizeQuery && (vertices == nullptr || indices == nullptr)) {
        return zdxResult_InvalidArgument;
    }

    if (m_xrSession == XR_NULL_HANDLE) {
        return zdxResult_Failure;  // no session yet: the same answer, without a failed-call log
    }

    const auto getMask = [&, viewType = kViewConfigurationType](XrVisibilityMaskKHR& maskDesc) {
        return CHECK_XR_AS(
            "xrGetVisibilityMaskKHR(m_xrSession, viewType, (uint32_t)eyeId, maskType, &maskDesc)",
            xrGetVisibilityMaskKHR(m_xrSession, viewType, static_cast<uint32_t>(eye), *maskType, &maskDesc));
    };
    // Both capacities are still 0, which in OpenXR asks for the counts alone.
    XrVisibilityMaskKHR mask{XR_TYPE_VISIBILITY_MASK_KHR};
    if (XR_FAILED(getMask(mask))) {
        return zdxResult_Failure;
    }
    if (sizeQuery) {
        *vertexCount = Truncate<int32_t>(mask.vertexCountOutput);
        *indexCount = Truncate<int32_t>(mask.indexCountOutput);
        return zdxResult_Success;
    }

    // Into buffers of our own, so that the caller's are written only when the whole mesh is sound.
    std::vector<XrVector2f> maskVertices(std::min(mask.vertexCountOutput, static_cast<uint32_t>(*vertexCount)));
    // Each buffer takes the smaller of the mask's count and the caller's. A mask of 100 vertices
    // for a caller with room for 60 gets 60 here, and the call then ends in failure rather than
    // with part of a mesh.
    std::vector<uint32_t> maskIndices(std::min(mask.indexCountOutput, static_cast<uint32_t>(*indexCount)));
    mask.vertexCapacityInput = static_cast<uint32_t>(maskVertices.size());
    mask.vertices = maskVertices.data();
    mask.indexCapacityInput = static_cast<uint32_t>(maskIndices.size());
    mask.indices = maskIndices.data();
    XrViewState viewState;
    EyeViews views;
    // The counts are compared again because the mask is fetched a second time and may have grown.
    // The views are located last, only once the mask fits, as their field of view is needed to
    // scale it.
    if (XR_FAILED(getMask(mask)) || mask.vertexCountOutput > maskVertices.size() ||
        mask.indexCountOutput > maskIndices.size() ||
        XR_FAILED(CHECK_XR_STEP(LocateEyeViewsInternal(ToXrTime(GetTimeInSeconds()), viewState, views)))) {
        return zdxResult_Failure;
    }
    // The second answer may also be shorter, and the unused tail must not reach the caller.
    maskVertices.resize(mask.vertexCountOutput);
    maskIndices.resize(mask.indexCountOutput);
    // The caller's indices have 16 bits: 65535 still fits, but 65536 would wrap to 0 and join the
    // wrong vertex.
    if (std::ranges::any_of(maskIndices, [](uint32_t index) { return index > std::numeric_limits<uint16_t>::max(); })) {
        return zdxResult_Failure;
    }

    const zdxFovf fov = FromXr(views[static_cast<size_t>(eye)].fov);
    // Writing starts only here, after the last check that can fail. The caller's buffers are long
    // enough, since neither vector exceeds the count passed in.
    std::ranges::transform(maskVertices, vertices, [&](const XrVector2f& vertex) { return ToViewport(vertex, fov); });
    std::ranges::transform(maskIndices, indices, [](uint32_t index) { return static_cast<uint16_t>(index); });
    return zdxResult_Success;
}

}  // namespace Yot::Util
