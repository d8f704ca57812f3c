/*
 * Holds the pose functions that need square roots or trigonometry, built on the inline operators
 * of the header. Degenerate input such as a zero quaternion or axis has its own branch instead of
 * a division by zero.
 */
#include "util/math/pose.h"

#include <limits>

namespace Yot::Util {
namespace {

constexpr float kSmallestNormal = std::numeric_limits<float>::min();

/// Stays finite for 0, so that degenerate input gives zeros and not NaN.
float ReciprocalSqrt(float value) {
    // The largest float below 2^64: its square is still finite, and multiplied by 0 it gives 0.
    constexpr float kHuge = 0x1.fffffep63f;
    return value >= kSmallestNormal ? static_cast<float>(1.0 / std::sqrt(static_cast<double>(value))) : kHuge;
}

}  // namespace

zdxQuaternionf Normalize(const zdxQuaternionf& q) {
    const float length = std::sqrt(Dot(q, q));
    return length == 0 ? q : zdxQuaternionf{q.x / length, q.y / length, q.z / length, q.w / length};
}

zdxPosef NormalizeOrientation(const zdxPosef& pose) {
    return {Normalize(pose.Orientation), pose.Position};
}

zdxQuaternionf QuaternionFromAxisAngle(const zdxVector3f& axis, float angle) {
    const float length = Length(axis);
    if (length == 0) {
        return kIdentityRotation;
    }
    // Dividing by the length lets the axis have any length above zero. The angle is in radians.
    const zdxVector3f v = axis * (std::sin(angle / 2) / length);
    return {v.x, v.y, v.z, std::cos(angle / 2)};
}

zdxQuaternionf RotationBetweenVectors(const zdxVector3f& from, const zdxVector3f& to) {
    const zdxVector3f c = Cross(from, to);
    const float d = Dot(from, to);
    // The root equals the product of both lengths, so the inputs need not be unit vectors. From x
    // to y, c is (0, 0, 1), d is 0 and k is 1, which normalizes to (0, 0, 0.707, 0.707), a quarter
    // turn about z.
    const float k = std::sqrt(d * d + Dot(c, c)) + d;
    if (k < kSmallestNormal) {
        // Opposite directions: half a turn about any perpendicular axis.
        const float yz = to.z * to.z + to.y * to.y;
        const float xy = to.x * to.x + to.y * to.y;
        // Uses the larger projection, as one of them vanishes when `to` lies along x or z.
        const float n = ReciprocalSqrt(yz > xy ? yz : xy);
        return yz > xy ? zdxQuaternionf{0, to.z * n, -to.y * n, 0} : zdxQuaternionf{to.y * n, -to.x * n, 0, 0};
    }
    const float n = ReciprocalSqrt(k * k + Dot(c, c));
    return {c.x * n, c.y * n, c.z * n, k * n};
}

bool PosesNearlyEqual(const zdxPosef& a, const zdxPosef& b, float tolerance) {
    const zdxVector3f offset = a.Position - b.Position;
    // The dot product is the cosine of half the angle between the orientations. A tolerance of
    // 0.01 thus admits about 16 degrees of turn, but only 0.01 of offset along each axis.
    return std::abs(offset.x) <= tolerance && std::abs(offset.y) <= tolerance && std::abs(offset.z) <= tolerance &&
           std::abs(Dot(a.Orientation, b.Orientation)) >= 1 - tolerance;
}

zdxPoseStatef InterpolatePoseState(const zdxPoseStatef& a, const zdxPoseStatef& b, float factor) {
    const float rest = 1 - factor;
    const auto blend = [&](const zdxVector3f& from, const zdxVector3f& to) { return from * rest + to * factor; };
    const zdxQuaternionf& p = a.Pose.Orientation;
    const zdxQuaternionf& q = b.Pose.Orientation;
    // Flipping the sign keeps the two unit quaternions from cancelling out for factors between 0
    // and 1.
    const float turn = Dot(p, q) < 0 ? -factor : factor;

    zdxPoseStatef state{};
    state.Pose.Orientation =
        Normalize({rest * p.x + turn * q.x, rest * p.y + turn * q.y, rest * p.z + turn * q.z, rest * p.w + turn * q.w});
    state.Pose.Position = blend(a.Pose.Position, b.Pose.Position);
    state.Velocity = blend(a.Velocity, b.Velocity);
    state.Acceleration = blend(a.Acceleration, b.Acceleration);
    state.AngularVelocity = blend(a.AngularVelocity, b.AngularVelocity);
    state.AngularAcceleration = blend(a.AngularAcceleration, b.AngularAcceleration);
    state.Time = a.Time + (b.Time - a.Time) * factor;
    return state;
}

}  // namespace Yot::Util
