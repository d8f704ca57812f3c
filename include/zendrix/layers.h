// Layers, the images that a frame is composed of: describing and making them, their textures, and foveation.
//
// A layer has a few texture stages, the images of its swapchain. Each frame the engine renders into one of them,
// normally the frame index modulo the stage count, and names it in a zdxLayerSubmit for zdx_EndFrame4.
//
// In the engine-OpenXR mode layers end with their session: set them up again in the next one.
//
// The two layer records are declared in their newest layout. The library reads and writes them in the layout of the
// version that the engine gave at initialization, so an engine built with these headers must give 1.72 or later.

#ifndef ZENDRIX_LAYERS_H
#define ZENDRIX_LAYERS_H

#include "types.h"

ZDX_EXTERN_C_BEGIN

typedef uint32_t zdxShape;
enum {
    zdxShape_Quad = 0,
    zdxShape_Cylinder = 1,
    zdxShape_Cubemap = 2,
    zdxShape_EyeFov = 3,     // The eye buffers.
    zdxShape_Reserved4 = 4,  // Accepted, never drawn.
    zdxShape_Equirect = 5,
    zdxShape_ReconstructionPassthrough = 7,  // The passthrough shapes have no textures; see passthrough.h.
    zdxShape_SurfaceProjectedPassthrough = 8,
    zdxShape_Reserved9 = 9,                  // Accepted, never drawn.
    zdxShape_KeyboardHandsPassthrough = 10,  // Setting up either keyboard shape gives OperationFailed.
    zdxShape_KeyboardMaskedHandsPassthrough = 11,
};

// How the two eyes share a layer's images.
typedef uint32_t zdxLayout;
enum {
    zdxLayout_Stereo = 0,      // One image per eye.
    zdxLayout_Mono = 1,        // One image for both eyes.
    zdxLayout_DoubleWide = 2,  // Side by side in one image.
    zdxLayout_Array = 3,       // One array image with a slice per eye.
};

// Any other value counts as zdxTextureFormat_R8G8B8A8_sRGB.
typedef uint32_t zdxTextureFormat;
enum {
    zdxTextureFormat_R8G8B8A8_sRGB = 0,
    zdxTextureFormat_R8G8B8A8 = 1,  // Gives sRGB textures too.
    zdxTextureFormat_R16G16B16A16_FP = 2,
    zdxTextureFormat_R11G11B10_FP = 3,
    zdxTextureFormat_B8G8R8A8_sRGB = 4,
    zdxTextureFormat_B8G8R8A8 = 5,  // Gives sRGB textures too.
    zdxTextureFormat_D16 = 6,
    zdxTextureFormat_D24_S8 = 7,
    zdxTextureFormat_D32_FP = 8,
    zdxTextureFormat_D32_FP_S8 = 9,
    zdxTextureFormat_None = 10,  // No depth or motion-vector textures.

    // Vulkan only; Direct3D takes zdxTextureFormat_R8G8B8A8_sRGB instead.
    zdxTextureFormat_R5G6B5 = 11,
    zdxTextureFormat_R16G16_FP = 12,
    zdxTextureFormat_R10G10B10A2 = 13,
};

// Fixed when a layer is set up.
typedef uint32_t zdxLayerFlags;
enum {
    zdxLayerFlag_Static = 0x1,                       // The image is drawn once.
    zdxLayerFlag_SymmetricFov = 0x4,                 // Eye buffers: widen each field of view until it is symmetric.
    zdxLayerFlag_TextureFlippedY = 0x8,              // Recorded only.
    zdxLayerFlag_NoMipChain = 0x20,                  // Ask the runtime for a mip count of 0, whatever MipLevels says.
    zdxLayerFlag_AndroidSurface = 0x80,              // The layer hands out no textures.
    zdxLayerFlag_KinefillMotionVectors = 0x100,      // Eye buffers: MotionVectorFormat is in use.
    zdxLayerFlag_KinefillMotionVectorDepth = 0x200,  // Eye buffers: MotionVectorDepthFormat is in use.
    zdxLayerFlag_BicubicFiltering = 0x4000,          // Vulkan only.
    zdxLayerFlag_Queued = 0x8000,                    // Set by the library on the layers of queued_layers.h.
};

