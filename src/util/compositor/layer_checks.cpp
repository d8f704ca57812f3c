/*
 * Judges layer descriptions, submits and queued submits against three tables of rules, where a
 * rule is a field name, a condition for when it applies and a test. The Check functions at the end
 * bundle their input with what the tests need into a subject, and Apply turns the first broken
 * rule into a refusal that names the field. The subjects hold references and pointers to the
 * caller's data and live only for the call. Nothing is corrected here: a value passes as it is or
 * the whole input is refused.
 */
#include "util/compositor/layer_checks.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <span>

#include "util/base/checks.h"
#include "util/base/rules.h"
#include "util/compositor/layer.h"
#include "util/compositor/layer_queue.h"
#include "util/compositor/layer_records.h"

namespace Yot::Util {
namespace {

// Callers must name Subject, because it cannot be deduced from an array passed as a span or from a
// braced list.
template <class Subject>
zdxResult Apply(const char* function, std::span<const Rule<Subject>> rules, const Subject& subject) {
    const char* field = FirstBrokenRule(rules, subject);
    return field == nullptr ? zdxResult_Success : REFUSE_FIELD(function, field);
}

/// A part of the image; an empty one shows nothing.
bool IsSane(const zdxRectf& part) {
    // The far edge is compared without tolerance: a position of 0.5 with a size of 0.5 passes,
    // with 0.6 it fails, and so does a sum that rounds to just above 1.
    return IsFinite(part) && part.Pos.x >= 0 && part.Pos.y >= 0 && part.Size.w >= 0 && part.Size.h >= 0 &&
           part.Pos.x + part.Size.w <= 1 && part.Pos.y + part.Size.h <= 1;
}

bool IsUsableScaleOffset(const zdxVector4f& scaleOffset) {
    // A negative scale in x or y passes; only 0 is refused. z and w need only be finite.
    return IsFinite(scaleOffset) && scaleOffset.x != 0 && scaleOffset.y != 0;
}

/// A size of 0 hides the layer, which then shows nothing.
bool IsExtent(const zdxSizef& size) {
    return IsFinite(size) && size.w >= 0 && size.h >= 0;
}

// Both entries must pass, also on a layer whose layout has a single swapchain. The right eye is
// not tested once the left one fails.
template <class Test>
bool BothEyes(Test test) {
    return test(zdxEye_Left) && test(zdxEye_Right);
}

// ---- Descriptions

struct DescSubject {
    const zdxLayerDesc& desc;
    const SwapchainLimits& limits;
};

// Passthrough shapes and Android surfaces answer false, so their size, sample count, mip levels
// and format are not looked at.
bool HasSwapchains(const DescSubject& s) {
    return !IsPassthroughShape(s.desc.Shape) && (s.desc.LayerFlags & zdxLayerFlag_AndroidSurface) == 0;
}

bool IsEyeBuffer(const DescSubject& s) {
    return s.desc.Shape == zdxShape_EyeFov;
}

// For MipLevels, a single-sampled 1024 x 512 image may ask for 0 to 11 levels, but with 4 samples
// only for 0 or 1. The rule is skipped altogether when the layer has the NoMipChain flag.
constexpr Rule<DescSubject> kDescRules[] = {
    {"Layout", Always,
     [](const DescSubject& s) { return InRange<zdxLayout>(s.desc.Layout, zdxLayout_Stereo, zdxLayout_Array); }},
    {"TextureSize", HasSwapchains,
     [](const DescSubject& s) {
         // The faces of a cubemap are square, so 512 x 512 passes for it and 512 x 256 does not.
         return InRange(s.desc.TextureSize.w, 1, s.limits.maxWidth) &&
                InRange(s.desc.TextureSize.h, 1, s.limits.maxHeight) &&
                (s.desc.Shape != zdxShape_Cubemap || s.desc.TextureSize.w == s.desc.TextureSize.h);
     }},
    {"SampleCount", HasSwapchains,
     [](const DescSubject& s) {
         // Only powers of two pass: 1, 2 and 4 do, 3 does not. The range goes first, so that the
         // cast never meets a negative count.
         return InRange(s.desc.SampleCount, 1, s.limits.maxSampleCount) &&
                std::has_single_bit(static_cast<uint32_t>(s.desc.SampleCount));
     }},
    {"MipLevels",
     [](const DescSubject& s) { return HasSwapchains(s) && (s.desc.LayerFlags & zdxLayerFlag_NoMipChain) == 0; },
     [](const DescSubject& s) {
         // 0 asks the runtime for the full chain; a multisampled image has a single level.
         return InRange(s.desc.MipLevels, 0, s.desc.SampleCount > 1 ? 1 : FullMipCount(s.desc.TextureSize));
     }},
    {"Format", HasSwapchains, [](const DescSubject& s) { return !IsDepthFormat(s.desc.Format); }},
    {"DepthFormat", IsEyeBuffer,
     [](const DescSubject& s) {
         // None stands for an eye buffer without depth, which is allowed here.
         return s.desc.DepthFormat == zdxTextureFormat_None || IsDepthFormat(s.desc.DepthFormat);
     }},
    {"Fov", IsEyeBuffer, [](const DescSubject& s) { return IsFinite(s.desc.Fov[0]) && IsFinite(s.desc.Fov[1]); }},
};

// ---- Submits

struct SubmitSubject {
    const zdxLayerSubmit& submit;
    const zdxLayerDesc& desc;
    // From StageCount, so at least 1: stage 0 passes even while the layer has no stages.
    int32_t stageCount;
    /// The layer has depth and the record's layout gives its distances, which the runtime is then handed.
    bool sendsDepth;
};

// The empty limits are there only to complete the subject; HasSwapchains does not read them.
bool HasImages(const SubmitSubject& s) {
    return HasSwapchains({s.desc, {}});
}

/// The shapes whose layers show a rectangle of their image.
bool ShowsRect(const SubmitSubject& s) {
    return HasImages(s) && s.desc.Shape != zdxShape_Cubemap;
}

bool UsesNormalizedRects(const SubmitSubject& s) {
    return ShowsRect(s) && IsTrue(s.submit.UseNormalizedRects);
}

// A cubemap is left out because only its orientation is tested, by a rule of its own.
bool IsPlaced(const SubmitSubject& s) {
    const zdxShape shape = s.desc.Shape;
    return shape == zdxShape_Quad || shape == zdxShape_Cylinder || shape == zdxShape_Equirect;
}

// The Size rule reads Shape.Quad for a cylinder too, so a cylinder's size must be found there as
// well.
bool HasSize(const SubmitSubject& s) {
    return s.desc.Shape == zdxShape_Quad || s.desc.Shape == zdxShape_Cylinder;
}

bool IsEyeBufferSubmit(const SubmitSubject& s) {
    return s.desc.Shape == zdxShape_EyeFov;
}

// With 3 stages, TextureStage may be 0 to 2. DepthNear stands before DepthFar because the range
// test uses both distances: a bad near distance is then reported under its own name.
constexpr Rule<SubmitSubject> kSubmitRules[] = {
    {"TextureStage", HasImages,
     [](const SubmitSubject& s) { return InRange(s.submit.TextureStage, 0, s.stageCount - 1); }},
    {"ViewportRect", ShowsRect,
     [](const SubmitSubject& s) {
         // Tested in pixels, and also when the submit uses normalized rects.
         return BothEyes([&](zdxEye eye) { return LiesInside(s.submit.ViewportRect[eye], s.desc.TextureSize); });
     }},
    {"NormalizedRect", UsesNormalizedRects,
     [](const SubmitSubject& s) {
         return BothEyes([&](zdxEye eye) {
             // A part that the engine does not hide must keep a pixel: the runtime takes no empty rectangle.
             const zdxRecti pixels = ShownPixels(s.submit, eye);
             // Hiding an eye excuses only an empty rectangle; its part must still be sane and its
             // pixels inside the texture.
             return IsSane(s.submit.NormalizedRect[eye]) && LiesInside(pixels, s.desc.TextureSize) &&
                    (HidesEye(s.submit, eye) || !IsEmpty(pixels));
         });
     }},
    {"TextureScaleOffset", UsesNormalizedRects,
     [](const SubmitSubject& s) {
         return BothEyes([&](zdxEye eye) {
             // Finite but very large numbers can still give a result that is not finite, so the
             // part worked out from them is tested too.
             return IsUsableScaleOffset(s.submit.TextureScaleOffset[eye]) && IsFinite(ShownPart(s.submit, eye));
         });
     }},
    {"Pose", IsPlaced, [](const SubmitSubject& s) { return IsValid(s.submit.Pose); }},
    {"Pose.Orientation", [](const SubmitSubject& s) { return s.desc.Shape == zdxShape_Cubemap; },
     [](const SubmitSubject& s) { return IsUnit(s.submit.Pose.Orientation); }},
    {"ColorScale", Always, [](const SubmitSubject& s) { return IsFinite(s.submit.ColorScale); }},
    {"ColorOffset", Always, [](const SubmitSubject& s) { return IsFinite(s.submit.ColorOffset); }},
    {"Size", HasSize, [](const SubmitSubject& s) { return IsExtent(s.submit.Shape.Quad.Size); }},
    {"Radius", [](const SubmitSubject& s) { return s.desc.Shape == zdxShape_Cylinder; },
     [](const SubmitSubject& s) { return IsDistance(s.submit.Shape.Cylinder.Radius); }},
    {"Fov", IsEyeBufferSubmit,
     [](const SubmitSubject& s) { return IsFinite(s.submit.Fov[0]) && IsFinite(s.submit.Fov[1]); }},
    // Only eye buffers with depth hand their distances on; the zeroed submits of those without are taken as they are,
    // and so are the records that have no room for distances, which are shown without depth.
    {"DepthNear", [](const SubmitSubject& s) { return IsEyeBufferSubmit(s) && s.sendsDepth; },
     [](const SubmitSubject& s) { return IsDepthDistance(s.submit.Shape.EyeFov.DepthNear); }},
    {"DepthFar", [](const SubmitSubject& s) { return IsEyeBufferSubmit(s) && s.sendsDepth; },
     [](const SubmitSubject& s) {
         return IsDepthRange(s.submit.Shape.EyeFov.DepthNear, s.submit.Shape.EyeFov.DepthFar);
     }},
};

// ---- Queued submits

struct QueuedSubject {
    const QueuedSubmit& submit;
    const zdxShape* shape;  // null while the layer is not known
};

// An unknown layer may be any shape, so its submit must satisfy the rules of all of them at once:
// a size fit for a quad is still refused if its z would not do as a cylinder's radius.
bool MayBe(const QueuedSubject& s, zdxShape shape) {
    return s.shape == nullptr || *s.shape == shape;
}

bool IsPlacedQueued(const QueuedSubject& s) {
    return MayBe(s, zdxShape_Quad) || MayBe(s, zdxShape_Cylinder) || MayBe(s, zdxShape_Equirect) ||
           MayBe(s, zdxShape_Cubemap);
}

// The shape is not asked, unlike in UsesNormalizedRects, so the rects are tested whatever the
// layer is.
bool UsesNormalizedRectsQueued(const QueuedSubject& s) {
    return s.submit.useNormalizedRects != 0;
}

// A queued size carries the extent in x and y and, for a cylinder, the radius in z. Colors are
// tested only when the submit says that it gives them.
constexpr Rule<QueuedSubject> kQueuedRules[] = {
    {"pose", IsPlacedQueued, [](const QueuedSubject& s) { return IsValid(s.submit.pose); }},
    {"size", [](const QueuedSubject& s) { return MayBe(s, zdxShape_Quad) || MayBe(s, zdxShape_Cylinder); },
     [](const QueuedSubject& s) {
         return IsExtent({s.submit.size.x, s.submit.size.y});
     }},
    {"size.z", [](const QueuedSubject& s) { return MayBe(s, zdxShape_Cylinder); },
     [](const QueuedSubject& s) { return IsDistance(s.submit.size.z); }},
    {"rects", UsesNormalizedRectsQueued,
     [](const QueuedSubject& s) {
         // Pixels cannot be tested here, since the subject carries no texture size.
         return BothEyes([&](zdxEye eye) {
             return IsSane(s.submit.normalizedRects[eye]) && IsUsableScaleOffset(s.submit.textureScaleOffsets[eye]);
         });
     }},
    {"colorScale", [](const QueuedSubject& s) { return s.submit.colorGiven != 0; },
     [](const QueuedSubject& s) { return IsFinite(s.submit.colorScale); }},
    {"colorOffset", [](const QueuedSubject& s) { return s.submit.colorGiven != 0; },
     [](const QueuedSubject& s) { return IsFinite(s.submit.colorOffset); }},
};

}  // namespace

// Relies on the depth formats standing together in the enum. One outside this span would count as
// a color format and pass the Format rule.
bool IsDepthFormat(zdxTextureFormat format) {
    return InRange<zdxTextureFormat>(format, zdxTextureFormat_D16, zdxTextureFormat_D32_FP_S8);
}

// The bit width of the longer side is the count: 1024 gives 11, 1000 gives 10 and 1 gives 1. Sizes
// of 0 or less are raised to 1, which also keeps the cast from seeing a negative number.
int32_t FullMipCount(zdxSizei size) {
    return static_cast<int32_t>(std::bit_width(static_cast<uint32_t>(std::max({size.w, size.h, 1}))));
}

zdxResult CheckLayerDesc(const char* function, const zdxLayerDesc& desc, const SwapchainLimits& limits) {
    return Apply<DescSubject>(function, kDescRules, {desc, limits});
}

// Makes no exception for None, unlike the DepthFormat rule of a description.
zdxResult CheckDepthFormat(const char* function, zdxTextureFormat depthFormat) {
    return CheckFields(function, {{"depthFormat", [&] { return IsDepthFormat(depthFormat); }}});
}

zdxResult CheckLayerSubmit(const char* function, const zdxLayerSubmit& submit, const CompositorLayer& layer,
                           bool givesDepthDistances) {
    // The description is const, so depth added after set-up shows only in the stage list; either
    // one is enough.
    const bool hasDepth = !layer.m_depthTextureStages[0].empty() || layer.m_desc.DepthFormat != zdxTextureFormat_None;
    return Apply<SubmitSubject>(function, kSubmitRules,
                                {submit, layer.m_desc, layer.StageCount(), hasDepth && givesDepthDistances});
}

zdxResult CheckQueuedSubmit(const char* function, const QueuedSubmit& submit, const zdxShape* shape) {
    return Apply<QueuedSubject>(function, kQueuedRules, {submit, shape});
}

}  // namespace Yot::Util
