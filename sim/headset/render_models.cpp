/*
 * Lists the render models, describes them and hands out their data as small glTF files made on the
 * spot. The three entry points go through ModelsOf, which checks the session and the system's
 * support before it gives the list in RenderModels. An application usually gets a path from the
 * enumeration, trades it for a model key in the properties, and loads the data by that key.
 */
#include "sim/headset/render_models.h"

#include "sim/headset/framework/feature.h"
#include "sim/headset/instance.h"
#include "sim/headset/session.h"
#include "sim/headset/system.h"

namespace Sim {
namespace {

constexpr const char* kRenderModel = "XR_ZQ_render_model";

const std::vector<RenderModel>& ModelsOf(XrSession session) {
    Get<Session>(session);
    Require(State<RenderModels>().supported, XR_ERROR_FEATURE_UNSUPPORTED, "the system loads no models");
    return State<RenderModels>().models;
}

// The lowest four bytes, least significant first: 300 (0x12C) gives 2C 01 00 00. The braces build
// the string from single characters, so zero bytes are kept.
std::string LittleEndian(size_t value) {
    return {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
            static_cast<char>(value >> 24)};
}

XrResult EnumerateRenderModelPathsZQ(XrSession session, uint32_t capacity, uint32_t* count,
                                     XrRenderModelPathInfoZQ* paths) {
    return Enumerate(capacity, count, paths, ModelsOf(session),
                     [](XrRenderModelPathInfoZQ& info, const RenderModel& model) {
                         Checked(&info, XR_TYPE_RENDER_MODEL_PATH_INFO_ZQ).path = ToPath(model.path);
                     });
}

XrResult GetRenderModelPropertiesZQ(XrSession session, XrPath path, XrRenderModelPropertiesZQ* properties) {
    const std::vector<RenderModel>& models = ModelsOf(session);
    XrRenderModelPropertiesZQ& out = Checked(properties, XR_TYPE_RENDER_MODEL_PROPERTIES_ZQ);
    const auto model = std::ranges::find(models, PathText(path), &RenderModel::path);
    Require(model != models.end(), XR_ERROR_PATH_UNSUPPORTED, "there is no model at that path");
    const auto* request =
        FindInChain<XrRenderModelCapabilitiesRequestZQ>(out.next, XR_TYPE_RENDER_MODEL_CAPABILITIES_REQUEST_ZQ);
    // Without a capabilities request in the chain both become 0. The value is also kept in the
    // state, where a later call overwrites it.
    out.flags = State<RenderModels>().lastRequestedFormats = request != nullptr ? request->flags : 0;
    out.vendorId = kModelVendorId;
    // copy() cuts a name that is too long and writes no terminator. Only the rest of the array is
    // zeroed, so a name that fills it stays unterminated.
    const size_t length = model->name.copy(out.modelName, std::size(out.modelName));
    std::fill(out.modelName + length, std::end(out.modelName), '\0');
    out.modelKey = model->key;
    out.modelVersion = model->version;
    return XR_SUCCESS;
}

XrResult LoadRenderModelZQ(XrSession session, const XrRenderModelLoadInfoZQ* info, XrRenderModelBufferZQ* buffer) {
    const std::vector<RenderModel>& models = ModelsOf(session);
    XrRenderModelBufferZQ& out = Checked(buffer, XR_TYPE_RENDER_MODEL_BUFFER_ZQ);
    const auto model =
        std::ranges::find(models, Checked(info, XR_TYPE_RENDER_MODEL_LOAD_INFO_ZQ).modelKey, &RenderModel::key);
    if (model == models.end()) {
        return XR_ERROR_RENDER_MODEL_KEY_INVALID_ZQ;
    }
    // The data is built anew for each call, but depends only on the model's name, so a call that
    // asks for the size and the next one that fetches the data agree.
    return Enumerate(out.bufferCapacityInput, &out.bufferCountOutput, out.buffer, ModelData(*model));
}

SIM_FEATURE {
    AddExtension(kRenderModel);
    AddSystemProperties(XR_TYPE_SYSTEM_RENDER_MODEL_PROPERTIES_ZQ, kRenderModel, [](void* structure) {
        static_cast<XrSystemRenderModelPropertiesZQ*>(structure)->supportsRenderModelLoading =
            State<RenderModels>().supported;
    });
    SIM_ENTRY(EnumerateRenderModelPathsZQ, kRenderModel);
    SIM_ENTRY(GetRenderModelPropertiesZQ, kRenderModel);
    SIM_ENTRY(LoadRenderModelZQ, kRenderModel);
}

}  // namespace

std::string ModelData(const RenderModel& model) {
    // The 12 bytes of the file header (magic, version, total length) and the 8 of the chunk header
    // (length, type).
    constexpr size_t kHeadersSize = 20;
    std::string json = R"({"asset":{"version":"2.0"},"nodes":[{"name":")" + model.name + R"("}]})";
    // glTF wants chunks aligned to 4 bytes, and JSON padded with spaces. "Right controller" makes
    // 65 bytes of JSON, padded to 68, so the file has 88; "Left controller" makes 64 and needs no
    // padding.
    json.resize((json.size() + 3) / 4 * 4, ' ');
    return "glTF" + LittleEndian(2) + LittleEndian(kHeadersSize + json.size()) + LittleEndian(json.size()) + "JSON" +
           json;
}

}  // namespace Sim
