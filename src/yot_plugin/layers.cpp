/*
 * Describes, creates and queries layers, and controls foveation, colour scaling, the distortion
 * window and the mirror texture. The usual path computes a description, hands it back to set up a
 * layer, and uses the resulting id to fetch textures. The Compositor works on its own form of a
 * description, so the caller's form is converted on the way in and on the way out. The window and
 * the mirror texture are tied together by two flags shared across the plugin: a mirror texture can
 * only be set up while the window's flag is set.
 */
#include "util/base/checks.h"
#include "util/log/log.h"
#include "yot_plugin/export.h"

using namespace Yot::Plugin;
using namespace Yot::Util;

namespace {

/// Whether the motion-vector images that the flags ask for have formats.
bool HasKinefillFormats(const EyeLayerRequest& request) {
    // Without the motion-vector flag nothing more is looked at, not even the depth flag: a request
    // with the depth flag alone passes, whatever its formats.
    if ((request.layerFlags & zdxLayerFlag_KinefillMotionVectors) == 0) {
        return true;
    }
    if (request.motionVectorFormat == zdxTextureFormat_None) {
        LOG_ERROR("zdx_CalculateEyeLayerDesc3: Invalid Kinefill parameter motionVectorFormat %d",
                  zdxTextureFormat_None);
        return false;
    }
    // Motion-vector depth is optional; its format counts only when its own flag is set as well.
    if ((request.layerFlags & zdxLayerFlag_KinefillMotionVectorDepth) != 0 &&
        request.motionVectorDepthFormat == zdxTextureFormat_None) {
        LOG_ERROR("zdx_CalculateEyeLayerDesc3: Invalid Kinefill parameter motionVectorDepthFormat %d",
                  zdxTextureFormat_None);
        return false;
    }
    return true;
}

// The common end of zdx_CalculateEyeLayerDesc2 and zdx_CalculateEyeLayerDesc3. The result is that
// of the conversion to the caller's form; the calculation itself reports no failure here.
zdxResult DescribeEyeLayer(const EyeLayerRequest& request, zdxLayerDesc* desc) {
    return CallIf(desc != nullptr, [&](Compositor& compositor) {
        return compositor.ConvertEyeLayerDescToClient(compositor.CalculateEyeLayerDesc(request), desc);
    });
}

}  // namespace

// The calculation is static, but the conversion is not, so a compositor is needed all the same.
zdxResult zdx_CalculateLayerDesc(zdxShape shape, zdxLayout layout, zdxSizei textureSize, int32_t mipLevels,
                                 int32_t sampleCount, zdxTextureFormat format, zdxLayerFlags layerFlags,
                                 zdxLayerDesc* desc) {
    return CallIf(desc != nullptr, [&](Compositor& compositor) {
        return compositor.ConvertLayerDescToClient(
            Compositor::CalculateLayerDesc(shape, layout, textureSize, mipLevels, sampleCount, format, layerFlags),
            desc);
    });
}

zdxResult zdx_CalculateEyeLayerDesc3(zdxLayout layout, float textureScale, int32_t mipLevels, int32_t sampleCount,
                                     zdxTextureFormat format, zdxTextureFormat depthFormat,
                                     zdxTextureFormat motionVectorFormat, zdxTextureFormat motionVectorDepthFormat,
                                     float motionVectorScale, zdxLayerFlags layerFlags, zdxLayerDesc* desc) {
    // Filled by position, so the order must follow the fields of EyeLayerRequest. Four formats
    // stand in a row, and the compiler would not notice two of them changing places.
    const EyeLayerRequest request{layout,
                                  textureScale,
                                  mipLevels,
                                  sampleCount,
                                  format,
                                  depthFormat,
                                  motionVectorFormat,
                                  motionVectorDepthFormat,
                                  motionVectorScale,
                                  layerFlags};
    // Both tests run before any compositor is asked for, so bad arguments get InvalidArgument
    // whatever the state of the library. A null desc ends the test first, and no Kinefill error is
    // logged for it.
    return desc != nullptr && HasKinefillFormats(request) ? DescribeEyeLayer(request, desc) : zdxResult_InvalidArgument;
}

// The motion-vector fields are not named and keep their defaults. The initializer names its
// fields, so gaps between them do no harm.
zdxResult zdx_CalculateEyeLayerDesc2(zdxLayout layout, float textureScale, int32_t mipLevels, int32_t sampleCount,
                                     zdxTextureFormat format, zdxTextureFormat depthFormat, zdxLayerFlags layerFlags,
                                     zdxLayerDesc* desc) {
    return DescribeEyeLayer({.layout = layout,
                             .textureScale = textureScale,
                             .mipLevels = mipLevels,
                             .sampleCount = sampleCount,
                             .format = format,
                             .depthFormat = depthFormat,
                             .layerFlags = layerFlags},
                            desc);
}

