// Passthrough: the headset's camera view as a layer of the frame.
//
// Initialize passthrough, set up a layer with a passthrough shape (layers.h) and submit it like any other; it is paused
// in the frames that leave it out. A reconstruction layer fills the view. A surface-projected layer shows only on the
// geometry that is added to it.
//
// In the engine-OpenXR mode passthrough layers, meshes and geometry instances end with their session. Passthrough
// itself is pending until the next one and then ready again; set the objects up again there.

#ifndef ZENDRIX_PASSTHROUGH_H
#define ZENDRIX_PASSTHROUGH_H

#include "types.h"

ZDX_EXTERN_C_BEGIN

// Which parts of a style are given. All three are required.
typedef uint32_t zdxAspexPassthroughStyleFlags;
enum {
    zdxAspexPassthroughStyleFlag_All = 0x7,
};

// What ColorMapData holds.
typedef uint32_t zdxAspexPassthroughColorMapType;
enum {
    zdxAspexPassthroughColorMapType_None = 0,
    zdxAspexPassthroughColorMapType_MonoToRgba = 1,                    // 256 zdxColorf: 4096 bytes.
    zdxAspexPassthroughColorMapType_MonoToMono = 2,                    // 256 bytes.
    zdxAspexPassthroughColorMapType_BrightnessContrastSaturation = 4,  // 3 floats: 12 bytes.
};

enum {
    zdxAspexPassthrough_ColorMapEntries = 256,
    zdxAspexPassthrough_MatrixElements = 16,
};

typedef struct zdxColorf {
    float r, g, b, a;
} zdxColorf;
ZDX_ASSERT_SIZE(zdxColorf, 16);

typedef struct zdxAspexPassthroughStyle {
    zdxAspexPassthroughStyleFlags Flags;
    float TextureOpacityFactor;
    zdxColorf EdgeColor;
    zdxAspexPassthroughColorMapType ColorMapType;
    uint32_t ColorMapDataSize;  // In bytes; exactly the size that ColorMapType names.
    const void* ColorMapData;   // May be null without a colour map.
} zdxAspexPassthroughStyle;
ZDX_ASSERT_SIZE(zdxAspexPassthroughStyle, 40);
ZDX_ASSERT_OFFSET(zdxAspexPassthroughStyle, TextureOpacityFactor, 4);
ZDX_ASSERT_OFFSET(zdxAspexPassthroughStyle, EdgeColor, 8);
ZDX_ASSERT_OFFSET(zdxAspexPassthroughStyle, ColorMapType, 24);
ZDX_ASSERT_OFFSET(zdxAspexPassthroughStyle, ColorMapDataSize, 28);
ZDX_ASSERT_OFFSET(zdxAspexPassthroughStyle, ColorMapData, 32);

typedef struct zdxAspexKeyboardHandsIntensity {
    float LeftHandIntensity;
    float RightHandIntensity;
} zdxAspexKeyboardHandsIntensity;
ZDX_ASSERT_SIZE(zdxAspexKeyboardHandsIntensity, 8);

// ---- Starting and stopping

// Whether the headset has passthrough. Also writes false when it gives NotInitialized.
ZDX_API zdxResult zdx_IsAspexPassthroughSupported(zdxBool* supported);

// The runtime's own passthrough capability bits; 0 if it reports none.
ZDX_API zdxResult zdx_GetPassthroughCapabilityFlags(uint32_t* flags);

// Makes passthrough ready; call it again after every initialization of the library. Repeating it while ready or pending
// succeeds. Pending: there is no session yet, and passthrough gets ready along with it. Unsupported: the headset has no
// passthrough. OperationFailed: the runtime failed; the call can be repeated.
ZDX_API zdxResult zdx_InitializeAspexPassthrough(void);

// Destroys all passthrough objects. WrongState: passthrough was not ready; a pending start is cancelled all the same.
// After zdx_Shutdown2, which ended passthrough with its session, the first call succeeds and a second gives
// WrongState. OperationFailed: the runtime failed, and passthrough remains.
ZDX_API zdxResult zdx_ShutdownAspexPassthrough(void);

// Success when ready, otherwise Pending, OperationFailed or NotInitialized.
ZDX_API zdxResult zdx_GetAspexPassthroughInitializationState(void);

// Whether passthrough is ready.
ZDX_API zdxBool zdx_GetAspexPassthroughInitialized(void);

// ---- Geometry and style
//
// WrongState: passthrough has not been initialized. NotInitialized: it has, but is not ready. InvalidArgument: an
// unknown layer, mesh or instance, or a value that OpenXR forbids: a vertex or matrix element that is not finite, an
// index past the vertices, axes that do not stand at right angles, or an opacity, colour or intensity outside 0 to 1.
// OperationFailed: the runtime lacks the feature or failed.
//
// A matrix is 16 floats that place a mesh relative to the tracking origin: the scaled x, y and z axes in elements 0-2,
// 4-6 and 8-10, and the translation in 12-14. The others are not read. It is expected to be mirrored (to have a
// negative determinant), as when it also converts from left-handed coordinates, and is then reproduced as given. A
// matrix that is not mirrored yields its translation and scale but the INVERSE of its rotation. A singular matrix gives
// OperationFailed.

// Makes a mesh from `vertexCount` vertices and 3 * `triangleCount` indices. `reserved` is not used.
ZDX_API zdxResult zdx_CreateAspexTriangleMesh(uint32_t reserved, const zdxVector3f* vertices, uint32_t vertexCount,
                                              const uint32_t* indices, uint32_t triangleCount, uint64_t* mesh);
ZDX_API zdxResult zdx_DestroyAspexTriangleMesh(uint64_t mesh);

// Makes a surface-projected layer show on an instance of a mesh. The matrix is applied again after every recenter and
// change of the tracking origin. An instance ends with its layer or its mesh; it can then only be destroyed.
// InvalidArgument: also a layer of another passthrough shape.
ZDX_API zdxResult zdx_AddAspexPassthroughSurfaceGeometry(int32_t layerId, uint64_t mesh, const float* matrix,
                                                         uint64_t* instance);
ZDX_API zdxResult zdx_DestroyAspexPassthroughGeometryInstance(uint64_t instance);

// Moves an instance; repeating its matrix costs nothing. OperationFailed: also while the session is not running; the
// instance stays where it was.
ZDX_API zdxResult zdx_UpdateAspexPassthroughGeometryTransform(uint64_t instance, const float* matrix);

// Sets a layer's opacity, edge colour and colour map. InvalidArgument: also missing flags, an unknown map type, map
// data of the wrong size, or values that the runtime refuses.
ZDX_API zdxResult zdx_SetAspexPassthroughStyle(int32_t layerId, zdxAspexPassthroughStyle style);

// Sets how strongly each hand shows over a tracked keyboard. InvalidArgument: also values that the runtime refuses.
ZDX_API zdxResult zdx_SetAspexPassthroughKeyboardHandsIntensity(int32_t layerId,
                                                                zdxAspexKeyboardHandsIntensity intensity);

ZDX_EXTERN_C_END

#endif  // ZENDRIX_PASSTHROUGH_H
