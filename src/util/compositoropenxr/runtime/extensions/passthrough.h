// Vendor extensions for camera passthrough, the meshes it is projected onto and the view of the hands over a keyboard.
#pragma once

#include <openxr/openxr.h>

#include <cstddef>
#include <cstdint>

// ---- Passthrough and its layers ----

inline constexpr XrResult XR_ERROR_UNEXPECTED_STATE_PASSTHROUGH_ZQ = static_cast<XrResult>(-1000118000);
// These codes are negative, like the standard error results, so XR_FAILED() is true for each of
// them. The cast is needed because a plain integer does not convert to the XrResult enum by
// itself.
inline constexpr XrResult XR_ERROR_FEATURE_ALREADY_CREATED_PASSTHROUGH_ZQ = static_cast<XrResult>(-1000118001);
inline constexpr XrResult XR_ERROR_FEATURE_REQUIRED_PASSTHROUGH_ZQ = static_cast<XrResult>(-1000118002);
inline constexpr XrResult XR_ERROR_NOT_PERMITTED_PASSTHROUGH_ZQ = static_cast<XrResult>(-1000118003);
inline constexpr XrResult XR_ERROR_INSUFFICIENT_RESOURCES_PASSTHROUGH_ZQ = static_cast<XrResult>(-1000118004);
inline constexpr XrResult XR_ERROR_UNKNOWN_PASSTHROUGH_ZQ = static_cast<XrResult>(-1000118050);

// On 64-bit builds each handle is a pointer type of its own, so passing a layer where a
// passthrough is wanted does not compile. On 32-bit builds both are plain uint64_t and the mix-up
// goes unnoticed. Empty braces give XR_NULL_HANDLE.
XR_DEFINE_HANDLE(XrPassthroughZQ)
XR_DEFINE_HANDLE(XrPassthroughLayerZQ)

// Chained to XrSystemProperties.
inline constexpr XrStructureType XR_TYPE_SYSTEM_PASSTHROUGH_PROPERTIES_ZQ = static_cast<XrStructureType>(1000118000);
// The runtime recognises a chained structure by its type, so type and next have to stay the first
// two members, in this order. The default initialiser fills in the type; code that clears the
// structure with memset has to set it again.
struct XrSystemPassthroughPropertiesZQ {
    XrStructureType type{XR_TYPE_SYSTEM_PASSTHROUGH_PROPERTIES_ZQ};
    void* next{};
    // Stays XR_FALSE when a runtime does not know the structure, since unknown members of a chain
    // are skipped. Missing support therefore reads as no support.
    XrBool32 supportsPassthrough{};
};

using XrPassthroughCapabilityFlagsZQ = uint32_t;

// Chained to XrSystemProperties, from version 3 of the extension on.
inline constexpr XrStructureType XR_TYPE_SYSTEM_PASSTHROUGH_PROPERTIES_2_ZQ = static_cast<XrStructureType>(1000118006);
struct XrSystemPassthroughProperties2ZQ {
    XrStructureType type{XR_TYPE_SYSTEM_PASSTHROUGH_PROPERTIES_2_ZQ};
    void* next{};
    // Only 32 bits wide, unlike the XrFlags64 fields of the create structures. Widening it would
    // change the layout that the runtime writes to.
    XrPassthroughCapabilityFlagsZQ capabilities{};
};

inline constexpr XrStructureType XR_TYPE_PASSTHROUGH_CREATE_INFO_ZQ = static_cast<XrStructureType>(1000118001);
struct XrPassthroughCreateInfoZQ {
    XrStructureType type{XR_TYPE_PASSTHROUGH_CREATE_INFO_ZQ};
    const void* next{};
    XrFlags64 flags{};
};

using XrPassthroughLayerPurposeZQ = uint32_t;
// Being 0, this is also what a zero-initialised create info asks for.
inline constexpr XrPassthroughLayerPurposeZQ XR_PASSTHROUGH_LAYER_PURPOSE_RECONSTRUCTION_ZQ = 0;
inline constexpr XrPassthroughLayerPurposeZQ XR_PASSTHROUGH_LAYER_PURPOSE_PROJECTED_ZQ = 1;

// A layer ends with its passthrough object at the latest.
inline constexpr XrStructureType XR_TYPE_PASSTHROUGH_LAYER_CREATE_INFO_ZQ = static_cast<XrStructureType>(1000118002);
// The passthrough object has to exist first, as its handle goes in here. The order is therefore
// xrCreatePassthroughZQ, then xrCreatePassthroughLayerZQ.
struct XrPassthroughLayerCreateInfoZQ {
    XrStructureType type{XR_TYPE_PASSTHROUGH_LAYER_CREATE_INFO_ZQ};
    const void* next{};
    XrPassthroughZQ passthrough{};
    XrFlags64 flags{};
    // Has to be set to PROJECTED for a layer that geometry instances will refer to; left alone it
    // is RECONSTRUCTION.
    XrPassthroughLayerPurposeZQ purpose{};
};