// What a layer is; let one of the zdx_Calculate*LayerDesc functions fill it.
//
// The library reads the first 32 bytes for shapes other than zdxShape_EyeFov. It writes the eye-buffer size whatever
// the shape: 104 bytes for engines before version 1.17, 108 before 1.49, and otherwise all 124.
typedef struct zdxLayerDesc {
    zdxShape Shape;
    zdxLayout Layout;
    zdxSizei TextureSize;
    int32_t MipLevels;
    int32_t SampleCount;
    zdxTextureFormat Format;
    zdxLayerFlags LayerFlags;

    // Eye buffers only.
    zdxFovf Fov[zdxEye_Count];
    zdxRectf VisibleRect[zdxEye_Count];   // The part of each eye's image that can be seen, from 0 to 1.
    zdxSizei MaxViewportSize;             // Of one eye.
    zdxTextureFormat DepthFormat;         // From 1.17.
    zdxTextureFormat MotionVectorFormat;  // From 1.49, like the two below.
    zdxTextureFormat MotionVectorDepthFormat;
    zdxSizei MotionVectorTextureSize;
} zdxLayerDesc;
ZDX_ASSERT_SIZE(zdxLayerDesc, 124);
ZDX_ASSERT_OFFSET(zdxLayerDesc, Layout, 4);
ZDX_ASSERT_OFFSET(zdxLayerDesc, TextureSize, 8);
ZDX_ASSERT_OFFSET(zdxLayerDesc, MipLevels, 16);
ZDX_ASSERT_OFFSET(zdxLayerDesc, SampleCount, 20);
ZDX_ASSERT_OFFSET(zdxLayerDesc, Format, 24);
ZDX_ASSERT_OFFSET(zdxLayerDesc, LayerFlags, 28);
ZDX_ASSERT_OFFSET(zdxLayerDesc, Fov, 32);
ZDX_ASSERT_OFFSET(zdxLayerDesc, VisibleRect, 64);
ZDX_ASSERT_OFFSET(zdxLayerDesc, MaxViewportSize, 96);
ZDX_ASSERT_OFFSET(zdxLayerDesc, DepthFormat, 104);
ZDX_ASSERT_OFFSET(zdxLayerDesc, MotionVectorFormat, 108);
ZDX_ASSERT_OFFSET(zdxLayerDesc, MotionVectorDepthFormat, 112);
ZDX_ASSERT_OFFSET(zdxLayerDesc, MotionVectorTextureSize, 116);

// Chosen anew for every frame. Reserved flags are accepted and change nothing.
typedef uint32_t zdxLayerSubmitFlags;
enum {
    zdxLayerSubmitFlag_HeadLocked = 0x1,  // Quads and cylinders: Pose is relative to the head.
    zdxLayerSubmitFlag_Octilinear = 0x2,  // Eye buffers: OctilinearInfo is filled.
    zdxLayerSubmitFlag_ReverseZ = 0x4,    // Eye buffers: depth 0 is far and 1 is near.
    zdxLayerSubmitFlag_Reserved3 = 0x8,
    zdxLayerSubmitFlag_MergeQueuedLayers = 0x20,  // On a frame's first submit: add the queued layers.
    zdxLayerSubmitFlag_Reserved8 = 0x100,
    zdxLayerSubmitFlag_Skip = 0x200,           // Queued layers: not drawn.
    zdxLayerSubmitFlag_NoSourceAlpha = 0x400,  // Opaque, whatever the texture's alpha.
    zdxLayerSubmitFlag_Reserved12 = 0x1000,
    zdxLayerSubmitFlag_Reserved13 = 0x2000,
    zdxLayerSubmitFlag_ExternalLayer = 0x4000,     // Set by the library on the engine's own OpenXR layers.
    zdxLayerSubmitFlag_BicubicFiltering = 0x8000,  // Vulkan only.
    zdxLayerSubmitFlag_Reserved16 = 0x10000,
    zdxLayerSubmitFlag_Reserved17 = 0x20000,
};

typedef int32_t zdxBlendFactor;
enum {
    zdxBlendFactor_SrcAlpha = 2,
    zdxBlendFactor_OneMinusSrcAlpha = 3,
};

// Carried with an eye-buffer submit, not interpreted.
typedef struct zdxOctilinearInfo {
    float Values[16];
} zdxOctilinearInfo;
ZDX_ASSERT_SIZE(zdxOctilinearInfo, 64);

typedef struct zdxLayerSubmitQuad {
    zdxSizef Size;
} zdxLayerSubmitQuad;
ZDX_ASSERT_SIZE(zdxLayerSubmitQuad, 8);

typedef struct zdxLayerSubmitCylinder {
    zdxSizef Size;  // The width is measured along the arc.
    float Radius;
} zdxLayerSubmitCylinder;
ZDX_ASSERT_SIZE(zdxLayerSubmitCylinder, 12);
ZDX_ASSERT_OFFSET(zdxLayerSubmitCylinder, Radius, 8);

typedef struct zdxLayerSubmitEyeFov {
    zdxOctilinearInfo OctilinearInfo;
    float DepthNear;  // The clip distances, for a layer with depth textures.
    float DepthFar;   // 0 stands for infinity.
} zdxLayerSubmitEyeFov;
ZDX_ASSERT_SIZE(zdxLayerSubmitEyeFov, 72);
ZDX_ASSERT_OFFSET(zdxLayerSubmitEyeFov, DepthNear, 64);
ZDX_ASSERT_OFFSET(zdxLayerSubmitEyeFov, DepthFar, 68);

