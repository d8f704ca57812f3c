// Puts the library's action set and bindings beside the engine's. OpenXR keeps one suggestion for each profile and one
// attachment for each session, and a sync deactivates the sets that it leaves out, so each call must carry both.
#include "util/base/inline_vector.h"
#include "util/base/text.h"
#include "util/compositoropenxr/compositor_openxr.h"

namespace Yot::Util {
namespace {

/// For an engine's 16 and the library's one.
constexpr size_t kInlineActionSetCount = 17;

// Takes the profile apart from the engine's record, so the same engine bindings can be suggested
// again under another profile path. Everything else but the binding list is carried over from that
// record, its next chain included.
XrResult SuggestCombined(XrInstance instance, const XrInteractionProfileSuggestedBinding& original, XrPath profile,
                         const ActionSet::Bindings& extra) {
    // The engine's array is const, so its bindings are copied and the library's go after them: 20
    // from the engine and 6 extra make one suggestion of 26.
    ActionSet::Bindings bindings(original.suggestedBindings,
                                 original.suggestedBindings + original.countSuggestedBindings);
    bindings.insert(bindings.end(), extra.begin(), extra.end());
    LOG_DEBUG("Combine XrInteractionProfileSuggestedBinding: origin %d, extra %d, final %d",
              static_cast<int>(original.countSuggestedBindings), static_cast<int>(extra.size()),
              static_cast<int>(bindings.size()));
    // Built only after the insert, which may move the vector's storage and would leave an earlier
    // data() pointer dangling.
    const XrInteractionProfileSuggestedBinding combinedSuggestedBindings{
        original.type, original.next, profile, static_cast<uint32_t>(bindings.size()), bindings.data()};
    return CHECK_XR(xrSuggestInteractionProfileBindings(instance, &combinedSuggestedBindings));
}

}  // namespace

// Any profile but the standard one is forwarded as the engine wrote it. The standard one goes out
// with the library's bindings added, and a second time under the pro profile's path when there is
// one.
XrResult CompositorOpenXR::SuggestEngineBindings(XrInstance instance,
                                                 const XrInteractionProfileSuggestedBinding* suggestedBindings) const {
    const XrPath profile = suggestedBindings->interactionProfile;
    char buffer[XR_MAX_PATH_LENGTH]{};
    uint32_t pathSize = 0;
    if (XR_FAILED(CHECK_XR_AS(
            "xrPathToString(instance, m_external_InteractionProfile, XR_MAX_PATH_LENGTH, &pathSize, buffer)",
            xrPathToString(instance, profile, XR_MAX_PATH_LENGTH, &pathSize, buffer)))) {
        return XR_ERROR_PATH_INVALID;
    }
    const std::string profileName(FieldText(buffer));
    LOG_DEBUG("Interfaction Profile: %s", profileName.c_str());
    // Compared as text because an XrPath is a number that has meaning only within its own
    // instance.
    if (profileName != kStandardProfile) {
        return CHECK_XR(xrSuggestInteractionProfileBindings(instance, suggestedBindings));
    }

    const XrResult result =
        SuggestCombined(instance, *suggestedBindings, profile, m_actionSet.BuildStandardProfileBindings());
    // A refused standard suggestion ends the call here, so the pro profile is tried only after the
    // standard one was accepted.
    if (XR_FAILED(result) || m_actionSet.ProProfilePath() == XR_NULL_PATH) {
        return result;
    }
    LOG_DEBUG(
        "Vextal controller interaction profile used but vextal pro is supported. Creating bindings for vextal pro "
        "interaction profile.");
    // This result is what the engine sees: a failure here is returned even though the standard
    // suggestion already stands.
    return SuggestCombined(instance, *suggestedBindings, m_actionSet.ProProfilePath(),
                           m_actionSet.BuildProProfileBindings());
}

XrResult CompositorOpenXR::AttachEngineActionSets(XrSession session, const XrSessionActionSetsAttachInfo& attachInfo) {
    std::vector<XrActionSet> actionSets(attachInfo.actionSets, attachInfo.actionSets + attachInfo.countActionSets);
    for (XrActionSet actionSet : actionSets) {
        LOG_DEBUG("  ... actionSet original %p", static_cast<void*>(actionSet));
    }
    XrActionSet extra = m_actionSet.Handle();
    if (extra != XR_NULL_HANDLE) {
        LOG_DEBUG("  ... actionSet extra %p", static_cast<void*>(extra));
        // Without a library action set, the engine's sets are attached alone and the session is
        // not recorded below.
        actionSets.push_back(extra);
    }

    const XrSessionActionSetsAttachInfo newAttachInfo{attachInfo.type, attachInfo.next,
                                                      static_cast<uint32_t>(actionSets.size()), actionSets.data()};
    const XrResult result = CHECK_XR(xrAttachSessionActionSets(session, &newAttachInfo));
    // SyncEngineActions adds the library's set only for the session stored here, so it must be
    // recorded only once the attach has succeeded.
    if (XR_SUCCEEDED(result) && extra != XR_NULL_HANDLE) {
        m_sessionWithActionSet = session;
    }
    return result;
}

XrResult CompositorOpenXR::SyncEngineActions(XrSession session, const XrActionsSyncInfo& syncInfo) const {
    InlineVector<XrActiveActionSet, kInlineActionSetCount> activeSets;
    activeSets.assign(syncInfo.activeActionSets, syncInfo.activeActionSets + syncInfo.countActiveActionSets);
    // A set that is not attached would fail the call, and with it the engine's own input.
    if (session == m_sessionWithActionSet) {
        // A null subaction path puts no limit on the set, so it is active for whatever subaction
        // paths its actions have. An engine that syncs 2 sets thus sends 3.
        activeSets.push_back({m_actionSet.Handle(), XR_NULL_PATH});
    }
    const XrActionsSyncInfo newSyncInfo{syncInfo.type, syncInfo.next, static_cast<uint32_t>(activeSets.size()),
                                        activeSets.data()};
    return CHECK_XR(xrSyncActions(session, &newSyncInfo));
}

}  // namespace Yot::Util