// Two scales go into the rectangle: the compositor's current eye texture scale and the caller's
// own. The same description can therefore give another rectangle once the former has changed.
zdxResult zdx_CalculateEyeViewportRect(const zdxLayerDesc* desc, zdxEye eye, float scale, zdxRecti* rect) {
    return CallIf(AllGiven(rect, desc), [&](Compositor& compositor) {
        zdxLayerDesc converted;
        const zdxResult result = compositor.ConvertEyeLayerDescFromClient(desc, converted);
        // Results below zero are failures; zero and above count as success, which is why this is
        // not a comparison with zdxResult_Success. After a failure `converted` is not used and the
        // caller's rect keeps its old contents.
        if (result >= 0) {
            *rect = compositor.CalculateEyeViewportRect(converted, eye, compositor.GetEyeTextureScale(), scale);
        }
        return result;
    });
}

// Unlike zdx_CalculateEyeViewportRect, the calculation is static and takes nothing from the
// compositor's state: the converted description, the eye and the window decide it. The window is
// dereferenced here, hence its place in the null test.
zdxResult zdx_CalculateEyePreviewRect(const zdxLayerDesc* desc, zdxEye eye, const zdxRecti* window, zdxRecti* rect) {
    return CallIf(AllGiven(rect, desc, window), [&](Compositor& compositor) {
        zdxLayerDesc converted;
        const zdxResult result = compositor.ConvertEyeLayerDescFromClient(desc, converted);
        if (result >= 0) {
            *rect = Compositor::CalculateEyePreviewRect(converted, eye, *window);
        }
        return result;
    });
}

zdxResult zdx_SetupLayer(void* device, const zdxLayerDesc* desc, int32_t* layerId) {
    // Taken outside the lambda, because __func__ inside it would name the lambda's call operator
    // and not the exported function.
    const char* const function = __func__;
    return CallIf(AllGiven(layerId, desc), [&](Compositor& compositor) {
        zdxLayerDesc converted;
        zdxResult result = compositor.ConvertLayerDescFromClient(desc, converted);
        if (result >= 0) {
            // The check works on the converted form, so it may only run once the conversion has
            // succeeded. The first failure is the one returned, and then SetupLayer is not
            // reached.
            result = compositor.CheckLayerDesc(function, converted);
        }
        return result < 0 ? result : compositor.SetupLayer(device, converted, 0, layerId);
    });
}

zdxResult zdx_SetupLayerDepth(void* device, zdxTextureFormat depthFormat, int32_t layerId) {
    const char* const function = __func__;
    // Zero is a valid id as far as this test goes; only negative ones are turned away here.
    return CallIf(layerId >= 0, [&](Compositor& compositor) {
        // None keeps its own answer, even for an id that names no layer.
        if (depthFormat != zdxTextureFormat_None) {
            if (const zdxResult result = CheckDepthFormat(function, depthFormat); result < 0) {
                return result;
            }
        }
        return compositor.SetupLayerDepth(device, depthFormat, layerId);
    });
}

zdxResult zdx_DestroyLayer(int32_t layerId) {
    return Call(&Compositor::DestroyLayer, layerId);
}

zdxResult zdx_GetEyeFovLayerId(int32_t* layerId) {
    return CallIf(layerId != nullptr, &Compositor::GetEyeFovLayerId, layerId);
}

// Query takes the output pointer ahead of the method; what follows the method, here the layer id,
// is passed as its argument.
zdxResult zdx_GetLayerTextureStageCount(int32_t layerId, int32_t* count) {
    return Query(count, &Compositor::GetLayerTextureStageCount, layerId);
}

// Either output may be null, but not both: a caller that wants only the depth texture passes null
// for the colour. This and the next two functions share one Compositor method and differ in the
// outputs they name; the fields left out keep their defaults.
zdxResult zdx_GetLayerTexture2(int32_t layerId, int32_t stage, zdxEye eye, void** colorTexture, void** depthTexture) {
    return CallIf(colorTexture != nullptr || depthTexture != nullptr, &Compositor::GetLayerTexture, layerId, stage, eye,
                  LayerTextureOutputs{.color = colorTexture, .depth = depthTexture});
}

