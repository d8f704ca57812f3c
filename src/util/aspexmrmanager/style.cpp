// How a passthrough layer looks.
#include <cstring>
#include <variant>

#include "util/aspexmrmanager/aspex_mr_manager.h"
#include "util/aspexmrmanager/values.h"
#include "util/base/checks.h"
#include "util/compositoropenxr/runtime/calls.h"

namespace Yot::Util {
namespace {

// NaN fails here as well, since both comparisons in InRange are false for it, so the callers need
// no separate finiteness test. The bounds 0 and 1 themselves pass.
bool IsFraction(float value) {
    return InRange(value, 0.0f, 1.0f);
}

/// Finite floats in a colour map of the type and size that the style names; other maps are the manager's to refuse.
bool IsFiniteColorMap(const zdxAspexPassthroughStyle& style) {
    // MonoToMono is left out because its entries are single bytes, and every byte pattern is a
    // valid value there.
    const bool ofFloats = style.ColorMapType == zdxAspexPassthroughColorMapType_MonoToRgba ||
                          style.ColorMapType == zdxAspexPassthroughColorMapType_BrightnessContrastSaturation;
    const uint32_t size = style.ColorMapType == zdxAspexPassthroughColorMapType_MonoToRgba
                              ? zdxAspexPassthrough_ColorMapEntries * sizeof(zdxColorf)
                              : 3 * sizeof(float);
    // True means only that no bad float was found. A null pointer is refused later by
    // SetPassthroughStyle and a wrong size by FillColorMap. Comparing the size first also keeps
    // the loop below within the bytes that the style declares.
    if (!ofFloats || style.ColorMapData == nullptr || style.ColorMapDataSize != size) {
        return true;
    }
    const auto* values = static_cast<const std::byte*>(style.ColorMapData);
    for (uint32_t offset = 0; offset < size; offset += sizeof(float)) {
        float value = 0;
        // The data arrives as an untyped pointer that promises no alignment for float, so each
        // value is copied out instead of being read in place.
        std::memcpy(&value, values + offset, sizeof(value));
        if (!IsFinite(value)) {
            return false;
        }
    }
    return true;
}

using ColorMap = std::variant<std::monostate, XrPassthroughColorMapMonoToRgbaZQ, XrPassthroughColorMapMonoToMonoZQ,
                              XrPassthroughBrightnessContrastSaturationZQ>;

/// Makes `storage` a record whose `Size` bytes after the header are the engine's data. Null if that has another size.
template <class Record, int Size>
const void* FillColorMap(const zdxAspexPassthroughStyle& style, ColorMap& storage) {
    // Keeps the copy below inside the record. The comparison is not for equality because a record
    // may end in padding: with a 16-byte header, three floats end at byte 28, while 8-byte
    // alignment rounds the record up to 32.
    static_assert(sizeof(XrBaseInStructure) + Size <= sizeof(Record));
    if (style.ColorMapDataSize != Size) {
        LOG_ERROR("Passthrough color map size for type %d is expected to be %d instead of %d",
                  static_cast<int>(style.ColorMapType), Size, static_cast<int>(style.ColorMapDataSize));
        return nullptr;
    }
    // The copy starts behind the header, so the type and next that emplace set up survive it. The
    // returned pointer refers into the storage and is good only until the variant is destroyed or
    // given another record.
    Record& record = storage.emplace<Record>();
    std::memcpy(reinterpret_cast<std::byte*>(&record) + sizeof(XrBaseInStructure), style.ColorMapData, Size);
    return &record;
}

/// The record to chain to the style, which lives in `storage`; null if the colour map is refused.
const void* MakeColorMap(const zdxAspexPassthroughStyle& style, ColorMap& storage) {
    constexpr int kEntries = zdxAspexPassthrough_ColorMapEntries;
    switch (style.ColorMapType) {
        case zdxAspexPassthroughColorMapType_MonoToRgba:
            return FillColorMap<XrPassthroughColorMapMonoToRgbaZQ, kEntries * sizeof(XrColor4f)>(style, storage);
        case zdxAspexPassthroughColorMapType_MonoToMono:
            return FillColorMap<XrPassthroughColorMapMonoToMonoZQ, kEntries>(style, storage);
        case zdxAspexPassthroughColorMapType_BrightnessContrastSaturation:
            return FillColorMap<XrPassthroughBrightnessContrastSaturationZQ, 3 * sizeof(float)>(style, storage);
        // ApplyStyle handles None before it calls here, so this case is reached by values that
        // match no known map type.
        default:
            LOG_ERROR("Passthrough style has unexpected color map type: %i", static_cast<int>(style.ColorMapType));
            return nullptr;
    }
}

// XR_SUCCEEDED accepts every code that is not negative, so a qualified success such as
// XR_SESSION_LOSS_PENDING also counts as Success. Among the failures only a validation failure is
// blamed on the caller's argument.
zdxResult ToSettingResult(XrResult result, const char* setting) {
    if (XR_SUCCEEDED(result)) {
        return zdxResult_Success;
    }
    LOG_ERROR("Aspex MR Manager failed to set %s with error %i.", setting, result);
    return result == XR_ERROR_VALIDATION_FAILURE ? zdxResult_InvalidArgument : zdxResult_OperationFailed;
}

}  // namespace

XrResult AspexMrManager::ApplyStyle(XrPassthroughLayerZQ layer, const zdxAspexPassthroughStyle& style) const {
    XrPassthroughStyleZQ record{.textureOpacityFactor = style.TextureOpacityFactor,
                                .edgeColor = bit_cast<XrColor4f>(style.EdgeColor)};
    // Declared outside the branch because record.next points into it: it has to live until the
    // runtime call at the end has returned.
    ColorMap colorMap;
    if (style.ColorMapType != zdxAspexPassthroughColorMapType_None) {
        record.next = MakeColorMap(style, colorMap);
        if (record.next == nullptr) {
            // The runtime is not called for a refused map. This code is chosen so that
            // ToSettingResult turns it into InvalidArgument, the same answer as for the other bad
            // styles.
            return XR_ERROR_VALIDATION_FAILURE;
        }
    }
    return m_functions.xrPassthroughLayerSetStyleZQ(layer, &record);
}

zdxResult AspexMrManager::SetPassthroughStyle(int32_t layerId, const zdxAspexPassthroughStyle& style) {
    // Held until the function returns, runtime call included, so that no other operation of the
    // manager can destroy the layer while its handle is in use.
    const std::lock_guard lock(m_mutex);
    if (!IsReady()) {
        return zdxResult_NotInitialized;
    }
    const PassthroughLayer* layer = FindLayer(layerId, "set texture opacity");
    if (layer == nullptr) {
        return zdxResult_InvalidArgument;
    }
    // Each bit of the mask has to be set, and bits outside it are ignored. If the mask were 0b11,
    // flags of 0b01 would be refused and 0b111 accepted.
    if ((style.Flags & zdxAspexPassthroughStyleFlag_All) != zdxAspexPassthroughStyleFlag_All) {
        LOG_ERROR("Passthrough style is missing expected flags");
        return zdxResult_InvalidArgument;
    }
    if (style.ColorMapType != zdxAspexPassthroughColorMapType_None && style.ColorMapData == nullptr) {
        LOG_ERROR("Passthrough color map data pointer is null");
        return zdxResult_InvalidArgument;
    }
    return ToSettingResult(ApplyStyle(layer->handle, style), "style");
}

zdxResult AspexMrManager::SetPassthroughKeyboardHandsIntensity(int32_t layerId,
                                                               const zdxAspexKeyboardHandsIntensity& intensity) {
    const std::lock_guard lock(m_mutex);
    if (!IsReady()) {
        return zdxResult_NotInitialized;
    }
    const PassthroughLayer* layer = FindLayer(layerId, "set keyboard hands");
    if (layer == nullptr) {
        return zdxResult_InvalidArgument;
    }
    const XrPassthroughKeyboardHandsIntensityZQ record{.leftHandIntensity = intensity.LeftHandIntensity,
                                                       .rightHandIntensity = intensity.RightHandIntensity};
    // The entry point may be unbound. The call is then replaced by XR_ERROR_FEATURE_UNSUPPORTED,
    // which ToSettingResult logs and answers as OperationFailed.
    const auto& setIntensity = m_functions.xrPassthroughLayerSetKeyboardHandsIntensityZQ;
    return ToSettingResult(setIntensity.IsBound() ? setIntensity(layer->handle, &record) : XR_ERROR_FEATURE_UNSUPPORTED,
                           "hands intensity");
}

// Rows run in order and stop at the first failure, so an opacity of 1.5 together with a NaN edge
// colour logs only TextureOpacityFactor. Passing does not mean that the colour map has the right
// size or a known type; that is decided when the style is applied.
zdxResult CheckStyle(const char* function, const zdxAspexPassthroughStyle& style) {
    const zdxColorf& edge = style.EdgeColor;
    return CheckFields(
        function,
        {{"TextureOpacityFactor", [&] { return IsFraction(style.TextureOpacityFactor); }},
         {"EdgeColor",
          [&] { return IsFraction(edge.r) && IsFraction(edge.g) && IsFraction(edge.b) && IsFraction(edge.a); }},
         {"ColorMapData", [&] { return IsFiniteColorMap(style); }}});
}

// The left hand is tested first, so when both intensities are out of range only LeftHandIntensity
// is logged.
zdxResult CheckHandsIntensity(const char* function, const zdxAspexKeyboardHandsIntensity& intensity) {
    return CheckFields(function, {{"LeftHandIntensity", [&] { return IsFraction(intensity.LeftHandIntensity); }},
                                  {"RightHandIntensity", [&] { return IsFraction(intensity.RightHandIntensity); }}});
}

}  // namespace Yot::Util
