#include <bit>

#include "util/base/checks.h"
#include "yot_plugin/export.h"

using namespace Yot::Plugin;
using namespace Yot::Util;

zdxResult zdx_EnqueueSetupLayer2(const zdxLayerDesc* desc, int32_t priority, int32_t* layerId) {
    const char* const function = __func__;
    return CallInitializedIf(AllGiven(desc, layerId), [&](Compositor& compositor) -> zdxResult {
        zdxLayerDesc converted;
        if (const zdxResult result = compositor.ConvertLayerDescFromClient(desc, converted); result < 0) {
            return result;
        }
        if (const zdxResult result = compositor.CheckLayerDesc(function, converted); result < 0) {
            return result;
        }
        return compositor.EnqueueSetupLayer(converted, priority, layerId) ? zdxResult_Success : zdxResult_Failure;
    });
}

zdxResult zdx_EnqueueSetupLayer(const zdxLayerDesc* desc, int32_t* layerId) {
    return zdx_EnqueueSetupLayer2(desc, 0, layerId);
}

zdxResult zdx_EnqueueDestroyLayer(int32_t* layerId) {
    return Call(&Compositor::EnqueueDestroyLayer, layerId);
}

zdxResult zdx_EnqueueSubmitLayer2(zdxQueuedLayerFlags flags, void* /*reserved0*/, void* /*reserved1*/, int32_t layerId,
                                  int32_t textureStage, const zdxPosef* pose, const zdxVector3f* size,
                                  int32_t queueIndex, zdxBool useNormalizedRects, const zdxVector4f* rects,
                                  zdxBool colorGiven, const zdxVector4f* colorScale, const zdxVector4f* colorOffset) {
    const char* const function = __func__;
    return CallInitializedIf(AllGiven(pose, size, rects, colorScale, colorOffset), [&](Compositor& compositor) {
        return compositor.EnqueueSubmitLayer(
            function, layerId,
            {.legacyFlags = flags,
             .textureStage = textureStage,
             .pose = *pose,
             .size = *size,
             .queueIndex = queueIndex,
             .useNormalizedRects = IsExactlyTrue(useNormalizedRects),
             .normalizedRects = {std::bit_cast<zdxRectf>(rects[0]), std::bit_cast<zdxRectf>(rects[1])},
             .textureScaleOffsets = {rects[2], rects[3]},
             .colorGiven = IsExactlyTrue(colorGiven),
             .colorScale = *colorScale,
             .colorOffset = *colorOffset});
    });
}

zdxResult zdx_EnqueueSubmitLayer(zdxQueuedLayerFlags flags, void* /*reserved0*/, void* /*reserved1*/, int32_t layerId,
                                 int32_t textureStage, const zdxPosef* pose, const zdxVector3f* size,
                                 int32_t queueIndex) {
    const char* const function = __func__;
    return CallInitializedIf(AllGiven(pose, size), [&](Compositor& compositor) {
        return compositor.EnqueueSubmitLayer(function, layerId, {flags, textureStage, *pose, *size, queueIndex});
    });
}

// Like the rest of the legacy queue, it reports only success or failure, so a missing pointer is a failure.
zdxResult zdx_GetLayerTexturePtr(int32_t layerId, int32_t stage, zdxEye eye, void** texture) {
    return Call([&](Compositor& compositor) {
        return texture != nullptr && compositor.GetLayerTexturePtr(layerId, stage, eye, texture);
    });
}
