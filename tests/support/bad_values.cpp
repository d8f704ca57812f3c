#include "support/bad_values.h"

#include <gmock/gmock.h>

#include "sim/headset/frame.h"

namespace Support {

void BadValueTest::Expect(const BadValue& row) {
    SCOPED_TRACE(row.field);
    EXPECT_EQ(row.call(), row.expected);
    for (const Sim::Violation& violation : Sim::TakeViolations()) {
        ADD_FAILURE() << "the headset saw: " << violation.text;
    }
    const uint64_t framesBefore = Sim::LastFrame().number;
    RunFrame();
    RunFrame();
    const Sim::Frame last = Sim::LastFrame();
    EXPECT_EQ(last.number, framesBefore + 2);
    EXPECT_FALSE(last.layers.empty());
}

}  // namespace Support
