// Starting and stopping the library in its own mode, logging, versions and native handles.

#ifndef ZENDRIX_LIFECYCLE_H
#define ZENDRIX_LIFECYCLE_H

#include "types.h"

ZDX_EXTERN_C_BEGIN

typedef int32_t zdxLogLevel;
enum {
    zdxLogLevel_Debug = 0,
    zdxLogLevel_Info = 1,
    zdxLogLevel_Error = 2,
};

// Receives a zdxLogLevel and a zero-terminated text of `length` bytes, which is valid only during the call.
typedef void (*zdxLogCallback)(int32_t level, const char* text, size_t length);

// The engine's graphics API.
typedef uint32_t zdxApiType;
enum {
    zdxApiType_None = 0,      // For pre-initialization only: the API is not known yet.
    zdxApiType_OpenGLES = 2,  // Not supported.
    zdxApiType_D3D11 = 5,
    zdxApiType_D3D12 = 6,
    zdxApiType_Vulkan = 7,
};

// Reserved flags are accepted and change nothing.
typedef uint32_t zdxPreinitializeFlags;
enum {
    zdxPreinitializeFlag_Reserved0 = 0x1,
    zdxPreinitializeFlag_SupportNonVelmoraRuntime = 0x8,  // Accept an OpenXR runtime of any maker.
};

// Reserved flags are accepted and change nothing.
typedef uint32_t zdxInitializeFlags;
enum {
    zdxInitializeFlag_Reserved0 = 0x1,
    zdxInitializeFlag_Reserved1 = 0x2,
    zdxInitializeFlag_Reserved2 = 0x4,
    zdxInitializeFlag_Reserved4 = 0x10,
    zdxInitializeFlag_UseExternalXrObjects = 0x80,  // The engine owns the instance and the session (engine.h).
};

typedef uint32_t zdxSystemHeadset;
enum {
    zdxSystemHeadset_Brisel_LV7 = 4098,
    zdxSystemHeadset_Brisel_S = 4100,
    zdxSystemHeadset_Tandra = 4101,
    zdxSystemHeadset_Tandra_2 = 4102,
    zdxSystemHeadset_Tandra_Pro = 4103,
};

// The API through which the library reaches the headset.
typedef uint32_t zdxXrApi;
enum {
    zdxXrApi_OpenXR = 3,
};

// ---- Logging and versions

// Sends every log message to `callback`, debug ones included; null removes it. It runs on whichever thread logs,
// possibly with the library's locks held, so it must not call the library. What the library logs on a thread while the
// callback runs there goes to the standard output and error only, so a callback that calls the library anyway comes
// back. Works at any time and outlasts shutdown.
ZDX_API zdxResult zdx_SetLogCallback2(zdxLogCallback callback);

// The library's version, as constant text. Works at any time.
ZDX_API zdxResult zdx_GetVersion2(const char** version);

// Writes zdxXrApi_OpenXR. Works at any time.
ZDX_API zdxResult zdx_GetNativeXrApiType(zdxXrApi* apiType);

// ---- Pre-initialization

// Finds the OpenXR runtime and the headset, and learns what they need of `apiType`. Call it before making the graphics
// device. `activity` is not used and may be null. WrongState: already done; it lasts for the life of the process.
// OperationFailed: no runtime, a runtime of another maker, or no headset; the call can be repeated.
ZDX_API zdxResult zdx_PreInitialize5(void* activity, zdxApiType apiType, zdxPreinitializeFlags preinitializeFlags);

// zdx_PreInitialize5 with null or 0 for the arguments that they lack. The last one returns whether it succeeded.
ZDX_API zdxResult zdx_PreInitialize4(void* activity, zdxApiType apiType);
ZDX_API zdxResult zdx_PreInitialize3(void);
ZDX_API zdxResult zdx_PreInitialize2(void);
ZDX_API zdxBool zdx_PreInitialize(void);

// Points `*luid` at the 8-byte LUID of the Direct3D adapter that the headset needs, or writes null if none is known.
// Needs no compositor. WrongState: not pre-initialized.
ZDX_API zdxResult zdx_GetDisplayAdapterId2(void** luid);

// The Vulkan extensions that the engine must enable. `*count` is the capacity of `names` on entry and the number of
// names on return; with `names` null only the number is written. The texts belong to the library. Needs no compositor.
// WrongState: not pre-initialized. BufferTooSmall: the capacity is below the number.
ZDX_API zdxResult zdx_GetInstanceExtensionsVk(const char** names, uint32_t* count);
ZDX_API zdxResult zdx_GetDeviceExtensionsVk(const char** names, uint32_t* count);

