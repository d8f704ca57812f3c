// Stands in for this folder's operations until they are written.
#include "util/compositoropenxr/compositor_openxr.h"

namespace Yot::Util {

zdxResult CompositorOpenXR::CreateXrActions() {
    return {};
}

void CompositorOpenXR::DestroyXrActions() {}

void CompositorOpenXR::AttachXrActions() {}

void CompositorOpenXR::UpdateControllerPoses(OpenXRState&) {}

}  // namespace Yot::Util
