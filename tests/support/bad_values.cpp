/*
 * Starts a session with one good frame, then makes each bad call and checks its result, its log,
 * the headset's violations and the next two frames.
 */
#include "support/bad_values.h"

#include "sim/headset/frame.h"

namespace Support {

void BadValueTest::SetUp() {
    StartSession();
    RunFrame();
}

void BadValueTest::Expect(const BadValue& row) {
    SCOPED_TRACE(row.field);
    // Drops earlier messages, so that an error found below comes from this call.
    m_log.Clear();
    EXPECT_EQ(row.call(), row.expected) << "for " << row.field;
    if (row.expected == zdxResult_InvalidArgument) {
        EXPECT_FALSE(m_log.Errors().empty()) << "nothing was logged for " << row.field;
    }
    for (const Sim::Violation& violation : Sim::TakeViolations()) {
        ADD_FAILURE() << "for " << row.field << " the headset was misused: " << violation.text;
    }

    // The frames after it are whole: each reaches the headset with the eye buffers.
    for (int frame = 0; frame < 2; ++frame) {
        // Read anew for each frame, so a number that rises by exactly one shows that this frame
        // arrived.
        const uint64_t before = Sim::LastFrame().number;
        RunFrame();
        const Sim::Frame after = Sim::LastFrame();
        EXPECT_EQ(after.number, before + 1) << "a frame after " << row.field << " did not reach the headset";
        EXPECT_TRUE(!after.layers.empty() && after.layers.front().type == XR_TYPE_COMPOSITION_LAYER_PROJECTION)
            << "a frame after " << row.field << " came without its eye buffers";
    }
}

}  // namespace Support
