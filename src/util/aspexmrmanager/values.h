// The checks of the values that an engine hands to passthrough, made before they reach the manager. Each answers
// Success, or InvalidArgument for its first bad field, logged under `function`.
#pragma once

#include <zendrix/passthrough.h>

namespace Yot::Util {

/// Finite vertices, and indices that each name one of them.
zdxResult CheckMesh(const char* function, const zdxVector3f* vertices, uint32_t vertexCount, const uint32_t* indices,
                    uint32_t triangleCount);

/// A matrix of 16 floats whose placement the runtime may be handed.
zdxResult CheckPlacement(const char* function, const float* matrix);

/// An opacity and an edge colour within 0 to 1, and a colour map of finite values.
zdxResult CheckStyle(const char* function, const zdxAspexPassthroughStyle& style);

/// Intensities within 0 to 1.
zdxResult CheckHandsIntensity(const char* function, const zdxAspexKeyboardHandsIntensity& intensity);

}  // namespace Yot::Util
