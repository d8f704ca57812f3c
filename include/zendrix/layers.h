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
    float DepthNear;  // For a layer with depth textures, the clip distances, either way round: a near one above 0,
    float DepthFar;   // a far one of 0 or more (0 is infinity) that differs from it. Without depth textures, unused.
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
// Fov follows it. Before 1.18 an eye buffer's record ends where Shape would begin: it gives no depth distances, and its
// layer is shown without depth even if it has depth textures.
//
// The end of frame leaves out a submit whose layer would use a bad value: a stage outside the stage count, a viewport
// that is not inside the texture, a normalized rectangle outside 0 to 1, a texture scale of 0, a pose that is not
// finite or whose orientation is not of unit length (within 1%), a colour that is not finite, a size that is negative
// or not finite, a radius that is negative or not a number, eye fields of view that are not finite, and for eye
// buffers with depth from 1.18, a near distance that is not above 0, a far distance that is negative or not a number,
// or a far distance equal to the near (a far distance of 0 is infinity). UseNormalizedRects and BlendFactorOverride
// are true for any value but 0.
// A layer of size 0, and an eye whose viewport (or the part of it that a normalized rectangle picks) holds no pixel,
// show nothing and are left out of the frame; an eye buffer is left out when either eye shows nothing. A cylinder
// radius of 0 or +infinity is an infinite cylinder.
typedef struct zdxLayerSubmit {
    int32_t LayerId;
    int32_t TextureStage;                 // The image that the engine rendered.
    zdxRecti ViewportRect[zdxEye_Count];  // The pixels of that image to show.
    zdxPosef Pose;                        // Not for eye buffers, which are shown at the frame's eye poses.
    zdxLayerSubmitFlags LayerSubmitFlags;

    // From 1.31. The colour is multiplied, then offset: a scale of (1, 1, 1, 1) leaves it as it is, zeros hide it.
    zdxVector4f ColorScale;
    zdxVector4f ColorOffset;

    // From 1.34. With UseNormalizedRects (any value but 0) only a part of the viewport is shown, on the matching part
    // of the shape.
    zdxBool UseNormalizedRects;
    zdxRectf NormalizedRect[zdxEye_Count];
    zdxVector4f TextureScaleOffset[zdxEye_Count];  // Scale x, scale y, offset x, offset y.

    zdxBool HasColorScaleOffset;  // Set by the library on queued submits; not read from the engine.

    // From 1.72. The override (any value but 0) marks a layer other than the eye buffers as having premultiplied
    // alpha; the factors themselves are only carried.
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

// ---- Describing layers

// Describes a layer of any shape but the eye buffers. A `mipLevels` of 0 asks for the full chain. `desc` must be a
// whole zdxLayerDesc whatever the shape.
ZDX_API zdxResult zdx_CalculateLayerDesc(zdxShape shape, zdxLayout layout, zdxSizei textureSize, int32_t mipLevels,
                                         int32_t sampleCount, zdxTextureFormat format, zdxLayerFlags layerFlags,
                                         zdxLayerDesc* desc);

// Describes the eye buffers at the headset's recommended size times `textureScale`, which is held between 0 and 2. The
// fields of view are the current frame's. A `mipLevels` of 0 asks for the full chain; zdxTextureFormat_None leaves out
// depth or motion vectors. InvalidArgument: `layerFlags` asks for motion vectors whose format is zdxTextureFormat_None.
ZDX_API zdxResult zdx_CalculateEyeLayerDesc3(zdxLayout layout, float textureScale, int32_t mipLevels,
                                             int32_t sampleCount, zdxTextureFormat format, zdxTextureFormat depthFormat,
                                             zdxTextureFormat motionVectorFormat,
                                             zdxTextureFormat motionVectorDepthFormat, float motionVectorScale,
                                             zdxLayerFlags layerFlags, zdxLayerDesc* desc);

// As zdx_CalculateEyeLayerDesc3, without motion vectors.
ZDX_API zdxResult zdx_CalculateEyeLayerDesc2(zdxLayout layout, float textureScale, int32_t mipLevels,
                                             int32_t sampleCount, zdxTextureFormat format, zdxTextureFormat depthFormat,
                                             zdxLayerFlags layerFlags, zdxLayerDesc* desc);

// The pixels of the eye buffers to render `eye` into, shrunk by `scale`, which is held between 0 and 1. Accepts
// zdxEye_Both. InvalidArgument: `desc` is of another shape.
ZDX_API zdxResult zdx_CalculateEyeViewportRect(const zdxLayerDesc* desc, zdxEye eye, float scale, zdxRecti* rect);

// The part of `window` that the eye's visible rectangle covers. Accepts zdxEye_Both; an unknown eye gives a zero
// rectangle. InvalidArgument: `desc` is of another shape.
ZDX_API zdxResult zdx_CalculateEyePreviewRect(const zdxLayerDesc* desc, zdxEye eye, const zdxRecti* window,
                                              zdxRecti* rect);

// ---- Making and destroying layers

// Makes a layer with its textures and writes its id, which is positive and not used again, not even after a shutdown
// and a new initialization. `device` is the engine's ID3D11Device, ID3D12CommandQueue or VkDevice, and may be null if
// the library already has it. While the session is not running, the call starts it if need be and waits up to about
// 100 ms for it. A failure leaves nothing behind.
// InvalidArgument: an unknown shape or layout, another VkDevice, or a description whose swapchains the runtime may not
// be asked for: a size that is not positive or beyond the runtime's maximum (a cube map must be square), more mip
// levels than the size has (one for several samples), a sample count that is not a power of two up to the runtime's
// maximum, a depth format for the colour, a colour format for the depth, or eye fields of view that are not finite.
// Unsupported: a passthrough shape without passthrough.
// OperationFailed: the runtime refused the session or the textures.
ZDX_API zdxResult zdx_SetupLayer(void* device, const zdxLayerDesc* desc, int32_t* layerId);

// Adds depth textures to an eye-buffer layer; `device` is not used. An id that names no layer succeeds and does
// nothing. InvalidArgument: a negative id, zdxTextureFormat_None, or a colour format. WrongState: another shape, or the
// layer already has depth. OperationFailed: the runtime refused the format or the textures.
ZDX_API zdxResult zdx_SetupLayerDepth(void* device, zdxTextureFormat depthFormat, int32_t layerId);

// Destroys a layer and its textures; a begin or an end of frame under way on another thread keeps the textures until
// it is done with them. Failure: no such layer.
ZDX_API zdxResult zdx_DestroyLayer(int32_t layerId);

// The id of an eye-buffer layer. Failure: there is none.
ZDX_API zdxResult zdx_GetEyeFovLayerId(int32_t* layerId);

// ---- Textures
//
// A texture is an ID3D11Texture2D*, an ID3D12Resource* or a VkImage. It belongs to the runtime and is valid while its
// layer exists. `eye` is left or right, and matters only for zdxLayout_Stereo. Failure: no such layer, eye, stage or
// texture. WrongState: the layer has zdxLayerFlag_AndroidSurface.

// The number of texture stages; 1 for a layer without textures and for an unknown id.
ZDX_API zdxResult zdx_GetLayerTextureStageCount(int32_t layerId, int32_t* count);

// The colour and depth textures of one stage. Either pointer may be null, but not both.
ZDX_API zdxResult zdx_GetLayerTexture2(int32_t layerId, int32_t stage, zdxEye eye, void** colorTexture,
                                       void** depthTexture);

// The fragment density map of one stage, and its size. Vulkan only; null and zero for a layer without foveation.
ZDX_API zdxResult zdx_GetLayerTextureFoveation(int32_t layerId, int32_t stage, zdxEye eye, void** foveationTexture,
                                               zdxSizei* foveationSize);

// No layer has motion-vector textures, so this never succeeds.
ZDX_API zdxResult zdx_GetLayerTextureKinefill(int32_t layerId, int32_t stage, zdxEye eye, void** motionVector,
                                              void** motionVectorAux, void** motionVectorDepth,
                                              void** motionVectorDepthAux);

// Writes null: there are no such surfaces on this platform. Failure: no such layer. WrongState: the layer does not have
// zdxLayerFlag_AndroidSurface.
ZDX_API zdxResult zdx_GetLayerAndroidSurfaceObject(int32_t layerId, void** surface);

// ---- What the lenses hide

// The hidden area of one eye of an eye-buffer layer, as a triangle list that is valid while the layer exists. Empty
// for other shapes, for zdxLayout_Mono and when the runtime has no mask. Failure: no such layer, or an eye other than
// left and right.
ZDX_API zdxResult zdx_GetLayerOcclusionMesh(int32_t layerId, zdxEye eye, const zdxVector2f** vertices,
                                            int32_t* vertexCount, const int32_t** indices, int32_t* indexCount);

// An eye's mask, in coordinates from 0 to 1 across its field of view. If either count is 0, both receive the sizes and
// the buffers may be null. Otherwise `vertices` holds 2 * `*vertexCount` floats and `indices` holds `*indexCount`
// entries. InvalidArgument: an eye other than left or right. Unsupported: the runtime has no mask, or not this type.
// Failure: the runtime failed, a buffer is too small, an index does not fit 16 bits, or there is no session yet.
ZDX_API zdxResult zdx_GetViewportStencil(zdxEye eye, zdxStencilType stencilType, float* vertices, int32_t* vertexCount,
                                         uint16_t* indices, int32_t* indexCount);

// ---- Colour and alpha

// Whether the colours in the eye buffers are already multiplied by their alpha (any value but 0). On by default.
ZDX_API zdxResult zdx_SetEyeFovPremultipliedAlphaMode(zdxBool enabled);
ZDX_API zdxResult zdx_GetEyeFovPremultipliedAlphaMode(zdxBool* enabled);

// The colour scale and offset for later frames that end with zdx_EndFrame: for the eye buffers and, if
// `applyToAllLayers` is exactly 1 (2 is false), for the queued layers that have none. With zdx_EndFrame4 each submit
// has its own. InvalidArgument: a component that is not finite; the setting stays as it was.
ZDX_API zdxResult zdx_SetColorScaleAndOffset(const zdxVector4f* scale, const zdxVector4f* offset,
                                             zdxBool applyToAllLayers);

// ---- Foveation

// Always writes true; the setters tell whether the runtime can do it.
ZDX_API zdxResult zdx_GetTiledMultiResSupported(zdxBool* supported);

// The foveation level, and whether the runtime may vary it with the load (any value but 0, read back as 1). A change
// reaches the eye-buffer layers that exist at that moment; while foveation is eye-tracked, only at the next
// zdx_SetFoveationEyeTracked. OperationFailed: the runtime has no foveation or refused, or there is no session yet (the
// first layer makes it), and the settings stay as they were. WrongState: it cannot apply foveation to textures.
ZDX_API zdxResult zdx_GetTiledMultiResLevel(zdxTiledMultiResLevel* level);
ZDX_API zdxResult zdx_SetTiledMultiResLevel(zdxTiledMultiResLevel level);
ZDX_API zdxResult zdx_GetTiledMultiResDynamic(zdxBool* dynamic);
ZDX_API zdxResult zdx_SetTiledMultiResDynamic(zdxBool dynamic);

// Whether foveation can, and does, follow the user's gaze (any value but 0). The setter gives WrongState when the
// headset cannot do it or there is no session yet, and OperationFailed when the runtime refuses.
ZDX_API zdxResult zdx_GetFoveationEyeTrackedSupported(zdxBool* supported);
ZDX_API zdxResult zdx_GetFoveationEyeTracked(zdxBool* enabled);
ZDX_API zdxResult zdx_SetFoveationEyeTracked(zdxBool enabled);

// Writes four floats: x and y of the left eye's foveation centre, then the right eye's. WrongState: foveation is not
// eye-tracked. DataUnavailable: no valid centre just now. OperationFailed: the runtime failed.
ZDX_API zdxResult zdx_GetFoveationEyeTrackedCenter(float* center);

// ---- Distortion window and mirror texture

// No window is made: these only allow and forbid zdx_BeginFrame, zdx_BeginFrame2 and zdx_EndFrame2. The setting
// outlasts shutdown.
ZDX_API zdxResult zdx_SetupDistortionWindow3(zdxDistortionWindowFlags flags);
ZDX_API zdxResult zdx_DestroyDistortionWindow2(void);

// There are no mirror textures. Setting one up gives Unsupported, or WrongState without a distortion window;
// destroying one gives WrongState.
ZDX_API zdxResult zdx_SetupMirrorTexture2(void* device, int32_t reserved0, int32_t reserved1, zdxTextureFormat format,
                                          void** texture);
ZDX_API zdxResult zdx_DestroyMirrorTexture2(void);

// ---- Fixed answers

// Writes 1.
ZDX_API zdxResult zdx_GetAdaptiveGpuPerformanceScale2(float* scale);

// These write zeros.
ZDX_API zdxResult zdx_GetAppCpuStartToGpuEndTime2(float* seconds);
ZDX_API zdxResult zdx_GetEyePixelsPerTanAngleAtCenter2(zdxEye eye, zdxVector2f* pixelsPerTanAngle);
ZDX_API zdxResult zdx_GetHmdToEyeOffset2(zdxEye eye, zdxVector3f* offset);

// Always Unsupported. zdxHandStatus_DominantHand tells the dominant hand while it is tracked.
ZDX_API zdxResult zdx_GetDominantHand(zdxHand* hand);
ZDX_API zdxResult zdx_SetRemoteHandedness(zdxHand hand);

ZDX_EXTERN_C_END

#endif  // ZENDRIX_LAYERS_H