// Shows a passthrough layer in a frame; begins like XrCompositionLayerBaseHeader.
inline constexpr XrStructureType XR_TYPE_COMPOSITION_LAYER_PASSTHROUGH_ZQ = static_cast<XrStructureType>(1000118003);
// Handed to xrEndFrame through a pointer to XrCompositionLayerBaseHeader, so its first four
// members must match that header in type and order. Anything new belongs behind them.
struct XrCompositionLayerPassthroughZQ {
    XrStructureType type{XR_TYPE_COMPOSITION_LAYER_PASSTHROUGH_ZQ};
    const void* next{};
    XrCompositionLayerFlags flags{};
    XrSpace space{};
    XrPassthroughLayerZQ layerHandle{};
};
// With 8-byte pointers, type and its padding take 8 bytes, and next, flags and space 8 each, so
// both sides are 32. A member inserted before layerHandle would break the build here rather than
// the frame at run time.
static_assert(offsetof(XrCompositionLayerPassthroughZQ, layerHandle) == sizeof(XrCompositionLayerBaseHeader));

using PFN_xrCreatePassthroughZQ = XrResult(XRAPI_PTR*)(XrSession session, const XrPassthroughCreateInfoZQ* createInfo,
                                                       XrPassthroughZQ* passthrough);
using PFN_xrDestroyPassthroughZQ = XrResult(XRAPI_PTR*)(XrPassthroughZQ passthrough);
using PFN_xrPassthroughStartZQ = XrResult(XRAPI_PTR*)(XrPassthroughZQ passthrough);
using PFN_xrPassthroughPauseZQ = XrResult(XRAPI_PTR*)(XrPassthroughZQ passthrough);
using PFN_xrCreatePassthroughLayerZQ = XrResult(XRAPI_PTR*)(XrSession session,
                                                            const XrPassthroughLayerCreateInfoZQ* createInfo,
                                                            XrPassthroughLayerZQ* layer);
using PFN_xrDestroyPassthroughLayerZQ = XrResult(XRAPI_PTR*)(XrPassthroughLayerZQ layer);
using PFN_xrPassthroughLayerPauseZQ = XrResult(XRAPI_PTR*)(XrPassthroughLayerZQ layer);
using PFN_xrPassthroughLayerResumeZQ = XrResult(XRAPI_PTR*)(XrPassthroughLayerZQ layer);

// ---- Styles ----

// At most one of the three colour records below is chained to it.
inline constexpr XrStructureType XR_TYPE_PASSTHROUGH_STYLE_ZQ = static_cast<XrStructureType>(1000118020);
// A colour record reaches the layer only through next, so it must stay alive until
// xrPassthroughLayerSetStyleZQ returns. A null next sends the style without one.
struct XrPassthroughStyleZQ {
    XrStructureType type{XR_TYPE_PASSTHROUGH_STYLE_ZQ};
    const void* next{};
    // Starts at 0, which is fully transparent, so a style meant only to change the edges or
    // colours still has to set it, for example to 1.
    float textureOpacityFactor{};
    XrColor4f edgeColor{};
};

// One entry for each value of an 8-bit grey level, 0 to 255, so such a level can be used as the
// index without a range check.
inline constexpr uint32_t XR_PASSTHROUGH_COLOR_MAP_SIZE_ZQ = 256;

inline constexpr XrStructureType XR_TYPE_PASSTHROUGH_COLOR_MAP_MONO_TO_RGBA_ZQ =
    static_cast<XrStructureType>(1000118021);
struct XrPassthroughColorMapMonoToRgbaZQ {
    XrStructureType type{XR_TYPE_PASSTHROUGH_COLOR_MAP_MONO_TO_RGBA_ZQ};
    const void* next{};
    // Left as initialised, each entry is transparent black, so the whole table has to be filled in
    // before use.
    XrColor4f colorMap[XR_PASSTHROUGH_COLOR_MAP_SIZE_ZQ]{};
};
// 256 entries of four 4-byte floats make 4096 bytes. The check fails if the table's length or
// element type changes.
static_assert(sizeof(XrPassthroughColorMapMonoToRgbaZQ::colorMap) == 4096);

inline constexpr XrStructureType XR_TYPE_PASSTHROUGH_COLOR_MAP_MONO_TO_MONO_ZQ =
    static_cast<XrStructureType>(1000118022);
struct XrPassthroughColorMapMonoToMonoZQ {
    XrStructureType type{XR_TYPE_PASSTHROUGH_COLOR_MAP_MONO_TO_MONO_ZQ};
    const void* next{};
    // Maps grey to grey in one byte per entry, 256 bytes in all, against 4096 for the RGBA table.
    // An unchanged picture needs colorMap[i] = i; the zeros it starts with turn each level black.
    uint8_t colorMap[XR_PASSTHROUGH_COLOR_MAP_SIZE_ZQ]{};
};

inline constexpr XrStructureType XR_TYPE_PASSTHROUGH_BRIGHTNESS_CONTRAST_SATURATION_ZQ =
    static_cast<XrStructureType>(1000118023);
// The three values travel together, so changing one means sending the other two again. They start
// at 0, which should not be taken as the neutral setting for each.
struct XrPassthroughBrightnessContrastSaturationZQ {
    XrStructureType type{XR_TYPE_PASSTHROUGH_BRIGHTNESS_CONTRAST_SATURATION_ZQ};
    const void* next{};
    float brightness{};
    float contrast{};
    float saturation{};
};

