// Stands in for this folder's operations until they are written.
#include "util/compositoropenxr/compositor_openxr.h"

namespace Yot::Util {

void CompositorOpenXR::CreateXrHandTracking() {}

void CompositorOpenXR::DestroyXrHandTracking() {}

void CompositorOpenXR::UpdateHandTracking(OpenXRState&) {}

void CompositorOpenXR::UpdateFaceTracking(OpenXRState&) {}

void CompositorOpenXR::UpdateEyeTracking(OpenXRState&) {}

void CompositorOpenXR::UpdateBodyTracking(OpenXRState&) {}

}  // namespace Yot::Util
