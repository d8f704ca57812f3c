// For the checks that want as much of the library awake as can be.
#pragma once

#include <zendrix/zendrix.h>

#include <algorithm>

namespace Support {

// Starts everything that has a start of its own, unless it is running. False if any of it is not running afterwards.
inline bool StartFeatures() {
    zdxKeyboardDescription keyboard{};
    const zdxResult results[] = {
        zdx_SetupDistortionWindow3(0),
        zdx_InitializeAspexPassthrough(),
        zdx_GetMixedRealityInitialized() == zdxBool_True ? zdxResult_Success : zdx_InitializeMixedReality(),
        zdx_UpdateExternalCamera(),
        zdx_StartBodyTracking(),
        zdx_StartFaceTracking(),
        zdx_StartEyeTracking(),
        zdx_GetSystemKeyboardDescription(zdxKeyboardQueryFlag_Local, &keyboard),
        zdx_StartKeyboardTracking(keyboard.TrackedKeyboardId),
        zdx_CreateVirtualKeyboard(nullptr),
    };
    return std::all_of(std::begin(results), std::end(results), [](zdxResult result) { return result >= 0; });
}

// Ends those that outlast a shutdown.
inline void StopFeatures() {
    zdx_ShutdownAspexPassthrough();
    zdx_ShutdownMixedReality();
}

}  // namespace Support
