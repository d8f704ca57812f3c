// How the library calls OpenXR: checked calls, the two-call enumeration, and conversions at the boundary.
#pragma once

#include <zendrix/types.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <type_traits>
#include <vector>

#include "util/base/checks.h"
#include "util/compositoropenxr/runtime/dispatch.h"
#include "util/compositoropenxr/runtime/extension_table.h"
#include "util/compositoropenxr/runtime/names.h"
#include "util/log/log.h"
#include "util/math/numeric.h"

// Each makes a call through the dispatch table, logs a failure with the call's text and place, and yields the XrResult.
// CHECK_XR logs one line, CHECK_XR_ERROR adds a second from the caller's place, and CHECK_XR_ONCE logs only the first
// failure at its place.
#define CHECK_XR(call) \
    ::Yot::Util::CheckXrCall(::Yot::Util::g_xr.call, &::Yot::Util::LogXrCallFailure, #call, __FILE__, __LINE__)
#define CHECK_XR_ERROR(call) \
    ::Yot::Util::CheckXrCall(::Yot::Util::g_xr.call, &::Yot::Util::LogXrCallError, #call, __FILE__, __LINE__)
#define CHECK_XR_ONCE(call) CHECK_XR_ONCE_AS(#call, call)

// As CHECK_XR, CHECK_XR_ERROR and CHECK_XR_ONCE, where the log should show another text than the call's own: the call
// that it stands for, such as each of the two calls of an enumeration, which share one site.
#define CHECK_XR_AS(text, call) \
    ::Yot::Util::CheckXrCall(::Yot::Util::g_xr.call, &::Yot::Util::LogXrCallFailure, text, __FILE__, __LINE__)
#define CHECK_XR_ERROR_AS(text, call) \
    ::Yot::Util::CheckXrCall(::Yot::Util::g_xr.call, &::Yot::Util::LogXrCallError, text, __FILE__, __LINE__)
#define CHECK_XR_ONCE_AS(text, call)                                \
    ::Yot::Util::CheckXrCall(                                       \
        ::Yot::Util::g_xr.call,                                     \
        [](XrResult failure, const ::Yot::Util::XrCallSite& site) { \
            if (FIRST_TIME()) {                                     \
                ::Yot::Util::LogXrCallFailureOnce(failure, site);   \
            }                                                       \
        },                                                          \
        text, __FILE__, __LINE__)

// As CHECK_XR_AS, with a text and form that the caller chose.
#define CHECK_XR_WITH(callText, call) \
    ::Yot::Util::CheckXrCall(::Yot::Util::g_xr.call, (callText).log, (callText).text, __FILE__, __LINE__)

// For a function of ours that makes an OpenXR call and returns its result: adds a line that says who needed it.
#define CHECK_XR_STEP(call) ::Yot::Util::CheckXrCall(call, &::Yot::Util::LogXrStepFailure, #call, __FILE__, __LINE__)

namespace Yot::Util {

struct XrCallSite {
    const char* text;
    const char* file;
    int line;
};

void LogXrCallFailure(XrResult result, const XrCallSite& site);
void LogXrCallError(XrResult result, const XrCallSite& site);
void LogXrCallFailureOnce(XrResult result, const XrCallSite& site);
void LogXrStepFailure(XrResult result, const XrCallSite& site);

/// The text and the form of a failed-call log, for a function that makes the same call for several callers.
struct XrCallText {
    const char* text;
    void (*log)(XrResult, const XrCallSite&) = &LogXrCallFailure;
};

inline XrResult CheckXrCall(XrResult result, void (*log)(XrResult, const XrCallSite&), const char* text,
                            const char* file, int line) {
    if (XR_FAILED(result)) [[unlikely]] {
        log(result, {text, file, line});
    }
    return result;
}

/// For an operation that has one result for every failure of its call.
inline zdxResult ToResult(XrResult result, zdxResult failure = zdxResult_OperationFailed) {
    return XR_SUCCEEDED(result) ? zdxResult_Success : failure;
}

/// The two-call idiom. `call(capacity, count, items)` makes the OpenXR call; each item starts as `blank`. A failure
/// leaves `items` empty.
template <class Item, class Call>
XrResult EnumerateXr(std::vector<Item>& items, const std::type_identity_t<Item>& blank, Call&& call) {
    items.clear();
    uint32_t count = 0;
    XrResult result = call(uint32_t{0}, &count, static_cast<Item*>(nullptr));
    if (XR_SUCCEEDED(result) && count > 0) {
        items.assign(count, blank);
        result = call(count, &count, items.data());
        items.resize(XR_SUCCEEDED(result) ? std::min<size_t>(count, items.size()) : 0);
    }
    return result;
}

/// Converts between a record or handle of the C interface and its OpenXR twin with the same layout.
using std::bit_cast;

inline XrPosef ToXr(const zdxPosef& pose) {
    return bit_cast<XrPosef>(pose);
}

inline zdxPosef FromXr(const XrPosef& pose) {
    return bit_cast<zdxPosef>(pose);
}

inline zdxVector3f FromXr(const XrVector3f& vector) {
    return bit_cast<zdxVector3f>(vector);
}

/// The C interface passes a space by its handle's address.
inline XrSpace ToXrSpace(const uint64_t* space) {
    return bit_cast<XrSpace>(*space);
}

inline XrFovf ToXr(const zdxFovf& fov) {
    return {-std::atan(fov.LeftTan), std::atan(fov.RightTan), std::atan(fov.UpTan), -std::atan(fov.DownTan)};
}

inline zdxFovf FromXr(const XrFovf& fov) {
    return {std::tan(fov.angleUp), std::tan(-fov.angleDown), std::tan(-fov.angleLeft), std::tan(fov.angleRight)};
}

/// A truth as OpenXR takes it: only XR_TRUE or XR_FALSE.
inline XrBool32 ToXrBool(bool value) {
    return value ? XR_TRUE : XR_FALSE;
}

/// A boolean of the C interface, where any value but 0 is true, as OpenXR takes it.
inline XrBool32 ToXrBool(zdxBool value) {
    return ToXrBool(IsTrue(value));
}

/// For times and durations alike.
inline XrTime ToXrTime(double seconds) {
    return Truncate<XrTime>(seconds * 1e9);
}

inline double ToSeconds(XrTime time) {
    return static_cast<double>(time) * 1e-9;
}

/// For "%llu".
template <class Handle>
unsigned long long HandleValue(Handle* handle) {
    return bit_cast<unsigned long long>(handle);
}

}  // namespace Yot::Util
