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

ZDX_EXTERN_C_END

#endif  // ZENDRIX_RENDER_MODELS_H