// Fill the member that matches the layer's shape; the other shapes need none.
typedef union zdxLayerSubmitShape {
    zdxLayerSubmitEyeFov EyeFov;  // The largest comes first, so that a zero initializer clears the whole union.
    zdxLayerSubmitQuad Quad;
    zdxLayerSubmitCylinder Cylinder;
} zdxLayerSubmitShape;
ZDX_ASSERT_SIZE(zdxLayerSubmitShape, 72);

// One layer's part in one frame. For engines before version 1.31 Shape begins at byte 72, and before 1.60 at byte 176;
// Fov follows it.
typedef struct zdxLayerSubmit {
    int32_t LayerId;
    int32_t TextureStage;                 // The image that the engine rendered.
    zdxRecti ViewportRect[zdxEye_Count];  // The pixels of that image to show.
    zdxPosef Pose;                        // Not for eye buffers, which are shown at the frame's eye poses.
    zdxLayerSubmitFlags LayerSubmitFlags;

    // From 1.31. The colour is multiplied, then offset: a scale of (1, 1, 1, 1) leaves it as it is, zeros hide it.
    zdxVector4f ColorScale;
    zdxVector4f ColorOffset;

    // From 1.34. With UseNormalizedRects only a part of the viewport is shown, on the matching part of the shape.
    zdxBool UseNormalizedRects;
    zdxRectf NormalizedRect[zdxEye_Count];
    zdxVector4f TextureScaleOffset[zdxEye_Count];  // Scale x, scale y, offset x, offset y.

    zdxBool HasColorScaleOffset;  // Set by the library on queued submits; not read from the engine.

    // From 1.72. The override marks a layer other than the eye buffers as having premultiplied alpha; the factors
    // themselves are only carried.
    zdxBool BlendFactorOverride;
    zdxBlendFactor SrcBlendFactor;
    zdxBlendFactor DstBlendFactor;

    zdxLayerSubmitShape Shape;
    zdxFovf Fov[zdxEye_Count];    // From 1.44. Eye buffers: what the engine rendered with.
    uint8_t EyeFovExtension[68];  // From 1.61. Carried, not interpreted.
} zdxLayerSubmit;
ZDX_ASSERT_SIZE(zdxLayerSubmit, 360);
ZDX_ASSERT_OFFSET(zdxLayerSubmit, TextureStage, 4);
ZDX_ASSERT_OFFSET(zdxLayerSubmit, ViewportRect, 8);
ZDX_ASSERT_OFFSET(zdxLayerSubmit, Pose, 40);
ZDX_ASSERT_OFFSET(zdxLayerSubmit, LayerSubmitFlags, 68);
ZDX_ASSERT_OFFSET(zdxLayerSubmit, ColorScale, 72);
ZDX_ASSERT_OFFSET(zdxLayerSubmit, ColorOffset, 88);
ZDX_ASSERT_OFFSET(zdxLayerSubmit, UseNormalizedRects, 104);
ZDX_ASSERT_OFFSET(zdxLayerSubmit, NormalizedRect, 108);
ZDX_ASSERT_OFFSET(zdxLayerSubmit, TextureScaleOffset, 140);
ZDX_ASSERT_OFFSET(zdxLayerSubmit, HasColorScaleOffset, 172);
ZDX_ASSERT_OFFSET(zdxLayerSubmit, BlendFactorOverride, 176);
ZDX_ASSERT_OFFSET(zdxLayerSubmit, SrcBlendFactor, 180);
ZDX_ASSERT_OFFSET(zdxLayerSubmit, DstBlendFactor, 184);
ZDX_ASSERT_OFFSET(zdxLayerSubmit, Shape, 188);
ZDX_ASSERT_OFFSET(zdxLayerSubmit, Fov, 260);
ZDX_ASSERT_OFFSET(zdxLayerSubmit, EyeFovExtension, 292);

typedef int32_t zdxStencilType;
enum {
    zdxStencilType_HiddenArea = 0,        // Triangles over what the lens hides.
    zdxStencilType_VisibleArea = 1,       // Triangles over what the lens shows.
    zdxStencilType_VisibleOutline = 2,    // A line loop around what the lens shows.
    zdxStencilType_VisibleRectangle = 3,  // Not supported.
};

// Both flags are recorded and change nothing.
typedef uint32_t zdxDistortionWindowFlags;
enum {
    zdxDistortionWindowFlag_Flag0 = 0x1,
    zdxDistortionWindowFlag_Flag1 = 0x2,
};

// How much resolution the edges of the eye buffers give up.
typedef int32_t zdxTiledMultiResLevel;
enum {
    zdxTiledMultiResLevel_Off = 0,
    zdxTiledMultiResLevel_Low = 1,
    zdxTiledMultiResLevel_Medium = 2,
    zdxTiledMultiResLevel_High = 3,
    zdxTiledMultiResLevel_Highest = 4,  // Has the effect of High.
};

ZDX_EXTERN_C_END

#endif  // ZENDRIX_LAYERS_H
