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

ZDX_EXTERN_C_END

#endif  // ZENDRIX_QUEUED_LAYERS_H
