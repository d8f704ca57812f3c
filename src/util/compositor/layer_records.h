// Layer descriptions and submits grew over the SDK versions. These functions read and write an engine's records in the
// layout of its own version, and touch no byte that this version does not have.
#pragma once

#include <zendrix/layers.h>

namespace Yot::Util {

inline constexpr zdxRectf kWholeImage{{0, 0}, {1, 1}};
inline constexpr zdxVector4f kNeutralScaleOffset{1, 1, 0, 0};

/// A description's shape and a submit's layer id: the first field of each in every version.
zdxShape ClientLayerShape(const void* clientDesc);
int32_t ClientLayerId(const void* clientSubmit);

/// The fields that all shapes have, and zeros for the rest.
zdxLayerDesc CommonLayerDesc(const void* clientDesc);

zdxResult ReadLayerDesc(const zdxVersion& client, const void* clientDesc, zdxLayerDesc& desc);

/// Writes as much as the client's eye-buffer description holds, whatever the shape.
void WriteLayerDesc(const zdxVersion& client, const zdxLayerDesc& desc, void* clientDesc);

/// Whether the client's eye-buffer submits carry depth distances. Those of engines before 1.18 have none, and are read
/// with distances of 0.
bool GivesDepthDistances(const zdxVersion& client);

/// `desc` describes the layer that the submit names.
zdxLayerSubmit ReadLayerSubmit(const zdxVersion& client, const zdxLayerDesc& desc, const void* clientSubmit);

/// The part of the whole shape that the eye's normalized rectangle covers.
zdxRectf ShownPart(const zdxLayerSubmit& submit, zdxEye eye);

/// The pixels of the image that the eye's layer shows: the viewport, or the normalized rectangle's part of it.
zdxRecti ShownPixels(const zdxLayerSubmit& submit, zdxEye eye);

/// Whether the engine hides the eye's layer by naming a part of its image of size 0: a viewport, or a normalized
/// rectangle, that is empty. A part that is not empty, but rounds to no pixel, is not hidden.
bool HidesEye(const zdxLayerSubmit& submit, zdxEye eye);

}  // namespace Yot::Util
