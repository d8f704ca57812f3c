/*
 * Converts layer descriptions and submits between the engine's version and the runtime's, and
 * works out the sizes and rectangles of eye layers. CalculateEyeLayerDesc does the main work: it
 * goes from the eyes' fields of view to visible rects, then to texture and viewport sizes, then to
 * mip levels, each step using the one before. The viewport and preview functions later read those
 * results back from the description, so their arithmetic must stay in step with it. The stencil
 * functions ask for a mesh in two calls, first its size and then its contents.
 */
#include <algorithm>

#include "util/base/checks.h"
#include "util/compositor/compositor.h"
#include "util/compositor/layer_checks.h"
#include "util/compositor/layer_records.h"
#include "util/log/log.h"
#include "util/math/numeric.h"
#include "util/math/pose.h"

namespace Yot::Util {
namespace {

// Sizes may come from the engine, so sums of pixels are made in double, where they cannot overflow.
int32_t Pixels(double value) {
    return Truncate<int32_t>(value);
}

// Rounds up to a multiple of 16: 1 gives 16, 16 stays 16 and 17 gives 32, while 0 stays 0.
double Align16(double pixels) {
    return std::ceil(pixels / 16) * 16;
}

zdxSizei Align16(zdxSizei size) {
    return {Pixels(Align16(size.w)), Pixels(Align16(size.h))};
}

// The product is made in float, which holds whole pixels exactly up to 16777216.
int32_t Scale(int32_t pixels, float factor) {
    return Pixels(static_cast<float>(pixels) * factor);
}

// Takes the wider side in each direction, so the result contains the whole of `fov`: up 1.0, down
// 1.2, left 1.1 and right 0.9 give 1.2 up and down and 1.1 left and right.
zdxFovf SymmetricFov(const zdxFovf& fov) {
    const float vertical = std::max(fov.UpTan, fov.DownTan);
    const float horizontal = std::max(fov.LeftTan, fov.RightTan);
    return {vertical, vertical, horizontal, horizontal};
}

/// The part of an image with the symmetric field of view that `fov` covers.
zdxRectf RectInSymmetricFov(const zdxFovf& fov) {
    // The symmetric field is twice its half in tangents, and its center lies at 0.5. With left 1.1
    // and right 0.9 the width is 2.2, so the part starts at 0.5 - 1.1 / 2.2 = 0 and is 2.0 / 2.2,
    // about 0.91, wide. Both the width and the height divide, so neither may be 0.
    const float width = 2 * SymmetricFov(fov).LeftTan;
    const float height = 2 * SymmetricFov(fov).UpTan;
    return {{0.5f - fov.LeftTan / width, 0.5f - fov.UpTan / height},
            {(fov.RightTan + fov.LeftTan) / width, (fov.DownTan + fov.UpTan) / height}};
}

}  // namespace

zdxResult Compositor::ConvertLayerDescFromClient(const void* clientDesc, zdxLayerDesc& desc) const {
    return ReadLayerDesc(m_clientVersion, clientDesc, desc);
}

zdxResult Compositor::ConvertLayerDescToClient(const zdxLayerDesc& desc, void* clientDesc) const {
    WriteLayerDesc(m_clientVersion, desc, clientDesc);
    return zdxResult_Success;
}

// The shape is read from the engine's record before anything is converted, so a record of another
// shape leaves `desc` untouched.
zdxResult Compositor::ConvertEyeLayerDescFromClient(const void* clientDesc, zdxLayerDesc& desc) const {
    return ClientLayerShape(clientDesc) == zdxShape_EyeFov ? ConvertLayerDescFromClient(clientDesc, desc)
                                                           : zdxResult_InvalidArgument;
}

zdxResult Compositor::ConvertEyeLayerDescToClient(const zdxLayerDesc& desc, void* clientDesc) const {
    return desc.Shape == zdxShape_EyeFov ? ConvertLayerDescToClient(desc, clientDesc) : zdxResult_InvalidArgument;
}

zdxResult Compositor::ConvertLayerSubmitFromClient(const char* function, const void* clientSubmit,
                                                   zdxLayerSubmit& submit) const {
    // Must come first, since the layer id is read out of the record.
    RETURN_IF_REFUSED(CheckFields(function, {{"layerSubmits", [&] { return clientSubmit != nullptr; }}}));
    // Held until the return, because Find gives a plain pointer that is valid only while the
    // registry is locked.
    const auto registry = m_layers.Lock();
    const Layer* layer = registry->Find(ClientLayerId(clientSubmit));
    if (layer == nullptr) {
        return zdxResult_OperationFailed;
    }
    // `submit` is overwritten before it is checked, so a caller may use it only when the answer is
    // success.
    submit = ReadLayerSubmit(m_clientVersion, layer->m_desc, clientSubmit);
    RETURN_IF_REFUSED(CheckLayerSubmit(function, submit, *layer, GivesDepthDistances(m_clientVersion)));
    // Done after the check, so that the check judges the orientation that the engine gave and not
    // one already brought to unit length.
    submit.Pose = NormalizeOrientation(submit.Pose);
    return zdxResult_Success;
}

zdxResult Compositor::CheckLayerDesc(const char* function, const zdxLayerDesc& desc) const {
    // The qualified name is needed: the member hides the free function of the same name.
    return Yot::Util::CheckLayerDesc(function, desc, m_swapchainLimits);
}

zdxLayerDesc Compositor::CalculateLayerDesc(zdxShape shape, zdxLayout layout, zdxSizei textureSize, int32_t mipLevels,
                                            int32_t sampleCount, zdxTextureFormat format, zdxLayerFlags layerFlags) {
    zdxLayerDesc desc{};
    desc.Shape = shape;
    desc.Layout = layout;
    desc.TextureSize = textureSize;
    // 0 is replaced by the count of the full chain, so 1024 x 1024 gets 11 levels.
    desc.MipLevels = mipLevels != 0 ? mipLevels : FullMipCount(textureSize);
    desc.SampleCount = sampleCount;
    desc.Format = format;
    desc.LayerFlags = layerFlags;
    return desc;
}

zdxLayerDesc Compositor::CalculateEyeLayerDesc(const EyeLayerRequest& request) const {
    // The texture size depends on the fields of view and is still empty here, so a request for 0
    // mip levels gives 1 for now and is worked out again below.
    zdxLayerDesc desc = CalculateLayerDesc(zdxShape_EyeFov, request.layout, {}, request.mipLevels, request.sampleCount,
                                           request.format, request.layerFlags);
    const bool symmetric = (request.layerFlags & zdxLayerFlag_SymmetricFov) != 0;
    const EyeFovs fovs = GetEyeFovs();
    for (const zdxEye eye : {zdxEye_Left, zdxEye_Right}) {
        const zdxFovf& fov = fovs[static_cast<size_t>(eye)];
        desc.Fov[eye] = symmetric ? SymmetricFov(fov) : fov;
        desc.VisibleRect[eye] = symmetric ? RectInSymmetricFov(fov) : kWholeImage;
        // The result may be ignored: on failure the rect keeps the value set just above.
        GetStencilMeshVisibleRect(eye, symmetric, desc.VisibleRect[eye]);
    }

    const float scale = Clamp(request.textureScale, 0, 2);
    // The left eye's size serves for both eyes.
    const zdxSizei eyeSize = GetRecommendedEyeTextureSize(desc.Fov[0], scale);
    if (request.layout == zdxLayout_Mono) {
        const zdxSizei bothSize = GetRecommendedEyeTextureSize(CombineEyeFovs(desc.Fov[0], desc.Fov[1]), scale);
        // In the mono layout one image covers both eyes' fields of view, and each eye sees its
        // share of it. With 1500 pixels for an eye and 1800 for both, the share is 0.833; the
        // texture is aligned to 1808 and the viewport becomes 1507 wide. The lower bound of 1
        // keeps a width of 0 from dividing.
        const float eyeShare = static_cast<float>(eyeSize.w) / static_cast<float>(std::max(bothSize.w, 1));
        desc.TextureSize = Align16(bothSize);
        desc.MaxViewportSize = {Pixels(static_cast<float>(desc.TextureSize.w) * eyeShare + 0.5f), desc.TextureSize.h};
    } else {
        desc.TextureSize = desc.MaxViewportSize = Align16(eyeSize);
    }
    if (request.layout == zdxLayout_DoubleWide) {
        constexpr int32_t kGapBetweenEyes = 32;
        // Both eyes lie side by side with a gap that scales with the texture: viewports of 1504 at
        // scale 1 give 3008 + 32 = 3040.
        desc.TextureSize.w = Pixels(2.0 * desc.MaxViewportSize.w + Align16(Scale(kGapBetweenEyes, scale)));
    }

    if (request.mipLevels == 0) {
        // Passing the shorter side twice ends the chain when that side reaches one pixel: a
        // viewport of 1008 x 1040 gets 10 levels, where the longer side would give 11.
        const int32_t shorterSide = std::min(desc.MaxViewportSize.w, desc.MaxViewportSize.h);
        desc.MipLevels = FullMipCount({shorterSide, shorterSide});
    }
    desc.DepthFormat = request.depthFormat;
    desc.MotionVectorFormat = request.motionVectorFormat;
    desc.MotionVectorDepthFormat = request.motionVectorDepthFormat;
    desc.MotionVectorTextureSize =
        Align16(GetRecommendedMotionVectorTextureSize(desc.Fov[0], request.motionVectorScale));
    return desc;
}

zdxRecti Compositor::CalculateEyeViewportRect(const zdxLayerDesc& desc, zdxEye eye, float pixelScale,
                                              float viewportScale) const {
    // `pixelScale` matters only for both eyes together, whose size is not in the description; a
    // single eye uses the stored viewport.
    const zdxSizei size = eye == zdxEye_Both
                              ? GetRecommendedEyeTextureSize(CombineEyeFovs(desc.Fov[0], desc.Fov[1]), pixelScale)
                              : desc.MaxViewportSize;
    // At most 1, so that a viewport never outgrows the size it was planned for.
    const float scale = Clamp(viewportScale, 0, 1);
    const double textureWidth = desc.TextureSize.w;
    zdxRecti rect{{0, 0}, {Scale(size.w, scale), Scale(size.h, scale)}};
    if (eye == zdxEye_Right && desc.Layout == zdxLayout_Mono) {
        // At full scale the right eye's viewport ends at the right edge: a texture of 1808 and a
        // viewport of 1507 give 301. The offset shrinks with the viewport scale.
        rect.Pos.x = Scale(Pixels(textureWidth - size.w), scale);
    } else if (eye == zdxEye_Right && desc.Layout == zdxLayout_DoubleWide) {
        // What the two full viewports leave over is the gap, and it keeps its width when the
        // viewports shrink. With a texture of 3040 and viewports of 1504 it is 32, so the right
        // eye starts at 1536 at scale 1 and at 752 + 32 = 784 at scale 0.5.
        const double gap = textureWidth - 2.0 * size.w;
        rect.Pos.x = Pixels(Align16(rect.Size.w) + gap);
    }
    return rect;
}

zdxRecti Compositor::CalculateEyePreviewRect(const zdxLayerDesc& desc, zdxEye eye, const zdxRecti& window) {
    if (eye != zdxEye_Left && eye != zdxEye_Right && eye != zdxEye_Both) {
        return {};
    }
    // Both eyes together start from the left eye's rect.
    zdxRectf visible = desc.VisibleRect[eye == zdxEye_Right ? 1 : 0];
    if (eye == zdxEye_Both) {
        // Turns the left eye's margin into a part of the whole texture and mirrors it on the
        // right. A margin of 0.1 in a viewport of 1500 out of 2000 becomes 0.075, which leaves a
        // width of 0.85. The texture width must not be 0.
        visible.Pos.x =
            static_cast<float>(desc.MaxViewportSize.w) * visible.Pos.x / static_cast<float>(desc.TextureSize.w);
        visible.Size.w = 1 - 2 * visible.Pos.x;
    }
    return {{Pixels(static_cast<double>(window.Pos.x) + Scale(window.Size.w, visible.Pos.x)),
             Pixels(static_cast<double>(window.Pos.y) + Scale(window.Size.h, visible.Pos.y))},
            {Scale(window.Size.w, visible.Size.w), Scale(window.Size.h, visible.Size.h)}};
}

zdxResult Compositor::SizeStencilMesh(zdxEye eye, zdxStencilType stencilType, bool symmetric, StencilMesh& mesh) const {
    int32_t vertexCount = 0;
    int32_t indexCount = 0;
    // Null arrays ask for the counts alone. On failure the mesh keeps its size.
    const zdxResult result =
        GetViewportStencil(eye, stencilType, symmetric, nullptr, &vertexCount, nullptr, &indexCount);
    if (result >= 0) {
        mesh.vertices.resize(static_cast<size_t>(vertexCount));
        mesh.indices.resize(static_cast<size_t>(indexCount));
    }
    return result;
}

// Call it after SizeStencilMesh with the same arguments: the sizes of the vectors are handed over
// as the counts.
zdxResult Compositor::FillStencilMesh(zdxEye eye, zdxStencilType stencilType, bool symmetric, StencilMesh& mesh) const {
    auto vertexCount = static_cast<int32_t>(mesh.vertices.size());
    auto indexCount = static_cast<int32_t>(mesh.indices.size());
    return GetViewportStencil(eye, stencilType, symmetric, mesh.vertices.data(), &vertexCount, mesh.indices.data(),
                              &indexCount);
}

zdxResult Compositor::GetStencilMeshVisibleRect(zdxEye eye, bool symmetric, zdxRectf& rect) const {
    StencilMesh mesh;
    if (const zdxResult result = SizeStencilMesh(eye, zdxStencilType_VisibleRectangle, symmetric, mesh); result < 0) {
        // Unsupported goes back to the caller without a log line.
        if (result != zdxResult_Unsupported) {
            LOG_ERROR("Error %d returns from GetViewportStencil when querying size in GetStencilMeshVisibleRect",
                      result);
        }
        return result;
    }
    const zdxResult result = FillStencilMesh(eye, zdxStencilType_VisibleRectangle, symmetric, mesh);
    // An empty mesh has no smallest or largest vertex, so `rect` then stays as the caller set it.
    if (result >= 0 && !mesh.vertices.empty()) {
        const auto [left, right] = std::ranges::minmax(mesh.vertices, {}, &zdxVector2f::x);
        const auto [low, high] = std::ranges::minmax(mesh.vertices, {}, &zdxVector2f::y);
        // The box around all vertices: x from 0.1 to 0.9 and y from 0.2 to 0.8 give a position of
        // 0.1, 0.2 and a size of 0.8, 0.6.
        rect = {{left.x, low.y}, {right.x - left.x, high.y - low.y}};
    }
    return result;
}

}  // namespace Yot::Util
