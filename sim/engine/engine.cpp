/*
 * Acts as a game engine whose own OpenXR plug-in owns the instance and the session, and tells the
 * library about each step through the zdx_UnityOpenXR functions. CreateInstance comes first, as it
 * installs the library's resolver, through which the OpenXR functions in m_xr are then looked up;
 * CreateSession follows, then RunFrame or its single steps. A frame's display time passes from
 * WaitFrame to BeginFrame, which fills the layers that EndFrame submits. Failures during setup
 * throw, while the frame steps return their XrResult.
 */
#include <d3d11.h>
#define XR_USE_GRAPHICS_API_D3D11

#include <zendrix/engine.h>

#include <bit>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "sim/engine/engine.h"

// Passes the source text of the call along, so that the exception names the expression that failed
// and its numeric result.
#define MUST_SUCCEED(call) MustSucceed(call, #call)
// Evaluates the call once and returns only negative results; success codes above 0, such as
// XR_SESSION_LOSS_PENDING, go on. It expands to a complete if statement, so its uses need no
// semicolon, and `failure` stays local to each of them.
#define RETURN_IF_FAILED(call)                               \
    if (const XrResult failure = call; XR_FAILED(failure)) { \
        return failure;                                      \
    }

namespace Sim {
namespace {

// Used both to begin the session and to locate the views. It has two views, which the arrays of
// two in Render rely on.
constexpr XrViewConfigurationType kStereo = XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO;
// In pixels, for width and height. The swapchains are created with this size and the layers show
// the whole of it, so both must use the same constant.
constexpr int32_t kEyeSize = 64;

void MustSucceed(XrResult result, const char* call) {
    if (XR_FAILED(result)) {
        throw std::runtime_error(std::string("The engine's ") + call + " gave " + std::to_string(result));
    }
}

// OpenXR handles are pointers in 64-bit builds and 64-bit integers in 32-bit ones. A bit cast
// takes both, and does not compile for a handle of another size.
template <class Handle>
uint64_t ValueOf(Handle handle) {
    return std::bit_cast<uint64_t>(handle);
}

// Clears the handle before destroying it, so a second call does nothing. The result is ignored,
// which keeps the teardown in the destructor from throwing.
template <class Handle>
void Destroy(XrResult(XRAPI_PTR* destroy)(Handle), Handle& handle) {
    if (handle != XR_NULL_HANDLE) {
        destroy(std::exchange(handle, XR_NULL_HANDLE));
    }
}

}  // namespace

// The device is published before the plug-in loads, so that it can already be found during
// loading.
Engine::Engine() : m_device(CreateD3D11Device()) {
    g_pluginHost.d3d11Device = m_device->Handles().d3dDevice;
    UnityPluginLoad(InterfaceRegistry());
}

// The instance goes first, because its teardown still reports to the plug-in. The device pointer
// is withdrawn after unloading, and m_device itself, being a member, lives until this body has
// finished.
Engine::~Engine() {
    DestroyInstance();
    UnityPluginUnload();
    g_pluginHost.d3d11Device = nullptr;
}

PFN_xrGetInstanceProcAddr Engine::LoaderResolver() {
    return &xrGetInstanceProcAddr;
}

// Needs the resolver that CreateInstance installs. While m_instance is still null, OpenXR resolves
// only the few functions that work without an instance, such as xrCreateInstance. Nothing checks
// that the type of `function` fits `name`; the caller must pair them correctly.
template <class Function>
void Engine::Resolve(const char* name, Function& function) const {
    PFN_xrVoidFunction found = nullptr;
    MustSucceed(m_xr.xrGetInstanceProcAddr(m_instance, name, &found), name);
    function = reinterpret_cast<Function>(found);
}

// Runs before there is an instance, hence the null handle in the lookup. The first call learns the
// count, the second fills the list.
std::vector<std::string> Engine::OfferedExtensions() const {
    PFN_xrEnumerateInstanceExtensionProperties enumerateExtensions = nullptr;
    Resolve("xrEnumerateInstanceExtensionProperties", enumerateExtensions);
    uint32_t count = 0;
    MUST_SUCCEED(enumerateExtensions(nullptr, 0, &count, nullptr));
    // Each element needs its type set before the runtime writes to it.
    std::vector<XrExtensionProperties> offered(count, {XR_TYPE_EXTENSION_PROPERTIES});
    MUST_SUCCEED(enumerateExtensions(nullptr, count, &count, offered.data()));
    std::vector<std::string> names;
    names.reserve(offered.size());
    for (const XrExtensionProperties& extension : offered) {
        names.emplace_back(extension.extensionName);
    }
    return names;
}

// OpenXR failures throw, but the library's own verdict on the instance is returned for the caller
// to examine.
zdxResult Engine::CreateInstance() {
    const zdxVersion& version = m_options.clientVersion;
    zdx_UnityOpenXR_SetClientVersion(version.Major, version.Minor, version.Patch);
    // Must come before the first Resolve, including the one in OfferedExtensions: whatever is
    // looked up earlier would bypass the library.
    m_xr.xrGetInstanceProcAddr = reinterpret_cast<PFN_xrGetInstanceProcAddr>(
        zdx_UnityOpenXR_HookGetInstanceProcAddr(reinterpret_cast<void*>(LoaderResolver())));

    // Without a list, everything that the runtime offers is enabled; an empty list enables
    // nothing.
    const std::vector<std::string> extensions = m_options.extensions ? *m_options.extensions : OfferedExtensions();
    // Holds pointers into `extensions`, which must therefore stay unchanged until xrCreateInstance
    // has returned.
    std::vector<const char*> names;
    names.reserve(extensions.size());
    for (const std::string& extension : extensions) {
        names.push_back(extension.c_str());
    }
    const XrInstanceCreateInfo createInfo{.type = XR_TYPE_INSTANCE_CREATE_INFO,
                                          .applicationInfo = {"Game", 1, "Stand-in", 1, XR_CURRENT_API_VERSION},
                                          .enabledExtensionCount = static_cast<uint32_t>(names.size()),
                                          .enabledExtensionNames = names.data()};
    Resolve("xrCreateInstance", m_xr.xrCreateInstance);
    MUST_SUCCEED(m_xr.xrCreateInstance(&createInfo, &m_instance));
// An entry xrWaitFrame would become Resolve("xrWaitFrame", m_xr.xrWaitFrame), so name and pointer
// cannot drift apart. This has to follow xrCreateInstance, since these lookups need the instance.
#define X(name) Resolve(#name, m_xr.name);
    ENGINE_XR_FUNCTIONS(X)
#undef X

    const zdxResult result = zdx_UnityOpenXR_OnInstanceCreate(ValueOf(m_instance));
    // Also runs when the library reported a failure, so the engine's own side is complete either
    // way.
    CreateActions();
    return result;
}

// Has to be finished before CreateSession attaches the set: from then on OpenXR accepts neither
// new actions in it nor new suggested bindings.
void Engine::CreateActions() {
    const XrActionSetCreateInfo setInfo{XR_TYPE_ACTION_SET_CREATE_INFO, nullptr, "gameplay", "Gameplay"};
    MUST_SUCCEED(m_xr.xrCreateActionSet(m_instance, &setInfo, &m_actionSet));
    const XrActionCreateInfo actionInfo{
        XR_TYPE_ACTION_CREATE_INFO, nullptr, "fire", XR_ACTION_TYPE_BOOLEAN_INPUT, 0, nullptr, "Fire"};
    MUST_SUCCEED(m_xr.xrCreateAction(m_actionSet, &actionInfo, &m_fire));

    const auto suggest = [&](const char* profile, const char* input) {
        const XrActionSuggestedBinding binding{m_fire, ToPath(input)};
        const XrInteractionProfileSuggestedBinding suggestion{XR_TYPE_INTERACTION_PROFILE_SUGGESTED_BINDING, nullptr,
                                                              ToPath(profile), 1, &binding};
        MUST_SUCCEED(m_xr.xrSuggestInteractionProfileBindings(m_instance, &suggestion));
    };
    suggest("/interaction_profiles/khr/simple_controller", "/user/hand/right/input/select/click");
    // The trigger gives a number while the action is boolean; the runtime turns one into the other
    // with a threshold.
    suggest("/interaction_profiles/velmora/vextal_controller", "/user/hand/right/input/trigger/value");
}

void Engine::CreateSession() {
    const XrSystemGetInfo systemInfo{XR_TYPE_SYSTEM_GET_INFO, nullptr, XR_FORM_FACTOR_HEAD_MOUNTED_DISPLAY};
    XrSystemId system = XR_NULL_SYSTEM_ID;
    MUST_SUCCEED(m_xr.xrGetSystem(m_instance, &systemInfo, &system));
    PFN_xrGetD3D11GraphicsRequirementsKHR getRequirements = nullptr;
    Resolve("xrGetD3D11GraphicsRequirementsKHR", getRequirements);
    XrGraphicsRequirementsD3D11KHR requirements{XR_TYPE_GRAPHICS_REQUIREMENTS_D3D11_KHR};
    // The call itself is required: OpenXR refuses to create a D3D11 session before its graphics
    // requirements have been asked for.
    MUST_SUCCEED(getRequirements(m_instance, system, &requirements));

    const XrGraphicsBindingD3D11KHR binding{XR_TYPE_GRAPHICS_BINDING_D3D11_KHR, nullptr,
                                            static_cast<ID3D11Device*>(m_device->Handles().d3dDevice)};
    const XrSessionCreateInfo createInfo{XR_TYPE_SESSION_CREATE_INFO, &binding, 0, system};
    MUST_SUCCEED(m_xr.xrCreateSession(m_instance, &createInfo, &m_session));
    // OpenXR allows one attachment per session, so every action set has to be in this call, and it
    // must precede the first sync.
    const XrSessionActionSetsAttachInfo attachInfo{XR_TYPE_SESSION_ACTION_SETS_ATTACH_INFO, nullptr, 1, &m_actionSet};
    MUST_SUCCEED(m_xr.xrAttachSessionActionSets(m_session, &attachInfo));
    zdx_UnityOpenXR_OnSessionCreate(ValueOf(m_session));

    SetAppSpace(XR_REFERENCE_SPACE_TYPE_LOCAL);
    CreateSwapchains();
    // Handles the state changes that are already waiting. If READY is among them, the session is
    // running when this method returns.
    MUST_SUCCEED(PollEvents());
}

// The library hears of the new space while the old one still exists, so it is not left with a
// destroyed handle. Layers filled by an earlier Render still name the old space; do not call this
// between BeginFrame and EndFrame.
void Engine::SetAppSpace(XrReferenceSpaceType type, const XrPosef& offset) {
    const XrReferenceSpaceCreateInfo createInfo{XR_TYPE_REFERENCE_SPACE_CREATE_INFO, nullptr, type, offset};
    XrSpace space = XR_NULL_HANDLE;
    MUST_SUCCEED(m_xr.xrCreateReferenceSpace(m_session, &createInfo, &space));
    zdx_UnityOpenXR_OnAppSpaceChange(ValueOf(space));
    Destroy(m_xr.xrDestroySpace, m_appSpace);
    m_appSpace = space;
}

void Engine::CreateSwapchains() {
    const XrSwapchainCreateInfo createInfo{.type = XR_TYPE_SWAPCHAIN_CREATE_INFO,
                                           .usageFlags = XR_SWAPCHAIN_USAGE_COLOR_ATTACHMENT_BIT,
                                           .format = DXGI_FORMAT_R8G8B8A8_UNORM_SRGB,
                                           .sampleCount = 1,
                                           .width = kEyeSize,
                                           .height = kEyeSize,
                                           .faceCount = 1,
                                           .arraySize = 1,
                                           .mipCount = 1};
    for (EyeSwapchain& swapchain : m_swapchains) {
        MUST_SUCCEED(m_xr.xrCreateSwapchain(m_session, &createInfo, &swapchain.handle));
    }
}

// Does nothing without a session. The report comes first, while the handle is still valid, and the
// options can leave it out. Swapchains and space are destroyed before the session, because
// destroying a session invalidates its children.
void Engine::DestroySession() {
    if (m_session == XR_NULL_HANDLE) {
        return;
    }
    if (m_options.reportsSessionDestroy) {
        zdx_UnityOpenXR_OnSessionDestroy(ValueOf(m_session));
    }
    for (EyeSwapchain& swapchain : m_swapchains) {
        Destroy(m_xr.xrDestroySwapchain, swapchain.handle);
        // Also resets the acquired and waited flags, so that the next session's swapchain starts
        // with an acquire.
        swapchain = {};
    }
    Destroy(m_xr.xrDestroySpace, m_appSpace);
    Destroy(m_xr.xrDestroySession, m_session);
    m_state = XR_SESSION_STATE_UNKNOWN;
    m_running = false;
}

// The session goes before the instance that it belongs to. m_fire needs no call of its own, since
// destroying an action set destroys its actions.
void Engine::DestroyInstance() {
    if (m_instance == XR_NULL_HANDLE) {
        return;
    }
    DestroySession();
    if (m_options.reportsInstanceDestroy) {
        zdx_UnityOpenXR_OnInstanceDestroy(ValueOf(m_instance));
    }
    Destroy(m_xr.xrDestroyActionSet, m_actionSet);
    Destroy(m_xr.xrDestroyInstance, m_instance);
}

// Empties the queue. XR_EVENT_UNAVAILABLE is a success code, so the loop tests for anything but
// XR_SUCCESS and then reports the empty queue as success. Events other than state changes are
// dropped.
XrResult Engine::PollEvents() {
    for (;;) {
        // A fresh buffer each time, because the runtime overwrites the type that it requires on
        // entry.
        XrEventDataBuffer event{XR_TYPE_EVENT_DATA_BUFFER};
        if (const XrResult result = m_xr.xrPollEvent(m_instance, &event); result != XR_SUCCESS) {
            return result == XR_EVENT_UNAVAILABLE ? XR_SUCCESS : result;
        }
        if (event.type == XR_TYPE_EVENT_DATA_SESSION_STATE_CHANGED) {
            XrEventDataSessionStateChanged change;
            std::memcpy(&change, &event, sizeof(change));
            RETURN_IF_FAILED(EnterState(change.state))
        }
    }
}

XrResult Engine::EnterState(XrSessionState state) {
    if (m_options.reportsSessionStates) {
        // Comes before m_state changes, as it passes both the old and the new state.
        zdx_UnityOpenXR_OnSessionStateChange(m_state, state);
    }
    m_state = state;
    if (state == XR_SESSION_STATE_READY) {
        const XrSessionBeginInfo beginInfo{XR_TYPE_SESSION_BEGIN_INFO, nullptr, kStereo};
        // If this fails, m_running stays false and the library hears of no beginning.
        RETURN_IF_FAILED(m_xr.xrBeginSession(m_session, &beginInfo))
        m_running = true;
        zdx_UnityOpenXR_OnSessionBegin(ValueOf(m_session));
    } else if (state == XR_SESSION_STATE_STOPPING) {
        // Cleared first, so that RunFrame makes no more frame calls. The library learns of the end
        // before xrEndSession, whereas it learns of a beginning only after xrBeginSession has
        // succeeded.
        m_running = false;
        zdx_UnityOpenXR_OnSessionEnd(ValueOf(m_session));
        return m_xr.xrEndSession(m_session);
    } else if (state == XR_SESSION_STATE_EXITING) {
        zdx_UnityOpenXR_OnSessionExiting(ValueOf(m_session));
    }
    return XR_SUCCESS;
}

XrResult Engine::SyncActions() {
    const XrActiveActionSet active{m_actionSet, XR_NULL_PATH};
    const XrActionsSyncInfo syncInfo{XR_TYPE_ACTIONS_SYNC_INFO, nullptr, 1, &active};
    return m_xr.xrSyncActions(m_session, &syncInfo);
}

// Writes only m_waitedDisplayTime, so waiting for frame 8 leaves the time of frame 7 intact while
// that one is still being rendered.
XrResult Engine::WaitFrame() {
    XrFrameState frameState{XR_TYPE_FRAME_STATE};
    RETURN_IF_FAILED(m_xr.xrWaitFrame(m_session, nullptr, &frameState))
    m_waitedDisplayTime = frameState.predictedDisplayTime;
    return XR_SUCCESS;
}

XrResult Engine::BeginFrame() {
    // Taken over before xrBeginFrame, because that call lets the next xrWaitFrame return, and its
    // WaitFrame then overwrites m_waitedDisplayTime.
    m_begunDisplayTime = m_waitedDisplayTime;
    RETURN_IF_FAILED(m_xr.xrBeginFrame(m_session, nullptr))
    return Render();
}

// After a failure it takes up where it left off.
XrResult Engine::CycleImage(EyeSwapchain& swapchain) const {
    // If an earlier call acquired an image but failed to wait for it, that image is still held;
    // acquiring again would take another one.
    if (!swapchain.acquired) {
        uint32_t image = 0;
        RETURN_IF_FAILED(m_xr.xrAcquireSwapchainImage(swapchain.handle, nullptr, &image))
        swapchain.acquired = true;
    }
    if (!swapchain.waited) {
        // With a finite limit the wait could give XR_TIMEOUT_EXPIRED, a success code that would
        // pass for a finished wait.
        const XrSwapchainImageWaitInfo waitInfo{XR_TYPE_SWAPCHAIN_IMAGE_WAIT_INFO, nullptr, XR_INFINITE_DURATION};
        RETURN_IF_FAILED(m_xr.xrWaitSwapchainImage(swapchain.handle, &waitInfo))
        swapchain.waited = true;
    }
    // If this fails, both flags stay set and the next call only repeats the release. After success
    // they are reset and only the handle is kept.
    RETURN_IF_FAILED(m_xr.xrReleaseSwapchainImage(swapchain.handle, nullptr))
    swapchain = {swapchain.handle};
    return XR_SUCCESS;
}

// Draws nothing; it cycles the images and describes them. The views and layers are members because
// EndFrame gets pointers to them after this method has returned.
XrResult Engine::Render() {
    const XrViewLocateInfo locateInfo{XR_TYPE_VIEW_LOCATE_INFO, nullptr, kStereo, m_begunDisplayTime, m_appSpace};
    XrViewState viewState{XR_TYPE_VIEW_STATE};
    std::array<XrView, 2> views{{{XR_TYPE_VIEW}, {XR_TYPE_VIEW}}};
    uint32_t count = views.size();
    RETURN_IF_FAILED(m_xr.xrLocateViews(m_session, &locateInfo, &viewState, count, &count, views.data()))

    for (size_t eye = 0; eye < views.size(); ++eye) {
        RETURN_IF_FAILED(CycleImage(m_swapchains[eye]))
        m_views[eye] = {.type = XR_TYPE_COMPOSITION_LAYER_PROJECTION_VIEW,
                        .pose = views[eye].pose,
                        .fov = views[eye].fov,
                        .subImage = {m_swapchains[eye].handle, {{0, 0}, {kEyeSize, kEyeSize}}}};
    }
    // The space must be the one in which the views were located above, or their poses would be
    // misread.
    m_projection = {XR_TYPE_COMPOSITION_LAYER_PROJECTION, nullptr, 0, m_appSpace, count, m_views.data()};
    // One metre square and one metre ahead of the space's origin, as -z is forward. It shows the
    // left eye's image again, so it needs no swapchain of its own.
    m_quad = {.type = XR_TYPE_COMPOSITION_LAYER_QUAD,
              .space = m_appSpace,
              .subImage = m_views[0].subImage,
              .pose = {{0, 0, 0, 1}, {0, 0, -1}},
              .size = {1, 1}};
    return XR_SUCCESS;
}

// Uses the time of the frame that was begun, even if a later one has been waited for meanwhile. An
// empty list is allowed and shows nothing.
XrResult Engine::EndFrame(Layers layers) {
    const XrFrameEndInfo endInfo{.type = XR_TYPE_FRAME_END_INFO,
                                 .displayTime = m_begunDisplayTime,
                                 .environmentBlendMode = XR_ENVIRONMENT_BLEND_MODE_OPAQUE,
                                 .layerCount = static_cast<uint32_t>(layers.size()),
                                 .layers = layers.data()};
    return m_xr.xrEndFrame(m_session, &endInfo);
}

// Polls first, so that a session that has become ready gets its first frame in the same call.
// Without a running session it succeeds and makes no frame calls, which OpenXR would refuse.
XrResult Engine::RunFrame() {
    RETURN_IF_FAILED(PollEvents())
    if (!m_running) {
        return XR_SUCCESS;
    }
    RETURN_IF_FAILED(SyncActions())
    RETURN_IF_FAILED(WaitFrame())
    RETURN_IF_FAILED(BeginFrame())
    return EndFrame(std::array{ProjectionLayer()});
}

// The pointer stays valid as long as the engine, but each Render replaces what it points to. The
// cast works because OpenXR's layer records all begin with the fields of the base header.
const XrCompositionLayerBaseHeader* Engine::ProjectionLayer() const {
    return reinterpret_cast<const XrCompositionLayerBaseHeader*>(&m_projection);
}

// Placed after the projection layer in the list it appears on top, since OpenXR composes layers in
// order.
const XrCompositionLayerBaseHeader* Engine::QuadLayer() const {
    return reinterpret_cast<const XrCompositionLayerBaseHeader*>(&m_quad);
}

// Tells the state as of the last SyncActions, not the present one. An action without an active
// input reads as not pressed.
bool Engine::IsFirePressed() const {
    const XrActionStateGetInfo getInfo{XR_TYPE_ACTION_STATE_GET_INFO, nullptr, m_fire};
    XrActionStateBoolean state{XR_TYPE_ACTION_STATE_BOOLEAN};
    MUST_SUCCEED(m_xr.xrGetActionStateBoolean(m_session, &getInfo, &state));
    return state.currentState != XR_FALSE;
}

XrPath Engine::ToPath(const char* text) const {
    XrPath path = XR_NULL_PATH;
    MUST_SUCCEED(m_xr.xrStringToPath(m_instance, text, &path));
    return path;
}

}  // namespace Sim
