// The runtime's 3D models of the devices that it tracks.
#include "util/base/text.h"
#include "util/compositoropenxr/compositor_openxr.h"
#include "util/compositoropenxr/runtime/two_call.h"

namespace Yot::Util {
namespace {

// Lists the runtime's render models and gives out their paths, properties and data.
// ReadRenderModelPaths stores the list, GetRenderModelPaths turns an entry into text, and
// GetRenderModelProperties turns such text back into a path that must be on the list. Each
// successful read of properties records the model's key in m_modelKeys, by which IsModelKey later
// recognises it. LoadRenderModel takes a key and fetches the data. The list must be stored before
// paths or properties can be had.
constexpr XrRenderModelFlagsZQ kModelFormats =
    XR_RENDER_MODEL_SUPPORTS_GLTF20_SUBSET1_BIT_ZQ | XR_RENDER_MODEL_SUPPORTS_GLTF20_SUBSET2_BIT_ZQ;

/// Zeros follow the text, if there is room for any.
void FillField(char* field, size_t size, std::string_view text) {
    // copy returns how many characters it wrote, at most `size`. Three characters in a field of 8
    // are followed by five zeros; eight or more fill it and leave no terminator.
    std::fill(field + text.copy(field, size), field + size, '\0');
}

// An index past the end gives the null path, so callers need no separate check of the range.
XrPath PathAt(const std::vector<XrRenderModelPathInfoZQ>& models, uint32_t index) {
    return index < models.size() ? models[index].path : XR_NULL_PATH;
}

bool IsListed(const std::vector<XrRenderModelPathInfoZQ>& models, XrPath path) {
    return std::ranges::find(models, path, &XrRenderModelPathInfoZQ::path) != models.end();
}

}  // namespace

// Without the capability the stored list stays as it is.
void CompositorOpenXR::ReadRenderModelPaths() {
    if (!m_capabilities.renderModelLoading) {
        return;
    }
    std::vector<XrRenderModelPathInfoZQ> models;
    // The lambda gets a null array when just the count is asked for, and the logged text follows
    // that.
    EnumerateXr(models, {}, [&](uint32_t capacity, uint32_t* pathCount, auto* modelPaths) {
        return CHECK_XR_AS(modelPaths == nullptr
                               ? "xrEnumerateRenderModelPathsZQ(m_xrSession, pathCount, &pathCount, nullptr)"
                               : "xrEnumerateRenderModelPathsZQ(m_xrSession, pathCount, &pathCount, modelPaths.data())",
                           xrEnumerateRenderModelPathsZQ(m_xrSession, capacity, pathCount, modelPaths));
    });
    m_renderModelPaths.Store(std::move(models));
}

zdxResult CompositorOpenXR::GetRenderModelPaths(uint32_t index, char* path) {
    // The lock lasts for this statement alone. The path is a copy, so the runtime is called below
    // without holding the list.
    const XrPath modelPath = PathAt(*m_renderModelPaths.Lock(), index);
    if (modelPath == XR_NULL_PATH) {
        return zdxResult_WrongState;
    }
    char buffer[XR_MAX_PATH_LENGTH]{};
    uint32_t pathSize = 0;
    if (XR_FAILED(CHECK_XR_AS(
            "xrPathToString(m_xrInstance, m_renderModelPaths[index], XR_MAX_PATH_LENGTH, &pathSize, buffer)",
            xrPathToString(m_xrInstance, modelPath, XR_MAX_PATH_LENGTH, &pathSize, buffer)))) {
        return zdxResult_OperationFailed;
    }
    FillField(path, zdxRenderModel_PathSize, FieldText(buffer));
    return zdxResult_Success;
}

zdxResult CompositorOpenXR::GetRenderModelProperties(const char* listedPath, zdxRenderModelFlags flags,
                                                     zdxRenderModelProperties* properties) {
    // The path comes from GetRenderModelPaths, whose field has no terminator when the path fills it.
    char path[zdxRenderModel_PathSize + 1];
    CopyText(path, FieldText(listedPath, zdxRenderModel_PathSize));
    XrPath modelPath = XR_NULL_PATH;
    // The order matters: the conversion sets modelPath, which the search of the list then uses.
    if (!m_capabilities.renderModelLoading || XR_FAILED(CHECK_XR(xrStringToPath(m_xrInstance, path, &modelPath))) ||
        !IsListed(*m_renderModelPaths.Lock(), modelPath)) {
        return zdxResult_OperationFailed;
    }
    XrRenderModelPropertiesZQ props;
    // Flags outside the two known formats are dropped before the runtime sees them.
    if (!ReadModelProperties(modelPath, flags & kModelFormats, props)) {
        return zdxResult_OperationFailed;
    }
    FillField(properties->ModelName, zdxRenderModel_NameSize, FieldText(props.modelName));
    properties->ModelKey = props.modelKey;
    properties->VendorId = props.vendorId;
    properties->ModelVersion = props.modelVersion;
    return zdxResult_Success;
}

// Overwrites props entirely and, on success, remembers the model's key for IsModelKey.
bool CompositorOpenXR::ReadModelProperties(XrPath modelPath, XrRenderModelFlagsZQ formats,
                                           XrRenderModelPropertiesZQ& props) {
    XrRenderModelCapabilitiesRequestZQ capabilities{.flags = formats};
    props = {.next = &capabilities};
    if (XR_FAILED(CHECK_XR(xrGetRenderModelPropertiesZQ(m_xrSession, modelPath, &props)))) {
        return false;
    }
    props.next = nullptr;  // the request does not outlive this call
    m_modelKeys.Add(props.modelKey);
    return true;
}

bool CompositorOpenXR::IsModelKey(uint64_t modelKey) {
    if (m_modelKeys.Contains(modelKey)) {
        return true;
    }
    if (!m_capabilities.renderModelLoading) {
        return false;
    }
    // The engine may know a key without having asked through the library, as a model's key is fixed.
    const std::vector<XrRenderModelPathInfoZQ> models = *m_renderModelPaths.Lock();
    // Walks a copy, so the list is not locked during the runtime calls. The calls matter for the
    // keys that they record; a model that fails is passed over.
    for (const XrRenderModelPathInfoZQ& model : models) {
        XrRenderModelPropertiesZQ props;
        ReadModelProperties(model.path, kModelFormats, props);
    }
    return m_modelKeys.Contains(modelKey);
}

zdxResult CompositorOpenXR::LoadRenderModel(uint64_t modelKey, uint32_t capacity, uint32_t* count, uint8_t* buffer) {
    if (!m_capabilities.renderModelLoading) {
        return zdxResult_OperationFailed;
    }
    // A null buffer is allowed with a capacity of 0, which is how a caller asks for the size
    // alone.
    if (capacity != 0 && buffer == nullptr) {
        return zdxResult_InvalidArgument;
    }
    const XrRenderModelLoadInfoZQ loadInfo{.modelKey = modelKey};
    XrRenderModelBufferZQ bufferData{.bufferCapacityInput = capacity, .buffer = buffer};
    if (XR_FAILED(CHECK_XR(xrLoadRenderModelZQ(m_xrSession, &loadInfo, &bufferData)))) {
        return zdxResult_OperationFailed;
    }
    *count = bufferData.bufferCountOutput;
    // The count is stored before the capacity is judged, so a caller whose buffer was too small
    // still learns the size.
    return CheckCapacity(capacity, *count);
}

}  // namespace Yot::Util
