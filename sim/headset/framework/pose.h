// The headset's own pose arithmetic. It shares nothing with the library's, so that each checks the other.
#pragma once

#include <cmath>

#include "util/compositoropenxr/runtime/openxr.h"

namespace Sim {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr XrQuaternionf kNoRotation{0, 0, 0, 1};
inline constexpr XrPosef kIdentity{kNoRotation, {0, 0, 0}};
inline constexpr XrVector3f kAxisX{1, 0, 0};
inline constexpr XrVector3f kAxisY{0, 1, 0};
inline constexpr XrVector3f kAxisZ{0, 0, 1};

constexpr XrVector3f Add(const XrVector3f& a, const XrVector3f& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

constexpr XrVector3f Subtract(const XrVector3f& a, const XrVector3f& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

constexpr XrVector3f Scale(const XrVector3f& v, float factor) {
    return {v.x * factor, v.y * factor, v.z * factor};
}

constexpr float Dot(const XrVector3f& a, const XrVector3f& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

constexpr XrVector3f Cross(const XrVector3f& a, const XrVector3f& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline float Length(const XrVector3f& v) {
    return std::sqrt(Dot(v, v));
}

// A turn about a unit axis, anticlockwise when the axis points at the viewer.
inline XrQuaternionf Turn(const XrVector3f& axis, float radians) {
    const XrVector3f v = Scale(axis, std::sin(radians / 2));
    return {v.x, v.y, v.z, std::cos(radians / 2)};
}

// The rotation `inner` followed by `outer`.
constexpr XrQuaternionf Multiply(const XrQuaternionf& outer, const XrQuaternionf& inner) {
    const XrVector3f a{outer.x, outer.y, outer.z};
    const XrVector3f b{inner.x, inner.y, inner.z};
    const XrVector3f v = Add(Add(Scale(b, outer.w), Scale(a, inner.w)), Cross(a, b));
    return {v.x, v.y, v.z, outer.w * inner.w - Dot(a, b)};
}

constexpr XrQuaternionf Inverse(const XrQuaternionf& q) {
    return {-q.x, -q.y, -q.z, q.w};
}

constexpr XrVector3f Rotate(const XrQuaternionf& q, const XrVector3f& v) {
    const XrVector3f axis{q.x, q.y, q.z};
    const XrVector3f twice = Scale(Cross(axis, v), 2);
    return Add(Add(v, Scale(twice, q.w)), Cross(axis, twice));
}

// A point given in the frame `pose`, seen from the space that `pose` is given in.
constexpr XrVector3f Transform(const XrPosef& pose, const XrVector3f& point) {
    return Add(pose.position, Rotate(pose.orientation, point));
}

// The same for a pose.
constexpr XrPosef Multiply(const XrPosef& outer, const XrPosef& inner) {
    return {Multiply(outer.orientation, inner.orientation), Transform(outer, inner.position)};
}

constexpr XrPosef Inverse(const XrPosef& pose) {
    const XrQuaternionf back = Inverse(pose.orientation);
    return {back, Rotate(back, Scale(pose.position, -1))};
}

// Of unit length within the 1% that OpenXR allows.
inline bool IsUnit(const XrQuaternionf& q) {
    return std::abs(std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w) - 1) <= 0.01f;
}

inline bool IsValid(const XrPosef& pose) {
    return IsUnit(pose.orientation) && std::isfinite(pose.position.x) && std::isfinite(pose.position.y) &&
           std::isfinite(pose.position.z);
}

}  // namespace Sim
