/*
 * Lets the application read and change the display's refresh rate and declare a colour space. The
 * rate has no field of its own: it is derived from Display::period, and a request writes a new
 * period there and announces the change by an event. The declared colour space lasts until the
 * session is destroyed, while the system properties go on reporting the native one.
 */
#include "sim/headset/display.h"

#include "sim/headset/frame.h"
#include "sim/headset/framework/feature.h"
#include "sim/headset/instance.h"
#include "sim/headset/session.h"
#include "sim/headset/system.h"

namespace Sim {
namespace {

constexpr const char* kRefreshRate = "XR_ZQ_display_refresh_rate";
constexpr const char* kColorSpace = "XR_ZQ_color_space";
constexpr double kNanosecondsPerSecond = 1e9;

// To a hundredth of a hertz, which undoes the rounding of the period.
float CurrentRate() {
    const auto period = static_cast<double>(State<Display>().period);
    // A request for 120 Hz stores a period of 8333333 ns, from which the plain division gives
    // 120.0000048. As a float that is no longer 120, and a repeated request would look like a
    // change.
    return static_cast<float>(std::round(100 * kNanosecondsPerSecond / period) / 100);
}

XrResult EnumerateDisplayRefreshRatesZQ(XrSession session, uint32_t capacity, uint32_t* count, float* rates) {
    Get<Session>(session);
    return Enumerate(capacity, count, rates, State<RefreshRates>().offered);
}

XrResult GetDisplayRefreshRateZQ(XrSession session, float* rate) {
    Get<Session>(session);
    Checked(rate) = CurrentRate();
    return XR_SUCCESS;
}

XrResult RequestDisplayRefreshRateZQ(XrSession session, float rate) {
    Get<Session>(session);
    const std::vector<float>& offered = State<RefreshRates>().offered;
    // The rate must equal an offered one exactly. This comes before the division below, so a rate
    // of 0 is refused as long as none is offered.
    if (std::find(offered.begin(), offered.end(), rate) == offered.end()) {
        return XR_ERROR_DISPLAY_REFRESH_RATE_UNSUPPORTED_ZQ;
    }
    // The old rate is read before the period it derives from is overwritten. Asking for the
    // current rate succeeds without an event.
    if (const float before = CurrentRate(); rate != before) {
        State<Display>().period = static_cast<XrDuration>(kNanosecondsPerSecond / rate);
        PushEvent(
            XrEventDataDisplayRefreshRateChangedZQ{.fromDisplayRefreshRate = before, .toDisplayRefreshRate = rate});
    }
    return XR_SUCCESS;
}

XrResult SetColorSpaceZQ(XrSession session, XrColorSpaceZQ colorSpace) {
    Get<Session>(session);
    Require(colorSpace <= XR_COLOR_SPACE_ADOBE_RGB_ZQ, "the colour space is unknown");
    State<Colors>().ofSession = colorSpace;
    return XR_SUCCESS;
}

SIM_FEATURE {
    AddExtension(kRefreshRate);
    AddExtension(kColorSpace);
    AddSystemProperties(XR_TYPE_SYSTEM_COLOR_SPACE_PROPERTIES_ZQ, kColorSpace, [](void* structure) {
        static_cast<XrSystemColorSpacePropertiesZQ*>(structure)->colorSpace = State<Colors>().native;
    });
    OnSessionDestroyed([] { State<Colors>().ofSession.reset(); });
    SIM_ENTRY(EnumerateDisplayRefreshRatesZQ, kRefreshRate);
    SIM_ENTRY(GetDisplayRefreshRateZQ, kRefreshRate);
    SIM_ENTRY(RequestDisplayRefreshRateZQ, kRefreshRate);
    SIM_ENTRY(SetColorSpaceZQ, kColorSpace);
}

}  // namespace
}  // namespace Sim
