/*
 * Takes input focus away from a running application in each of the listed ways and gives it back.
 * LoseFocus ends with a whole frame, while RegainFocus stops between a frame's wait and its
 * update, so the test must call FinishFrame to complete that frame.
 */
#include "support/focus.h"

#include "sim/headset/session.h"

namespace Support {
namespace {

bool HasInputFocus() {
    zdxBool focused = zdxBool_False;
    MUST_SUCCEED(zdx_GetAppHasInputFocus(&focused));
    return focused == zdxBool_True;
}

}  // namespace

const std::vector<FocusLoss>& FocusLosses() {
    // Losing the session has no way back, so RegainFocus must not be called with that entry.
    static const std::vector<FocusLoss> losses{
        {"the system menu", [] { Sim::SetFocused(false); }, [] { Sim::SetFocused(true); }},
        {"the headset taken off", Sim::TakeOff, Sim::PutOn},
        {"the session lost", Sim::LoseSession, nullptr},
    };
    return losses;
}

void FocusTest::LoseFocus(const FocusLoss& loss) {
    loss.lose();
    RunFrame();
    ASSERT_FALSE(HasInputFocus()) << loss.way;
}

void FocusTest::RegainFocus(const FocusLoss& loss) {
    constexpr int kMaxFrames = 10;
    loss.regain();
    for (int frame = 0; frame < kMaxFrames; ++frame) {
        // On success the frame is only waited for and m_frameIndex still names it. Otherwise
        // FinishFrame completes it and moves the index on, for up to ten frames.
        MUST_SUCCEED(zdx_WaitToBeginFrame(m_frameIndex));
        if (HasInputFocus()) {
            return;
        }
        FinishFrame();
    }
    FAIL() << "Focus never came back after " << loss.way;
}

void FocusTest::FinishFrame() {
    MUST_SUCCEED(zdx_Update3(zdxStateSource_Frame, m_frameIndex, 0));
    MUST_SUCCEED(zdx_BeginFrame4(m_frameIndex, nullptr));
    MUST_SUCCEED(EndFrame({Submit(m_eyeLayer)}));
}

}  // namespace Support
