// The engine-OpenXR mode: what its exported functions and its hooks share.
#pragma once

#include "util/compositoropenxr/compositor_openxr.h"

namespace Yot::Plugin {

/// Hands out the library's hooks, and the engine's own function for every other name.
XrResult XRAPI_CALL Func_xrGetInstanceProcAddr(XrInstance instance, const char* name, PFN_xrVoidFunction* function);

/// Moves on to another instance of the engine's, or to none. A compositor that is still there is ended without a call
/// on the instance before, which the engine may have destroyed unreported.
void ReplaceEngineInstance(XrInstance instance);

}  // namespace Yot::Plugin
