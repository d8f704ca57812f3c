/*
 * Runs the headset's time off a host clock, shifted by an offset that is fixed once at start-up.
 * Now and both conversions use this one offset, so a time from any of them can be compared with
 * the others. A frozen Clock overrides the results that are an XrTime, but not the conversion back
 * to a timespec.
 */
#include "sim/headset/clock.h"

#include <ctime>

#include "sim/headset/framework/feature.h"
#include "sim/headset/instance.h"

namespace Sim {
namespace {

constexpr const char* kExtension = XR_KHR_CONVERT_TIMESPEC_TIME_EXTENSION_NAME;
constexpr int64_t kNanosecondsPerSecond = 1'000'000'000;

// The clock that a timespec refers to.
#ifdef _WIN32
using HostClock = std::chrono::system_clock;
#else
using HostClock = std::chrono::steady_clock;
#endif

int64_t HostNanoseconds() {
    return std::chrono::nanoseconds(HostClock::now().time_since_epoch()).count();
}

// The host's reading at XrTime 0. If the host reads 5000 s at start-up, this is 4000 s, and a
// timespec of 5002 s converts to 1002 s.
const int64_t g_hostTimeAtZero = HostNanoseconds() - 1000 * kNanosecondsPerSecond;

XrResult ConvertTimespecTimeToTimeKHR(XrInstance instance, const timespec* hostTime, XrTime* time) {
    Get<Instance>(instance);
    const int64_t converted = Checked(hostTime).tv_sec * kNanosecondsPerSecond + hostTime->tv_nsec - g_hostTimeAtZero;
    // The argument of value_or is evaluated even while the clock is frozen, so CheckedTime still
    // sees the converted time.
    Checked(time) = State<Clock>().frozenAt.value_or(CheckedTime(converted));
    return XR_SUCCESS;
}

XrResult ConvertTimeToTimespecTimeKHR(XrInstance instance, XrTime time, timespec* hostTime) {
    Get<Instance>(instance);
    const int64_t converted = CheckedTime(time) + g_hostTimeAtZero;
    Checked(hostTime).tv_sec = converted / kNanosecondsPerSecond;
    hostTime->tv_nsec = static_cast<long>(converted % kNanosecondsPerSecond);
    return XR_SUCCESS;
}

SIM_FEATURE {
    AddExtension(kExtension);
    SIM_ENTRY(ConvertTimespecTimeToTimeKHR, kExtension);
    SIM_ENTRY(ConvertTimeToTimespecTimeKHR, kExtension);
}

}  // namespace

XrTime Now() {
    return Script<Clock>()->frozenAt.value_or(HostNanoseconds() - g_hostTimeAtZero);
}

}  // namespace Sim
