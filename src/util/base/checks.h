// Checks of the values that an engine hands in, against what OpenXR requires of them before they may reach the
// runtime. A value that fails is refused where it enters, with one log line that names the function and the field, and
// nothing of it goes further.
#pragma once

#include <zendrix/types.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <type_traits>

#include "util/log/log.h"

/// Logs that `function` was handed a bad `field` and answers zdxResult_InvalidArgument: the one way in which a value
/// is refused. `function` is the exported function that the engine called, so the line reads
/// "zdx_Function: invalid Field".
#define REFUSE_FIELD(function, field)                                                                  \
    (LOG_ERROR("%s: invalid %s", static_cast<const char*>(function), static_cast<const char*>(field)), \
     zdxResult_InvalidArgument)

namespace Yot::Util {

/// OpenXR accepts an orientation whose length differs from one by at most this much.
inline constexpr float kUnitQuaternionTolerance = 0.01f;

inline bool IsFinite(float value) {
    return std::isfinite(value);
}

inline bool IsFinite(double value) {
    return std::isfinite(value);
}

inline bool IsFinite(const zdxVector2f& v) {
    return IsFinite(v.x) && IsFinite(v.y);
}

inline bool IsFinite(const zdxVector3f& v) {
    return IsFinite(v.x) && IsFinite(v.y) && IsFinite(v.z);
}

inline bool IsFinite(const zdxVector4f& v) {
    return IsFinite(v.x) && IsFinite(v.y) && IsFinite(v.z) && IsFinite(v.w);
}

inline bool IsFinite(const zdxFovf& fov) {
    return IsFinite(fov.UpTan) && IsFinite(fov.DownTan) && IsFinite(fov.LeftTan) && IsFinite(fov.RightTan);
}

inline bool IsFinite(const zdxSizef& size) {
    return IsFinite(size.w) && IsFinite(size.h);
}

inline bool IsFinite(const zdxRectf& rect) {
    return IsFinite(rect.Pos.x) && IsFinite(rect.Pos.y) && IsFinite(rect.Size);
}

/// Finite, and of unit length within OpenXR's tolerance.
inline bool IsUnit(const zdxQuaternionf& q) {
    if (!IsFinite(q.x) || !IsFinite(q.y) || !IsFinite(q.z) || !IsFinite(q.w)) {
        return false;
    }
    const double length = std::sqrt(double{q.x} * q.x + double{q.y} * q.y + double{q.z} * q.z + double{q.w} * q.w);
    return std::abs(length - 1) <= kUnitQuaternionTolerance;
}

/// A pose that OpenXR takes: a unit orientation and a finite position.
inline bool IsValid(const zdxPosef& pose) {
    return IsUnit(pose.Orientation) && IsFinite(pose.Position);
}

/// A boolean of the C interface. C writes true as any value but 0, so every other value is true: the rule of the
/// current functions.
constexpr bool IsTrue(zdxBool value) {
    return value != zdxBool_False;
}

/// A boolean that is true only when it is exactly 1, and false for 2 as for 0: the rule of the oldest functions, and of
/// the few current ones that keep theirs.
constexpr bool IsExactlyTrue(zdxBool value) {
    return value == zdxBool_True;
}

template <class Integer>
constexpr bool InRange(Integer value, Integer low, Integer high) {
    return value >= low && value <= high;
}

/// A radius, as OpenXR takes it: not negative, and 0 or infinity for one without end. Also a depth distance that is
/// only kept: whether it reaches the runtime is known when a frame is built, where IsDepthDistance applies.
inline bool IsDistance(float distance) {
    return !std::isnan(distance) && distance >= 0;
}

/// A distance of a depth range that the runtime is handed: OpenXR's nearZ and farZ are positive, and either may be
/// infinite. A perspective has no near plane at 0.
inline bool IsDepthDistance(float distance) {
    return distance > 0;  // false for NaN too
}

/// The near and far distances of a depth range, of which a far distance of 0 stands for infinity: OpenXR takes any two
/// distances that are not equal, either way round. A near distance that reaches the runtime is checked with
/// IsDepthDistance as well.
inline bool IsDepthRange(float depthNear, float depthFar) {
    const float end = depthFar != 0 ? depthFar : std::numeric_limits<float>::infinity();
    return IsDistance(depthNear) && IsDistance(depthFar) && depthNear != end;
}

/// Seconds of a duration: any number but NaN, for an infinite one is OpenXR's infinite duration.
inline bool IsDuration(double seconds) {
    return !std::isnan(seconds);
}

/// `rect` lies inside an image of `size`; it may be empty, and then shows nothing. Computed in 64 bits, so that no
/// sum overflows.
inline bool LiesInside(const zdxRecti& rect, const zdxSizei& size) {
    const int64_t x = rect.Pos.x, y = rect.Pos.y, w = rect.Size.w, h = rect.Size.h;
    return x >= 0 && y >= 0 && w >= 0 && h >= 0 && x + w <= size.w && y + h <= size.h;
}

/// A rectangle without a pixel, which OpenXR does not take.
inline bool IsEmpty(const zdxRecti& rect) {
    return rect.Size.w <= 0 || rect.Size.h <= 0;
}

/// A test that runs when it is asked for, or never: so that a check after one that failed reads nothing, not even
/// through a pointer that the failed check found null. It refers to the callable, which must outlive it; a temporary
/// lambda does for the length of the call that it is handed to. Allocates nothing.
class LazyTest {
public:
    template <class Test>
    requires std::is_invocable_r_v<bool, const Test&> LazyTest(
        const Test& test)  // NOLINT(google-explicit-constructor): a row of a table is written as a lambda
        : m_test(&test), m_run([](const void* t) { return static_cast<bool>((*static_cast<const Test*>(t))()); }) {}

    bool operator()() const { return m_run(m_test); }

private:
    const void* m_test;
    bool (*m_run)(const void*);
};

/// One row of a call's checks: a field, and the test that its value must pass before it may reach the runtime.
struct FieldCheck {
    const char* field;
    LazyTest valid;
};

/// Success, or the refusal of the first field of `checks` whose test fails; the tests after it do not run. The rows of
/// one call's arguments, as the rule tables of the layer records are those of a record.
inline zdxResult CheckFields(const char* function, std::initializer_list<FieldCheck> checks) {
    for (const FieldCheck& check : checks) {
        if (!check.valid()) {
            return REFUSE_FIELD(function, check.field);
        }
    }
    return zdxResult_Success;
}

inline zdxResult ResultOf(zdxResult result) {
    return result;
}

}  // namespace Yot::Util

/// Ends the calling function with the refusal of a check: a zdxResult, or the Preconditions of an operation.
#define RETURN_IF_REFUSED(checks)                                               \
    if (const zdxResult refusal = ::Yot::Util::ResultOf(checks); refusal < 0) { \
        return refusal;                                                         \
    }                                                                           \
    static_assert(true, "takes a semicolon")
