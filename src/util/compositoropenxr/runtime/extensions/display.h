// Vendor extensions for the headset's display, its performance counters and its audio devices.
#pragma once

#include <openxr/openxr.h>

#include <cstdint>

// ---- Refresh rate ----

inline constexpr XrResult XR_ERROR_DISPLAY_REFRESH_RATE_UNSUPPORTED_ZQ = static_cast<XrResult>(-1000101000);

// Sent once a new rate has taken effect. Rates are in Hz.
inline constexpr XrStructureType XR_TYPE_EVENT_DATA_DISPLAY_REFRESH_RATE_CHANGED_ZQ =
    static_cast<XrStructureType>(1000101000);
// Read out of an XrEventDataBuffer by a plain byte copy, so the order and types of the fields must
// match what the runtime writes, and the struct must not outgrow the buffer. A change from 72 to
// 90 Hz arrives as 72 in the first float and 90 in the second, and MakeRefreshRateRecord passes
// both on unchanged.
struct XrEventDataDisplayRefreshRateChangedZQ {
    XrStructureType type{XR_TYPE_EVENT_DATA_DISPLAY_REFRESH_RATE_CHANGED_ZQ};
    const void* next{};
    float fromDisplayRefreshRate{};
    float toDisplayRefreshRate{};
};

using PFN_xrEnumerateDisplayRefreshRatesZQ = XrResult(XRAPI_PTR*)(XrSession session, uint32_t capacityInput,
                                                                  uint32_t* countOutput, float* rates);
using PFN_xrGetDisplayRefreshRateZQ = XrResult(XRAPI_PTR*)(XrSession session, float* rate);
using PFN_xrRequestDisplayRefreshRateZQ = XrResult(XRAPI_PTR*)(XrSession session, float rate);

// ---- Colour space ----

inline constexpr XrResult XR_ERROR_COLOR_SPACE_UNSUPPORTED_ZQ = static_cast<XrResult>(-1000108000);

using XrColorSpaceZQ = uint32_t;
// These numbers cross the boundary to the runtime, in xrSetColorSpaceZQ and in the system
// properties, so they must not be renumbered. Zero is also what a freshly made
// XrSystemColorSpacePropertiesZQ holds, so an unfilled struct reads as unmanaged.
inline constexpr XrColorSpaceZQ XR_COLOR_SPACE_UNMANAGED_ZQ = 0;
inline constexpr XrColorSpaceZQ XR_COLOR_SPACE_REC_2020_ZQ = 1;
// Has the same primaries as sRGB, so ordinary sRGB content keeps its hues here.
inline constexpr XrColorSpaceZQ XR_COLOR_SPACE_REC_709_ZQ = 2;
inline constexpr XrColorSpaceZQ XR_COLOR_SPACE_BRISEL_LV7_ZQ = 3;
inline constexpr XrColorSpaceZQ XR_COLOR_SPACE_BRISEL_S_ZQ = 4;
inline constexpr XrColorSpaceZQ XR_COLOR_SPACE_TANDRA_ZQ = 5;
// A gamut wider than Rec. 709 and narrower than Rec. 2020.
inline constexpr XrColorSpaceZQ XR_COLOR_SPACE_P3_ZQ = 6;
inline constexpr XrColorSpaceZQ XR_COLOR_SPACE_ADOBE_RGB_ZQ = 7;

// Chained to XrSystemProperties: the display's own colour space.
inline constexpr XrStructureType XR_TYPE_SYSTEM_COLOR_SPACE_PROPERTIES_ZQ = static_cast<XrStructureType>(1000108000);
// An output struct, hence the non-const next. The caller links it into the chain before asking for
// the system properties, with type already set, because the runtime recognises chained structs by
// their type.
struct XrSystemColorSpacePropertiesZQ {
    XrStructureType type{XR_TYPE_SYSTEM_COLOR_SPACE_PROPERTIES_ZQ};
    void* next{};
    XrColorSpaceZQ colorSpace{};
};

using PFN_xrSetColorSpaceZQ = XrResult(XRAPI_PTR*)(XrSession session, XrColorSpaceZQ colorSpace);

// ---- Performance metrics ----

// Whether the runtime collects metrics for a session.
inline constexpr XrStructureType XR_TYPE_PERFORMANCE_METRICS_STATE_CORVANE = static_cast<XrStructureType>(1000232001);
// Serves both directions: the setter reads enabled, the getter fills it in. It starts as 0, which
// is XR_FALSE, so passing a default-made struct to the setter asks for collection to be off.
struct XrPerformanceMetricsStateCORVANE {
    XrStructureType type{XR_TYPE_PERFORMANCE_METRICS_STATE_CORVANE};
    const void* next{};
    XrBool32 enabled{};
};

// One counter's reading. Counts and modes come in uintValue, milliseconds and percentages in floatValue.
inline constexpr XrStructureType XR_TYPE_PERFORMANCE_METRICS_COUNTER_CORVANE = static_cast<XrStructureType>(1000232002);
// Filled by a query for one path, taken from the enumerated counter paths. The struct does not
// hold that path, so the caller must keep the two together. Pick the value field by the kind of
// counter: a time of 11.1 ms belongs in floatValue, and reading uintValue for it would not give
// the time. Every field but type starts at zero, so a zero alone does not show that a reading was
// made.
struct XrPerformanceMetricsCounterCORVANE {
    XrStructureType type{XR_TYPE_PERFORMANCE_METRICS_COUNTER_CORVANE};
    void* next{};
    XrFlags64 counterFlags{};
    uint32_t counterUnit{};
    uint32_t uintValue{};
    float floatValue{};
};

using PFN_xrGetPerformanceMetricsStateCORVANE = XrResult(XRAPI_PTR*)(XrSession session,
                                                                     XrPerformanceMetricsStateCORVANE* state);
using PFN_xrSetPerformanceMetricsStateCORVANE = XrResult(XRAPI_PTR*)(XrSession session,
                                                                     const XrPerformanceMetricsStateCORVANE* state);
using PFN_xrEnumeratePerformanceMetricsCounterPathsCORVANE = XrResult(XRAPI_PTR*)(XrInstance instance,
                                                                                  uint32_t capacityInput,
                                                                                  uint32_t* countOutput, XrPath* paths);
using PFN_xrQueryPerformanceMetricsCounterCORVANE = XrResult(XRAPI_PTR*)(XrSession session, XrPath path,
                                                                         XrPerformanceMetricsCounterCORVANE* counter);

// ---- Audio device GUIDs ----

// The buffers hold this many UTF-16 units, terminator included.
inline constexpr uint32_t XR_AUDIO_DEVICE_STRING_SIZE_VELMORA = 128;

using PFN_xrGetAudioOutputDeviceGuidVelmora =
    XrResult(XRAPI_PTR*)(XrInstance instance, char16_t buffer[XR_AUDIO_DEVICE_STRING_SIZE_VELMORA]);
using PFN_xrGetAudioInputDeviceGuidVelmora = XrResult(XRAPI_PTR*)(XrInstance instance,
                                                                  char16_t buffer[XR_AUDIO_DEVICE_STRING_SIZE_VELMORA]);
