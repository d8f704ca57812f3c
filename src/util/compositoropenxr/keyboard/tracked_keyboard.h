#pragma once

#include <zendrix/keyboards.h>

#include <atomic>
#include <mutex>

#include "util/compositoropenxr/runtime/openxr.h"

namespace Yot::Util {

/// The space of the physical keyboard, which the runtime tracks for as long as it exists. Any thread may call.
class TrackedKeyboard {
public:
    /// Keeps the space that there is.
    XrResult Start(XrSession session, uint64_t trackedKeyboardId);
    void Stop();

    /// Never waits for the runtime.
    bool IsTracking() const { return m_xrKeyboardSpace != XR_NULL_HANDLE; }

    /// Leaves `state` as it is unless the keyboard is being tracked.
    void Locate(XrSpace baseSpace, double seconds, zdxKeyboardState& state);

private:
    /// Held while the space is created, destroyed or in the runtime's hands.
    std::mutex m_mutex;
    std::atomic<XrSpace> m_xrKeyboardSpace = XR_NULL_HANDLE;
};

}  // namespace Yot::Util