// Stricter than zdx_GetLayerTexture2: the texture and its size are both required.
zdxResult zdx_GetLayerTextureFoveation(int32_t layerId, int32_t stage, zdxEye eye, void** foveationTexture,
                                       zdxSizei* foveationSize) {
    return CallIf(AllGiven(foveationTexture, foveationSize), &Compositor::GetLayerTexture, layerId, stage, eye,
                  LayerTextureOutputs{.foveation = foveationTexture, .foveationSize = foveationSize});
}

// All four outputs are required, so a caller without interest in motion-vector depth must still
// give pointers for it.
zdxResult zdx_GetLayerTextureKinefill(int32_t layerId, int32_t stage, zdxEye eye, void** motionVector,
                                      void** motionVectorAux, void** motionVectorDepth, void** motionVectorDepthAux) {
    return CallIf(AllGiven(motionVector, motionVectorAux, motionVectorDepth, motionVectorDepthAux),
                  &Compositor::GetLayerTexture, layerId, stage, eye,
                  LayerTextureOutputs{.motionVector = motionVector,
                                      .motionVectorAux = motionVectorAux,
                                      .motionVectorDepth = motionVectorDepth,
                                      .motionVectorDepthAux = motionVectorDepthAux});
}

zdxResult zdx_GetLayerAndroidSurfaceObject(int32_t layerId, void** surface) {
    return CallIf(surface != nullptr, &Compositor::GetLayerAndroidSurfaceObject, layerId, surface);
}

zdxResult zdx_GetLayerOcclusionMesh(int32_t layerId, zdxEye eye, const zdxVector2f** vertices, int32_t* vertexCount,
                                    const int32_t** indices, int32_t* indexCount) {
    return CallIf(AllGiven(vertices, vertexCount, indices, indexCount), &Compositor::GetLayerOcclusionMesh, layerId,
                  eye, vertices, vertexCount, indices, indexCount);
}

// Only the counts are required. Null arrays pass this test and reach the Compositor as null. The
// floats are taken as zdxVector2f, so that type has to stay two packed floats: 4 vertices fill 8
// floats.
zdxResult zdx_GetViewportStencil(zdxEye eye, zdxStencilType stencilType, float* vertices, int32_t* vertexCount,
                                 uint16_t* indices, int32_t* indexCount) {
    return CallIf(AllGiven(vertexCount, indexCount), &Compositor::GetViewportStencil, eye, stencilType, false,
                  reinterpret_cast<zdxVector2f*>(vertices), vertexCount, indices, indexCount);
}

zdxResult zdx_SetEyeFovPremultipliedAlphaMode(zdxBool enabled) {
    return Call(&Compositor::SetEyeFovPremultipliedAlphaMode, IsTrue(enabled));
}

zdxResult zdx_GetEyeFovPremultipliedAlphaMode(zdxBool* enabled) {
    return Query(enabled, &Compositor::GetEyeFovPremultipliedAlphaMode);
}

// One non-finite component in either vector is enough to refuse the call, before anything is
// changed. The field names in the check tell the two vectors apart.
zdxResult zdx_SetColorScaleAndOffset(const zdxVector4f* scale, const zdxVector4f* offset, zdxBool applyToAllLayers) {
    const char* const function = __func__;
    return CallIf(AllGiven(scale, offset), [&](Compositor& compositor) -> zdxResult {
        // Every later frame's colours are made of them.
        RETURN_IF_REFUSED(CheckFields(
            function, {{"scale", [&] { return IsFinite(*scale); }}, {"offset", [&] { return IsFinite(*offset); }}}));
        return compositor.SetColorScaleAndOffset(scale, offset, IsExactlyTrue(applyToAllLayers));
    });
}

zdxResult zdx_GetTiledMultiResSupported(zdxBool* supported) {
    return Call(&Compositor::GetTiledMultiResSupported, supported);
}

zdxResult zdx_GetTiledMultiResLevel(zdxTiledMultiResLevel* level) {
    return CallIf(level != nullptr, &Compositor::GetTiledMultiResLevel, level);
}

zdxResult zdx_SetTiledMultiResLevel(zdxTiledMultiResLevel level) {
    return Call(&Compositor::SetTiledMultiResLevel, level);
}

zdxResult zdx_GetTiledMultiResDynamic(zdxBool* dynamic) {
    return CallIf(dynamic != nullptr, &Compositor::GetTiledMultiResDynamic, dynamic);
}

zdxResult zdx_SetTiledMultiResDynamic(zdxBool dynamic) {
    return Call(&Compositor::SetTiledMultiResDynamic, dynamic);
}

