#include "yot_plugin/export.h"

using namespace Yot::Plugin;

zdxResult zdx_GetRenderModelPaths(uint32_t index, char* path) {
    return CallInitializedIf(path != nullptr, &Compositor::GetRenderModelPaths, index, path);
}

zdxResult zdx_GetRenderModelProperties2(const char* path, zdxRenderModelFlags flags,
                                        zdxRenderModelProperties* properties) {
    return CallInitializedIf(AllGiven(path, properties), &Compositor::GetRenderModelProperties, path, flags,
                             properties);
}

zdxResult zdx_GetRenderModelProperties(const char* path, zdxRenderModelProperties* properties) {
    return zdx_GetRenderModelProperties2(path, zdxRenderModelFlag_SupportsGltf20Subset1, properties);
}

zdxResult zdx_LoadRenderModel(uint64_t modelKey, uint32_t capacity, uint32_t* count, uint8_t* buffer) {
    return CallInitializedIf(count != nullptr, &Compositor::LoadRenderModel, modelKey, capacity, count, buffer);
}
