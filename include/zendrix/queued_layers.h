// Layers for an engine that does not build the frame's submit list itself.
//
// These functions only queue commands, from any thread. The commands run when a frame ends that merges queued layers:
// always with zdx_EndFrame and in the engine-OpenXR mode, and with zdx_EndFrame4 when the first submit has
// zdxLayerSubmitFlag_MergeQueuedLayers. A queued submit is then drawn in every such frame, until another takes its
// place or its layer is destroyed.
//
// In the engine-OpenXR mode layers end with their session: set them up again in the next one.

#ifndef ZENDRIX_QUEUED_LAYERS_H
#define ZENDRIX_QUEUED_LAYERS_H

#include "layers.h"
#include "types.h"

ZDX_EXTERN_C_BEGIN

// Reserved flags are accepted and change nothing.
typedef uint32_t zdxQueuedLayerFlags;
enum {
    zdxQueuedLayerFlag_Overlay = 0x1,  // Over the engine's own layers; without it, under them.
    zdxQueuedLayerFlag_HeadLocked = 0x2,
    zdxQueuedLayerFlag_Reserved2 = 0x4,
    zdxQueuedLayerFlag_Reserved3 = 0x8,
    zdxQueuedLayerFlag_Reserved4 = 0x10,
    zdxQueuedLayerFlag_Reserved5 = 0x20,
    zdxQueuedLayerFlag_BicubicFiltering = 0x40,
    zdxQueuedLayerFlag_Reserved7 = 0x80,
    zdxQueuedLayerFlag_Reserved8 = 0x100,
    zdxQueuedLayerFlag_Skip = 0x200,  // Keeps its place in the queue but is not drawn.
};

// Queues the set-up of a layer. Call it once a frame with the same `layerId` until the id arrives: the first call after
// the set-up has run writes it. The address only identifies the request; nothing is written through it between calls.
// Among the queued layers on the same side of the engine's own, a higher `priority` lies further back; later calls can
// change it. InvalidArgument: an unknown shape, or a description that zdx_SetupLayer refuses. Failure: the set-up ran
// and failed; the next call tries again.
ZDX_API zdxResult zdx_EnqueueSetupLayer2(const zdxLayerDesc* desc, int32_t priority, int32_t* layerId);

// zdx_EnqueueSetupLayer2 with priority 0.
ZDX_API zdxResult zdx_EnqueueSetupLayer(const zdxLayerDesc* desc, int32_t* layerId);

// Takes the layer out of the picture at the next end of a frame and destroys it two frames later, or cancels a set-up
// that has not run. Frames count as they reach the headset, whatever their indices. Pass the address that was given at
// set-up. Failure: `layerId` is null.
ZDX_API zdxResult zdx_EnqueueDestroyLayer(int32_t* layerId);

// Queues a submit, which replaces the one with the same `queueIndex` (from 0) and zdxQueuedLayerFlag_Overlay. One with
// an unknown layer or a negative stage is dropped; other stages are taken modulo the stage count.
//   size        Width, height and, for a cylinder, radius.
//   rects       Four vectors: each eye's NormalizedRect, then each eye's TextureScaleOffset, as in zdxLayerSubmit.
//               They apply with `useNormalizedRects`.
//   colorScale  Applies with `colorGiven`, like `colorOffset`.
// The two reserved pointers may be null; all others are required even where they do not apply. The two booleans are
// true only when they are exactly 1. InvalidArgument: a value that the runtime may not be handed, where the layer's
// shape uses it (a pose that is not finite or whose orientation is not of unit length, a size that is negative or not
// finite, a radius that is negative or not a number, a normalized rectangle outside 0 to 1, a texture scale of 0, a
// colour that is not finite); the submit is not queued, and the one before it stays.
ZDX_API zdxResult zdx_EnqueueSubmitLayer2(zdxQueuedLayerFlags flags, void* reserved0, void* reserved1, int32_t layerId,
                                          int32_t textureStage, const zdxPosef* pose, const zdxVector3f* size,
                                          int32_t queueIndex, zdxBool useNormalizedRects, const zdxVector4f* rects,
                                          zdxBool colorGiven, const zdxVector4f* colorScale,
                                          const zdxVector4f* colorOffset);

// zdx_EnqueueSubmitLayer2 with the whole image in its own colours.
ZDX_API zdxResult zdx_EnqueueSubmitLayer(zdxQueuedLayerFlags flags, void* reserved0, void* reserved1, int32_t layerId,
                                         int32_t textureStage, const zdxPosef* pose, const zdxVector3f* size,
                                         int32_t queueIndex);

// One stage of a queued layer as an ID3D11ShaderResourceView*, an ID3D12Resource* or a pointer to a VkImage. It belongs
// to the layer and is valid while that exists. Failure: no such layer or stage.
ZDX_API zdxResult zdx_GetLayerTexturePtr(int32_t layerId, int32_t stage, zdxEye eye, void** texture);

ZDX_EXTERN_C_END

#endif  // ZENDRIX_QUEUED_LAYERS_H
