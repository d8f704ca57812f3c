// The oldest functions know no layers. One hidden eye-buffer layer serves them, and their end of frame makes its
// submit.
#include <algorithm>
#include <optional>

#include "util/base/checks.h"
#include "util/compositor/compositor.h"
#include "util/log/log.h"
#include "util/profilerutils/profiler.h"

namespace Yot::Util {
namespace {

zdxLayout LegacyLayout(const LegacySettings& settings) {
    if (settings.eyeTextureShared) {
        return zdxLayout_DoubleWide;
    }
    if (settings.eyeTextureArrayEnabled) {
        return zdxLayout_Array;
    }
    return settings.appMonoscopic ? zdxLayout_Mono : zdxLayout_Stereo;
}

/// What one eye gets of a texture whose width the engine chose.
int32_t EyeWidth(const zdxLayerDesc& recommended, int32_t textureWidth) {
    if (recommended.Layout != zdxLayout_DoubleWide) {
        return textureWidth;
    }
    // Rounded down to the right eye's alignment, which would otherwise push that eye over the edge.
    constexpr int32_t kAlignment = 16;
    return textureWidth == recommended.TextureSize.w ? recommended.MaxViewportSize.w
                                                     : textureWidth / 2 / kAlignment * kAlignment;
}

/// Whether the layer is drawn through a submit that the engine queued, and not as the frame's eye layer.
bool HasOwnSubmit(const LayerQueue& queue, int32_t layerId) {
    const auto showsLayer = [&](const auto& entry) { return entry.second.submit.LayerId == layerId; };
    const auto eye = queue.pending.find(LayerQueue::kEyePosition);
    return std::ranges::any_of(queue.pending, showsLayer) && (eye == queue.pending.end() || !showsLayer(*eye));
}

void CollectSubmits(const LayerQueue& queue, const FrameSettings& settings, LayerSubmitList& submits) {
    const auto add = [&](const PendingLayerSubmit& pending, bool takesFrameColor) {
        zdxLayerSubmit& submit = submits.emplace_back(pending.submit);
        if (!IsTrue(submit.HasColorScaleOffset)) {
            submit.ColorScale = takesFrameColor ? settings.colorScale : kNeutralColorScale;
            submit.ColorOffset = takesFrameColor ? settings.colorOffset : zdxVector4f{};
        }
    };
    PendingSubmitList before;
    PendingSubmitList after;
    queue.SplitPendingSubmits(before, after);
    for (const PendingLayerSubmit* pending : before) {
        add(*pending, settings.colorScaleAndOffsetEnabled);
    }
    if (const auto eye = queue.pending.find(LayerQueue::kEyePosition); eye != queue.pending.end()) {
        add(eye->second, true);
    }
    for (const PendingLayerSubmit* pending : after) {
        add(*pending, settings.colorScaleAndOffsetEnabled);
    }
}

/// Says, once while it lasts, that the viewport scale leaves an eye of the frame's eye textures no pixel.
void JudgeEyePixels(const zdxLayerSubmit& submit, CompositorLayer& layer, float viewportScale) {
    // A scale of 0 or below hides the eyes, as the engine asked. One above 0 that rounds an eye of these textures to
    // no pixel is a fault: the eye layer is left out of the frame (an empty rectangle is never handed on), and that is
    // said once while it lasts.
    constexpr const char* kField = "EyeViewportScale";
    const bool empty = std::ranges::any_of(submit.ViewportRect, [](const zdxRecti& rect) { return IsEmpty(rect); });
    if (!empty || !(viewportScale > 0)) {
        layer.m_reportedFaults.Forget(kField);
    } else if (layer.m_reportedFaults.Report(kField)) {
        LOG_ERROR("Layer %d is left out of the frame: the eye viewport scale %g leaves an eye of %d by %d pixels none",
                  submit.LayerId, static_cast<double>(viewportScale), layer.m_desc.MaxViewportSize.w,
                  layer.m_desc.MaxViewportSize.h);
    }
}

}  // namespace

EyeLayerRequest Compositor::LegacyEyeLayerRequest() const {
    return {.layout = LegacyLayout(m_legacy),
            .textureScale = GetEyeTextureScale(),
            .format = zdxTextureFormat_B8G8R8A8,
            .layerFlags = m_legacy.appAsymmetricFov ? 0 : zdxLayerFlags{zdxLayerFlag_SymmetricFov}};
}

zdxSizei Compositor::GetEyeTextureSize(zdxEye eye) const {
    return CalculateEyeViewportRect(CalculateEyeLayerDesc(LegacyEyeLayerRequest()), eye, 1, 1).Size;
}

bool Compositor::GetEyePreviewRect(zdxEye eye, zdxRecti* rect) const {
    if (rect == nullptr || (eye != zdxEye_Left && eye != zdxEye_Right && eye != zdxEye_Both)) {
        return false;
    }
    const zdxLayerDesc desc = CalculateEyeLayerDesc(LegacyEyeLayerRequest());
    const zdxRecti window = CalculateEyeViewportRect(desc, eye, GetEyeTextureScale(), GetEyeViewportScale());
    *rect = CalculateEyePreviewRect(desc, eye, window);
    return true;
}

bool Compositor::SetupEyeTexture(zdxEye eye, int32_t stage, void* device, int32_t width, int32_t height,
                                 int32_t sampleCount, zdxTextureFormat format, void** texture) {
    const ProfilerScope scope("Yot::Util::Compositor::SetupEyeTexture");
    int32_t layerId = m_legacyEyeLayerId;
    if (layerId == kNoLayer) {
        EyeLayerRequest request = LegacyEyeLayerRequest();
        request.sampleCount = sampleCount;
        request.format = format;
        if (m_legacy.eyeTextureFlippedY) {
            request.layerFlags |= zdxLayerFlag_TextureFlippedY;
        }
        zdxLayerDesc desc = CalculateEyeLayerDesc(request);
        desc.MaxViewportSize = {EyeWidth(desc, width), height};
        desc.TextureSize = {width, height};
        if (CheckLayerDesc("zdx_SetupEyeTexture2", desc) < 0) {
            return false;
        }
        m_graphicsDevice = device;
        SetupLayer(device, desc, 0, &layerId);
        m_legacyEyeLayerId = layerId;
    }
    return GetLayerTexture(layerId, stage, eye, {.color = texture}) >= 0;
}

bool Compositor::DestroyEyeTexture() {
    const int32_t layerId = m_legacyEyeLayerId.exchange(kNoLayer);
    return layerId != kNoLayer && DestroyLayer(layerId) >= 0;
}

bool Compositor::GetEyeOcclusionMesh(zdxEye eye, const zdxVector2f** vertices, const int32_t** indices,
                                     int32_t* indexCount) const {
    const int32_t layerId = m_legacyEyeLayerId;
    if (layerId == kNoLayer || !m_legacy.eyeOcclusionMeshEnabled || m_legacy.appMonoscopic) {
        return false;
    }
    // With a pointer missing, this only asks whether there is a mesh.
    int32_t vertexCount = 0;
    return GetLayerOcclusionMesh(layerId, eye, vertices, &vertexCount, indices, indexCount) != zdxResult_Failure;
}

zdxLayerSubmit Compositor::MakeLegacyEyeSubmit(int32_t layerId, const Layer& layer, int32_t frameIndex,
                                               const FrameSettings& settings) const {
    zdxLayerSubmit submit{};
    submit.LayerId = layerId;
    const int32_t stages = layer.StageCount();
    submit.TextureStage = (frameIndex % stages + stages) % stages;  // the index may be negative
    std::ranges::copy(GetEyeFovs(), submit.Fov);
    for (const zdxEye eye : {zdxEye_Left, zdxEye_Right}) {
        submit.ViewportRect[eye] =
            CalculateEyeViewportRect(layer.m_desc, eye, settings.eyeTextureScale, settings.eyeViewportScale);
    }
    submit.Shape.EyeFov = {{}, settings.depthNear, settings.depthFar};
    if (settings.depthFar != 0) {
        submit.LayerSubmitFlags |= zdxLayerSubmitFlag_ReverseZ;
    }
    if (settings.octilinearEnabled) {
        submit.LayerSubmitFlags |= zdxLayerSubmitFlag_Octilinear;
        submit.Shape.EyeFov.OctilinearInfo = settings.octilinearInfo;
    }
    return submit;
}

void Compositor::UpdateLegacyEyeSubmit(LayerQueue& queue, int32_t frameIndex, const FrameSettings& settings) {
    const auto registry = m_layers.Lock();
    std::optional<zdxLayerSubmit> submit;
    for (const auto& [layerId, layer] : registry->layers) {
        if (layer->m_desc.Shape != zdxShape_EyeFov || HasOwnSubmit(queue, layerId)) {
            continue;
        }
        if (submit) {
            LOG_ERROR("Multiple unsubmitted EyeFov layers exist, ignoring LayerId %d", layerId);
        } else {
            submit = MakeLegacyEyeSubmit(layerId, *layer, frameIndex, settings);
            JudgeEyePixels(*submit, *layer, settings.eyeViewportScale);
        }
    }
    if (submit) {
        queue.pending[LayerQueue::kEyePosition] = {*submit, 0};
    }
}

bool Compositor::EndFrameOld(int32_t frameIndex) {
    const ProfilerScope scope("Compositor::EndFrameOld", frameIndex);
    const int32_t frame = ResolveFrameIndex(frameIndex);
    // Only the frame that is begun counts, whatever an earlier frame of its index or one 64 away left in its slot.
    if (!HoldsBegunFrame(frame)) {
        return true;
    }
    const FrameSettings settings = GetFrameState(zdxStateSource_Frame, frame)->m_settings;

    HandleLayerCommands();
    LayerSubmitList submits;
    {
        const auto queue = m_layerQueue.Lock();
        UpdateLegacyEyeSubmit(*queue, frame, settings);
        CollectSubmits(*queue, settings, submits);
    }
    return EndFrame(frame, submits, false, nullptr) >= 0;
}

}  // namespace Yot::Util
