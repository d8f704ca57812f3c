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
    bool m_actionsSynced = false;

    /// The runtime's wait gave the frame its display time. Frames that were not waited for at the runtime have none.
    bool HasDisplayTime() const { return m_xrFrameState.predictedDisplayTime != 0; }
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
