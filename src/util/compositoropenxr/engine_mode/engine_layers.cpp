// Turns the layers of the engine's xrEndFrame into submits, so that the queued layers are merged around them.
#include "util/base/inline_vector.h"
#include "util/compositoropenxr/compositor_openxr.h"

namespace Yot::Util {
namespace {

/// Points into the engine's records, so it lasts no longer than the engine's call.
struct ConvertedLayers {
    LayerSubmitList submits;
    /// By the layer id of the submits.
    InlineVector<const XrCompositionLayerBaseHeader*, kInlineLayerCount> layerMap;
    InlineVector<XrCompositionLayerProjection, kInlineLayerCount> projections;
};

void ConvertEngineLayers(const XrFrameEndInfo& frameEndInfo, bool premultipliedAlpha, ConvertedLayers& converted) {
    const XrCompositionLayerFlags projectionFlags =
        XR_COMPOSITION_LAYER_CORRECT_CHROMATIC_ABERRATION_BIT |
        (premultipliedAlpha ? 0 : XR_COMPOSITION_LAYER_UNPREMULTIPLIED_ALPHA_BIT);
    converted.projections.reserve(frameEndInfo.layerCount);  // the map points at them
    for (const XrCompositionLayerBaseHeader* layer : std::span(frameEndInfo.layers, frameEndInfo.layerCount)) {
        if (layer == nullptr) {
            continue;
        }
        if (layer->type == XR_TYPE_COMPOSITION_LAYER_PROJECTION) {
            XrCompositionLayerProjection& copy =
                converted.projections.emplace_back(*reinterpret_cast<const XrCompositionLayerProjection*>(layer));
            copy.layerFlags |= projectionFlags;
            layer = reinterpret_cast<const XrCompositionLayerBaseHeader*>(&copy);
        }
        zdxLayerSubmit& submit = converted.submits.emplace_back();
        submit.LayerId = static_cast<int32_t>(converted.layerMap.size());
        submit.LayerSubmitFlags = zdxLayerSubmitFlag_ExternalLayer | zdxLayerSubmitFlag_MergeQueuedLayers;
        converted.layerMap.push_back(layer);
    }
}

}  // namespace

XrResult CompositorOpenXR::EndEngineFrame(int32_t frameIndex, XrSession session, const XrFrameEndInfo& frameEndInfo) {
    ConvertedLayers converted;
    ConvertEngineLayers(frameEndInfo, GetEyeFovPremultipliedAlphaMode(), converted);
    return EndFrame_Internal(frameIndex, converted.submits, session, &frameEndInfo, converted.layerMap);
}

}  // namespace Yot::Util
