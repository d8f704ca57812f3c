// Comparing vectors, quaternions and poses, whether they are the library's records or OpenXR's:
//
//     EXPECT_THAT(state.Pose, IsNear(XrPosef{Sim::Turn(Sim::kAxisY, 0.5f), {1, 2, 3}}));
#pragma once

#include <gmock/gmock.h>
#include <zendrix/types.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "sim/headset/framework/pose.h"

namespace Support {

constexpr XrVector3f ToXr(const zdxVector3f& v) {
    return {v.x, v.y, v.z};
}

constexpr XrQuaternionf ToXr(const zdxQuaternionf& q) {
    return {q.x, q.y, q.z, q.w};
}

constexpr XrPosef ToXr(const zdxPosef& pose) {
    return {ToXr(pose.Orientation), ToXr(pose.Position)};
}

constexpr zdxVector3f ToZdx(const XrVector3f& v) {
    return {v.x, v.y, v.z};
}

constexpr zdxQuaternionf ToZdx(const XrQuaternionf& q) {
    return {q.x, q.y, q.z, q.w};
}

constexpr zdxPosef ToZdx(const XrPosef& pose) {
    return {ToZdx(pose.orientation), ToZdx(pose.position)};
}

// The length of an orientation, which OpenXR and the library hand out as 1.
inline double Length(const zdxQuaternionf& q) {
    return std::sqrt(double{q.x} * q.x + double{q.y} * q.y + double{q.z} * q.z + double{q.w} * q.w);
}

// A value taken apart. A rotation equals its negative; plain numbers do not.
struct Components {
    Components(const XrVector2f& v) : numbers{v.x, v.y} {}
    Components(const XrVector3f& v) : numbers{v.x, v.y, v.z} {}
    Components(const XrVector4f& v) : numbers{v.x, v.y, v.z, v.w} {}
    Components(const XrColor4f& c) : numbers{c.r, c.g, c.b, c.a} {}
    Components(const XrFovf& f) : numbers{f.angleLeft, f.angleRight, f.angleUp, f.angleDown} {}
    Components(const XrQuaternionf& q) : rotation{q.x, q.y, q.z, q.w} {}
    Components(const XrPosef& pose) : Components(pose.orientation) { numbers = Components(pose.position).numbers; }
    Components(const zdxVector2f& v) : numbers{v.x, v.y} {}
    Components(const zdxVector3f& v) : Components(ToXr(v)) {}
    Components(const zdxVector4f& v) : numbers{v.x, v.y, v.z, v.w} {}
    Components(const zdxFovf& f) : numbers{f.UpTan, f.DownTan, f.LeftTan, f.RightTan} {}
    Components(const zdxQuaternionf& q) : Components(ToXr(q)) {}
    Components(const zdxPosef& pose) : Components(ToXr(pose)) {}

    std::vector<float> rotation;
    std::vector<float> numbers;
};

// Matches a value whose every component is within the tolerance.
class IsNear {
public:
    using is_gtest_matcher = void;

    explicit IsNear(Components expected, float tolerance = 1e-4f)
        : m_expected(std::move(expected)), m_tolerance(tolerance) {}

    bool MatchAndExplain(const Components& actual, std::ostream* explanation) const;
    void DescribeTo(std::ostream* description) const;
    void DescribeNegationTo(std::ostream* description) const;

private:
    Components m_expected;
    float m_tolerance;
};

}  // namespace Support
