// From an engine's 4x4 matrices to the pose and scale that OpenXR takes.
#pragma once

#include <zendrix/types.h>

#include <array>
#include <optional>

namespace Yot::Util {

/// The twelve elements of a matrix that count: the scaled x, y and z axes, and then the translation.
using Transform = std::array<std::array<float, 3>, 4>;

struct PoseAndScale {
    zdxPosef pose;
    zdxVector3f scale;
};

/// `matrix` holds 16 floats.
Transform ReadTransform(const float* matrix);

/// Whether the runtime may be handed what the matrix converts to: its elements are finite, and its axes, unless they
/// are singular, stand at right angles, so that they make a rotation. A singular matrix is for the conversion to
/// refuse.
bool IsPlacement(const Transform& transform);

/// None for a singular matrix. A mirrored matrix is reproduced, with a negative z scale. For one that is not mirrored
/// the orientation is the inverse of its rotation, which engines may rely on.
std::optional<PoseAndScale> MatrixToPoseAndScale(const Transform& transform);

}  // namespace Yot::Util
