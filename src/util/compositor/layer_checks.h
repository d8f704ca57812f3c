// What a layer description or a layer submit must hold before anything of it reaches the runtime. Each check names the
// first field that fails in one log line under the calling function's name, and answers zdxResult_InvalidArgument.
#pragma once

#include <zendrix/layers.h>

#include <cstdint>
#include <limits>

namespace Yot::Util {

class CompositorLayer;
struct QueuedSubmit;

/// The runtime's limits for the images of a swapchain; without a runtime nothing is limited.
struct SwapchainLimits {
    int32_t maxWidth = std::numeric_limits<int32_t>::max();
    int32_t maxHeight = std::numeric_limits<int32_t>::max();
    int32_t maxSampleCount = std::numeric_limits<int32_t>::max();
};

bool IsDepthFormat(zdxTextureFormat format);

/// The number of mip levels down to a single pixel of the longer side.
int32_t FullMipCount(zdxSizei size);

/// A description for zdx_SetupLayer and the queued set-up, after conversion from the engine's version.
zdxResult CheckLayerDesc(const char* function, const zdxLayerDesc& desc, const SwapchainLimits& limits);

/// The depth format of zdx_SetupLayerDepth.
zdxResult CheckDepthFormat(const char* function, zdxTextureFormat depthFormat);

/// A converted submit for the layer that it names. `givesDepthDistances`: the engine's record has room for them.
zdxResult CheckLayerSubmit(const char* function, const zdxLayerSubmit& submit, const CompositorLayer& layer,
                           bool givesDepthDistances);

/// A queued submit, checked when it is queued. `shape` is the layer's, or null when the layer is not yet known.
zdxResult CheckQueuedSubmit(const char* function, const QueuedSubmit& submit, const zdxShape* shape);

}  // namespace Yot::Util
