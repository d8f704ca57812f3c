/*
 * Converts layer descriptions and submits between the layout of an engine's SDK version and the
 * present structs, and works out which part of an image a submit shows. Sizes and offsets are
 * derived from the present structs and the version at which each field arrived. Reading fills in
 * neutral values first and then copies over them what the version has, so later code sees one
 * complete record whatever the engine's age.
 */
#include "util/compositor/layer_records.h"

#include <cstddef>
#include <cstring>

#include "util/base/checks.h"
#include "util/compositor/frame_state.h"
#include "util/math/numeric.h"

namespace Yot::Util {
namespace {

/// The minor version of SDK 1 that brought each change.
enum Since : int32_t {
    kDepthFormat = 17,
    kEyeFovShapePart = 18,
    kColorScale = 31,
    kNormalizedRects = 34,
    kSubmitFov = 44,
    kMotionVectors = 49,
    kRoomForBlendFactors = 60,
    kEyeFovExtension = 61,
    kBlendFactors = 72,
};

bool Has(const zdxVersion& client, Since minor) {
    return client.Major > 1 || (client.Major == 1 && client.Minor >= minor);
}

// The description grew at its end: whole from 1.49, up to MotionVectorFormat from 1.17 to 1.48,
// and up to DepthFormat before that.
size_t EyeLayerDescSize(const zdxVersion& client) {
    if (Has(client, kMotionVectors)) {
        return sizeof(zdxLayerDesc);
    }
    return Has(client, kDepthFormat) ? offsetof(zdxLayerDesc, MotionVectorFormat) : offsetof(zdxLayerDesc, DepthFormat);
}

// Fields added ahead of the shape part pushed it back. It starts at its present place from 1.60,
// where BlendFactorOverride now lies from 1.31 to 1.59, and where ColorScale now lies before that.
size_t ShapePartOffset(const zdxVersion& client) {
    if (Has(client, kRoomForBlendFactors)) {
        return offsetof(zdxLayerSubmit, Shape);
    }
    return Has(client, kColorScale) ? offsetof(zdxLayerSubmit, BlendFactorOverride)
                                    : offsetof(zdxLayerSubmit, ColorScale);
}

template <class Field>
void ReadField(Field& field, const void* record, size_t offset) {
    std::memcpy(&field, static_cast<const std::byte*>(record) + offset, sizeof(field));
}

/// For the fields that lie at the same place in every version that has them.
void ReadRange(zdxLayerSubmit& submit, const void* record, size_t begin, size_t end) {
    std::memcpy(reinterpret_cast<std::byte*>(&submit) + begin, static_cast<const std::byte*>(record) + begin,
                end - begin);
}

// Engines before 1.18 leave the shape part at zeros.
void ReadEyeFovPart(const zdxVersion& client, const zdxLayerDesc& desc, const void* record, zdxLayerSubmit& submit) {
    const size_t shapePart = ShapePartOffset(client);
    if (Has(client, kEyeFovShapePart)) {
        ReadField(submit.Shape.EyeFov, record, shapePart);
    }
    if (Has(client, kSubmitFov)) {
        // The field of view follows the shape part directly and so moves with it. Engines before
        // 1.44 do not send one per submit, and the layer's own is used.
        ReadField(submit.Fov, record, shapePart + sizeof(submit.Shape));
    } else {
        ReadField(submit.Fov, &desc, offsetof(zdxLayerDesc, Fov));
    }
    if (Has(client, kEyeFovExtension)) {
        // The present offset fits, because the extension arrived in 1.61, after the shape part had
        // reached its present place in 1.60.
        ReadField(submit.EyeFovExtension, record, offsetof(zdxLayerSubmit, EyeFovExtension));
    }
}

}  // namespace

bool GivesDepthDistances(const zdxVersion& client) {
    return Has(client, kEyeFovShapePart);
}

zdxShape ClientLayerShape(const void* clientDesc) {
    zdxShape shape = 0;
    ReadField(shape, clientDesc, offsetof(zdxLayerDesc, Shape));
    return shape;
}

int32_t ClientLayerId(const void* clientSubmit) {
    int32_t layerId = 0;
    ReadField(layerId, clientSubmit, offsetof(zdxLayerSubmit, LayerId));
    return layerId;
}

zdxLayerDesc CommonLayerDesc(const void* clientDesc) {
    zdxLayerDesc desc{};
    // Stops before Fov, as the fields from there on belong to eye-buffer descriptions and another
    // shape's record need not hold them.
    std::memcpy(&desc, clientDesc, offsetof(zdxLayerDesc, Fov));
    return desc;
}

zdxResult ReadLayerDesc(const zdxVersion& client, const void* clientDesc, zdxLayerDesc& desc) {
    constexpr zdxShape kUnassignedShape = 6;
    desc = {};
    const zdxShape shape = ClientLayerShape(clientDesc);
    // Checked before anything beyond the shape is read. A refused shape leaves the description
    // zeroed.
    if (shape > zdxShape_KeyboardMaskedHandsPassthrough || shape == kUnassignedShape) {
        return zdxResult_InvalidArgument;
    }
    if (shape == zdxShape_EyeFov) {
        // Set before the copy, which may end short of them: a 1.20 engine overwrites DepthFormat,
        // and the two motion vector formats stay None.
        desc.DepthFormat = desc.MotionVectorFormat = desc.MotionVectorDepthFormat = zdxTextureFormat_None;
        std::memcpy(&desc, clientDesc, EyeLayerDescSize(client));
    } else {
        desc = CommonLayerDesc(clientDesc);
    }
    return zdxResult_Success;
}

void WriteLayerDesc(const zdxVersion& client, const zdxLayerDesc& desc, void* clientDesc) {
    std::memcpy(clientDesc, &desc, EyeLayerDescSize(client));
}

zdxLayerSubmit ReadLayerSubmit(const zdxVersion& client, const zdxLayerDesc& desc, const void* clientSubmit) {
    zdxLayerSubmit submit{};
    // These defaults must come before the copies below, which overwrite those that the engine's
    // version can give.
    submit.ColorScale = kNeutralColorScale;
    submit.NormalizedRect[0] = submit.NormalizedRect[1] = kWholeImage;
    submit.TextureScaleOffset[0] = submit.TextureScaleOffset[1] = kNeutralScaleOffset;
    submit.SrcBlendFactor = zdxBlendFactor_SrcAlpha;
    submit.DstBlendFactor = zdxBlendFactor_OneMinusSrcAlpha;

    ReadRange(submit, clientSubmit, 0, offsetof(zdxLayerSubmit, ColorScale));
    if (Has(client, kColorScale)) {
        ReadRange(submit, clientSubmit, offsetof(zdxLayerSubmit, ColorScale),
                  offsetof(zdxLayerSubmit, UseNormalizedRects));
    }
    if (Has(client, kNormalizedRects)) {
        ReadRange(submit, clientSubmit, offsetof(zdxLayerSubmit, UseNormalizedRects),
                  offsetof(zdxLayerSubmit, HasColorScaleOffset));
    }
    // Records from 1.60 to 1.71 have room for the blend factors, but what lies there is not read
    // and the defaults stay.
    if (Has(client, kBlendFactors)) {
        ReadRange(submit, clientSubmit, offsetof(zdxLayerSubmit, BlendFactorOverride), offsetof(zdxLayerSubmit, Shape));
    }

    switch (desc.Shape) {
        case zdxShape_Quad: ReadField(submit.Shape.Quad, clientSubmit, ShapePartOffset(client)); break;
        case zdxShape_Cylinder: ReadField(submit.Shape.Cylinder, clientSubmit, ShapePartOffset(client)); break;
        case zdxShape_EyeFov: ReadEyeFovPart(client, desc, clientSubmit, submit); break;
        default: break;
    }
    return submit;
}

zdxRectf ShownPart(const zdxLayerSubmit& submit, zdxEye eye) {
    if (!IsTrue(submit.UseNormalizedRects)) {
        return kWholeImage;
    }
    const zdxRectf& rect = submit.NormalizedRect[eye];
    // Undoes the texture's scale and offset: a rectangle at 0.5 of width 0.25, with scale 0.5 and
    // offset 0.25, covers the shape from 0.5 with width 0.5. The scales are divisors and must not
    // be 0.
    const auto [scaleX, scaleY, offsetX, offsetY] = submit.TextureScaleOffset[eye];
    return {{(rect.Pos.x - offsetX) / scaleX, (rect.Pos.y - offsetY) / scaleY},
            {rect.Size.w / scaleX, rect.Size.h / scaleY}};
}

zdxRecti ShownPixels(const zdxLayerSubmit& submit, zdxEye eye) {
    const zdxRecti& viewport = submit.ViewportRect[eye];
    if (!IsTrue(submit.UseNormalizedRects)) {
        return viewport;
    }
    const zdxRectf& part = submit.NormalizedRect[eye];
    // A viewport at 100 of width 1000 with a part at 0.25 of width 0.5 gives a start of 350 and a
    // width of 500. Sizes pass a start of 0, as the viewport's position must not add to them.
    const auto pixels = [](int32_t size, float share, int32_t start) {
        return Truncate<int32_t>(static_cast<float>(size) * share + static_cast<float>(start));
    };
    return {{pixels(viewport.Size.w, part.Pos.x, viewport.Pos.x), pixels(viewport.Size.h, part.Pos.y, viewport.Pos.y)},
            {pixels(viewport.Size.w, part.Size.w, 0), pixels(viewport.Size.h, part.Size.h, 0)}};
}

bool HidesEye(const zdxLayerSubmit& submit, zdxEye eye) {
    const zdxSizei viewport = submit.ViewportRect[eye].Size;
    if (viewport.w == 0 || viewport.h == 0) {
        return true;
    }
    // Tests the share itself and not the pixels: 0.25 of a 3-pixel viewport is less than a pixel,
    // yet not hidden. The rectangle counts only while normalized rectangles are in use.
    const zdxSizef part = submit.NormalizedRect[eye].Size;
    return IsTrue(submit.UseNormalizedRects) && (part.w == 0 || part.h == 0);
}

}  // namespace Yot::Util
