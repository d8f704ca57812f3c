// Passthrough layers. The cameras run while there is a layer, and a layer runs while frames submit it.
#include "util/aspexmrmanager/aspex_mr_manager.h"
#include "util/compositoropenxr/compositor_openxr.h"

namespace Yot::Util {
namespace {

// Only two shapes have a purpose here. The others are logged and come out empty, which
// CreateRuntimeLayer turns into a validation failure before the runtime is called.
std::optional<XrPassthroughLayerPurposeZQ> ToPurpose(zdxShape shape) {
    switch (shape) {
        case zdxShape_ReconstructionPassthrough: return XR_PASSTHROUGH_LAYER_PURPOSE_RECONSTRUCTION_ZQ;
        case zdxShape_SurfaceProjectedPassthrough: return XR_PASSTHROUGH_LAYER_PURPOSE_PROJECTED_ZQ;
        case zdxShape_KeyboardHandsPassthrough:
            LOG_ERROR("XR_PASSTHROUGH_LAYER_PURPOSE_TRACKED_KEYBOARD_HANDS_ZQ is not yet supported on windows");
            break;
        case zdxShape_KeyboardMaskedHandsPassthrough:
            LOG_ERROR("XR_PASSTHROUGH_LAYER_PURPOSE_TRACKED_KEYBOARD_MASKED_HANDS_ZQ is not yet supported on windows");
            break;
        default: LOG_ERROR("Invalid passthrough layer type %i", static_cast<int>(shape)); break;
    }
    return std::nullopt;
}

/// A layer's first submit, or null. The id in the submit of an engine's own layer is an index, and names no layer.
const zdxLayerSubmit* FindSubmit(std::span<const zdxLayerSubmit> submits, int32_t layerId) {
    for (const zdxLayerSubmit& submit : submits) {
        if (submit.LayerId == layerId && (submit.LayerSubmitFlags & zdxLayerSubmitFlag_ExternalLayer) == 0) {
            return &submit;
        }
    }
    return nullptr;
}

}  // namespace

// The pointer leads into m_layers, so it is good only until a layer is added or erased. A layer
// that has no id yet can't be found by the id it is about to get.
AspexMrManager::PassthroughLayer* AspexMrManager::FindLayer(int32_t layerId, const char* purpose) {
    for (PassthroughLayer& layer : m_layers) {
        if (layer.layerId == layerId) {
            return &layer;
        }
    }
    LOG_ERROR("Invalid layer ID provided to %s: %i", purpose, layerId);
    return nullptr;
}

XrResult AspexMrManager::CreateRuntimeLayer(zdxShape shape, uint64_t flags, XrPassthroughLayerZQ& handle) const {
    // Tested apart from the state, because OnSessionLost empties the function table and leaves the
    // state at Ready.
    if (!m_functions.xrCreatePassthroughLayerZQ.IsBound()) {
        return XR_ERROR_FEATURE_UNSUPPORTED;
    }
    if (!IsReady()) {
        return XR_ERROR_SESSION_NOT_RUNNING;
    }
    const std::optional<XrPassthroughLayerPurposeZQ> purpose = ToPurpose(shape);
    if (!purpose) {
        return XR_ERROR_VALIDATION_FAILURE;
    }
    const XrPassthroughLayerCreateInfoZQ createInfo{.passthrough = m_passthrough, .flags = flags, .purpose = *purpose};
    return m_functions.xrCreatePassthroughLayerZQ(m_compositor.load()->GetXrSession(), &createInfo, &handle);
}

// The new layer goes to the back of the list without an id, where AssignLayerId expects it. It is
// recorded as paused, so the first frame that submits it asks the runtime to resume it.
zdxResult AspexMrManager::CreatePassthroughLayer(zdxShape shape, uint64_t flags) {
    const std::lock_guard lock(m_mutex);
    PassthroughLayer layer{.shape = shape};
    if (const XrResult result = CreateRuntimeLayer(shape, flags, layer.handle); XR_FAILED(result)) {
        LOG_ERROR("Failed to create a passthrough layer with error %i", result);
        return zdxResult_OperationFailed;
    }
    m_layers.push_back(layer);
    // A failure to start the cameras is not reported here, and the layer is kept.
    RunCameras(true);
    return zdxResult_Success;
}

// Only the newest layer can get an id, and only once, so each creation has to be followed by its
// assignment before the next. After two creations in a row, the first layer could no longer be
// given one.
zdxResult AspexMrManager::AssignLayerId(int32_t layerId) {
    const std::lock_guard lock(m_mutex);
    if (m_layers.empty() || m_layers.back().layerId != kUnassignedLayerId) {
        LOG_ERROR("Unexpected state: could not find a layer to assign ID");
        return zdxResult_WrongState;
    }
    m_layers.back().layerId = layerId;
    return zdxResult_Success;
}

zdxResult AspexMrManager::DestroyPassthroughLayer(int32_t layerId) {
    const std::lock_guard lock(m_mutex);
    const PassthroughLayer* layer = FindLayer(layerId, "destroy");
    if (layer == nullptr) {
        return zdxResult_InvalidArgument;
    }
    // Geometry goes before the layer it is projected into. If an instance remains, the layer
    // remains with it, and the call can be repeated.
    if (!EndInstances([&](const GeometryInstance& instance) { return instance.layer == layer->handle; })) {
        return zdxResult_OperationFailed;
    }
    if (const XrResult result = m_functions.xrDestroyPassthroughLayerZQ(layer->handle); XR_FAILED(result)) {
        LOG_ERROR("Failed to destroy a passthrough layer with error %i", result);
        return zdxResult_OperationFailed;
    }
    // `layer` points into the vector and is not valid after this, so the next line looks only at
    // the list.
    m_layers.erase(m_layers.begin() + (layer - m_layers.data()));
    RunCameras(!m_layers.empty());
    return zdxResult_Success;
}

// After a failure the cameras are as they were, and the next change of the layers tries again.
void AspexMrManager::RunCameras(bool run) {
    // Asks the runtime only when the wanted state differs from the recorded one. Once the cameras
    // run, a second and third layer cause no further start, and only the removal of the last layer
    // pauses them.
    if (run != m_camerasRun && XR_SUCCEEDED(run ? m_functions.xrPassthroughStartZQ(m_passthrough)
                                                : m_functions.xrPassthroughPauseZQ(m_passthrough))) {
        m_camerasRun = run;
    }
}

XrResult AspexMrManager::SetPaused(PassthroughLayer& layer, bool paused) const {
    if (layer.paused == paused) {
        return XR_SUCCESS;
    }
    const XrResult result = paused ? m_functions.xrPassthroughLayerPauseZQ(layer.handle)
                                   : m_functions.xrPassthroughLayerResumeZQ(layer.handle);
    // The record changes only on success, so after a failure the next frame makes the same call
    // again.
    if (XR_SUCCEEDED(result)) {
        layer.paused = paused;
    }
    return result;
}

// A layer without a submit is paused, and one with a submit is resumed. A failure is remembered
// but doesn't end the loop, so one bad layer doesn't keep the others from being updated.
zdxResult AspexMrManager::UpdateLayerVisibility(std::span<const zdxLayerSubmit> submits) {
    const std::lock_guard lock(m_mutex);
    zdxResult result = zdxResult_Success;
    for (PassthroughLayer& layer : m_layers) {
        const zdxLayerSubmit* submit = FindSubmit(submits, layer.layerId);
        // A skipped submit leaves the layer as it is: a running layer isn't paused for that frame,
        // and a paused one isn't resumed.
        const bool skipped = submit != nullptr && (submit->LayerSubmitFlags & zdxLayerSubmitFlag_Skip) != 0;
        if (!skipped && XR_FAILED(SetPaused(layer, submit == nullptr))) {
            LOG_ERROR("Failed to %s layer %d", submit == nullptr ? "pause" : "resume", layer.layerId);
            result = zdxResult_OperationFailed;
        }
    }
    return result;
}

zdxResult AspexMrManager::ConfigureLayerOpenXr(int32_t layerId, XrCompositionLayerPassthroughZQ& layer) {
    const std::lock_guard lock(m_mutex);
    PassthroughLayer* entry = FindLayer(layerId, "ConfigureLayerOpenXr");
    if (entry == nullptr) {
        return zdxResult_InvalidArgument;
    }
    // Resumes the layer if it is still paused, so that its handle isn't put into a frame while it
    // is recorded as paused. If that fails, the caller's structure is left untouched.
    if (const XrResult result = SetPaused(*entry, false); XR_FAILED(result)) {
        LOG_ERROR("Aspex MR Manager failed to resume layer with error %i.", result);
        return zdxResult_OperationFailed;
    }
    // Only these three fields are written; the rest of the structure stays as the caller filled
    // it.
    layer.flags = XR_COMPOSITION_LAYER_BLEND_TEXTURE_SOURCE_ALPHA_BIT;
    layer.space = XR_NULL_HANDLE;
    layer.layerHandle = entry->handle;
    return zdxResult_Success;
}

}  // namespace Yot::Util
