// The display: its product name, refresh rate and colour space.
#include "util/compositoropenxr/compositor_openxr.h"
#include "util/compositoropenxr/runtime/preconditions.h"
#include "util/compositoropenxr/runtime/two_call.h"

namespace Yot::Util {
namespace {

constexpr const char* kTandraProductName = "Velmora Tandra";
constexpr std::string_view kTandraSystemNames[] = {"Velmora Tandra", "Velmora Tandra2", "Velmora Headset1",
                                                   "Corvane Tandra Pro"};

/// The runtime lists the same colour spaces in the same order, but has no unknown one before them.
constexpr uint32_t kColorSpaceOffset = zdxColorSpace_Unmanaged - XR_COLOR_SPACE_UNMANAGED_ZQ;

bool IsColorSpace(zdxColorSpace colorSpace) {
    return colorSpace >= zdxColorSpace_Unmanaged && colorSpace <= zdxColorSpace_Adobe_RGB;
}

/// Settles the request either way, so that one that the runtime refuses is not repeated every frame.
zdxResult ApplyColorSpace(XrSession session, ColorSpaces& colorSpaces) {
    const XrColorSpaceZQ xrColorSpace = colorSpaces.requested - kColorSpaceOffset;
    if (XR_FAILED(CHECK_XR_ERROR_AS("xrSetColorSpaceZQ(m_xrSession, xrColorSpace)",
                                    xrSetColorSpaceZQ(session, xrColorSpace)))) {
        colorSpaces.requested = colorSpaces.applied;
        return zdxResult_OperationFailed;
    }
    LOG_INFO("[CompositorOpenXR::SetClientColorDesc] Change colorspace from %d to %d",
             static_cast<int>(colorSpaces.applied), static_cast<int>(colorSpaces.requested));
    colorSpaces.applied = colorSpaces.requested;
    return zdxResult_Success;
}

}  // namespace

const char* CompositorOpenXR::GetSystemProductName() const {
    const bool isTandra = std::ranges::find(kTandraSystemNames, g_runtime.systemName) != std::end(kTandraSystemNames);
    return isTandra ? kTandraProductName : g_runtime.systemName.c_str();
}

float CompositorOpenXR::GetSystemDisplayFrequency() const {
    if (m_xrSession == XR_NULL_HANDLE) {
        return 0;
    }
    if (IsAvailable(Extension::ZQ_display_refresh_rate)) {
        float refreshRate = 0;
        return XR_SUCCEEDED(CHECK_XR_ERROR(xrGetDisplayRefreshRateZQ(m_xrSession, &refreshRate))) ? refreshRate : 0;
    }
    const XrDuration period = GetFrameState<OpenXRState>()->m_xrFrameState.predictedDisplayPeriod;
    return period != 0 ? static_cast<float>(1 / ToSeconds(period)) : 0;
}

zdxResult CompositorOpenXR::GetSystemDisplayAvailableFrequencies(float* frequencies, int32_t* count) const {
    RETURN_IF_REFUSED(
        Preconditions()
            .RequireQuietly([&] { return IsAvailable(Extension::ZQ_display_refresh_rate); }, zdxResult_Unsupported)
            .RequireQuietly([&] { return count != nullptr; }, zdxResult_InvalidArgument)
            .RequireQuietly([&] { return m_xrSession != XR_NULL_HANDLE; }, zdxResult_OperationFailed));
    const int32_t capacity = frequencies != nullptr ? *count : 0;
    if (capacity < 0) {
        return zdxResult_InvalidArgument;
    }
    const auto inputArraySize = static_cast<uint32_t>(capacity);
    uint32_t outputArraySize = 0;
    const XrResult result = CHECK_XR_AS(
        "xrEnumerateDisplayRefreshRatesZQ( m_xrSession, inputArraySize, &outputArraySize, "
        "systemDisplayAvailableFrequencies)",
        xrEnumerateDisplayRefreshRatesZQ(m_xrSession, inputArraySize, &outputArraySize, frequencies));
    *count = static_cast<int32_t>(outputArraySize);
    if (XR_FAILED(result)) {
        return result == XR_ERROR_SIZE_INSUFFICIENT ? zdxResult_BufferTooSmall : zdxResult_OperationFailed;
    }
    return CheckCapacity(inputArraySize, outputArraySize);
}

zdxResult CompositorOpenXR::SetSystemDisplayFrequency(float requestedFrequency) {
    RETURN_IF_REFUSED(
        Preconditions()
            .RequireQuietly([&] { return IsAvailable(Extension::ZQ_display_refresh_rate); }, zdxResult_Unsupported)
            .RequireQuietly([&] { return m_xrSession != XR_NULL_HANDLE; }, zdxResult_OperationFailed));
    const XrResult result = CHECK_XR(xrRequestDisplayRefreshRateZQ(m_xrSession, requestedFrequency));
    if (XR_FAILED(result)) {
        LOG_ERROR("xrRequestDisplayRefreshRateZQ() failed: %s", ToXrResultString(result));
        return zdxResult_OperationFailed;
    }
    return zdxResult_Success;
}

zdxResult CompositorOpenXR::SetClientColorDesc(zdxColorSpace colorSpace) {
    if (!IsAvailable(Extension::ZQ_color_space)) {
        return zdxResult_Unsupported;
    }
    const auto colorSpaces = m_colorSpaces.Lock();
    if (IsColorSpace(colorSpace)) {
        colorSpaces->requested = colorSpace;
    } else if (colorSpace != colorSpaces->applied) {
        LOG_ERROR("CompositorOpenXR::SetClientColorDesc: Unsupported color space value.");
        return zdxResult_InvalidArgument;
    }
    if (colorSpace == colorSpaces->applied || m_xrSession == XR_NULL_HANDLE) {
        return zdxResult_Success;
    }
    return ApplyColorSpace(m_xrSession, *colorSpaces);
}

void CompositorOpenXR::ApplyRequestedColorSpace() {
    const auto colorSpaces = m_colorSpaces.Lock();
    if (colorSpaces->requested != colorSpaces->applied && IsAvailable(Extension::ZQ_color_space)) {
        ApplyColorSpace(m_xrSession, *colorSpaces);
    }
}

zdxResult CompositorOpenXR::GetHmdColorDesc(zdxColorSpace* colorSpace) const {
    XrSystemColorSpacePropertiesZQ display;
    XrSystemProperties systemProperties{XR_TYPE_SYSTEM_PROPERTIES, &display};
    if (XR_FAILED(CHECK_XR(xrGetSystemProperties(m_xrInstance, m_xrSystemId, &systemProperties)))) {
        LOG_ERROR("CompositorOpenXR::GetHmdColorDesc: Failed to get color space value.");
        return zdxResult_OperationFailed;
    }
    const zdxColorSpace reported = display.colorSpace + kColorSpaceOffset;
    if (!IsColorSpace(reported)) {
        LOG_ERROR("CompositorOpenXR::GetHmdColorDesc: Unsupported color space value.");
        return zdxResult_OperationFailed;
    }
    *colorSpace = reported;
    return zdxResult_Success;
}

}  // namespace Yot::Util
