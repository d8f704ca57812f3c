/*
 * Keeps foveation settings in profile objects and copies them into a swapchain's report when the
 * application applies a profile. The structures chained to the create info decide what a profile
 * holds. A swapchain update carries either a foveation profile or a Vulkan sampler state, told
 * apart by the structure's type, and the getter here reads back only the sampler state. The
 * centres of eye-tracked foveation come from the Foveation state, whatever profiles exist.
 */
#include "sim/headset/foveation.h"

#include "sim/headset/framework/feature.h"
#include "sim/headset/session.h"
#include "sim/headset/system.h"

namespace Sim {
namespace {

constexpr const char* kFoveation = "XR_ZQ_foveation";
constexpr const char* kEyeTracked = "XR_CORVANE_foveation_eye_tracked";
constexpr const char* kUpdateState = "XR_ZQ_swapchain_update_state";

struct FoveationProfile : Object {
    using Handle = XrFoveationProfileZQ;
    static constexpr const char* kKind = "XrFoveationProfileZQ";

    FoveationSettings settings;
};

XrResult CreateFoveationProfileZQ(XrSession session, const XrFoveationProfileCreateInfoZQ* createInfo,
                                  XrFoveationProfileZQ* handle) {
    Session& parent = Get<Session>(session);
    const void* chain = Checked(createInfo, XR_TYPE_FOVEATION_PROFILE_CREATE_INFO_ZQ).next;
    Checked(handle);
    FoveationSettings settings;
    if (const auto* level = FindInChain<const XrFoveationLevelProfileCreateInfoZQ>(
            chain, XR_TYPE_FOVEATION_LEVEL_PROFILE_CREATE_INFO_ZQ)) {
        // The dynamic flag is an integer, so a value such as 2 has to be refused here; the
        // comparison below would quietly take it for false.
        Require(level->level <= XR_FOVEATION_LEVEL_HIGH_ZQ && level->dynamic <= XR_TRUE,
                "the level or the dynamic flag is unknown");
        settings = {level->level, level->verticalOffset, level->dynamic == XR_TRUE};
    }
    // The structure's presence alone switches eye tracking on, and nothing in it is read. This
    // must follow the level, whose assignment replaces the settings as a whole.
    settings.eyeTracked =
        FindInChain<const void>(chain, XR_TYPE_FOVEATION_EYE_TRACKED_PROFILE_CREATE_INFO_CORVANE) != nullptr;
    // A profile that does not ask for eye tracking passes whatever the extension and the system
    // say. The check precedes Create, so that a refusal leaves neither a profile nor a changed
    // lastCreated.
    Require(!settings.eyeTracked || (IsEnabled(kEyeTracked) && State<Foveation>().supportsEyeTracking),
            XR_ERROR_FEATURE_UNSUPPORTED, "foveation cannot follow the eyes");

    auto& profile = Create<FoveationProfile>(&parent);
    profile.settings = settings;
    State<Foveation>().lastCreated = settings;
    *handle = HandleOf(profile);
    return XR_SUCCESS;
}

constexpr auto DestroyFoveationProfileZQ = DestroyHandle<FoveationProfile>;

XrResult GetFoveationEyeTrackedStateCORVANE(XrSession session, XrFoveationEyeTrackedStateCORVANE* state) {
    Get<Session>(session);
    // Without centres the call still succeeds, but the valid bit stays clear and the caller's
    // centers are left as they were.
    Checked(state, XR_TYPE_FOVEATION_EYE_TRACKED_STATE_CORVANE).flags = 0;
    if (const auto& centers = State<Foveation>().centers) {
        std::copy(centers->begin(), centers->end(), state->centers);
        state->flags = XR_FOVEATION_EYE_TRACKED_STATE_VALID_BIT_CORVANE;
    }
    return XR_SUCCESS;
}

void CheckSamplerState(const Swapchain& swapchain, const XrSwapchainStateBaseHeaderZQ* state) {
    Checked(state, XR_TYPE_SWAPCHAIN_STATE_SAMPLER_VULKAN_ZQ);
    Require(swapchain.imageStructureType == XR_TYPE_SWAPCHAIN_IMAGE_VULKAN_KHR, "only Vulkan has sampler state");
}

XrResult UpdateSwapchainZQ(XrSwapchain handle, const XrSwapchainStateBaseHeaderZQ* state) {
    Swapchain& swapchain = Get<Swapchain>(handle);
    if (Checked(state).type == XR_TYPE_SWAPCHAIN_STATE_FOVEATION_ZQ) {
        const XrFoveationProfileZQ profile = reinterpret_cast<const XrSwapchainStateFoveationZQ*>(state)->profile;
        // A copy of the settings, so the report does not depend on how long the profile lives.
        swapchain.report.foveation = Get<FoveationProfile>(profile).settings;
    } else {
        // Every type other than foveation ends up here, so an unknown one is refused before the
        // cast below and before the report changes.
        CheckSamplerState(swapchain, state);
        swapchain.report.sampler = *reinterpret_cast<const XrSwapchainStateSamplerVulkanZQ*>(state);
    }
    return XR_SUCCESS;
}

XrResult GetSwapchainStateZQ(XrSwapchain handle, XrSwapchainStateBaseHeaderZQ* state) {
    const Swapchain& swapchain = Get<Swapchain>(handle);
    CheckSamplerState(swapchain, state);
    XrSwapchainStateSamplerVulkanZQ sampler = swapchain.report.sampler;
    // The stored sampler still holds the next pointer of the update that set it. The caller's own
    // replaces it before the whole structure is written back, or the caller's chain would be lost.
    sampler.next = state->next;
    *reinterpret_cast<XrSwapchainStateSamplerVulkanZQ*>(state) = sampler;
    return XR_SUCCESS;
}

SIM_FEATURE {
    for (const char* extension : {kFoveation, kEyeTracked, kUpdateState, "XR_ZQ_foveation_configuration",
                                  "XR_ZQ_foveation_vulkan", "XR_ZQ_swapchain_update_state_vulkan"}) {
        AddExtension(extension);
    }
    AddSystemProperties(XR_TYPE_SYSTEM_FOVEATION_EYE_TRACKED_PROPERTIES_CORVANE, kEyeTracked, [](void* structure) {
        static_cast<XrSystemFoveationEyeTrackedPropertiesCORVANE*>(structure)->supportsFoveationEyeTracked =
            State<Foveation>().supportsEyeTracking;
    });
    SIM_ENTRY(CreateFoveationProfileZQ, kFoveation);
    SIM_ENTRY(DestroyFoveationProfileZQ, kFoveation);
    SIM_ENTRY(GetFoveationEyeTrackedStateCORVANE, kEyeTracked);
    SIM_ENTRY(UpdateSwapchainZQ, kUpdateState);
    SIM_ENTRY(GetSwapchainStateZQ, kUpdateState);
}

}  // namespace
}  // namespace Sim
