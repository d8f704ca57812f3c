// The ways in which an application loses input focus, and a fixture that loses and regains it.
#pragma once

#include <string>

#include "support/fixture.h"

namespace Support {

struct FocusLoss {
    std::string way;
    void (*lose)();
    void (*regain)();  // null when focus never comes back, and the engine is to shut down
};

// The system menu over the application, the headset taken off, and the session lost.
const std::vector<FocusLoss>& FocusLosses();

class FocusTest : public HeadsetTest {
protected:
    // Loses focus and runs a frame without it.
    void LoseFocus(const FocusLoss& loss);
    // Gives focus back and runs frames until a wait finds it. That frame, m_frameIndex, is not updated yet: the
    // engine's first chance to read is before its update.
    void RegainFocus(const FocusLoss& loss);
    // Updates, begins and ends the frame that was waited for.
    void FinishFrame();
};

}  // namespace Support
