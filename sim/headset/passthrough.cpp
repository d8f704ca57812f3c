/*
 * Simulates passthrough: the cameras, the layers that show their picture, and meshes onto which a
 * layer can be projected. The application creates the cameras first, then layers under them; a
 * geometry instance joins a projected layer to a mesh and a place on the stage. Each object keeps
 * what it was told, and Describe gathers a layer and its instances into the report that tests
 * read. A layer runs only while both it and the cameras are switched on. Layers and meshes cannot
 * be destroyed by their own calls while an instance names them, so instances have to go first.
 */
#include "sim/headset/passthrough.h"

#include <cmath>
#include <cstring>

#include "sim/headset/clock.h"
#include "sim/headset/frame.h"
#include "sim/headset/framework/feature.h"
#include "sim/headset/session.h"
#include "sim/headset/spaces.h"
#include "sim/headset/system.h"

namespace Sim {
namespace {

constexpr const char* kPassthrough = "XR_ZQ_passthrough";
// The version offered below, and the lowest one at which the second system properties may be
// chained.
constexpr uint32_t kPassthroughVersionWithCapabilities = 3;
constexpr const char* kTriangleMesh = "XR_ZQ_triangle_mesh";
constexpr const char* kKeyboardHands = "XR_ZQ_passthrough_keyboard_hands";

// At most one exists at a time, which PassthroughCamerasRun relies on. It begins paused, since
// creation accepts no flags.
struct Cameras : Object {
    using Handle = XrPassthroughZQ;
    static constexpr const char* kKind = "XrPassthroughZQ";

    bool started = false;
};

struct PassthroughLayer : Object {
    using Handle = XrPassthroughLayerZQ;
    static constexpr const char* kKind = "XrPassthroughLayerZQ";

    bool resumed = false;
    // Holds the purpose, the style and the intensities of the hands. Whether the layer runs and
    // which surfaces it has is worked out in Describe, so those fields are not kept up to date
    // here.
    PassthroughLayerReport report;
};

struct Mesh : Object {
    using Handle = XrTriangleMeshZQ;
    static constexpr const char* kKind = "XrTriangleMeshZQ";

    TriangleMesh data;
};

// Names its layer and its mesh by id. It belongs to the session and not to either of them, so
// their destruction has to look for it.
struct GeometryInstance : Object {
    using Handle = XrGeometryInstanceZQ;
    static constexpr const char* kKind = "XrGeometryInstanceZQ";