using PFN_xrPassthroughLayerSetStyleZQ = XrResult(XRAPI_PTR*)(XrPassthroughLayerZQ layer,
                                                              const XrPassthroughStyleZQ* style);

// ---- Meshes and geometry instances ----

XR_DEFINE_HANDLE(XrTriangleMeshZQ)
XR_DEFINE_HANDLE(XrGeometryInstanceZQ)

using XrWindingOrderZQ = uint32_t;
inline constexpr XrWindingOrderZQ XR_WINDING_ORDER_UNKNOWN_ZQ = 0;

inline constexpr XrStructureType XR_TYPE_TRIANGLE_MESH_CREATE_INFO_ZQ = static_cast<XrStructureType>(1000117001);
// Both buffers belong to the caller and are read through raw pointers, so they have to hold as
// many elements as the counts promise. A square, for example, has vertexCount 4, triangleCount 2
// and 6 indices, each index below 4.
struct XrTriangleMeshCreateInfoZQ {
    XrStructureType type{XR_TYPE_TRIANGLE_MESH_CREATE_INFO_ZQ};
    const void* next{};
    XrFlags64 flags{};
    XrWindingOrderZQ windingOrder{};
    uint32_t vertexCount{};
    const XrVector3f* vertexBuffer{};
    uint32_t triangleCount{};
    const uint32_t* indexBuffer{};  // three indices per triangle
};

// Places a mesh as a surface that a projected layer is shown on.
inline constexpr XrStructureType XR_TYPE_GEOMETRY_INSTANCE_CREATE_INFO_ZQ = static_cast<XrStructureType>(1000118004);
// Ties together a layer, a mesh and a space, all of which must exist beforehand.
struct XrGeometryInstanceCreateInfoZQ {
    XrStructureType type{XR_TYPE_GEOMETRY_INSTANCE_CREATE_INFO_ZQ};
    const void* next{};
    XrPassthroughLayerZQ layer{};
    XrTriangleMeshZQ mesh{};
    XrSpace baseSpace{};
    // Zero-initialised, its orientation is 0, 0, 0, 0, which is not a unit quaternion. Even an
    // unrotated mesh needs orientation.w = 1.
    XrPosef pose{};
    // Starts at 0 on each axis, which would collapse the mesh to a point; 1, 1, 1 keeps its size.
    XrVector3f scale{};
};

inline constexpr XrStructureType XR_TYPE_GEOMETRY_INSTANCE_TRANSFORM_ZQ = static_cast<XrStructureType>(1000118005);
// Repeats the placement but names neither layer nor mesh, so a moved instance keeps those it was
// created with. The pose and scale replace the whole transform, so both have to be filled in even
// if only one changes.
struct XrGeometryInstanceTransformZQ {
    XrStructureType type{XR_TYPE_GEOMETRY_INSTANCE_TRANSFORM_ZQ};
    const void* next{};
    XrSpace baseSpace{};
    // The moment at which baseSpace is evaluated, which matters when that space itself moves.
    XrTime time{};
    XrPosef pose{};
    XrVector3f scale{};
};

using PFN_xrCreateTriangleMeshZQ = XrResult(XRAPI_PTR*)(XrSession session, const XrTriangleMeshCreateInfoZQ* createInfo,
                                                        XrTriangleMeshZQ* mesh);
using PFN_xrDestroyTriangleMeshZQ = XrResult(XRAPI_PTR*)(XrTriangleMeshZQ mesh);
using PFN_xrCreateGeometryInstanceZQ = XrResult(XRAPI_PTR*)(XrSession session,
                                                            const XrGeometryInstanceCreateInfoZQ* createInfo,
                                                            XrGeometryInstanceZQ* instance);
using PFN_xrDestroyGeometryInstanceZQ = XrResult(XRAPI_PTR*)(XrGeometryInstanceZQ instance);
using PFN_xrGeometryInstanceSetTransformZQ = XrResult(XRAPI_PTR*)(XrGeometryInstanceZQ instance,
                                                                  const XrGeometryInstanceTransformZQ* transform);

// ---- Keyboard hands ----

// How strongly each hand shows over the tracked keyboard.
inline constexpr XrStructureType XR_TYPE_PASSTHROUGH_KEYBOARD_HANDS_INTENSITY_ZQ =
    static_cast<XrStructureType>(1000203002);
// One call carries both hands, and both start at 0. To change one hand, pass the other's current
// value along with it.
struct XrPassthroughKeyboardHandsIntensityZQ {
    XrStructureType type{XR_TYPE_PASSTHROUGH_KEYBOARD_HANDS_INTENSITY_ZQ};
    const void* next{};
    float leftHandIntensity{};
    float rightHandIntensity{};
};

using PFN_xrPassthroughLayerSetKeyboardHandsIntensityZQ =
    XrResult(XRAPI_PTR*)(XrPassthroughLayerZQ layer, const XrPassthroughKeyboardHandsIntensityZQ* intensity);
