// The engine's plug-in entry points, and the engine-OpenXR mode.
//
// In that mode the engine's OpenXR plug-in owns the instance and the session, and renders with Direct3D 11. It calls
// the zdx_UnityOpenXR_* functions from one thread, in the order in which they are declared, and reaches OpenXR through
// the hooked resolver. The hooks add the library's input bindings, events and queued layers to the engine's own, and
// run the frame loop. The library can use only the OpenXR extensions that the engine enables.
//
// OpenXR handles cross as uint64_t, session states as int32_t, and xrGetInstanceProcAddr as void*.

#ifndef ZENDRIX_ENGINE_H
#define ZENDRIX_ENGINE_H

#include "types.h"

#endif  // ZENDRIX_ENGINE_H