    uint64_t layerId = 0;
    uint64_t meshId = 0;
    PassthroughSurface surface;
};

bool IsFinite(const XrVector3f& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A NaN fails both comparisons and so is refused wherever this is required.
bool IsFraction(float value) {
    return value >= 0 && value <= 1;
}

// Hands its argument back, so that a check and a copy fit into one expression. Only finiteness is
// required.
const XrVector3f& CheckedScale(const XrVector3f& scale) {
    Require(IsFinite(scale), "a scale is not finite");
    return scale;
}

// A colour map of floats holds finite ones.
void CheckColorMap(XrStructureType type, const std::vector<uint8_t>& map) {
    // This map holds bytes and not floats, so there is nothing to test.
    if (type == XR_TYPE_PASSTHROUGH_COLOR_MAP_MONO_TO_MONO_ZQ) {
        return;
    }
    // Steps through the map one float at a time: a map of 12 bytes is read at 0, 4 and 8.
    for (size_t offset = 0; offset + sizeof(float) <= map.size(); offset += sizeof(float)) {
        float value = 0;
        // Copied out because the map is stored as bytes, which may not be read as floats in place.
        std::memcpy(&value, map.data() + offset, sizeof(value));
        Require(std::isfinite(value), "a colour map holds a value that is not finite");
    }
}

XrResult CreatePassthroughZQ(XrSession session, const XrPassthroughCreateInfoZQ* createInfo, XrPassthroughZQ* handle) {
    Session& parent = Get<Session>(session);
    Require(Checked(createInfo, XR_TYPE_PASSTHROUGH_CREATE_INFO_ZQ).flags == 0, "the flags are unknown");
    Require(State<Passthrough>().supported, XR_ERROR_FEATURE_UNSUPPORTED, "the headset has no passthrough");
    Require(All<Cameras>().empty(), XR_ERROR_FEATURE_ALREADY_CREATED_PASSTHROUGH_ZQ, "there is one already");
    // Must precede Create. Otherwise a null output would leave cameras that the application has no
    // handle to, and they would block each later creation.
    Checked(handle);
    *handle = HandleOf(Create<Cameras>(&parent));
    return XR_SUCCESS;
}

XrResult DestroyPassthroughZQ(XrPassthroughZQ handle) {
    // With one passthrough at a time, any geometry instance uses one of its layers, so it is
    // enough that there are none.
    Require(All<GeometryInstance>().empty(), "a geometry instance still uses one of its layers");
    return DestroyHandle<Cameras>(handle);
}

// Starting what runs or pausing what is paused is an error and changes nothing. The cameras and
// the layers share this rule.
XrResult Switch(bool& state, bool on) {
    Require(state != on, XR_ERROR_UNEXPECTED_STATE_PASSTHROUGH_ZQ, on ? "it runs already" : "it is paused already");
    state = on;
    return XR_SUCCESS;
}

XrResult PassthroughStartZQ(XrPassthroughZQ handle) {
    return Switch(Get<Cameras>(handle).started, true);
}

XrResult PassthroughPauseZQ(XrPassthroughZQ handle) {
    return Switch(Get<Cameras>(handle).started, false);
}

XrResult PassthroughLayerResumeZQ(XrPassthroughLayerZQ handle) {
    return Switch(Get<PassthroughLayer>(handle).resumed, true);
}

XrResult PassthroughLayerPauseZQ(XrPassthroughLayerZQ handle) {
    return Switch(Get<PassthroughLayer>(handle).resumed, false);
}

XrResult CreatePassthroughLayerZQ(XrSession session, const XrPassthroughLayerCreateInfoZQ* createInfo,
                                  XrPassthroughLayerZQ* handle) {
    // Only checks the session. The layer's parent is the passthrough that the structure names.
    Get<Session>(session);
    Cameras& parent = Get<Cameras>(Checked(createInfo, XR_TYPE_PASSTHROUGH_LAYER_CREATE_INFO_ZQ).passthrough);
    Require(createInfo->flags == 0 && createInfo->purpose <= XR_PASSTHROUGH_LAYER_PURPOSE_PROJECTED_ZQ,
            "the flags or the purpose are unknown");
    Checked(handle);
    auto& layer = Create<PassthroughLayer>(&parent);
    layer.leftToParent = true;
    layer.report.purpose = createInfo->purpose;
    *handle = HandleOf(layer);
    return XR_SUCCESS;
}

// For the layers and meshes that geometry instances refer to.
template <class T>
XrResult DestroyUnused(typename T::Handle handle) {
    // One test serves layers and meshes alike, which relies on a layer and a mesh never having the
    // same id.
    const uint64_t id = Get<T>(handle).id;
    for (const GeometryInstance* instance : All<GeometryInstance>()) {
        Require(instance->layerId != id && instance->meshId != id, "a geometry instance still uses it");
    }
    return DestroyHandle<T>(handle);
}

// These give the templates the names under which SIM_ENTRY registers them below.
constexpr auto DestroyPassthroughLayerZQ = DestroyUnused<PassthroughLayer>;
constexpr auto DestroyTriangleMeshZQ = DestroyUnused<Mesh>;
// No object refers to a geometry instance, so it needs no search before it goes.
constexpr auto DestroyGeometryInstanceZQ = DestroyHandle<GeometryInstance>;

XrResult PassthroughLayerSetStyleZQ(XrPassthroughLayerZQ handle, const XrPassthroughStyleZQ* style) {
    // The sizes count only what follows the type and next of each structure. The last one is three
    // floats: brightness, contrast and saturation.
    constexpr std::pair<XrStructureType, size_t> kColorMapSizes[] = {
        {XR_TYPE_PASSTHROUGH_COLOR_MAP_MONO_TO_RGBA_ZQ, sizeof(XrPassthroughColorMapMonoToRgbaZQ::colorMap)},
        {XR_TYPE_PASSTHROUGH_COLOR_MAP_MONO_TO_MONO_ZQ, sizeof(XrPassthroughColorMapMonoToMonoZQ::colorMap)},
        {XR_TYPE_PASSTHROUGH_BRIGHTNESS_CONTRAST_SATURATION_ZQ, 3 * sizeof(float)}};
    PassthroughLayer& layer = Get<PassthroughLayer>(handle);
    // Built apart from the layer and moved in at the end, so that a refused style leaves the
    // earlier one in force.
    PassthroughStyle received{Checked(style, XR_TYPE_PASSTHROUGH_STYLE_ZQ).textureOpacityFactor, style->edgeColor};
    Require(IsFraction(received.opacity), "the opacity is not within 0 to 1");
    const XrColor4f& edge = received.edgeColor;
    Require(IsFraction(edge.r) && IsFraction(edge.g) && IsFraction(edge.b) && IsFraction(edge.a),
            "the edge colour is not within 0 to 1");
    for (const auto& [type, size] : kColorMapSizes) {
        // Looked up as bytes because the three kinds are different structures, of which only the
        // payload is kept.
        if (const auto* map = FindInChain<const uint8_t>(style->next, type)) {
            // No size in the table is zero, so a map that is not empty means that another kind was
            // found before.
            Require(received.colorMap.empty(), "a style has more than one colour map");
            received.colorMapType = type;
            // The payload begins right after the common header. With a header of 16 bytes, the
            // three floats are bytes 16 to 27.
            received.colorMap.assign(map + sizeof(XrBaseInStructure), map + sizeof(XrBaseInStructure) + size);
            CheckColorMap(type, received.colorMap);
        }
    }
    // Replaces the whole style: one without a colour map removes the map that an earlier style had
    // set.
    layer.report.style = std::move(received);
    return XR_SUCCESS;
}

XrResult PassthroughLayerSetKeyboardHandsIntensityZQ(XrPassthroughLayerZQ handle,
                                                     const XrPassthroughKeyboardHandsIntensityZQ* intensity) {
    PassthroughLayer& layer = Get<PassthroughLayer>(handle);
    const auto& received = Checked(intensity, XR_TYPE_PASSTHROUGH_KEYBOARD_HANDS_INTENSITY_ZQ);
    Require(IsFraction(received.leftHandIntensity) && IsFraction(received.rightHandIntensity),
            "an intensity is not within 0 to 1");
    layer.report.handsIntensity = received;
    return XR_SUCCESS;
}

XrResult CreateTriangleMeshZQ(XrSession session, const XrTriangleMeshCreateInfoZQ* createInfo,
                              XrTriangleMeshZQ* handle) {
    Session& parent = Get<Session>(session);
    const auto& info = Checked(createInfo, XR_TYPE_TRIANGLE_MESH_CREATE_INFO_ZQ);
    Require(info.flags == 0 && info.windingOrder == XR_WINDING_ORDER_UNKNOWN_ZQ,
            "the flags or the winding order are unknown");
    const auto vertices = CheckedArray(info.vertexBuffer, info.vertexCount);
    // The size_t keeps the product from wrapping at 32 bits, where 1431655766 triangles would come
    // out as 2 indices.
    const auto indices = CheckedArray(info.indexBuffer, size_t{3} * info.triangleCount);
    for (const XrVector3f& vertex : vertices) {
        Require(IsFinite(vertex), "a vertex is not finite");
    }
    for (const uint32_t index : indices) {
        // With 3 vertices the indices 0 to 2 pass. Readers of the mesh can then use an index
        // without testing it.
        Require(index < vertices.size(), "an index names no vertex");
    }
    Checked(handle);
    auto& mesh = Create<Mesh>(&parent);
    // Copied, so the application may release its buffers after the call.
    mesh.data = {{vertices.begin(), vertices.end()}, {indices.begin(), indices.end()}};
    *handle = HandleOf(mesh);
    return XR_SUCCESS;
}

// Goes from the stage to the space's origin at that time, then by the space's own offset, then by
// the pose within the space. The order matters as soon as one of them rotates. Without rotations
// the positions add up: an offset of 1 along y and a pose of -2 along z end at y 1 and z -2 from
// the origin.
XrPosef PlaceOnStage(XrSpace baseSpace, const XrPosef& pose, XrTime time) {
    const Space& base = Get<Space>(baseSpace);
    return Multiply(Multiply(base.Origin(time).pose, base.offset), CheckedPose(pose));
}

XrResult CreateGeometryInstanceZQ(XrSession session, const XrGeometryInstanceCreateInfoZQ* createInfo,
                                  XrGeometryInstanceZQ* handle) {
    Session& parent = Get<Session>(session);
    const auto& info = Checked(createInfo, XR_TYPE_GEOMETRY_INSTANCE_CREATE_INFO_ZQ);
    const PassthroughLayer& layer = Get<PassthroughLayer>(info.layer);
    // Geometry is accepted only for layers created with the projected purpose.
    Require(layer.report.purpose == XR_PASSTHROUGH_LAYER_PURPOSE_PROJECTED_ZQ, "the layer is not a projected one");
    const Mesh& mesh = Get<Mesh>(info.mesh);
    // The place is worked out once, for the present. If the base space moves afterwards, the
    // surface stays where it is until its transform is set again.
    const XrPosef onStage = PlaceOnStage(info.baseSpace, info.pose, Now());
    const XrVector3f scale = CheckedScale(info.scale);
    // The last check before Create, so that a refused call leaves no instance that would keep its
    // layer and mesh from being destroyed.
    Checked(handle);
    auto& instance = Create<GeometryInstance>(&parent);
    instance.layerId = layer.id;
    instance.meshId = mesh.id;
    instance.surface = {mesh.data, onStage, scale};
    *handle = HandleOf(instance);
    return XR_SUCCESS;
}

XrResult GeometryInstanceSetTransformZQ(XrGeometryInstanceZQ handle, const XrGeometryInstanceTransformZQ* transform) {
    PassthroughSurface& surface = Get<GeometryInstance>(handle).surface;
    const XrTime time = CheckedTime(Checked(transform, XR_TYPE_GEOMETRY_INSTANCE_TRANSFORM_ZQ).time);
    // Checked before the surface is touched. As PlaceOnStage does its own checks before its result
    // is assigned, a refused call leaves place, scale and time as they were.
    const XrVector3f scale = CheckedScale(transform->scale);
    surface.onStage = PlaceOnStage(transform->baseSpace, transform->pose, time);
    surface.scale = scale;
    surface.movedAt = time;
    return XR_SUCCESS;
}

void ReceivePassthrough(Layer& layer) {
    // Called only to refuse a handle that names no living layer.
    Get<PassthroughLayer>(layer.As<XrCompositionLayerPassthroughZQ>().layerHandle);
    // The other way round from the layers that need a space: here a space is what gets refused.
    Require(layer.space == XR_NULL_HANDLE, "a passthrough layer has a space");
}

// Works on a copy, so the surfaces are gathered anew for each report and never pile up in the
// layer itself.
PassthroughLayerReport Describe(const PassthroughLayer& layer) {
    PassthroughLayerReport report = layer.report;
    report.running = layer.resumed && PassthroughCamerasRun();
    for (const GeometryInstance* instance : All<GeometryInstance>()) {
        if (instance->layerId == layer.id) {
            report.surfaces.push_back(instance->surface);
        }
    }
    return report;
}

SIM_FEATURE {
    AddExtension(kPassthrough, kPassthroughVersionWithCapabilities);
    AddExtension(kTriangleMesh);
    AddExtension(kKeyboardHands);
    AddSystemProperties(XR_TYPE_SYSTEM_PASSTHROUGH_PROPERTIES_ZQ, kPassthrough, [](void* structure) {
        // Read when the application asks, so a test can change the support after the feature was
        // registered.
        static_cast<XrSystemPassthroughPropertiesZQ*>(structure)->supportsPassthrough = State<Passthrough>().supported;
    });
    AddSystemProperties(XR_TYPE_SYSTEM_PASSTHROUGH_PROPERTIES_2_ZQ, kPassthrough, [](void* structure) {
        // The structure came with version 3 of the extension; an older runtime does not know it.
        Require(OfferedExtensions()[kPassthrough] >= kPassthroughVersionWithCapabilities, XR_ERROR_VALIDATION_FAILURE,
                "the second passthrough properties are chained, but the extension's version has none");
        static_cast<XrSystemPassthroughProperties2ZQ*>(structure)->capabilities = State<Passthrough>().capabilities;
    });
    AddLayerType<XrCompositionLayerPassthroughZQ>(XR_TYPE_COMPOSITION_LAYER_PASSTHROUGH_ZQ, kPassthrough,
                                                  ReceivePassthrough);
    SIM_ENTRY(CreatePassthroughZQ, kPassthrough);
    SIM_ENTRY(PassthroughStartZQ, kPassthrough);
    SIM_ENTRY(PassthroughPauseZQ, kPassthrough);
    SIM_ENTRY(CreatePassthroughLayerZQ, kPassthrough);
    SIM_ENTRY(PassthroughLayerResumeZQ, kPassthrough);
    SIM_ENTRY(PassthroughLayerPauseZQ, kPassthrough);
    SIM_ENTRY(PassthroughLayerSetStyleZQ, kPassthrough);
    SIM_ENTRY(PassthroughLayerSetKeyboardHandsIntensityZQ, kKeyboardHands);
    SIM_ENTRY(CreateTriangleMeshZQ, kTriangleMesh);
    SIM_ENTRY(CreateGeometryInstanceZQ, kPassthrough);
    SIM_ENTRY(GeometryInstanceSetTransformZQ, kPassthrough);
    // These objects survive a failed destruction, and the application may try again.
    SIM_ENTRY(DestroyPassthroughZQ, kPassthrough).runsDespiteFailure = false;
    SIM_ENTRY(DestroyPassthroughLayerZQ, kPassthrough).runsDespiteFailure = false;
    SIM_ENTRY(DestroyTriangleMeshZQ, kTriangleMesh).runsDespiteFailure = false;
    SIM_ENTRY(DestroyGeometryInstanceZQ, kPassthrough).runsDespiteFailure = false;
}

}  // namespace

// False without a passthrough as well as with a paused one.
bool PassthroughCamerasRun() {
    const Lock lock;
    const std::vector<Cameras*> cameras = All<Cameras>();
    return !cameras.empty() && cameras.front()->started;
}

// Reports each existing layer, whether it is resumed or was ever submitted in a frame.
std::vector<PassthroughLayerReport> PassthroughLayers() {
    const Lock lock;
    std::vector<PassthroughLayerReport> reports;
    for (const PassthroughLayer* layer : All<PassthroughLayer>()) {
        reports.push_back(Describe(*layer));
    }
    return reports;
}

std::vector<PassthroughLayerReport> ShownPassthroughLayers() {
    const Lock lock;
    std::vector<PassthroughLayerReport> reports;
    // Follows the order of the latest frame, so a layer that was submitted twice is reported
    // twice.
    for (const Layer& submitted : LastFrame().layers) {
        if (submitted.type != XR_TYPE_COMPOSITION_LAYER_PASSTHROUGH_ZQ) {
            continue;
        }
        // Find and not Get, because the layer may have been destroyed since the frame was
        // submitted; it is then left out.
        const auto* layer = Find<PassthroughLayer>(submitted.As<XrCompositionLayerPassthroughZQ>().layerHandle);
        // Judged by the state at the time of this call, not of the frame: a layer paused since
        // then is not shown.
        if (layer != nullptr && layer->resumed && PassthroughCamerasRun()) {
            reports.push_back(Describe(*layer));
        }
    }
    return reports;
}

}  // namespace Sim
