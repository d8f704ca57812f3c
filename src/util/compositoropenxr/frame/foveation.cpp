/*
 * Keeps the foveation settings and the runtime profile made from them in step, and applies that
 * profile to the colour swapchains of the eye layers. A setter takes the foveation lock, builds
 * the complete new settings and, if they differ, has a new profile created, which stores profile
 * and settings together. Applying the profile is a separate step: at once without eye tracking,
 * otherwise when eye tracking is next set. The getters answer from the stored settings or the
 * capabilities, except for the gaze centre, which is asked of the runtime.
 */
#include <cstring>

#include "util/base/answer.h"
#include "util/base/checks.h"
#include "util/compositoropenxr/frame/layer.h"

namespace Yot::Util {
namespace {

// The runtime's scale ends at high, so the two top levels give the same profile. The settings keep
// the level as it was asked for, so a step from High to Highest still counts as a change and
// GetTiledMultiResLevel reports Highest.
XrFoveationLevelZQ ToFoveationLevel(zdxTiledMultiResLevel level) {
    switch (level) {
        case zdxTiledMultiResLevel_Off: return XR_FOVEATION_LEVEL_NONE_ZQ;
        case zdxTiledMultiResLevel_Low: return XR_FOVEATION_LEVEL_LOW_ZQ;
        case zdxTiledMultiResLevel_Medium: return XR_FOVEATION_LEVEL_MEDIUM_ZQ;
        case zdxTiledMultiResLevel_High:
        case zdxTiledMultiResLevel_Highest: return XR_FOVEATION_LEVEL_HIGH_ZQ;
        default: LOG_DEBUG("Invalid zdxTiledMultiResLevel %d", level); return XR_FOVEATION_LEVEL_NONE_ZQ;
    }
}

}  // namespace

// Takes ownership of the handle and destroys the one held before, so the argument must not be the
// handle already held. Passing XR_NULL_HANDLE just lets the old profile go. The new handle is
// stored even if the destroy call fails.
void Foveation::SetProfile(XrFoveationProfileZQ profile) {
    if (m_foveationProfile != XR_NULL_HANDLE) {
        CHECK_XR_ERROR(xrDestroyFoveationProfileZQ(m_foveationProfile));
    }
    m_foveationProfile = profile;
}

// Does not depend on the extension. Whether a profile can really be made is checked in
// CreateFoveationProfile.
zdxResult CompositorOpenXR::GetTiledMultiResSupported(zdxBool* supported) const {
    return Answer(supported, zdxBool_True);
}

zdxResult CompositorOpenXR::GetTiledMultiResLevel(zdxTiledMultiResLevel* level) const {
    return Answer(level, m_foveation.Lock()->settings.level);
}

zdxResult CompositorOpenXR::GetTiledMultiResDynamic(zdxBool* dynamic) const {
    return Answer(dynamic, m_foveation.Lock()->settings.dynamic);
}

zdxResult CompositorOpenXR::GetFoveationEyeTrackedSupported(zdxBool* supported) const {
    return Answer(supported, m_capabilities.eyeTrackedFoveation);
}

zdxResult CompositorOpenXR::GetFoveationEyeTracked(zdxBool* enabled) const {
    if (enabled == nullptr) {
        LOG_ERROR("GetFoveationEyeTracked() failed: null pointer");
    }
    return Answer(enabled, m_foveation.Lock()->settings.eyeTracked);
}

zdxResult CompositorOpenXR::SetTiledMultiResLevel(zdxTiledMultiResLevel level) {
    // Held until the return, so that reading the other two settings, creating the profile and
    // storing it are one step to other threads.
    const auto foveation = m_foveation.Lock();
    return ChangeFoveation(*foveation, {level, foveation->settings.dynamic, foveation->settings.eyeTracked});
}

zdxResult CompositorOpenXR::SetTiledMultiResDynamic(zdxBool dynamic) {
    const auto foveation = m_foveation.Lock();
    // Stored as true or false, so that a true of another value does not count as a change.
    const zdxBool setting = IsTrue(dynamic) ? zdxBool_True : zdxBool_False;
    return ChangeFoveation(*foveation, {foveation->settings.level, setting, foveation->settings.eyeTracked});
}

// The caller must hold the foveation lock. Every failure to create a profile comes back as
// zdxResult_OperationFailed, whereas SetFoveationEyeTracked passes the more exact code on.
zdxResult CompositorOpenXR::ChangeFoveation(Foveation& foveation, const Foveation::Settings& settings) {
    // An engine may set the same level each frame; without this check each call would destroy and
    // recreate the profile and update the swapchains.
    if (settings == foveation.settings) {
        return zdxResult_Success;
    }
    if (CreateFoveationProfile(foveation, settings) < 0) {
        return zdxResult_OperationFailed;
    }
    // With eye tracking, the engine's next SetFoveationEyeTracked applies the profile.
    return settings.eyeTracked ? zdxResult_Success : UpdateFoveationProfile(foveation);
}

// Also serves as the apply step for changes made while eye tracking is on. If the level goes from
// Low to High then, ChangeFoveation only creates the profile; the next call here with true finds
// the settings equal, skips the creation and still updates the swapchains.
zdxResult CompositorOpenXR::SetFoveationEyeTracked(zdxBool enabled) {
    const auto foveation = m_foveation.Lock();
    Foveation::Settings settings = foveation->settings;
    settings.eyeTracked = IsTrue(enabled);
    if (settings != foveation->settings) {
        if (const zdxResult result = CreateFoveationProfile(*foveation, settings); result < 0) {
            return result;
        }
    } else if (!settings.eyeTracked) {
        // Off and unchanged leaves nothing pending, since ChangeFoveation applies its profiles
        // itself when eye tracking is off.
        return zdxResult_Success;
    }
    return UpdateFoveationProfile(*foveation);
}

zdxResult CompositorOpenXR::GetFoveationEyeTrackedCenter(float* center) const {
    if (center == nullptr) {
        return zdxResult_InvalidArgument;
    }
    // The lock is a temporary that ends with this condition, so it is not held during the runtime
    // call below.
    if (!m_foveation.Lock()->settings.eyeTracked) {
        LOG_ERROR(
            "GetFoveationEyeTrackedCenter() failed: eye tracked foveation not in use: "
            "XR_CORVANE_foveation_eye_tracked extension %d, supported %d, enabled %d",
            IsAvailable(Extension::CORVANE_foveation_eye_tracked), m_capabilities.eyeTrackedFoveation, 0);
        return zdxResult_WrongState;
    }
    if (m_xrSession == XR_NULL_HANDLE) {
        return zdxResult_WrongState;  // the engine's session has gone: a wrong state, not a failed runtime call
    }
    XrFoveationEyeTrackedStateCORVANE state;
    if (const XrResult result = CHECK_XR(xrGetFoveationEyeTrackedStateCORVANE(m_xrSession, &state));
        XR_FAILED(result)) {
        LOG_ERROR("GetFoveationEyeTrackedCenter() failed: %s", ToXrResultString(result));
        return zdxResult_OperationFailed;
    }
    // The call can succeed while the runtime has no valid centres. The caller's buffer is then
    // left untouched.
    if ((state.flags & XR_FOVEATION_EYE_TRACKED_STATE_VALID_BIT_CORVANE) == 0) {
        return zdxResult_DataUnavailable;
    }
    // Copies the whole centres array, so the caller's buffer must have room for
    // sizeof(state.centers) bytes.
    std::memcpy(center, state.centers, sizeof(state.centers));
    return zdxResult_Success;
}

// Profile and settings are replaced only after the runtime has made the new profile. On each
// failure path the old pair stays as it was, and a repeated request still counts as a change and
// is tried again.
zdxResult CompositorOpenXR::CreateFoveationProfile(Foveation& foveation, const Foveation::Settings& settings) const {
    if (!IsAvailable(Extension::ZQ_foveation)) {
        LOG_ERROR("CreateFoveationProfile() failed: required extensions not enabled: XR_ZQ_foveation %d", 0);
        return zdxResult_WrongState;
    }
    if (settings.eyeTracked && !m_capabilities.eyeTrackedFoveation) {
        LOG_ERROR(
            "CreateFoveationProfile() failed: eye tracked foveation not supported: "
            "XR_CORVANE_foveation_eye_tracked extension %d, system property %d",
            IsAvailable(Extension::CORVANE_foveation_eye_tracked), 0);
        return zdxResult_WrongState;
    }
    // Until the first layer brings the device there is no session. The dispatch table would refuse the call as a failed
    // one; this is a wrong state instead, and says why.
    if (m_xrSession == XR_NULL_HANDLE) {
        LOG_ERROR("CreateFoveationProfile() failed: there is no session yet");
        return zdxResult_WrongState;
    }

    // The create infos form a chain, from profileCreateInfo to level and, with eye tracking, on to
    // this record. They are linked by address, so all three must live until the create call
    // returns.
    const XrFoveationEyeTrackedProfileCreateInfoCORVANE eyeTracked;
    const XrFoveationLevelProfileCreateInfoZQ level{.next = settings.eyeTracked ? &eyeTracked : nullptr,
                                                    .level = ToFoveationLevel(settings.level),
                                                    .dynamic = ToXrBool(settings.dynamic)};
    const XrFoveationProfileCreateInfoZQ profileCreateInfo{.next = &level};
    XrFoveationProfileZQ profile = XR_NULL_HANDLE;
    if (XR_FAILED(CHECK_XR_ERROR_AS("xrCreateFoveationProfileZQ(m_xrSession, &profileCreateInfo, &m_foveationProfile)",
                                    xrCreateFoveationProfileZQ(m_xrSession, &profileCreateInfo, &profile)))) {
        return zdxResult_OperationFailed;
    }
    foveation.SetProfile(profile);
    foveation.settings = settings;
    return zdxResult_Success;
}

// Reaches only the layers registered at this moment. A swapchain that refuses the update is
// logged, the loop goes on to the others, and the result is still success.
zdxResult CompositorOpenXR::UpdateFoveationProfile(const Foveation& foveation) {
    if (!IsAvailable(Extension::ZQ_foveation) || !IsAvailable(Extension::ZQ_swapchain_update_state)) {
        LOG_ERROR(
            "UpdateFoveationProfile() failed: required extensions not enabled: "
            "XR_ZQ_foveation %d, XR_ZQ_swapchain_update_state %d",
            IsAvailable(Extension::ZQ_foveation), IsAvailable(Extension::ZQ_swapchain_update_state));
        return zdxResult_WrongState;
    }
    if (foveation.Profile() == XR_NULL_HANDLE) {
        return zdxResult_Success;
    }

    const XrSwapchainStateFoveationZQ state{.profile = foveation.Profile()};
    const auto* foveationUpdateState = reinterpret_cast<const XrSwapchainStateBaseHeaderZQ*>(&state);
    // The setters come here with the foveation lock held, so the order is foveation first, then
    // layers. Code that needs both must keep to it, or two threads could block each other.
    const auto registry = m_layers.Lock();
    for (const auto& [layerId, layer] : registry->layers) {
        // The shape test sits in the loop condition, so a layer of any other shape is passed over
        // without a single turn.
        for (int32_t eye = 0; eye < kEyeCount && layer->m_desc.Shape == zdxShape_EyeFov; ++eye) {
            // An eye without a colour swapchain gives a null handle and is skipped.
            if (XrSwapchain swapchain = static_cast<const Layer&>(*layer).ColorSwapchain(eye)) {
                CHECK_XR_ERROR_AS(
                    "xrUpdateSwapchainZQ(swapchain, (const XrSwapchainStateBaseHeaderZQ*)&foveationUpdateState)",
                    xrUpdateSwapchainZQ(swapchain, foveationUpdateState));
            }
        }
    }
    return zdxResult_Success;
}

}  // namespace Yot::Util
