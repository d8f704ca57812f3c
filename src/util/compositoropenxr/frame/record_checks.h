// The last look at a frame's composition layers before xrEndFrame: values that passed their own checks where they
// entered can still give a record that the runtime refuses once the library has computed from them (a ratio that
// underflows, a rectangle that rounds to nothing), and one such record would cost the whole frame.
#pragma once

#include "util/compositoropenxr/runtime/openxr.h"

namespace Yot::Util {

/// The first field of `layer` that OpenXR forbids, or null when the runtime may take it. `imageSize` is the size of the
/// images of the layer's swapchains. Allocates nothing.
const char* FindRefusedField(const XrCompositionLayerBaseHeader& layer, XrExtent2Di imageSize);

}  // namespace Yot::Util
