// Tables of bad values handed to the exports in a running session: each must be refused and change nothing.
#pragma once

#include <functional>

#include "support/fixture.h"

namespace Support {

// One bad value handed to an export: the call must answer `expected` and change nothing.
struct BadValue {
    const char* field;                // what is wrong, as the failure message names it
    std::function<zdxResult()> call;  // the call with the bad value
    zdxResult expected = zdxResult_InvalidArgument;
};

// A running session on the simulated headset (StartSession has run).
class BadValueTest : public HeadsetTest {
protected:
    void SetUp() override;

    // Runs the call, and asserts its result, that the headset saw no violation, and that two whole frames reach the
    // headset afterwards.
    void Expect(const BadValue& row);
};

}  // namespace Support
