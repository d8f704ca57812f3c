/*
 * Replays the OpenXR calls of a scene's frame directly on the headset, as the baseline for the
 * library's cost. Construction does the slow work once: it looks up the handles of the live
 * session, the function pointers and the layers of the last submitted frame, and keeps them in
 * members. Run then makes one frame's calls from these, in the order wait, update, begin, read,
 * end. The two view poses are the only members that change from frame to frame, and the projection
 * layer points straight at them. A scene must therefore have submitted a frame before
 * construction, and must outlive this object's use.
 */
#include "plain_frame.h"

#include <string_view>

#include "sim/headset/actions.h"
#include "sim/headset/headset.h"
#include "sim/headset/performance.h"

namespace Bench {
namespace {

// The live handles of a kind, oldest first.
template <class Handle>
std::vector<Handle> Borrow(std::string_view kind) {
    // Held while the headset's list of objects is walked, so that it can't change underneath.
    const Sim::Lock lock;
    std::vector<Handle> handles;
    for (const Sim::Object* object : Sim::All<Sim::Object>()) {
        if (object->kind == kind) {
            handles.push_back(reinterpret_cast<Handle>(object->id));
        }
    }
    return handles;
}

// Makes the kind to search for out of the type itself, so the two can't drift apart:
// BORROW(XrSession) becomes Borrow<XrSession>("XrSession").
#define BORROW(Handle) Borrow<Handle>(#Handle)

}  // namespace

// Where one handle is needed, at(0) takes the oldest and throws if there is none. Hand trackers
// and swapchains are taken whole, and an empty list only means that their loops in Run make no
// calls.
PlainFrame::PlainFrame()
    : m_instance(BORROW(XrInstance).at(0)),
      m_session(BORROW(XrSession).at(0)),
      m_actionSet(BORROW(XrActionSet).at(0)),
      m_handTrackers(BORROW(XrHandTrackerEXT)),
      m_faceTracker(BORROW(XrFaceTrackerZQ).at(0)),
      m_eyeTracker(BORROW(XrEyeTrackerZQ).at(0)),
      m_bodyTracker(BORROW(XrBodyTrackerZQ).at(0)),
      m_swapchains(BORROW(XrSwapchain)) {
// Each name in the header's list serves both as the string to look up and as the member to fill,
// so a function added there is loaded here too.
#define X(name) xrGetInstanceProcAddr(m_instance, #name, reinterpret_cast<PFN_xrVoidFunction*>(&m_xr.name));
    PLAIN_FRAME_FUNCTIONS(X)
#undef X

    const Sim::Lock lock;
    // The layers go first, because BorrowSpaces takes the app space from the projection layer.
    BorrowLayers();
    BorrowSpaces();
    BorrowActions();
    // The paths are made once here, so that a frame only has to pass them on.
    for (const auto& [name, value] : Sim::State<Sim::Counters>().values) {
        m_counters.push_back(Sim::ToPath("/perfmetrics_corvane/" + name));
    }
}

// Repeats the scene's last frame: a projection layer, and then quads.
void PlainFrame::BorrowLayers() {
    // The copied structures still hold the submitter's pointers. The extension chain is therefore
    // cut, and the views are pointed at this object's own array.
    const std::vector<Sim::Layer> layers = Sim::LastFrame().layers;
    m_projection = layers.at(0).As<XrCompositionLayerProjection>();
    m_projection.next = nullptr;
    m_projection.views = m_views.data();
    for (size_t eye = 0; eye < m_views.size(); ++eye) {
        const Sim::SubImage& image = layers[0].views[eye].image;
        // Pose and field of view stay empty here; LocateViews fills them in each frame before the
        // layer is submitted.
        m_views[eye] = {.type = XR_TYPE_COMPOSITION_LAYER_PROJECTION_VIEW, .subImage = {image.swapchain, image.rect}};
    }
    m_layers.push_back(reinterpret_cast<const XrCompositionLayerBaseHeader*>(&m_projection));

    // m_layers keeps the address of each quad, so the vector must not grow while it is filled.
    // Four layers reserve room for four quads, of which three are used.
    m_quads.reserve(layers.size());
    for (size_t index = 1; index < layers.size(); ++index) {
        XrCompositionLayerQuad& quad = m_quads.emplace_back(layers[index].As<XrCompositionLayerQuad>());
        quad.next = nullptr;
        m_layers.push_back(reinterpret_cast<const XrCompositionLayerBaseHeader*>(&quad));
    }
}

// A space that isn't a reference space counts as a controller's. Of the reference spaces only the
// view space is looked for, as the app space is already known from the projection layer.
void PlainFrame::BorrowSpaces() {
    m_appSpace = m_projection.space;
    for (const Sim::Space* space : Sim::All<Sim::Space>()) {
        const auto* reference = dynamic_cast<const Sim::ReferenceSpace*>(space);
        if (reference == nullptr) {
            m_controllerSpaces.push_back(Sim::HandleOf(*space));
        } else if (reference->type == XR_REFERENCE_SPACE_TYPE_VIEW) {
            m_viewSpace = Sim::HandleOf(*space);
        }
    }
}

// Makes one query for each hand of an action, so a boolean action with two subaction paths adds
// two buttons. Actions of other types, or without subaction paths, add nothing.
void PlainFrame::BorrowActions() {
    for (const Sim::Action* action : Sim::All<Sim::Action>()) {
        for (const XrPath hand : action->subactionPaths) {
            const XrActionStateGetInfo getInfo{XR_TYPE_ACTION_STATE_GET_INFO, nullptr, Sim::HandleOf(*action), hand};
            if (action->type == XR_ACTION_TYPE_BOOLEAN_INPUT) {
                m_buttons.push_back(getInfo);
            } else if (action->type == XR_ACTION_TYPE_FLOAT_INPUT) {
                m_axes.push_back(getInfo);
            }
        }
    }
}

// No result is looked at: the headset keeps every misuse as a violation.
void PlainFrame::Run() {
    // The views are located here and again in Update. Dropping either would make the counts differ
    // from the library's, and RequireSameCalls would throw.
    PollEvent();
    XrFrameState frameState{XR_TYPE_FRAME_STATE};
    m_xr.xrWaitFrame(m_session, nullptr, &frameState);
    const XrTime time = frameState.predictedDisplayTime;
    LocateViews(time);

    Update(time);
    Begin();
    ReadControllers();
    End(time);
}

// Only the header is set, as the headset writes the rest; clearing the large buffer would add time
// that isn't a call.
void PlainFrame::PollEvent() const {
    XrEventDataBuffer event;
    event.type = XR_TYPE_EVENT_DATA_BUFFER;
    event.next = nullptr;
    m_xr.xrPollEvent(m_instance, &event);
}

// The poses land in m_views, which the projection layer points to, so the frame is submitted with
// those of the latest call.
void PlainFrame::LocateViews(XrTime time) {
    const XrViewLocateInfo info{XR_TYPE_VIEW_LOCATE_INFO, nullptr, XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO, time,
                                m_appSpace};
    XrViewState state{XR_TYPE_VIEW_STATE};
    std::array<XrView, 2> views{{{XR_TYPE_VIEW}, {XR_TYPE_VIEW}}};
    uint32_t count = views.size();
    m_xr.xrLocateViews(m_session, &info, &state, count, &count, views.data());
    for (size_t eye = 0; eye < views.size(); ++eye) {
        m_views[eye].pose = views[eye].pose;
        m_views[eye].fov = views[eye].fov;
    }
}

// The velocity hangs on the location's chain, so a single call asks for both.
void PlainFrame::LocateSpace(XrSpace space, XrTime time) const {
    XrSpaceVelocity velocity{XR_TYPE_SPACE_VELOCITY};
    XrSpaceLocation location{XR_TYPE_SPACE_LOCATION, &velocity};
    m_xr.xrLocateSpace(space, m_appSpace, time, &location);
}

// The chain runs from the locations to the aim state and on to the scale, so one call carries all
// three.
void PlainFrame::LocateHand(XrHandTrackerEXT tracker, XrTime time) const {
    std::array<XrHandJointLocationEXT, XR_HAND_JOINT_COUNT_EXT> joints;
    XrHandTrackingScaleZQ scale{.overrideHandScale = XR_TRUE, .overrideValueInput = 1};
    XrHandTrackingAimStateZQ aim{.next = &scale};
    XrHandJointLocationsEXT locations{XR_TYPE_HAND_JOINT_LOCATIONS_EXT, &aim, XR_FALSE, joints.size(), joints.data()};
    const XrHandJointsLocateInfoEXT info{XR_TYPE_HAND_JOINTS_LOCATE_INFO_EXT, nullptr, m_appSpace, time};
    m_xr.xrLocateHandJointsEXT(tracker, &info, &locations);
}

void PlainFrame::ReadFaceEyesAndBody(XrTime time) const {
    std::array<float, XR_FACE_EXPRESSION_COUNT_ZQ> weights;
    std::array<float, XR_FACE_CONFIDENCE_COUNT_ZQ> confidences;
    XrFaceExpressionWeightsZQ face{.weightCount = weights.size(),
                                   .weights = weights.data(),
                                   .confidenceCount = confidences.size(),
                                   .confidences = confidences.data()};
    const XrFaceExpressionInfoZQ faceInfo{.time = time};
    m_xr.xrGetFaceExpressionWeightsZQ(m_faceTracker, &faceInfo, &face);

    XrEyeGazesZQ gazes;
    const XrEyeGazesInfoZQ gazesInfo{.baseSpace = m_appSpace, .time = time};
    m_xr.xrGetEyeGazesZQ(m_eyeTracker, &gazesInfo, &gazes);

    std::array<XrBodyJointLocationZQ, XR_BODY_JOINT_COUNT_ZQ> joints;
    XrBodyJointLocationsZQ body{.jointCount = joints.size(), .jointLocations = joints.data()};
    const XrBodyJointsLocateInfoZQ bodyInfo{.baseSpace = m_appSpace, .time = time};
    m_xr.xrLocateBodyJointsZQ(m_bodyTracker, &bodyInfo, &body);
}

// The sync comes before the controller spaces are located, and it also sets the state that
// ReadControllers gets later in the frame.
void PlainFrame::Update(XrTime time) {
    LocateViews(time);
    LocateSpace(m_viewSpace, time);

    const XrActiveActionSet activeSet{m_actionSet, XR_NULL_PATH};
    const XrActionsSyncInfo syncInfo{XR_TYPE_ACTIONS_SYNC_INFO, nullptr, 1, &activeSet};
    m_xr.xrSyncActions(m_session, &syncInfo);
    for (XrSpace space : m_controllerSpaces) {
        LocateSpace(space, time);
    }
    for (XrHandTrackerEXT tracker : m_handTrackers) {
        LocateHand(tracker, time);
    }
    ReadFaceEyesAndBody(time);
}

// OpenXR wants an image acquired and then waited for before it can be released, which End does for
// the same swapchains.
void PlainFrame::Begin() const {
    m_xr.xrBeginFrame(m_session, nullptr);
    const XrSwapchainImageWaitInfo waitInfo{XR_TYPE_SWAPCHAIN_IMAGE_WAIT_INFO, nullptr, XR_INFINITE_DURATION};
    for (XrSwapchain swapchain : m_swapchains) {
        uint32_t image = 0;
        m_xr.xrAcquireSwapchainImage(swapchain, nullptr, &image);
        m_xr.xrWaitSwapchainImage(swapchain, &waitInfo);
    }
}

void PlainFrame::ReadControllers() const {
    XrActionStateBoolean button{XR_TYPE_ACTION_STATE_BOOLEAN};
    for (const XrActionStateGetInfo& getInfo : m_buttons) {
        m_xr.xrGetActionStateBoolean(m_session, &getInfo, &button);
    }
    XrActionStateFloat axis{XR_TYPE_ACTION_STATE_FLOAT};
    for (const XrActionStateGetInfo& getInfo : m_axes) {
        m_xr.xrGetActionStateFloat(m_session, &getInfo, &axis);
    }
}

// The images are released before xrEndFrame, since a submitted layer shows the image last released
// from its swapchain.
void PlainFrame::End(XrTime time) const {
    for (XrSwapchain swapchain : m_swapchains) {
        m_xr.xrReleaseSwapchainImage(swapchain, nullptr);
    }
    for (const XrPerfSettingsDomainEXT domain : {XR_PERF_SETTINGS_DOMAIN_CPU_EXT, XR_PERF_SETTINGS_DOMAIN_GPU_EXT}) {
        m_xr.xrPerfSettingsSetPerformanceLevelEXT(m_session, domain, XR_PERF_SETTINGS_LEVEL_SUSTAINED_HIGH_EXT);
    }
    const XrFrameEndInfo endInfo{.type = XR_TYPE_FRAME_END_INFO,
                                 .displayTime = time,
                                 .environmentBlendMode = XR_ENVIRONMENT_BLEND_MODE_OPAQUE,
                                 .layerCount = static_cast<uint32_t>(m_layers.size()),
                                 .layers = m_layers.data()};
    m_xr.xrEndFrame(m_session, &endInfo);
    PollEvent();

    XrPerformanceMetricsCounterCORVANE counter;
    for (const XrPath path : m_counters) {
        m_xr.xrQueryPerformanceMetricsCounterCORVANE(m_session, path, &counter);
    }
}

}  // namespace Bench
