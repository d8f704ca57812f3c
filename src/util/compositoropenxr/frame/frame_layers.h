#pragma once

#include <array>
#include <memory>
#include <variant>

#include "util/base/inline_vector.h"
#include "util/compositor/layer.h"
#include "util/compositor/layer_queue.h"
#include "util/compositoropenxr/runtime/openxr.h"

namespace Yot::Util {

template <class Record>
using PerEye = std::array<Record, kEyeCount>;

/// Layers that a frame step uses after letting go of the registry (LayerRegistry::ShareAll).
using SharedLayers = InlineVector<std::shared_ptr<CompositorLayer>, kInlineLayerCount>;

struct ProjectionRecords {
    XrCompositionLayerProjection layer;
    PerEye<XrCompositionLayerProjectionView> views;
    PerEye<XrCompositionLayerDepthInfoKHR> depthInfos;
};

/// The OpenXR records of one submit. They point at each other, so it stays where it was made.
struct SubmitRecords {
    /// Keeps the swapchains alive, whatever another thread destroys meanwhile.
    std::shared_ptr<CompositorLayer> layer;
    int32_t layerId = 0;
    /// Left out of the frame by the last check.
    bool refused = false;
    XrCompositionLayerColorScaleBiasKHR colorScaleBias{XR_TYPE_COMPOSITION_LAYER_COLOR_SCALE_BIAS_KHR};
    std::variant<std::monostate, ProjectionRecords, PerEye<XrCompositionLayerQuad>,
                 PerEye<XrCompositionLayerCylinderKHR>, PerEye<XrCompositionLayerCubeKHR>,
                 PerEye<XrCompositionLayerEquirect2KHR>, XrCompositionLayerPassthroughZQ>
        shape;
};

/// Everything that one xrEndFrame call is handed. The records belong to the frame and not to the layers, as a layer may
/// be submitted more than once.
class FrameLayers {
public:
    explicit FrameLayers(size_t submitCount) { m_records.reserve(submitCount); }

    /// At most once for each submit.
    SubmitRecords& NewRecords() { return m_records.emplace_back(); }

    /// `source` holds the record, unless it is one of the engine's own.
    template <class Record>
    void Append(const Record& layer, SubmitRecords* source = nullptr) {
        m_headers.push_back(reinterpret_cast<const XrCompositionLayerBaseHeader*>(&layer));
        m_sources.push_back(source);
    }

    /// Leaves out each of the library's layers that has a record the runtime would refuse, with a log line that names
    /// the layer and the field: once while that lasts, and again after a frame in which all of the layer's records
    /// passed. True when it left one out. Allocates nothing.
    bool LeaveOutRefused();

    uint32_t Count() const { return static_cast<uint32_t>(m_headers.size()); }
    const XrCompositionLayerBaseHeader* const* Headers() const { return m_headers.data(); }

private:
    bool HasRefusedRecords(const CompositorLayer& layer) const;

    InlineVector<SubmitRecords, kInlineLayerCount> m_records;
    InlineVector<const XrCompositionLayerBaseHeader*, kEyeCount * kInlineLayerCount> m_headers;
    InlineVector<SubmitRecords*, kEyeCount * kInlineLayerCount> m_sources;
};

}  // namespace Yot::Util
