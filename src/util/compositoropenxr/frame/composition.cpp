// Turns a frame's submits into the composition layers for xrEndFrame.
#include "util/base/checks.h"
#include "util/compositoropenxr/frame/frame_layers.h"
#include "util/compositoropenxr/frame/layer.h"
#include "util/compositoropenxr/frame/layer_geometry.h"
#include "util/profilerutils/profiler.h"

namespace Yot::Util {
namespace {

using EyeTargets = PerEye<EyeLayerTarget>;

/// OpenXR forbids a colour record without its extension, and a record that changes nothing is left out too.
const void* ColorChain(const zdxLayerSubmit& submit, const XrCompositionLayerColorScaleBiasKHR& colorScaleBias) {
    using Channels = std::array<float, 4>;
    const bool changesColors = bit_cast<Channels>(submit.ColorScale) != Channels{1, 1, 1, 1} ||
                               bit_cast<Channels>(submit.ColorOffset) != Channels{};
    return changesColors && IsAvailable(Extension::KHR_composition_layer_color_scale_bias) ? &colorScaleBias : nullptr;
}

bool RuntimeKnows(zdxShape shape) {
    switch (shape) {
        case zdxShape_Cylinder: return IsAvailable(Extension::KHR_composition_layer_cylinder);
        case zdxShape_Cubemap: return IsAvailable(Extension::KHR_composition_layer_cube);
        case zdxShape_Equirect: return IsAvailable(Extension::KHR_composition_layer_equirect2);
        default: return true;
    }
}

/// The engine hides a layer, or one eye of it, by giving it a size of 0 or an image part of size 0. That shows
/// nothing, and OpenXR takes no empty record, so it is left out of the frame while the rest is shown. A record that
/// comes out empty from sizes that are not 0 is another thing: the last check before the end refuses it.
bool IsHidden(const zdxLayerSubmit& submit, zdxShape shape, zdxEye eye) {
    if (shape == zdxShape_Cubemap) {
        return false;  // it shows the whole of its image
    }
    const zdxSizef size = submit.Shape.Quad.Size;
    const bool sized = shape == zdxShape_Quad || shape == zdxShape_Cylinder;
    return HidesEye(submit, eye) || (sized && (size.w == 0 || size.h == 0));
}

void AppendEngineLayer(const XrCompositionLayerBaseHeader& layer, size_t layerIndex, FrameLayers& layers) {
    if (layer.type != XR_TYPE_COMPOSITION_LAYER_PROJECTION || layerIndex == 0) {
        layers.Append(layer);
        return;
    }
    // It no longer comes first, so it must let through what lies behind it.
    XrCompositionLayerProjection& copy = layers.NewRecords().shape.emplace<ProjectionRecords>().layer;
    copy = reinterpret_cast<const XrCompositionLayerProjection&>(layer);
    copy.layerFlags |= XR_COMPOSITION_LAYER_BLEND_TEXTURE_SOURCE_ALPHA_BIT;
    layers.Append(copy);
}

template <class Record>
void AppendPerEye(Record (*calculate)(const zdxLayerSubmit&, const EyeLayerTarget&), zdxShape shape,
                  const zdxLayerSubmit& submit, const EyeTargets& targets, SubmitRecords& records,
                  FrameLayers& layers) {
    auto& eyes = records.shape.emplace<PerEye<Record>>();
    for (size_t eye = 0; eye < kEyeCount; ++eye) {
        eyes[eye] = calculate(submit, targets[eye]);
        if (!IsHidden(submit, shape, targets[eye].eye)) {
            layers.Append(eyes[eye], &records);
        }
    }
}

void AppendProjection(const CompositorOpenXR::Layer& layer, const zdxLayerSubmit& submit, const EyeTargets& targets,
                      const EyeViews& views, SubmitRecords& records, FrameLayers& layers) {
    auto& projection = records.shape.emplace<ProjectionRecords>();
    for (size_t eye = 0; eye < kEyeCount; ++eye) {
        projection.views[eye] = CalculateProjectionView(submit, targets[eye], views[eye].pose);
        XrSwapchainSubImage depthImage = targets[eye].subImage;
        depthImage.swapchain = layer.DepthSwapchain(layer.SwapchainIndex(targets[eye].eye));
        // Without the extension the depth image stays the layer's own: OpenXR forbids its record. A near distance of 0
        // is a submit that gives no distances: the record of an engine before 1.18, which has no room for them, is read
        // with zeros, the oldest end of frame has 0 until the engine gives its distances, and a queued submit has none
        // to give. A record that has room for them cannot hold 0 (it is refused where it enters). Such a layer is shown
        // without its depth, which OpenXR would not take with a near distance of 0.
        if (depthImage.swapchain != XR_NULL_HANDLE && IsAvailable(Extension::KHR_composition_layer_depth) &&
            IsDepthDistance(submit.Shape.EyeFov.DepthNear)) {
            projection.depthInfos[eye] = CalculateDepthInfo(submit, depthImage);
            projection.views[eye].next = &projection.depthInfos[eye];
        }
    }
    projection.layer = {XR_TYPE_COMPOSITION_LAYER_PROJECTION,
                        targets[0].next,
                        targets[0].flags,
                        targets[0].space,
                        kEyeCount,
                        projection.views.data()};
    layers.Append(projection.layer, &records);
}

bool AppendPassthrough(AspexMrManagerInterface* manager, const zdxLayerSubmit& submit, SubmitRecords& records,
                       FrameLayers& layers) {
    if (manager == nullptr) {
        LOG_ERROR("Passthrough layer submitted when AspexMrManager is not initialized.");
        return false;
    }
    XrCompositionLayerPassthroughZQ passthrough;
    passthrough.next = ColorChain(submit, records.colorScaleBias);
    if (manager->ConfigureLayerOpenXr(submit.LayerId, passthrough) < 0) {
        LOG_ERROR("Failed to configure a passthrough layer.");
        return false;
    }
    layers.Append(std::get<XrCompositionLayerPassthroughZQ>(records.shape = passthrough), &records);
    return true;
}

}  // namespace

void CompositorOpenXR::CollectFrameLayers(std::span<const zdxLayerSubmit> submits, EngineLayers engineLayers,
                                          const OpenXRState& state, FrameLayers& layers) {
    for (size_t index = 0; index < submits.size(); ++index) {
        const zdxLayerSubmit& submit = submits[index];
        if ((submit.LayerSubmitFlags & zdxLayerSubmitFlag_ExternalLayer) != 0) {
            const auto engineIndex = static_cast<size_t>(submit.LayerId);
            if (engineIndex < engineLayers.size() && engineLayers[engineIndex] != nullptr) {
                AppendEngineLayer(*engineLayers[engineIndex], index, layers);
            }
        } else if (const auto layer = m_layers.Lock()->Share(submit.LayerId)) {
            CalculateLayer(layer, submit, state, index, layers);
        }
    }
}

void CompositorOpenXR::CycleLayerImages(std::span<const zdxLayerSubmit> submits) {
    // Cycling an image may wait for the runtime, so each layer is shared out of the registry, which is let go at once:
    // the other threads' layer calls go on meanwhile, and a layer destroyed meanwhile lives until it is cycled. The
    // layers are built from them afterwards, when their images are where the engine rendered and no wait is left.
    for (const zdxLayerSubmit& submit : submits) {
        if ((submit.LayerSubmitFlags & zdxLayerSubmitFlag_ExternalLayer) != 0) {
            continue;
        }
        if (const auto layer = m_layers.Lock()->Share(submit.LayerId);
            layer && !IsPassthroughShape(layer->m_desc.Shape)) {
            static_cast<Layer&>(*layer).AdvanceToStage(submit.TextureStage);
        }
    }
}

bool CompositorOpenXR::CalculateLayer(const std::shared_ptr<Compositor::Layer>& registered,
                                      const zdxLayerSubmit& submit, const OpenXRState& state, size_t layerIndex,
                                      FrameLayers& layers) {
    PROFILE_SCOPE("Yot::Util::CompositorOpenXR::CalculateLayer", 100);
    auto& layer = static_cast<Layer&>(*registered);
    const zdxShape shape = layer.m_desc.Shape;
    SubmitRecords& records = layers.NewRecords();
    records.layer = registered;
    records.layerId = submit.LayerId;
    records.colorScaleBias.colorScale = bit_cast<XrColor4f>(submit.ColorScale);
    records.colorScaleBias.colorBias = bit_cast<XrColor4f>(submit.ColorOffset);
    if (IsPassthroughShape(shape)) {
        return AppendPassthrough(GetPassthroughManager().get(), submit, records, layers);
    }

    layer.SetSubmitFlags(submit.LayerSubmitFlags);
    if (!layer.AdvanceToStage(submit.TextureStage)) {
        return false;
    }

    const bool headLocked = (submit.LayerSubmitFlags & zdxLayerSubmitFlag_HeadLocked) != 0 &&
                            (shape == zdxShape_Quad || shape == zdxShape_Cylinder);
    const bool oneImage = layer.IsAndroidSurface() && shape != zdxShape_EyeFov;
    const bool sliced = layer.m_desc.Layout == zdxLayout_Array && !layer.IsAndroidSurface();
    const auto targetOf = [&](zdxEye eye) -> EyeLayerTarget {
        return {.eye = eye,
                .next = ColorChain(submit, records.colorScaleBias),
                .flags = CalculateLayerFlags(shape, submit, layerIndex, GetEyeFovPremultipliedAlphaMode()),
                .space = headLocked ? m_xrViewSpace : m_xrAppSpace,
                .subImage = {layer.ColorSwapchain(oneImage ? 0 : layer.SwapchainIndex(eye)),
                             CalculateImageRect(submit, eye), sliced ? static_cast<uint32_t>(eye) : 0}};
    };
    const EyeTargets targets{targetOf(zdxEye_Left), targetOf(zdxEye_Right)};
    // The runtime would refuse the whole frame for either.
    if (!RuntimeKnows(shape)) {
        LOG_ERROR_ONCE("Layers of shape %d are left out: their OpenXR extension is not enabled",
                       static_cast<int>(shape));
        return false;
    }
    if (targets[0].space == XR_NULL_HANDLE) {
        LOG_ERROR_ONCE("Layers are left out: there is no space to place them in");
        return false;
    }

    if (shape == zdxShape_EyeFov && (IsHidden(submit, shape, zdxEye_Left) || IsHidden(submit, shape, zdxEye_Right))) {
        return false;  // a projection needs both of its views
    }

    switch (shape) {
        case zdxShape_EyeFov: AppendProjection(layer, submit, targets, state.m_xrViews, records, layers); break;
        case zdxShape_Quad: AppendPerEye(CalculateQuadLayer, shape, submit, targets, records, layers); break;
        case zdxShape_Cylinder: AppendPerEye(CalculateCylinderLayer, shape, submit, targets, records, layers); break;
        case zdxShape_Cubemap: AppendPerEye(CalculateCubeLayer, shape, submit, targets, records, layers); break;
        case zdxShape_Equirect: AppendPerEye(CalculateEquirectLayer, shape, submit, targets, records, layers); break;
        default: LOG_ERROR("Unrecognized overlay.m_desc.Shape %d", static_cast<int>(shape)); return false;
    }
    return true;
}

}  // namespace Yot::Util
