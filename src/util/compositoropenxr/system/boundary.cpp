// The play area, which OpenXR knows as a rectangle around the stage's origin.
#include "util/compositoropenxr/compositor_openxr.h"
#include "util/compositoropenxr/runtime/preconditions.h"

namespace Yot::Util {
namespace {

/// Of the rectangle with a width and a depth of 1.
constexpr zdxVector2f kUnitCorners[] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
constexpr auto kCornerCount = static_cast<int32_t>(std::size(kUnitCorners));

/// In metres. Nothing measures it.
constexpr float kPlayAreaHeight = 10;

/// None when the user has marked out no play area.
std::optional<XrExtent2Df> ReadPlayArea(XrSession session) {
    XrExtent2Df extent{};
    const XrResult result =
        CHECK_XR_AS("xrGetReferenceSpaceBoundsRect(m_xrSession, XR_REFERENCE_SPACE_TYPE_STAGE, &extent)",
                    xrGetReferenceSpaceBoundsRect(session, XR_REFERENCE_SPACE_TYPE_STAGE, &extent));
    return XR_SUCCEEDED(result) && result != XR_SPACE_BOUNDS_UNAVAILABLE ? std::optional(extent) : std::nullopt;
}

}  // namespace

Preconditions CompositorOpenXR::CheckBoundaryAccess(const char* operation) const {
    return Preconditions(operation)
        .Require([&] { return IsSessionRunning(); }, "isSessionRunning == false")
        .Require([&] { return m_xrAppSpace != XR_NULL_HANDLE; }, "m_xrAppSpace == XR_NULL_HANDLE");
}

bool CompositorOpenXR::GetBoundaryConfigured() const {
    return CheckBoundaryAccess("GetBoundaryGeometry").Result() >= 0 && ReadPlayArea(m_xrSession).has_value();
}

zdxResult CompositorOpenXR::GetBoundaryGeometry(zdxBoundaryType type, zdxVector3f* points, int32_t* pointsCount) const {
    if (pointsCount == nullptr) {
        return zdxResult_InvalidArgument;
    }
    RETURN_IF_REFUSED(CheckBoundaryAccess(__func__));
    if (type == zdxBoundary_Outer) {
        LOG_ERROR_ONCE("[GetBoundaryGeometry] zdxBoundary_Outer is not supported");
        return zdxResult_InvalidArgument;
    }
    if (points == nullptr) {
        *pointsCount = kCornerCount;
        return zdxResult_Success;
    }
    if (*pointsCount < kCornerCount) {
        LOG_ERROR("[GetBoundaryGeometry] pointsCount(%d) must be at least 4", *pointsCount);
        return zdxResult_InvalidArgument;
    }
    const std::optional<XrExtent2Df> extent = ReadPlayArea(m_xrSession);
    if (!extent) {
        return zdxResult_OperationFailed;
    }

    // If the stage cannot be located, the corners are given as they lie on it.
    XrSpaceLocation spaceLocation{XR_TYPE_SPACE_LOCATION};
    const XrResult located =
        CHECK_XR_ERROR(xrLocateSpace(m_xrStageSpace, m_xrAppSpace, ToXrTime(GetTimeInSeconds()), &spaceLocation));
    const zdxPosef stage = XR_SUCCEEDED(located) ? FromXr(spaceLocation.pose) : kIdentityPose;
    for (const zdxVector2f& corner : kUnitCorners) {
        *points++ = TransformPoint(stage, {corner.x * extent->width, 0, corner.y * extent->height});
    }
    *pointsCount = kCornerCount;
    return zdxResult_Success;
}

zdxResult CompositorOpenXR::GetBoundaryDimensions(zdxBoundaryType type, zdxVector3f* dimensions) const {
    if (dimensions == nullptr) {
        return zdxResult_InvalidArgument;
    }
    RETURN_IF_REFUSED(CheckBoundaryAccess(__func__).Require(
        [&] { return type != zdxBoundary_Outer; }, "zdxBoundary_Outer is not supported", zdxResult_InvalidArgument));
    const std::optional<XrExtent2Df> extent = ReadPlayArea(m_xrSession);
    if (!extent) {
        return zdxResult_OperationFailed;
    }
    *dimensions = {extent->width, kPlayAreaHeight, extent->height};
    return zdxResult_Success;
}

}  // namespace Yot::Util