zdxResult zdx_GetFoveationEyeTrackedSupported(zdxBool* supported) {
    return Call(&Compositor::GetFoveationEyeTrackedSupported, supported);
}

zdxResult zdx_GetFoveationEyeTracked(zdxBool* enabled) {
    return Call(&Compositor::GetFoveationEyeTracked, enabled);
}

zdxResult zdx_SetFoveationEyeTracked(zdxBool enabled) {
    return Call(&Compositor::SetFoveationEyeTracked, enabled);
}

zdxResult zdx_GetFoveationEyeTrackedCenter(float* center) {
    return Call(&Compositor::GetFoveationEyeTrackedCenter, center);
}

// SetupDistortionWindow takes no arguments and learns of the flags only through the two setters,
// which therefore run first. Both are written on each successful pass: with flags 0 they are set
// to false, which undoes those of an earlier call. If the second setter fails, the first keeps its
// new value.
zdxResult zdx_SetupDistortionWindow3(zdxDistortionWindowFlags flags) {
    zdxResult result = Call(&Compositor::SetDistortionWindowFlag0, (flags & zdxDistortionWindowFlag_Flag0) != 0);
    if (result >= 0) {
        result = Call(&Compositor::SetDistortionWindowFlag1, (flags & zdxDistortionWindowFlag_Flag1) != 0);
    }
    // The window call is made before SetOnSuccess sees its result, so g_distortionWindow becomes
    // true only for a window that was set up.
    return result < 0 ? result : SetOnSuccess(g_distortionWindow, true, Call(&Compositor::SetupDistortionWindow));
}

// Without a window this is a success and the compositor's method is not called, so calling it
// twice does no harm. A failed destruction leaves the flag set, and the call can be repeated.
// g_mirrorTexture is not touched.
zdxResult zdx_DestroyDistortionWindow2() {
    return Call([](Compositor& compositor) {
        return g_distortionWindow ? SetOnSuccess(g_distortionWindow, false, compositor.DestroyDistortionWindow())
                                  : zdxResult_Success;
    });
}

zdxResult zdx_SetupMirrorTexture2(void* device, int32_t reserved0, int32_t reserved1, zdxTextureFormat format,
                                  void** texture) {
    return CallIf(texture != nullptr, [&](Compositor& compositor) -> zdxResult {
        // The window has to come first, and there is one mirror texture at a time: a second setup
        // gets WrongState until zdx_DestroyMirrorTexture2 has succeeded.
        if (!g_distortionWindow || g_mirrorTexture) {
            return zdxResult_WrongState;
        }
        return SetOnSuccess(g_mirrorTexture, true,
                            compositor.SetupMirrorTexture(device, reserved0, reserved1, format, texture));
    });
}

// Stricter than zdx_DestroyDistortionWindow2: without a mirror texture the answer is WrongState,
// not success. The window's flag is not looked at, so the texture can still be destroyed after the
// window.
zdxResult zdx_DestroyMirrorTexture2() {
    return Call([](Compositor& compositor) {
        return g_mirrorTexture ? SetOnSuccess(g_mirrorTexture, false, compositor.DestroyMirrorTexture())
                               : zdxResult_WrongState;
    });
}

zdxResult zdx_GetAdaptiveGpuPerformanceScale2(float* scale) {
    return Query(scale, &Compositor::GetAdaptiveGpuPerformanceScale);
}

zdxResult zdx_GetAppCpuStartToGpuEndTime2(float* seconds) {
    return Query(seconds, &Compositor::GetAppCpuStartToGpuEndTime);
}

// The eye follows the method as its argument, while the output pointer goes to Query itself.
zdxResult zdx_GetEyePixelsPerTanAngleAtCenter2(zdxEye eye, zdxVector2f* pixelsPerTanAngle) {
    return Query(pixelsPerTanAngle, &Compositor::GetEyePixelsPerTanAngleAtCenter, eye);
}

zdxResult zdx_GetHmdToEyeOffset2(zdxEye eye, zdxVector3f* offset) {
    return Query(offset, &Compositor::GetHmdToEyeOffset, eye);
}

zdxResult zdx_GetDominantHand(zdxHand* hand) {
    return CallInitializedIf(hand != nullptr, &Compositor::GetDominantHand, hand);
}

// Goes to a Compositor method of its own; nothing here links the value to what zdx_GetDominantHand
// reports.
zdxResult zdx_SetRemoteHandedness(zdxHand hand) {
    return Call(&Compositor::SetRemoteHandedness, hand);
}
