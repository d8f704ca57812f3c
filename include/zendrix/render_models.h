// The runtime's 3D models of the devices that it tracks, such as controllers and keyboards.

#ifndef ZENDRIX_RENDER_MODELS_H
#define ZENDRIX_RENDER_MODELS_H

#include "types.h"

ZDX_EXTERN_C_BEGIN

// The model formats that the caller can use. Other bits are ignored.
typedef uint32_t zdxRenderModelFlags;
enum {
    zdxRenderModelFlag_SupportsGltf20Subset1 = 0x1,
    zdxRenderModelFlag_SupportsGltf20Subset2 = 0x2,
};

enum {
    zdxRenderModel_PathSize = 255,
    zdxRenderModel_NameSize = 64,
};

typedef struct zdxRenderModelProperties {
    char ModelName[zdxRenderModel_NameSize];  // A name that fills the array has no terminator.
    uint64_t ModelKey;                        // For zdx_LoadRenderModel.
    uint32_t VendorId;
    uint32_t ModelVersion;
} zdxRenderModelProperties;
ZDX_ASSERT_SIZE(zdxRenderModelProperties, 80);
ZDX_ASSERT_OFFSET(zdxRenderModelProperties, ModelKey, 64);
ZDX_ASSERT_OFFSET(zdxRenderModelProperties, VendorId, 72);
ZDX_ASSERT_OFFSET(zdxRenderModelProperties, ModelVersion, 76);

// The path of the session's model number `index`; count up from 0 until WrongState, which is also the answer of a
// runtime without models. Always writes zdxRenderModel_PathSize bytes, and a path that fills them has no terminator:
// pass a zeroed buffer that is one byte longer. OperationFailed: the runtime failed.
ZDX_API zdxResult zdx_GetRenderModelPaths(uint32_t index, char* path);

// The model at one of those paths, in a format that `flags` allows. OperationFailed: any other path, or the runtime
// has no such model or failed.
ZDX_API zdxResult zdx_GetRenderModelProperties2(const char* path, zdxRenderModelFlags flags,
                                                zdxRenderModelProperties* properties);

// zdx_GetRenderModelProperties2 with zdxRenderModelFlag_SupportsGltf20Subset1.
ZDX_API zdxResult zdx_GetRenderModelProperties(const char* path, zdxRenderModelProperties* properties);

// The model's data. `buffer` holds `capacity` bytes and may be null when that is 0; `*count` receives the size.
// OperationFailed: the runtime has no such model or failed, or it refused a capacity that is too small; if it did not,
// that gives BufferTooSmall.
ZDX_API zdxResult zdx_LoadRenderModel(uint64_t modelKey, uint32_t capacity, uint32_t* count, uint8_t* buffer);

ZDX_EXTERN_C_END

#endif  // ZENDRIX_RENDER_MODELS_H
