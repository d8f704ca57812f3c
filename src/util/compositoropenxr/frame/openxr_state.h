#pragma once

#include <array>

#include "util/compositor/frame_state.h"
#include "util/compositoropenxr/runtime/openxr.h"

namespace Yot::Util {

using EyeViews = std::array<XrView, kEyeCount>;

inline constexpr EyeViews kBlankEyeViews{{{XR_TYPE_VIEW}, {XR_TYPE_VIEW}}};

/// What is located for a frame that was not waited for.
inline constexpr XrTime kFallbackDisplayTime = 100'000'000;

struct OpenXRFrameState : FrameState {
    void Reset() override { *this = OpenXRFrameState(); }

    XrFrameState m_xrFrameState{XR_TYPE_FRAME_STATE};
    XrViewState m_xrViewState{XR_TYPE_VIEW_STATE};
    EyeViews m_xrViews = kBlankEyeViews;
    /// As the frame's wait found it. Without it the frame's begin and end do nothing.
    bool m_sessionRunning = false;
    /// The wait kept this frame from the runtime because the session is about to stop.
    bool m_heldBack = false;
    bool m_actionsSynced = false;
    /// The frame that the slot's wait was for, with -1 resolved to the frame that it stood for then.
    int32_t m_waitedFrame = -1;
    /// Which of the runtime's successful waits this is; 0 until the wait has succeeded.
    uint64_t m_waitNumber = 0;
};

}  // namespace Yot::Util
