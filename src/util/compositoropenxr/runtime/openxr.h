// The one header through which all our code sees OpenXR: the standard's declarations and the headset maker's
// extensions. Every vendor record starts out with its structure type set and everything else zero, and the vendor
// enumerations are plain integers, because values that we do not know pass between the engine and the runtime.
//
// It keeps windows.h out. A file that needs the Direct3D records includes d3d11.h or d3d12.h and defines
// XR_USE_GRAPHICS_API_D3D11 or XR_USE_GRAPHICS_API_D3D12 before anything includes this header.
#pragma once

#include <vulkan/vulkan_core.h>

#include <ctime>

#ifndef XR_USE_GRAPHICS_API_VULKAN
#define XR_USE_GRAPHICS_API_VULKAN
#endif
#ifndef XR_USE_TIMESPEC
#define XR_USE_TIMESPEC
#endif

#include <openxr/openxr.h>
#include <openxr/openxr_platform.h>

#include "util/compositoropenxr/runtime/extensions/display.h"
#include "util/compositoropenxr/runtime/extensions/external_camera.h"
#include "util/compositoropenxr/runtime/extensions/foveation.h"
#include "util/compositoropenxr/runtime/extensions/input.h"
#include "util/compositoropenxr/runtime/extensions/keyboard.h"
#include "util/compositoropenxr/runtime/extensions/passthrough.h"
#include "util/compositoropenxr/runtime/extensions/spatial.h"
#include "util/compositoropenxr/runtime/extensions/tracking.h"
