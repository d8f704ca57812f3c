/*
 * Splits an engine's matrix into position, orientation and scale, and tells whether the result is
 * fit for the runtime. ReadTransform first drops the unused fourth floats; MatrixToPoseAndScale
 * then strips the lengths off the axes and hands the unit axes to MatrixToQuaternion. IsPlacement
 * runs that same conversion and judges its outcome, so a change to the conversion also changes
 * which matrices are accepted. Nothing here keeps state.
 */
#include "util/aspexmrmanager/transform.h"

#include <algorithm>
#include <bit>

#include "util/base/checks.h"
#include "util/math/pose.h"

namespace Yot::Util {
namespace {

/// The rotation whose matrix has these rows.
zdxQuaternionf MatrixToQuaternion(const zdxVector3f& a, const zdxVector3f& b, const zdxVector3f& c) {
    // The largest component is found first, so that the divisor is never small.
    const float trace = a.x + b.y + c.z;
    // For a rotation the trace is 4w² - 1, so s is 4w and exceeds 2 in this branch. The identity
    // has trace 3, which gives s = 4 and the quaternion (0, 0, 0, 1).
    if (trace > 0) {
        const float s = 2 * std::sqrt(trace + 1);
        return {(c.y - b.z) / s, (a.z - c.x) / s, (b.x - a.y) / s, s / 4};
    }
    // A half turn about x has the diagonal 1, -1, -1 and trace -1. It comes here, where s = 4 and
    // the result is (1, 0, 0, 0); dividing by w would have been a division by zero.
    if (a.x > b.y && a.x > c.z) {
        const float s = 2 * std::sqrt(1 + a.x - b.y - c.z);
        return {s / 4, (b.x + a.y) / s, (c.x + a.z) / s, (c.y - b.z) / s};
    }
    if (b.y > c.z) {
        const float s = 2 * std::sqrt(1 + b.y - a.x - c.z);
        return {(b.x + a.y) / s, s / 4, (b.z + c.y) / s, (a.z - c.x) / s};
    }
    const float s = 2 * std::sqrt(1 + c.z - a.x - b.y);
    return {(c.x + a.z) / s, (b.z + c.y) / s, s / 4, (b.x - a.y) / s};
}

}  // namespace

Transform ReadTransform(const float* matrix) {
    return {{{matrix[0], matrix[1], matrix[2]},
             {matrix[4], matrix[5], matrix[6]},
             {matrix[8], matrix[9], matrix[10]},
             {matrix[12], matrix[13], matrix[14]}}};
}

std::optional<PoseAndScale> MatrixToPoseAndScale(const Transform& transform) {
    auto [x, y, z, position] = std::bit_cast<std::array<zdxVector3f, 4>>(transform);
    const zdxVector3f scale{Length(x), Length(y), Length(z)};
    // An axis without length has no direction, and the divisions below would turn it into NaN.
    if (scale.x == 0 || scale.y == 0 || scale.z == 0) {
        return std::nullopt;
    }
    const auto divide = [](const zdxVector3f& v, float by) { return zdxVector3f{v.x / by, v.y / by, v.z / by}; };
    x = divide(x, scale.x);
    y = divide(y, scale.y);
    z = divide(z, scale.z);

    const float determinant = Dot(Cross(x, y), z);
    if (determinant == 0) {
        return std::nullopt;
    }
    if (determinant < 0) {
        // Negating the z components makes the determinant positive, as a quaternion cannot hold a
        // mirroring. The signs in the next line undo that change. For axes (1,0,0), (0,1,0),
        // (0,0,-1) the result is (0, 0, 0, -1), which is no rotation, with scale (1, 1, -1).
        const zdxQuaternionf q = MatrixToQuaternion({x.x, x.y, -x.z}, {y.x, y.y, -y.z}, {z.x, z.y, -z.z});
        return PoseAndScale{{{-q.x, -q.y, q.z, -q.w}, position}, {scale.x, scale.y, -scale.z}};
    }
    return PoseAndScale{{MatrixToQuaternion(x, y, z), position}, scale};
}

bool IsPlacement(const Transform& transform) {
    // Has to come first: a NaN length does not equal 0, so it would slip past the conversion's
    // singular tests.
    for (const auto& row : transform) {
        if (!std::ranges::all_of(row, [](float element) { return IsFinite(element); })) {
            return false;
        }
    }
    const std::optional<PoseAndScale> placement = MatrixToPoseAndScale(transform);
    return !placement || (IsValid(placement->pose) && IsFinite(placement->scale));
}

}  // namespace Yot::Util
