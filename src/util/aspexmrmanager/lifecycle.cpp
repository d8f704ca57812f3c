// The passthrough object, and how it follows the session and the compositor.
#include "util/aspexmrmanager/aspex_mr_manager.h"
#include "util/compositoropenxr/compositor_openxr.h"

namespace Yot::Util {

// After a successful Shutdown, a detach or a VR mode leave the handle is null and nothing is left
// to do. No mutex is taken, so no other thread may still be using the manager.
AspexMrManager::~AspexMrManager() {
    if (m_passthrough != XR_NULL_HANDLE) {
        DestroyPassthrough();
    }
}

void AspexMrManager::SetCompositor(CompositorOpenXR& compositor) {
    const std::lock_guard lock(m_mutex);
    // The exchange returns the previous pointer, so setting the same compositor again doesn't
    // disturb a pending initialization.
    const bool isNew = m_compositor.exchange(&compositor) != &compositor;
    if (isNew && m_state == InitializationState::Pending && compositor.GetXrSession() != XR_NULL_HANDLE) {
        m_state = InitializationState::None;  // it missed the session's creation, and would wait for ever
    }
}

// A failed attempt may be repeated, while Pending and Ready are refused. If there is no session
// yet, the state becomes Pending and OnVrModeEnter finishes the work.
zdxResult AspexMrManager::Initialize() {
    const std::lock_guard lock(m_mutex);
    if (m_state != InitializationState::None && m_state != InitializationState::Failed) {
        return zdxResult_WrongState;
    }
    return FinishInitialization(false);
}

// The result decides what follows: without an instance it is Pending and can be tried again later,
// while a missing compositor, extension or required entry makes the attempt fail.
zdxResult AspexMrManager::BindFunctions() {
    const CompositorOpenXR* compositor = m_compositor;
    if (compositor == nullptr) {
        return zdxResult_NotInitialized;
    }
    XrInstance instance = compositor->GetXrInstance();
    if (instance == XR_NULL_HANDLE) {
        return zdxResult_Pending;
    }
    if (!compositor->IsPassthroughSupported()) {
        LOG_ERROR("Passthrough OpenXR extension is not supported.");
        return zdxResult_Unsupported;
    }

    bool complete = true;
#define BIND(name) m_functions.name.Bind(g_xr.xrGetInstanceProcAddr, instance, #name);
#define REQUIRE(name) complete = complete && m_functions.name.IsBound();
    // The lists in the header drive this. For xrPassthroughStartZQ, BIND fills the field of that
    // name using the same name as a string. An entry added to a list thus gets its field and its
    // binding, and in the required list its check as well.
    PASSTHROUGH_REQUIRED_ENTRIES(BIND)
    PASSTHROUGH_OPTIONAL_ENTRIES(BIND)
    PASSTHROUGH_REQUIRED_ENTRIES(REQUIRE)
#undef REQUIRE
#undef BIND
    return complete ? zdxResult_Success : zdxResult_Unsupported;
}

zdxResult AspexMrManager::CreatePassthrough() {
    if (const zdxResult result = BindFunctions(); result != zdxResult_Success) {
        return result;
    }
    const CompositorOpenXR& compositor = *m_compositor;
    XrSession session = compositor.GetXrSession();
    if (session == XR_NULL_HANDLE) {
        return zdxResult_Pending;
    }
    const XrPassthroughCreateInfoZQ createInfo;
    XrPassthroughZQ passthrough = XR_NULL_HANDLE;
    if (XR_FAILED(m_functions.xrCreatePassthroughZQ(session, &createInfo, &passthrough))) {
        return zdxResult_OperationFailed;
    }
    // Set only once the runtime has succeeded, because a null handle is what tells the other
    // methods that there is nothing to destroy.
    m_passthrough = passthrough;
    m_lastAppSpace = compositor.GetAppSpace();
    return zdxResult_Success;
}

// The same missing session gives two outcomes. Initialize passes false and the state becomes
// Pending; OnVrModeEnter passes true, and the state becomes Failed with zdxResult_NotInitialized.
zdxResult AspexMrManager::FinishInitialization(bool lastChance) {
    const zdxResult result = CreatePassthrough();
    if (result == zdxResult_Success) {
        m_state = InitializationState::Ready;
        LOG_INFO("[Aspex MR] Successfully initialized passthrough.");
        return result;
    }
    if (result == zdxResult_Pending && !lastChance) {
        m_state = InitializationState::Pending;
        LOG_INFO("[Aspex MR] Passthrough initialization pending ZDX init.");
        return result;
    }
    m_state = InitializationState::Failed;
    if (result == zdxResult_Pending) {
        LOG_ERROR("[Aspex MR] Zendrix still not initialized.");
        return zdxResult_NotInitialized;
    }
    LOG_ERROR("[Aspex MR] Initializing passthrough failed with error %i.", result);
    return result;
}

zdxResult AspexMrManager::Shutdown() {
    // Read without the mutex, as the composition lock comes from the compositor and has to be
    // taken first.
    CompositorOpenXR* compositor = m_compositor;
    if (compositor == nullptr) {
        return zdxResult_Success;
    }
    const auto composition = compositor->LockComposition();
    const std::lock_guard lock(m_mutex);
    // The objects already went when VR mode was left, so only the state is reset. A Pending that
    // comes from Initialize has no such flag and gets zdxResult_WrongState below.
    if (m_leavePending) {
        ForgetObjects();
        return zdxResult_Success;
    }
    return m_passthrough != XR_NULL_HANDLE ? DestroyPassthrough() : zdxResult_WrongState;
}

zdxResult AspexMrManager::DestroyPassthrough() {
    // If the geometry can't be destroyed, the passthrough object is not touched. After either
    // failure the state is still Ready, so Shutdown can be called again.
    if (!DestroyGeometry() || XR_FAILED(m_functions.xrDestroyPassthroughZQ(m_passthrough))) {
        return zdxResult_OperationFailed;
    }
    ForgetObjects();  // the layers have ended with the passthrough object
    return zdxResult_Success;
}

// Makes no runtime calls, and it empties the function table, so whatever is to be destroyed has to
// be destroyed before this.
void AspexMrManager::ForgetObjects() {
    m_geometryInstances.clear();
    m_meshes.clear();
    m_layers.clear();
    m_passthrough = XR_NULL_HANDLE;
    m_camerasRun = false;
    m_functions = {};
    m_state = InitializationState::None;
    m_leavePending = false;
}

void AspexMrManager::DetachCompositor(const Compositor* compositor) {
    const std::lock_guard lock(m_mutex);
    // A compositor that detaches after another has taken its place must not clear the newer one.
    if (compositor != m_compositor.load()) {
        return;
    }
    // With neither, the state is kept, so an initialization that was pending can still finish with
    // the next compositor.
    if (m_passthrough != XR_NULL_HANDLE || m_leavePending) {
        ForgetObjects();
    }
    m_compositor = nullptr;
    m_lastRecenterCount = 0;  // the next compositor counts anew
}

void AspexMrManager::OnVrModeEnter() {
    const std::lock_guard lock(m_mutex);
    // Cleared whatever happens next: if the initialization below fails, Shutdown must not take the
    // state for one left over from an ended session.
    m_leavePending = false;
    if (m_state == InitializationState::Pending) {
        LOG_INFO("[Aspex MR] OnVrModeEnter() attempting to finish initialization.");
        FinishInitialization(true);
    } else if (m_passthrough != XR_NULL_HANDLE) {
        LOG_ERROR("[Aspex MR] OnVrModeEnter() called without matching OnVrModeLeave() call.");
    }
}

// Leaves the state at Pending so that the next OnVrModeEnter creates a new passthrough object.
// Layers, meshes and instances aren't brought back; the engine has to create them again.
void AspexMrManager::OnVrModeLeave() {
    const std::lock_guard lock(m_mutex);
    if (m_passthrough == XR_NULL_HANDLE) {
        return;
    }
    // Whatever the runtime fails to destroy here goes with the session.
    if (DestroyGeometry()) {
        // Layers end before the passthrough object they were created from. If an instance remains,
        // neither is attempted, as what it uses has to remain too.
        for (const PassthroughLayer& layer : m_layers) {
            m_functions.xrDestroyPassthroughLayerZQ(layer.handle);
        }
        m_functions.xrDestroyPassthroughZQ(m_passthrough);
    }
    ForgetObjects();
    // These two must follow ForgetObjects, which sets the state to None and clears the flag.
    m_state = InitializationState::Pending;
    m_leavePending = true;
}

// Empties the function table and nothing else. The state and the recorded handles stay until
// ForgetObjects runs.
void AspexMrManager::OnSessionLost() {
    const std::lock_guard lock(m_mutex);
    m_functions = {};
}

// Pending covers both a first session that is awaited and one that has ended. Failed gives the
// same result whatever the cause was; the cause itself is in the log.
zdxResult AspexMrManager::GetInitializationState() const {
    const std::lock_guard lock(m_mutex);
    switch (m_state) {
        case InitializationState::None: return zdxResult_NotInitialized;
        case InitializationState::Pending: return zdxResult_Pending;
        case InitializationState::Ready: return zdxResult_Success;
        case InitializationState::Failed: return zdxResult_OperationFailed;
    }
    LOG_ERROR("Unexpected initialization state");
    return zdxResult_Failure;
}

// Also true before the first initialization, while it is pending and after it has failed, since
// none of these has a passthrough object.
bool AspexMrManager::IsShutDown() const {
    const std::lock_guard lock(m_mutex);
    return m_passthrough == XR_NULL_HANDLE;
}

}  // namespace Yot::Util
