// Zendrix: drives a virtual-reality headset for a game engine through OpenXR. This header includes the whole
// interface; each family's header can also be included alone. The rules below hold for all of them.
//
// Getting frames to the headset
//   1. zdx_PreInitialize5 finds the runtime and tells which adapter or Vulkan extensions it needs (lifecycle.h).
//   2. zdx_Initialize7 starts the compositor on the engine's graphics device.
//   3. zdx_CalculateEyeLayerDesc3 and zdx_SetupLayer make the textures to render into (layers.h).
//   4. Every frame: zdx_WaitToBeginFrame, zdx_Update3, zdx_BeginFrame4, render, zdx_EndFrame4 (frame.h).
//   5. zdx_Shutdown2.
// An engine whose own OpenXR plug-in owns the instance and the session uses engine.h instead of steps 1, 2, 4 and 5.
// The headers call that the engine-OpenXR mode, and the other one the library's own mode.
//
// Results
//   A negative zdxResult is a failure; anything else is success. The headers name results without their zdxResult_
//   prefix, and leave out the three that nearly every function can give:
//     InvalidArgument (-1001)  A pointer is null, also one inside a record; or a count is negative. Pointers are
//                              required unless the function says otherwise.
//     NotInitialized  (-1002)  There is no compositor: zdx_Initialize7 has not succeeded, or zdx_Shutdown2 has run.
//                              Functions that work without one say so.
//     Failure         (-1000)  Something unforeseen went wrong, such as running out of memory. No exception ever
//                              leaves the library.
//   Most functions test their pointers first. Do not rely on the order when more than one result applies.
//
// Memory
//   The caller owns every record and buffer that it passes, and the library keeps no pointer to them after the call
//   (queued_layers.h remembers one address as a key). Texts are zero-terminated. Pointers that the library hands out
//   are never freed by the caller; each function says how long they stay valid. Lists of unknown length take two
//   calls: one with a capacity of 0 to learn the count, one with a buffer of that size.
//
// Threads
//   The library has no thread of its own. Functions may be called from any thread and may overlap, except that:
//   - Pre-initialization, initialization, shutdown and unloading overlap no other call.
//   - The frame calls (frame.h): the wait, begin and end of one frame are called in that order, and one thread at a
//     time ends frames. Those of different frames may overlap, on any threads, and the library keeps the order that
//     OpenXR requires of them: two waits never reach the runtime at once, a begin waits for an end that is under way
//     so that the runtime gets the end of a frame before the begin of the next, and no end or begin waits for another
//     frame's wait. In the engine-OpenXR mode the engine's own frame calls reach the runtime as it makes them.
//   - zdx_SetTrackingOriginType2 overlaps neither the frame calls nor anything that locates a pose.
//   - One thread at a time uses zdx_PollEvent2, the functions of mixed_reality.h, the functions of developer.h, or
//     any one KTX texture.
//   - Initializing and shutting down passthrough overlap no other use of passthrough.
//
// Units
//   Metres, seconds and radians. Coordinates are right-handed with +y up and -z forward. Poses are relative to the
//   tracking origin (tracking.h) and times are on the runtime's clock (zdx_GetTimeInSeconds) unless stated otherwise.
//
// Versions
//   A trailing digit marks a variant of a function; prefer the highest. unversioned.h, legacy.h and queued_layers.h
//   serve engines written against the interface's first generations.

#ifndef ZENDRIX_ZENDRIX_H
#define ZENDRIX_ZENDRIX_H

#include "body.h"
#include "controllers.h"
#include "developer.h"
#include "engine.h"
#include "events.h"
#include "frame.h"
#include "hands.h"
#include "keyboards.h"
#include "ktx.h"
#include "layers.h"
#include "legacy.h"
#include "lifecycle.h"
#include "mixed_reality.h"
#include "passthrough.h"
#include "queued_layers.h"
#include "render_models.h"
#include "spaces.h"
#include "system.h"
#include "tracking.h"
#include "types.h"
#include "unversioned.h"

#endif  // ZENDRIX_ZENDRIX_H
