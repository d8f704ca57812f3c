// The physical keyboard that the headset tracks.
#include "util/compositoropenxr/compositor_openxr.h"
#include "util/compositoropenxr/runtime/preconditions.h"

namespace Yot::Util {

// Finds the physical keyboard, starts and stops the space that follows it, and reports its pose.
// GetSystemKeyboardDescription records the id of a keyboard that exists, and StartKeyboardTracking
// accepts only recorded ids before it creates the space. While that space runs,
// UpdateKeyboardTracking writes the pose into a frame's state, and GetKeyboardState reads it from
// there without asking the runtime. This test guards the query and the start, which need both the
// capability and a session.
bool CompositorOpenXR::CanTrackKeyboard() const {
    return m_capabilities.keyboardTracking && m_xrSession != XR_NULL_HANDLE;
}

zdxResult CompositorOpenXR::StartKeyboardTracking(uint64_t keyboardId) {
    if (!CanTrackKeyboard()) {
        return zdxResult_Failure;
    }
    if (m_xrKeyboardSpace.IsRunning()) {
        return zdxResult_Success;  // the runtime is not asked, so the id does not matter
    }
    // OpenXR forbids an id that no description gave. The engine may know it without having asked through the
    // library, so the library asks once itself before it refuses one.
    RETURN_IF_REFUSED(Preconditions().Field("trackedKeyboardId", [&] {
        // The description is thrown away; the query is made because it records the id it finds.
        // With id 7 not yet known, the first Contains fails, the query may add 7, and the second
        // Contains then passes. It repeats the flags of the last query.
        zdxKeyboardDescription description;
        return m_keyboardIds.Contains(keyboardId) ||
               (GetSystemKeyboardDescription(m_keyboardQueryFlags, &description) >= 0 &&
                m_keyboardIds.Contains(keyboardId));
    }));
    const XrKeyboardSpaceCreateInfoZQ createInfo{.trackedKeyboardId = keyboardId};
    const XrResult result = m_xrKeyboardSpace.Start([&](XrSpace& space) {
        return CHECK_XR_AS("xrCreateKeyboardSpaceZQ(m_xrSession, &createInfo, &m_xrKeyboardSpace)",
                           xrCreateKeyboardSpaceZQ(m_xrSession, &createInfo, &space));
    });
    return ToResult(result, zdxResult_Failure);
}

// Succeeds even when no keyboard is being tracked.
zdxResult CompositorOpenXR::StopKeyboardTracking() {
    m_xrKeyboardSpace.Stop(
        [](XrSpace space) { return CHECK_XR_AS("xrDestroySpace(m_xrKeyboardSpace)", xrDestroySpace(space)); });
    return zdxResult_Success;
}

void CompositorOpenXR::UpdateKeyboardTracking(XrTime displayTime, OpenXRState& state) {
    // Kept in a local for the whole function, so that the space stays in use while the runtime
    // locates it.
    const auto space = m_xrKeyboardSpace.Use();
    if (*space == XR_NULL_HANDLE) {
        return;
    }
    XrSpaceLocation location{XR_TYPE_SPACE_LOCATION};
    if (XR_FAILED(CHECK_XR_AS(
            "xrLocateSpace(m_xrKeyboardSpace, m_xrAppSpace, ToXrTime(outState.m_predictedDisplayTime), &location)",
            xrLocateSpace(*space, m_xrAppSpace, displayTime, &location)))) {
        // Clears the flags, so a failed call is reported as a keyboard that is neither active,
        // valid nor tracked, and no half-written pose gets through.
        location = {};
    }
    const NodeFlags flags = ToNodeFlags(location.locationFlags);
    // Active asks for valid values, not tracked ones, so a pose that the runtime merely infers
    // still counts.
    state.m_keyboardState = {.IsActive = flags.orientationValid && flags.positionValid,
                             .OrientationValid = flags.orientationValid,
                             .PositionValid = flags.positionValid,
                             .OrientationTracked = flags.orientationTracked,
                             .PositionTracked = flags.positionTracked,
                             .PoseState = RestingPoseState(FromXr(location.pose), state.m_predictedDisplayTime),
                             .Parameters = {0, 1, 0, 1}};
}

zdxResult CompositorOpenXR::GetKeyboardState(zdxStateSource source, int32_t frameIndex, zdxKeyboardState* state) {
    // Without this, a frame's leftover state would be given out after tracking has stopped.
    if (!m_xrKeyboardSpace.IsRunning()) {
        return zdxResult_WrongState;
    }
    *state = GetFrameState(source, frameIndex)->m_keyboardState;
    return zdxResult_Success;
}

zdxResult CompositorOpenXR::GetSystemKeyboardDescription(uint32_t queryFlags, zdxKeyboardDescription* description) {
    if (!CanTrackKeyboard()) {
        return zdxResult_Failure;
    }
    // The runtime takes a query only if it names where to look: for the keyboards of this system, or remote ones.
    RETURN_IF_REFUSED(Preconditions().Field("queryFlags", [&] {
        return (queryFlags & (XR_KEYBOARD_TRACKING_QUERY_LOCAL_BIT_ZQ | XR_KEYBOARD_TRACKING_QUERY_REMOTE_BIT_ZQ)) != 0;
    }));
    *description = {};
    // Remembered before the runtime answers, so even a failed query sets the flags that
    // StartKeyboardTracking uses for its own.
    m_keyboardQueryFlags = queryFlags;
    const XrKeyboardTrackingQueryZQ queryInfo{.flags = queryFlags};
    XrKeyboardDescriptionZQ desc;
    if (XR_FAILED(CHECK_XR(xrQuerySystemTrackedKeyboardZQ(m_xrSession, &queryInfo, &desc)))) {
        return zdxResult_Failure;
    }
    // With no keyboard there the call still succeeds, and the description stays all zeros.
    if ((desc.flags & XR_KEYBOARD_TRACKING_EXISTS_BIT_ZQ) != 0) {
        // The copy runs over the whole source array, so the target must be just as large.
        static_assert(sizeof(description->Name) == sizeof(desc.name));
        std::ranges::copy(desc.name, description->Name);
        description->TrackedKeyboardId = desc.trackedKeyboardId;
        m_keyboardIds.Add(desc.trackedKeyboardId);
        description->Dimensions = FromXr(desc.size);
        description->KeyboardFlags = static_cast<zdxKeyboardFlags>(desc.flags);
        description->PresentationFlags = zdxKeyboardPresentationFlag_All;
    }
    return zdxResult_Success;
}

}  // namespace Yot::Util
