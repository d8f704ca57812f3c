/*
 * Simulates the extension that finds a physical keyboard and gives it a space. The query hands out
 * a description with the keyboard's id, and the space call accepts no other id. Both use the
 * shared TrackedKeyboard state and are refused while it says that keyboards are unsupported.
 */
#include "sim/headset/tracked_keyboard.h"

#include "sim/headset/framework/feature.h"
#include "sim/headset/session.h"
#include "sim/headset/system.h"

namespace Sim {
namespace {

constexpr const char* kKeyboardTracking = "XR_ZQ_keyboard_tracking";

struct TrackedKeyboardSpace : Space {
    // Reads the state each time, so moving the keyboard also moves the spaces that exist already.
    Location Origin(XrTime /*time*/) const override { return State<TrackedKeyboard>().location; }
};

TrackedKeyboard& SupportedKeyboard() {
    Require(State<TrackedKeyboard>().supported, XR_ERROR_FEATURE_UNSUPPORTED, "the system tracks no keyboards");
    return State<TrackedKeyboard>();
}

XrResult QuerySystemTrackedKeyboardZQ(XrSession session, const XrKeyboardTrackingQueryZQ* query,
                                      XrKeyboardDescriptionZQ* description) {
    Get<Session>(session);
    TrackedKeyboard& keyboard = SupportedKeyboard();
    const XrKeyboardTrackingQueryFlagsZQ flags = Checked(query, XR_TYPE_KEYBOARD_TRACKING_QUERY_ZQ).flags;
    // One of the two bits is enough, and flags that fail here are not recorded.
    Require((flags & (XR_KEYBOARD_TRACKING_QUERY_LOCAL_BIT_ZQ | XR_KEYBOARD_TRACKING_QUERY_REMOTE_BIT_ZQ)) != 0,
            "a keyboard query names neither local nor remote keyboards");
    keyboard.lastQueryFlags = flags;
    Checked(description) = keyboard.description;
    return XR_SUCCESS;
}

XrResult CreateKeyboardSpaceZQ(XrSession session, const XrKeyboardSpaceCreateInfoZQ* createInfo, XrSpace* space) {
    Session& parent = Get<Session>(session);
    Checked(createInfo, XR_TYPE_KEYBOARD_SPACE_CREATE_INFO_ZQ);
    Checked(space);
    // SupportedKeyboard runs before the ids are compared, so an unsupported system is reported
    // ahead of an unknown id.
    Require(createInfo->trackedKeyboardId == SupportedKeyboard().description.trackedKeyboardId,
            "the keyboard id is unknown");
    *space = HandleOf(Create<TrackedKeyboardSpace>(&parent));
    return XR_SUCCESS;
}

SIM_FEATURE {
    AddExtension(kKeyboardTracking);
    AddSystemProperties(XR_TYPE_SYSTEM_KEYBOARD_TRACKING_PROPERTIES_ZQ, kKeyboardTracking, [](void* structure) {
        // The same switch that SupportedKeyboard tests, so the property agrees with the calls.
        static_cast<XrSystemKeyboardTrackingPropertiesZQ*>(structure)->supportsKeyboardTracking =
            State<TrackedKeyboard>().supported;
    });
    SIM_ENTRY(QuerySystemTrackedKeyboardZQ, kKeyboardTracking);
    SIM_ENTRY(CreateKeyboardSpaceZQ, kKeyboardTracking);
}

}  // namespace
}  // namespace Sim
