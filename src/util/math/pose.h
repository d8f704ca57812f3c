// Vector, quaternion and pose arithmetic on the records of the C interface, in 32-bit floats.
#pragma once

#include <zendrix/types.h>

#include <cmath>

// The records live in the global namespace, so their operators must too.

constexpr zdxVector3f operator+(const zdxVector3f& a, const zdxVector3f& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

constexpr zdxVector3f operator-(const zdxVector3f& a, const zdxVector3f& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

constexpr zdxVector3f operator*(const zdxVector3f& v, float factor) {
    return {v.x * factor, v.y * factor, v.z * factor};
}

namespace Yot::Util {

inline constexpr zdxQuaternionf kIdentityRotation{0, 0, 0, 1};
inline constexpr zdxPosef kIdentityPose{kIdentityRotation, {}};

/// A pose that does not move, at `time` in seconds.
constexpr zdxPoseStatef RestingPoseState(const zdxPosef& pose = kIdentityPose, double time = 0) {
    zdxPoseStatef state{};
    state.Pose = pose;
    state.Time = time;
    return state;
}

constexpr float Dot(const zdxVector3f& a, const zdxVector3f& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

constexpr float Dot(const zdxQuaternionf& a, const zdxQuaternionf& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

constexpr zdxVector3f Cross(const zdxVector3f& a, const zdxVector3f& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline float Length(const zdxVector3f& v) {
    return std::sqrt(Dot(v, v));
}

constexpr zdxQuaternionf Conjugate(const zdxQuaternionf& q) {
    return {-q.x, -q.y, -q.z, q.w};
}

/// The Hamilton product a·b: the rotation that applies b first.
constexpr zdxQuaternionf MultiplyQuaternions(const zdxQuaternionf& a, const zdxQuaternionf& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

/// The rotation that applies `first` and then `second`.
constexpr zdxQuaternionf ComposeQuaternions(const zdxQuaternionf& first, const zdxQuaternionf& second) {
    return MultiplyQuaternions(second, first);
}

/// Rotates by a unit quaternion. The all-zero quaternion of a failed location leaves the vector as it is.
constexpr zdxVector3f RotateVector(const zdxQuaternionf& q, const zdxVector3f& v) {
    const zdxVector3f axis{q.x, q.y, q.z};
    const zdxVector3f t = Cross(axis, v) * 2;
    return v + t * q.w + Cross(axis, t);
}

/// A point given in the frame of `pose`, in the space that `pose` is given in.
constexpr zdxVector3f TransformPoint(const zdxPosef& pose, const zdxVector3f& point) {
    return pose.Position + RotateVector(pose.Orientation, point);
}

/// `child`, given in the frame of `parent`, in the space that `parent` is given in.
constexpr zdxPosef MultiplyPoses(const zdxPosef& parent, const zdxPosef& child) {
    return {MultiplyQuaternions(parent.Orientation, child.Orientation), TransformPoint(parent, child.Position)};
}

constexpr zdxPosef InvertPose(const zdxPosef& pose) {
    const zdxQuaternionf inverse = Conjugate(pose.Orientation);
    return {inverse, RotateVector(inverse, pose.Position * -1)};
}

/// Scales to unit length; the all-zero quaternion stays as it is.
zdxQuaternionf Normalize(const zdxQuaternionf& q);
/// The pose with its orientation of unit length. What OpenXR's tolerance lets in is made exact where it enters, so
/// that every pose made of it and handed out is of unit length too.
zdxPosef NormalizeOrientation(const zdxPosef& pose);

/// The identity when the axis has no length.
zdxQuaternionf QuaternionFromAxisAngle(const zdxVector3f& axis, float angle);

/// The shortest-arc rotation that turns the direction `from` into the direction `to`.
zdxQuaternionf RotationBetweenVectors(const zdxVector3f& from, const zdxVector3f& to);

/// q and -q count as the same orientation.
bool PosesNearlyEqual(const zdxPosef& a, const zdxPosef& b, float tolerance);

/// Blends from `a` (factor 0) to `b` (factor 1), turning along the shorter arc.
zdxPoseStatef InterpolatePoseState(const zdxPoseStatef& a, const zdxPoseStatef& b, float factor);

}  // namespace Yot::Util
