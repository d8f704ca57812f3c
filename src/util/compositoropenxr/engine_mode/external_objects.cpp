// The engine's resolver, instance, session and app space, as the engine reports them.
#include "util/compositoropenxr/compositor_openxr.h"

namespace Yot::Util {
namespace {

/// What the origin is taken to be when the app space is none of the reference spaces.
constexpr zdxTrackingOrigin kUnmatchedOrigin = zdxTrackingOrigin_Floor;

/// The text of the failed-call log of each origin's locate.
const char* LocateCallText(zdxTrackingOrigin origin) {
    switch (origin) {
        case zdxTrackingOrigin_Local: return "xrLocateSpace(appSpace, m_xrLocalSpace, xrTime, &spaceLocation)";
        case zdxTrackingOrigin_View: return "xrLocateSpace(appSpace, m_xrViewSpace, xrTime, &spaceLocation)";
        default: return "xrLocateSpace(appSpace, m_xrStageSpace, xrTime, &spaceLocation)";
    }
}

bool SpacesCoincide(XrSpace appSpace, XrSpace referenceSpace, XrTime xrTime, const char* callText) {
    constexpr float kTolerance = 1e-5f;
    constexpr XrSpaceLocationFlags kValid =
        XR_SPACE_LOCATION_ORIENTATION_VALID_BIT | XR_SPACE_LOCATION_POSITION_VALID_BIT;
    XrSpaceLocation spaceLocation{XR_TYPE_SPACE_LOCATION};
    return XR_SUCCEEDED(CHECK_XR_ERROR_AS(callText, xrLocateSpace(appSpace, referenceSpace, xrTime, &spaceLocation))) &&
           (spaceLocation.locationFlags & kValid) != 0 &&
           PosesNearlyEqual(FromXr(spaceLocation.pose), kIdentityPose, kTolerance);
}

}  // namespace

void CompositorOpenXR::SetExternalXrGetInstanceProcAddr(PFN_xrGetInstanceProcAddr resolver) {
    if (resolver == g_runtime.externalResolver) {
        return;
    }
    LOG_INFO(
        "[CompositorOpenXR::SetExternalXrGetInstanceProcAddr] xrGetInstanceProcAddr set to %p. All OpenXR API Entires "
        "unbound.",
        reinterpret_cast<void*>(resolver));
    UnbindOpenXREntries(g_xr);
    g_runtime.externalResolver = resolver;
}

void CompositorOpenXR::SetExternalXrInstance(XrInstance instance) {
    g_runtime.externalInstance = instance;
    g_runtime.externalSession = XR_NULL_HANDLE;
    if (instance != XR_NULL_HANDLE && g_runtime.externalResolver != nullptr) {
        // The table may still be bound through the loader, for a compositor of the library's own mode.
        if (g_xr.xrGetInstanceProcAddr != g_runtime.externalResolver) {
            SetOpenXRResolver(g_xr, g_runtime.externalResolver);
        }
        BindOpenXRCoreEntries(g_xr, instance);
    }
}

void CompositorOpenXR::SetExternalXrSession(XrSession session) {
    g_runtime.externalSession = session;
}

void CompositorOpenXR::AbandonXrObjects() const {
    LOG_ERROR("The engine did not report the end of its session or instance. Leaving their objects to the runtime.");
    UnbindOpenXREntries(g_xr);
    if (const auto manager = GetPassthroughManager()) {
        manager->OnSessionLost();
    }
}

void CompositorOpenXR::OnExternalSessionCreate() {
    if (m_xrSession == g_runtime.externalSession) {
        return;
    }
    if (m_xrSession != XR_NULL_HANDLE) {
        AbandonXrObjects();
        OnExternalSessionDestroy();
        BindOpenXRCoreEntries(g_xr, m_xrInstance);
        BindOpenXRExtensionEntries(g_xr, m_xrInstance);
    }
    CreateXrSession();
}

void CompositorOpenXR::OnExternalSessionDestroy() {
    // An engine need not stop its session before it destroys it, and the next one starts out idle.
    m_isSessionRunning = false;
    m_isSessionVisible = false;
    m_inputFocus.Lose();
    if (m_sessionWithActionSet == m_xrSession) {
        m_sessionWithActionSet = XR_NULL_HANDLE;
    }
    DestroyXrSession();
}

void CompositorOpenXR::OnExternalSessionStateChange(XrSessionState newState) {
    EnterSessionState(newState);
}

void CompositorOpenXR::SetExternalXrAppSpace(XrSpace appSpace) {
    {
        // The engine may destroy the old space as soon as this returns.
        const auto composition = LockComposition();
        m_xrAppSpace = appSpace;
    }
    const zdxTrackingOrigin origin = MatchTrackingOrigin(appSpace);
    if (m_trackingOrigin.exchange(origin) != origin) {
        LOG_INFO("Update current TrackingOrigin to %d", origin);
    }
}

zdxTrackingOrigin CompositorOpenXR::MatchTrackingOrigin(XrSpace appSpace) const {
    XrTime xrTime = ToXrTime(GetTimeInSeconds());
    if (xrTime <= 0) {
        // The engine did not enable the runtime's clock, and no runtime accepts a time of 0.
        xrTime = std::max(GetPredictedDisplayXrTime().value_or(0), kFallbackDisplayTime);
    }
    for (const zdxTrackingOrigin origin : {zdxTrackingOrigin_Local, zdxTrackingOrigin_View, zdxTrackingOrigin_Floor}) {
        if (SpacesCoincide(appSpace, GetOriginSpace(origin).value_or(XR_NULL_HANDLE), xrTime, LocateCallText(origin))) {
            return origin;
        }
    }
    LOG_ERROR("CompositorOpenXR::SetExternalXrAppSpace: Unable to match appSpace to a TrackingOrigin");
    return kUnmatchedOrigin;
}

}  // namespace Yot::Util
