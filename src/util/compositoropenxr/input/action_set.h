#pragma once

#include <array>
#include <vector>

#include "util/compositoropenxr/input/action_table.h"

namespace Yot::Util {

inline constexpr const char* kStandardProfile = "/interaction_profiles/velmora/vextal_controller";
inline constexpr const char* kProProfile = "/interaction_profiles/quorvel/vextal_controller_pro";

/// The library's one action set, with its actions and paths. What the runtime refuses or does not offer stays null, and
/// is left out of the bindings and the reads. It does not change between Create and Destroy, so any thread may use it.
class ActionSet {
public:
    using Bindings = std::vector<XrActionSuggestedBinding>;

    void Create(XrInstance instance);
    /// Must come before the instance's end.
    void Destroy();

    XrActionSet Handle() const { return m_xrActionSet; }
    XrAction Action(ActionId id) const { return m_actions[id].handle; }
    XrPath SubactionPath(zdxHand hand) const { return m_xrHandSubactionPath[hand]; }
    XrPath StandardProfilePath() const { return m_standardProfilePath; }
    /// Null without the pro controller's extension.
    XrPath ProProfilePath() const { return m_proProfilePath; }

    Bindings BuildStandardProfileBindings() const;
    /// The standard ones, and then what the pro controller adds.
    Bindings BuildProProfileBindings() const;
    /// For the library's own instance. An engine that owns the instance suggests for both.
    void SuggestBindings() const;

    /// Adds the inputs of these groups, as last synced, to `state`: first the left hand's and then the right's.
    void Read(XrSession session, ActionGroups groups, zdxControllerState5& state) const;

private:
    struct CreatedAction {
        XrAction handle = XR_NULL_HANDLE;
        XrPath paths[zdxHand_Count]{};
    };

    /// A failure is logged with `describe()`, the text of the call as it reads where the path is made.
    template <class Describe>
    XrPath ToPath(const char* text, Describe describe) const;
    void CreatePaths(ActionGroups groups);
    XrAction CreateAction(const ActionInfo& info) const;
    void AppendBindings(ActionGroups groups, Bindings& bindings) const;
    /// `call` is the text that a failure is logged with.
    void Suggest(XrPath profile, const Bindings& bindings, const char* call) const;

    XrInstance m_xrInstance = XR_NULL_HANDLE;
    XrActionSet m_xrActionSet = XR_NULL_HANDLE;
    XrPath m_standardProfilePath = XR_NULL_PATH;
    XrPath m_proProfilePath = XR_NULL_PATH;
    XrPath m_xrHandSubactionPath[zdxHand_Count]{};
    std::array<CreatedAction, kActionCount> m_actions;
};

}  // namespace Yot::Util
