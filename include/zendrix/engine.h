// The engine's plug-in entry points, and the engine-OpenXR mode.
//
// In that mode the engine's OpenXR plug-in owns the instance and the session, and renders with Direct3D 11. It calls
// the zdx_UnityOpenXR_* functions from one thread, in the order in which they are declared, and reaches OpenXR through
// the hooked resolver. The hooks add the library's input bindings, events and queued layers to the engine's own, and
// run the frame loop. The library can use only the OpenXR extensions that the engine enables.
//
// Without a compositor, and for frames while no running session has been reported, the hooks pass the engine's calls on
// unchanged. Otherwise a frame ends opaque, at its predicted display time and without the chain of the XrFrameEndInfo;
// queued layers join every frame that has a layer of the engine's. A hooked call whose arguments OpenXR does not allow
// (a missing or mistyped record, a missing array or array entry) goes to the runtime as it is, without the library's
// part, so the engine gets the runtime's own answer. A hook answers XR_ERROR_FUNCTION_UNSUPPORTED while the library
// has no resolver of the engine's.
//
// Other threads of the engine may use the library's functions and the hooks meanwhile: a report of the instance, the
// session or its app space, and another resolver, wait until the calls that are under way have returned (a hooked
// xrWaitFrame only while it is not inside the runtime's wait), and a call that comes after the end of the session finds
// no session. A report made from within one of the library's calls, as from its log callback, is refused and logged,
// and changes nothing. So is every report but a resolver while a compositor of the library's own mode runs: that
// compositor keeps its instance and its session, and its frames never wait for a report.
//
// OpenXR handles cross as uint64_t, session states as int32_t, and xrGetInstanceProcAddr as void*.

#ifndef ZENDRIX_ENGINE_H
#define ZENDRIX_ENGINE_H

#include "types.h"

ZDX_EXTERN_C_BEGIN

// Called by the engine, with its interface registry, when it loads the library, and before it unloads it.
ZDX_API void UnityPluginLoad(void* interfaces);
ZDX_API void UnityPluginUnload(void);

// The interface version that the engine was built with, as for zdx_Initialize7. It is 0.0.0 until this is called.
ZDX_API void zdx_UnityOpenXR_SetClientVersion(int32_t major, int32_t minor, int32_t patch);

// Takes the engine's xrGetInstanceProcAddr, pre-initializes through it, and returns the hooked one, even when
// pre-initialization failed. While the engine's instance is in use, the same resolver again changes nothing, and
// another one that knows the instance takes the first one's place for the library's calls too, which go on as before; a
// resolver that does not know the instance ends the compositor. While a compositor of the library's own mode runs, the
// resolver is only kept for the engine's instance to come, and that compositor keeps its instance.
ZDX_API void* zdx_UnityOpenXR_HookGetInstanceProcAddr(void* getInstanceProcAddr);

// Starts the compositor on the engine's instance, in place of an earlier one. Call it before suggesting bindings.
// WrongState: no resolver was hooked, the library's own mode runs, or it was reported from within a call of the
// library's. InvalidArgument: `instance` is 0. Failure: the engine's graphics interface is not available. Unsupported:
// it renders with OpenGL ES. OperationFailed: any other renderer but Direct3D 11, or the runtime is of another maker or
// failed.
ZDX_API zdxResult zdx_UnityOpenXR_OnInstanceCreate(uint64_t instance);

// Makes the library's spaces and hand trackers on the engine's session.
ZDX_API void zdx_UnityOpenXR_OnSessionCreate(uint64_t session);

// Names the XrSpace, which stays the engine's, that poses are to be relative to. The tracking origin follows from it.
ZDX_API void zdx_UnityOpenXR_OnAppSpaceChange(uint64_t space);

// Reports each XrSessionState; the running, focus and quit status follow from it.
ZDX_API void zdx_UnityOpenXR_OnSessionStateChange(int32_t oldState, int32_t newState);

// These only log.
ZDX_API void zdx_UnityOpenXR_OnSessionBegin(uint64_t session);
ZDX_API void zdx_UnityOpenXR_OnSessionEnd(uint64_t session);
ZDX_API void zdx_UnityOpenXR_OnSessionExiting(uint64_t session);

// Call before the session is destroyed, whether or not it has stopped. Layers, passthrough objects, trackers and
// keyboards end with it, and are to be set up again in the next session. A session other than the one that
// zdx_UnityOpenXR_OnSessionCreate reported is ignored.
ZDX_API void zdx_UnityOpenXR_OnSessionDestroy(uint64_t session);

// Call before the instance is destroyed. Shuts the compositor down and forgets the engine's resolver, so hook it again
// before making another instance. An instance other than the one that the engine made through the hooked resolver or
// reported is ignored.
ZDX_API void zdx_UnityOpenXR_OnInstanceDestroy(uint64_t instance);

ZDX_EXTERN_C_END

#endif  // ZENDRIX_ENGINE_H
