// Stands in for this folder's operations until they are written.
#include "util/compositoropenxr/compositor_openxr.h"

namespace Yot::Util {

void CompositorOpenXR::CreateXrHandTracking() {}

void CompositorOpenXR::DestroyXrHandTracking() {}

void CompositorOpenXR::UpdateHandTracking(XrTime, OpenXRState&) {}

void CompositorOpenXR::UpdateFaceTracking(XrTime, OpenXRState&) {}

void CompositorOpenXR::UpdateEyeTracking(XrTime, OpenXRState&) {}

void CompositorOpenXR::UpdateBodyTracking(XrTime, OpenXRState&) {}

}  // namespace Yot::Util
