/*
 * Tells the passthrough shapes from the rest and builds a layer, keeping the description whole
 * only for eye buffers; for other shapes it goes through CommonLayerDesc.
 */
#include "util/compositor/layer.h"

#include <algorithm>

#include "util/compositor/layer_records.h"

namespace Yot::Util {

bool IsPassthroughShape(zdxShape shape) {
    return shape == zdxShape_ReconstructionPassthrough || shape == zdxShape_SurfaceProjectedPassthrough ||
           shape == zdxShape_KeyboardHandsPassthrough || shape == zdxShape_KeyboardMaskedHandsPassthrough;
}

CompositorLayer::CompositorLayer(const zdxLayerDesc& desc, int32_t priority)
    : m_desc(desc.Shape == zdxShape_EyeFov ? desc : CommonLayerDesc(&desc)), m_priority(priority) {}

// Counts swapchain 0 alone; a layer without stages answers 1.
int32_t CompositorLayer::StageCount() const {
    return std::max(static_cast<int32_t>(m_textureStages[0].size()), 1);
}

}  // namespace Yot::Util
