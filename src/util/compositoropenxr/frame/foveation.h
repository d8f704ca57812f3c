#pragma once

#include <zendrix/layers.h>

#include "util/compositoropenxr/runtime/openxr.h"

namespace Yot::Util {

/// The engine's foveation settings, and the runtime's profile that was made from them.
class Foveation {
public:
    struct Settings {
        zdxTiledMultiResLevel level = zdxTiledMultiResLevel_Off;
        zdxBool dynamic = zdxBool_False;
        bool eyeTracked = false;

        bool operator==(const Settings&) const = default;
    };

    XrFoveationProfileZQ Profile() const { return m_foveationProfile; }
    /// Takes the profile over, and destroys the one before.
    void SetProfile(XrFoveationProfileZQ profile);

    Settings settings;

private:
    XrFoveationProfileZQ m_foveationProfile = XR_NULL_HANDLE;
};

}  // namespace Yot::Util
