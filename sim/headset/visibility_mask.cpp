/*
 * Answers xrGetVisibilityMaskKHR with the hidden corners, the visible octagon or its outline.
 * LensMask scales one fixed shape to the eye's field of view, and a mesh scripted in the
 * VisibilityMask state takes its place. The last eye and type asked for are kept there too.
 */
#include "sim/headset/visibility_mask.h"

#include "sim/headset/framework/feature.h"
#include "sim/headset/session.h"
#include "sim/headset/spaces.h"
#include "sim/headset/system.h"

namespace Sim {
namespace {

constexpr const char* kExtension = XR_KHR_VISIBILITY_MASK_EXTENSION_NAME;

// As fractions of the field of view: the octagon, anticlockwise from the lower left, and then the corners.
constexpr XrVector2f kOutline[] = {{0.25f, 0}, {0.75f, 0}, {1, 0.25f}, {1, 0.75f}, {0.75f, 1}, {0.25f, 1},
                                   {0, 0.75f}, {0, 0.25f}, {0, 0},     {1, 0},     {1, 1},     {0, 1}};

MaskMesh LensMask(const XrFovf& fov, XrVisibilityMaskTypeKHR type) {
    MaskMesh mesh;
    switch (type) {
        case XR_VISIBILITY_MASK_TYPE_HIDDEN_TRIANGLE_MESH_KHR:
            // One anticlockwise triangle per corner: 8, 0, 7 joins the lower left corner to the
            // octagon's two nearest points.
            mesh.indices = {8, 0, 7, 9, 2, 1, 10, 4, 3, 11, 6, 5};
            break;
        case XR_VISIBILITY_MASK_TYPE_VISIBLE_TRIANGLE_MESH_KHR:
            // A fan of six triangles around point 0.
            mesh.indices = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 6, 0, 6, 7};
            break;
        case XR_VISIBILITY_MASK_TYPE_LINE_LOOP_KHR: mesh.indices = {0, 1, 2, 3, 4, 5, 6, 7}; break;
        default: Refuse(XR_ERROR_VALIDATION_FAILURE, "the mask type is unknown");
    }
    // The corners come last in kOutline, so the meshes that do not use them get 8 vertices and not
    // 12.
    const uint32_t used = *std::max_element(mesh.indices.begin(), mesh.indices.end()) + 1;
    for (const XrVector2f& point : std::span(kOutline, used)) {
        // Tangents, unlike angles, are even across the flat image. With 45 degrees to each side
        // they run from -1 to 1, and 0.25 gives -0.5.
        mesh.vertices.push_back({std::lerp(std::tan(fov.angleLeft), std::tan(fov.angleRight), point.x),
                                 std::lerp(std::tan(fov.angleDown), std::tan(fov.angleUp), point.y)});
    }
    return mesh;
}

XrResult GetVisibilityMaskKHR(XrSession session, XrViewConfigurationType viewConfiguration, uint32_t eye,
                              XrVisibilityMaskTypeKHR type, XrVisibilityMaskKHR* mask) {
    Get<Session>(session);
    CheckViewConfiguration(viewConfiguration);
    // Also keeps the index into `fov` below in range.
    Require(eye < 2, "the view index is not an eye");
    XrVisibilityMaskKHR& out = Checked(mask, XR_TYPE_VISIBILITY_MASK_KHR);
    VisibilityMask& state = State<VisibilityMask>();
    state.lastEye = eye;
    state.lastType = type;
    // The argument of value_or is worked out in any case, so an unknown type is refused even when
    // a mesh is scripted.
    const MaskMesh mesh = state.scripted.value_or(LensMask(State<Head>().fov[eye], type));

    // One capacity of 0 makes the call a question for both counts.
    const bool counting = out.vertexCapacityInput == 0 || out.indexCapacityInput == 0;
    const XrResult vertices =
        Enumerate(counting ? 0 : out.vertexCapacityInput, &out.vertexCountOutput, out.vertices, mesh.vertices);
    // Runs even if the vertices did not fit, so that both counts are set.
    const XrResult indices =
        Enumerate(counting ? 0 : out.indexCapacityInput, &out.indexCountOutput, out.indices, mesh.indices);
    return XR_FAILED(vertices) ? vertices : indices;
}

SIM_FEATURE {
    AddExtension(kExtension, 2);
    SIM_ENTRY(GetVisibilityMaskKHR, kExtension);
}

}  // namespace
}  // namespace Sim
