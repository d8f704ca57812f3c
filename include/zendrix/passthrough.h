// Passthrough: the headset's camera view as a layer of the frame.
//
// Initialize passthrough, set up a layer with a passthrough shape (layers.h) and submit it like any other; it is paused
// in the frames that leave it out. A reconstruction layer fills the view. A surface-projected layer shows only on the
// geometry that is added to it.
//
// In the engine-OpenXR mode passthrough layers, meshes and geometry instances end with their session. Passthrough
// itself is ready again in the next one; set the objects up again there.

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

ZDX_EXTERN_C_END

#endif  // ZENDRIX_PASSTHROUGH_H
