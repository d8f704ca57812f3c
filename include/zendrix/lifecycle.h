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

ZDX_EXTERN_C_END

#endif  // ZENDRIX_LIFECYCLE_H