// ---- Initialization and shutdown

// Starts the compositor, pre-initializing first (without flags) if that has not been done. `version` is the interface
// version that the engine was built with; it selects the layout of the layer records. `reserved` and `activity` are not
// used and may be null. The graphics objects stay the engine's and must outlive the compositor:
//   Direct3D 11  `d3dDevice` is the ID3D11Device.
//   Direct3D 12  `d3dDevice` is the ID3D12CommandQueue.
//   Vulkan       The `vk` arguments. Without `vkGetInstanceProcAddr`, queue 0 of family 0 is assumed.
// Those of the other APIs are ignored. If `d3dDevice` is null, the session starts with the first zdx_SetupLayer.
// WrongState: already initialized. Unsupported: another API. OperationFailed: the runtime could not be started.
ZDX_API zdxResult zdx_Initialize7(zdxApiType apiType, void* reserved, void* activity, void* vkInstance,
                                  void* vkPhysicalDevice, void* vkDevice, void* vkQueue, void* vkGetInstanceProcAddr,
                                  uint32_t vkQueueFamilyIndex, void* d3dDevice, zdxInitializeFlags initializeFlags,
                                  const zdxVersion* version);

// zdx_Initialize7 with null or 0 for the arguments that they lack.
ZDX_API zdxResult zdx_Initialize6(zdxApiType apiType, void* reserved, void* activity, void* vkInstance,
                                  void* vkPhysicalDevice, void* vkDevice, void* vkQueue, void* vkGetInstanceProcAddr,
                                  uint32_t vkQueueFamilyIndex, zdxInitializeFlags initializeFlags,
                                  const zdxVersion* version);
ZDX_API zdxResult zdx_Initialize5(zdxApiType apiType, void* reserved, void* activity, void* vkInstance,
                                  void* vkPhysicalDevice, void* vkDevice, void* vkQueue,
                                  zdxInitializeFlags initializeFlags, const zdxVersion* version);
ZDX_API zdxResult zdx_Initialize4(zdxApiType apiType, void* reserved, void* activity, void* vkInstance,
                                  zdxInitializeFlags initializeFlags, const zdxVersion* version);
ZDX_API zdxResult zdx_Initialize3(zdxApiType apiType, void* reserved, void* activity,
                                  zdxInitializeFlags initializeFlags, const zdxVersion* version);

// zdx_Initialize7 for version 1.83.0 and without graphics objects; they return whether it succeeded. `mode` only
// selects reserved flags.
ZDX_API zdxBool zdx_Initialize2(zdxApiType apiType, void* reserved, uint32_t mode);
ZDX_API zdxBool zdx_Initialize(zdxApiType apiType, void* reserved);

// Destroys the compositor with its layers, session and instance. The library can then be initialized again.
ZDX_API zdxResult zdx_Shutdown2(void);

// Whether a compositor exists.
ZDX_API zdxBool zdx_GetInitialized(void);

// ---- Native objects

// The OpenXR version that the library asks for, as text that is valid until shutdown.
ZDX_API zdxResult zdx_GetNativeSDKVersion2(const char** version);

// The address of the compositor's XrSession handle, valid until shutdown. The handle is null without a session.
ZDX_API zdxResult zdx_GetNativeSDKPointer2(void** pointer);

// The XrInstance and the XrSession, which is 0 while there is none. The caller must not destroy them.
ZDX_API zdxResult zdx_GetNativeOpenXRHandles(uint64_t* instance, uint64_t* session);

// The headset's audio devices: `*id` points at a 16-byte GUID (Id) or at UTF-16 text (DeviceId), or is null when there
// is no such device. The next call of the same function overwrites the data. WrongState: not pre-initialized, or the
// runtime does not name its audio devices. OperationFailed: the runtime failed, or its answer holds no GUID.
ZDX_API zdxResult zdx_GetAudioOutId2(void** id);
ZDX_API zdxResult zdx_GetAudioOutDeviceId2(void** id);
ZDX_API zdxResult zdx_GetAudioInId2(void** id);
ZDX_API zdxResult zdx_GetAudioInDeviceId2(void** id);

ZDX_EXTERN_C_END

#ifdef __cplusplus
// A true enumeration, because it is part of the function's decorated name. The library uses none of its values.
enum zdxFunctionType : int32_t {};

// Has C++ linkage. Stores nothing and always gives Unsupported.
ZDX_API zdxResult zdx_SetFunctionPointer(zdxFunctionType type, void* pointer);
#endif

#endif  // ZENDRIX_LIFECYCLE_H
