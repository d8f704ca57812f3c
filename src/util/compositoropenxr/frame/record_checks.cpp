/*
 * Holds a finished composition layer against a table of rules and names the first field that
 * breaks one. FindRefusedField wraps the layer's header and the image size in a RecordSubject, and
 * FirstBrokenRule takes that through kRecordRules. Each rule pairs a field name with a test for
 * which layers it concerns and a test that the field must pass. The layer's type decides which
 * structure the header is read as, so the order of the table matters: the type is judged first,
 * and the view count before the views.
 */
#include "util/compositoropenxr/frame/record_checks.h"

#include <zendrix/types.h>

#include <cmath>
#include <cstddef>

#include "util/base/checks.h"
#include "util/base/rules.h"
#include "util/compositor/frame_state.h"
#include "util/compositoropenxr/runtime/calls.h"
#include "util/compositoropenxr/runtime/extension_table.h"

namespace Yot::Util {
namespace {

// One layer under test. It refers to the caller's header without copying the layer, so it must not
// outlive the call.
struct RecordSubject {
    const XrCompositionLayerBaseHeader& header;
    XrExtent2Di image;

    template <class Record>
    const Record& As() const {
        // Valid only when the header is the start of a complete Record. Rules keep to this by
        // testing the type in their first condition.
        return reinterpret_cast<const Record&>(header);
    }
};

bool IsPose(const XrPosef& pose) {
    return IsValid(bit_cast<zdxPosef>(pose));
}

bool IsPositive(float value) {
    // The finiteness test turns away infinity, which the comparison alone would let through. NaN
    // fails too.
    return std::isfinite(value) && value > 0;
}

bool IsInside(const XrSwapchainSubImage& subImage, XrExtent2Di image) {
    const auto rect = bit_cast<zdxRecti>(subImage.imageRect);
    // Emptiness is tested apart from the position, since a rectangle that was rounded to zero
    // width can still lie within the image.
    return LiesInside(rect, bit_cast<zdxSizei>(image)) && !IsEmpty(rect);
}

template <class Chained>
const Chained* FindChained(const void* next, XrStructureType type) {
    // Every structure in an OpenXR chain begins with its type and next pointer, so links of other
    // types can be stepped over unread. The first match wins, and an empty chain gives null.
    for (const auto* link = static_cast<const XrBaseInStructure*>(next); link != nullptr; link = link->next) {
        if (link->type == type) {
            return reinterpret_cast<const Chained*>(link);
        }
    }
    return nullptr;
}

// The distances must differ but may come in either order, because reversed depth puts the far one
// in nearZ. A NaN in minDepth or maxDepth fails its comparisons and is refused. The depth
// rectangle is held against the same image size as the colour one.
bool IsDepth(const XrCompositionLayerDepthInfoKHR& depth, XrExtent2Di image) {
    return IsInside(depth.subImage, image) && depth.minDepth >= 0 && depth.minDepth < depth.maxDepth &&
           depth.maxDepth <= 1 && IsDepthDistance(depth.nearZ) && IsDepthDistance(depth.farZ) &&
           depth.nearZ != depth.farZ;
}

template <class Test>
bool EachView(const RecordSubject& s, Test test) {
    // Reads as many views as the record claims, so the viewCount rule has to stand before the
    // rules that use this. With no views it answers true.
    const auto& projection = s.As<XrCompositionLayerProjection>();
    for (uint32_t view = 0; view < projection.viewCount; ++view) {
        if (!test(projection.views[view])) {
            return false;
        }
    }
    return true;
}

template <XrStructureType Type>
bool Is(const RecordSubject& s) {
    return s.header.type == Type;
}

bool IsKnown(const RecordSubject& s) {
    // Projection and quad layers belong to core OpenXR. The cylinder, cube and equirect types
    // count as known only while their extension is available; a type not listed here is refused
    // under the name "type".
    switch (s.header.type) {
        case XR_TYPE_COMPOSITION_LAYER_PROJECTION:
        case XR_TYPE_COMPOSITION_LAYER_QUAD: return true;
        case XR_TYPE_COMPOSITION_LAYER_CYLINDER_KHR: return IsAvailable(Extension::KHR_composition_layer_cylinder);
        case XR_TYPE_COMPOSITION_LAYER_CUBE_KHR: return IsAvailable(Extension::KHR_composition_layer_cube);
        case XR_TYPE_COMPOSITION_LAYER_EQUIRECT2_KHR: return IsAvailable(Extension::KHR_composition_layer_equirect2);
        case XR_TYPE_COMPOSITION_LAYER_PASSTHROUGH_ZQ: return true;  // made only when the manager has its extension
        default: return false;
    }
}

/// The layers that show a rectangle of a flat image.
bool ShowsRect(const RecordSubject& s) {
    return Is<XR_TYPE_COMPOSITION_LAYER_QUAD>(s) || Is<XR_TYPE_COMPOSITION_LAYER_CYLINDER_KHR>(s) ||
           Is<XR_TYPE_COMPOSITION_LAYER_EQUIRECT2_KHR>(s);
}

// Quads, cylinders and equirect layers begin alike: the base header, the eye visibility, the image and the pose.
struct SurfaceStart {
    XrStructureType type;
    const void* next;
    XrCompositionLayerFlags layerFlags;
    XrSpace space;
    XrEyeVisibility eyeVisibility;
    // The image and the pose are what the rules read. The members before them are there to bring
    // both to the right offset.
    XrSwapchainSubImage subImage;
    XrPosef pose;
};
// The rules read the image and the pose through it.
template <class Record>
constexpr bool BeginsAsSurface() {
    // Offsets and sizes are compared, not the member types, which is enough for reading these two
    // members in place.
    return offsetof(Record, subImage) == offsetof(SurfaceStart, subImage) &&
           offsetof(Record, pose) == offsetof(SurfaceStart, pose) &&
           sizeof(Record::subImage) == sizeof(SurfaceStart::subImage) &&
           sizeof(Record::pose) == sizeof(SurfaceStart::pose);
}
// Stops the build if one of these structures stops matching SurfaceStart. A type added to
// ShowsRect needs its own line here.
static_assert(BeginsAsSurface<XrCompositionLayerQuad>());
static_assert(BeginsAsSurface<XrCompositionLayerCylinderKHR>());
static_assert(BeginsAsSurface<XrCompositionLayerEquirect2KHR>());

// The tests are plain functions or lambdas without captures, so all they know of the layer comes
// through the RecordSubject. A field name may appear twice, as "radius" does, when the conditions
// pick different layer types.
constexpr Rule<RecordSubject> kRecordRules[] = {
    {"type", Always<RecordSubject>, IsKnown},
    {"space", [](const RecordSubject& s) { return !Is<XR_TYPE_COMPOSITION_LAYER_PASSTHROUGH_ZQ>(s); },
     [](const RecordSubject& s) { return s.header.space != XR_NULL_HANDLE; }},
    {"colorScaleBias", Always<RecordSubject>,
     [](const RecordSubject& s) {
         const auto* color = FindChained<XrCompositionLayerColorScaleBiasKHR>(
             s.header.next, XR_TYPE_COMPOSITION_LAYER_COLOR_SCALE_BIAS_KHR);
         // A layer without this structure passes. With it, all eight numbers must be finite; their
         // range is not limited.
         return color == nullptr || (IsFinite(bit_cast<zdxVector4f>(color->colorScale)) &&
                                     IsFinite(bit_cast<zdxVector4f>(color->colorBias)));
     }},
    // Eye buffers
    {"viewCount", Is<XR_TYPE_COMPOSITION_LAYER_PROJECTION>,
     [](const RecordSubject& s) { return s.As<XrCompositionLayerProjection>().viewCount == kEyeCount; }},
    {"views.pose", Is<XR_TYPE_COMPOSITION_LAYER_PROJECTION>,
     [](const RecordSubject& s) {
         return EachView(s, [](const XrCompositionLayerProjectionView& view) { return IsPose(view.pose); });
     }},
    {"views.fov", Is<XR_TYPE_COMPOSITION_LAYER_PROJECTION>,
     [](const RecordSubject& s) {
         // The vector only carries the four angles to the finiteness test.
         return EachView(
             s, [](const XrCompositionLayerProjectionView& view) { return IsFinite(bit_cast<zdxVector4f>(view.fov)); });
     }},
    {"views.subImage.imageRect", Is<XR_TYPE_COMPOSITION_LAYER_PROJECTION>,
     [](const RecordSubject& s) {
         return EachView(
             s, [&](const XrCompositionLayerProjectionView& view) { return IsInside(view.subImage, s.image); });
     }},
    {"views.depth", Is<XR_TYPE_COMPOSITION_LAYER_PROJECTION>,
     [](const RecordSubject& s) {
         return EachView(s, [&](const XrCompositionLayerProjectionView& view) {
             // Depth hangs on each view's own chain, not on the layer's, and a view without it
             // passes.
             const auto* depth =
                 FindChained<XrCompositionLayerDepthInfoKHR>(view.next, XR_TYPE_COMPOSITION_LAYER_DEPTH_INFO_KHR);
             return depth == nullptr || IsDepth(*depth, s.image);
         });
     }},
    // Flat images
    {"subImage.imageRect", ShowsRect,
     [](const RecordSubject& s) { return IsInside(s.As<SurfaceStart>().subImage, s.image); }},
    {"pose", ShowsRect, [](const RecordSubject& s) { return IsPose(s.As<SurfaceStart>().pose); }},
    {"size", Is<XR_TYPE_COMPOSITION_LAYER_QUAD>,
     [](const RecordSubject& s) {
         const XrExtent2Df size = s.As<XrCompositionLayerQuad>().size;
         // CalculateQuadLayer multiplies the size by the part shown, and a product such as 1e-30 *
         // 1e-30 underflows to 0 in a float, which is refused here.
         return IsPositive(size.width) && IsPositive(size.height);
     }},
    {"radius", Is<XR_TYPE_COMPOSITION_LAYER_CYLINDER_KHR>,
     [](const RecordSubject& s) { return IsDistance(s.As<XrCompositionLayerCylinderKHR>().radius); }},
    {"centralAngle", Is<XR_TYPE_COMPOSITION_LAYER_CYLINDER_KHR>,
     [](const RecordSubject& s) { return IsPositive(s.As<XrCompositionLayerCylinderKHR>().centralAngle); }},
    {"aspectRatio", Is<XR_TYPE_COMPOSITION_LAYER_CYLINDER_KHR>,
     [](const RecordSubject& s) { return IsPositive(s.As<XrCompositionLayerCylinderKHR>().aspectRatio); }},
    {"radius", Is<XR_TYPE_COMPOSITION_LAYER_EQUIRECT2_KHR>,
     [](const RecordSubject& s) { return IsDistance(s.As<XrCompositionLayerEquirect2KHR>().radius); }},
    {"centralHorizontalAngle", Is<XR_TYPE_COMPOSITION_LAYER_EQUIRECT2_KHR>,
     [](const RecordSubject& s) { return IsPositive(s.As<XrCompositionLayerEquirect2KHR>().centralHorizontalAngle); }},
    {"upperVerticalAngle", Is<XR_TYPE_COMPOSITION_LAYER_EQUIRECT2_KHR>,
     [](const RecordSubject& s) { return std::isfinite(s.As<XrCompositionLayerEquirect2KHR>().upperVerticalAngle); }},
    {"lowerVerticalAngle", Is<XR_TYPE_COMPOSITION_LAYER_EQUIRECT2_KHR>,
     [](const RecordSubject& s) { return std::isfinite(s.As<XrCompositionLayerEquirect2KHR>().lowerVerticalAngle); }},
    // Passthrough
    {"layerHandle", Is<XR_TYPE_COMPOSITION_LAYER_PASSTHROUGH_ZQ>,
     [](const RecordSubject& s) { return s.As<XrCompositionLayerPassthroughZQ>().layerHandle != XR_NULL_HANDLE; }},
    // Cube maps
    {"orientation", Is<XR_TYPE_COMPOSITION_LAYER_CUBE_KHR>,
     [](const RecordSubject& s) {
         // A cube layer has an orientation but no position, so the full pose test does not fit it.
         return IsUnit(bit_cast<zdxQuaternionf>(s.As<XrCompositionLayerCubeKHR>().orientation));
     }},
};

}  // namespace

// The header must begin a whole record of the type it states, since the rules read on past it.
const char* FindRefusedField(const XrCompositionLayerBaseHeader& layer, XrExtent2Di imageSize) {
    return FirstBrokenRule<RecordSubject>(kRecordRules, {layer, imageSize});
}

}  // namespace Yot::Util
