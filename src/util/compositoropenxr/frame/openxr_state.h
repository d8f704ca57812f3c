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
    /// A wait has claimed the slot for its frame and is at the runtime, without the slot's lock.
    bool m_waitUnderWay = false;
    /// Which of the successful waits this is, in the order that they succeeded; 0 until the wait has succeeded.
    uint64_t m_waitNumber = 0;
};

/// What a frame step answers: the runtime's result, unless the library answered the step itself, without calling the
/// runtime, because the step is out of the runtime's order. Kept apart from XrResult, so that neither can pass for the
/// other.
struct FrameStepAnswer {
    enum class Own : uint8_t {
        None,
        Refused,    // WrongState
        LeftAlone,  // the older calls' answer to a frame that was never waited for: success, and nothing done
    };
    XrResult result = XR_SUCCESS;
    Own own = Own::None;
};

}  // namespace Yot::Util
