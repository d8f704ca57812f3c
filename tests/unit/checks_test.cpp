#include <gmock/gmock.h>

#include "support/log_capture.h"
#include "util/base/checks.h"
#include "util/compositoropenxr/runtime/preconditions.h"

using namespace Yot::Util;
using namespace testing;

namespace {

struct Info {
    float value;
};

// The first check that fails decides the answer and the one log line; those after it read nothing, not even through the
// pointer that it found null.
TEST(Checks, AfterAFailedOneNoneIsEvaluated) {
    const Support::LogCapture log;
    const Info* missing = nullptr;
    int evaluated = 0;
    const auto reads = [&] {
        ++evaluated;
        return missing->value > 0;
    };
    EXPECT_EQ(Preconditions("CreateThing").Given(missing, "info").Field("value", reads).Require(reads, "r").Result(),
              zdxResult_InvalidArgument);
    EXPECT_EQ(Preconditions("CreateThing").Require([] { return false; }, "not now").Field("value", reads).Result(),
              zdxResult_WrongState);
    EXPECT_EQ(CheckFields("zdx_CreateThing", {{"first", [] { return false; }}, {"value", reads}}),
              zdxResult_InvalidArgument);
    EXPECT_EQ(evaluated, 0);
    EXPECT_THAT(log.Errors(), ElementsAre(StartsWith("[CreateThing] info == null"), StartsWith("[CreateThing] not now"),
                                          StartsWith("zdx_CreateThing: invalid first")));
}

// A value is refused in one form wherever it is checked: the exported function, then the field.
TEST(Checks, NameTheExportedFunctionAndTheField) {
    const Support::LogCapture log;
    const Info info{-1};
    EXPECT_EQ(Preconditions("CreateThing").Given(&info, "info").Field("value", [&] { return info.value > 0; }).Result(),
              zdxResult_InvalidArgument);
    EXPECT_EQ(
        CheckFields("zdx_CreateThing", {{"first", [] { return true; }}, {"value", [&] { return info.value > 0; }}}),
        zdxResult_InvalidArgument);
    EXPECT_EQ(CheckFields("zdx_CreateThing", {{"value", [&] { return info.value < 0; }}}), zdxResult_Success);
    EXPECT_THAT(log.Errors(), ElementsAre(StartsWith("zdx_CreateThing: invalid value"),
                                          StartsWith("zdx_CreateThing: invalid value")));
}

}  // namespace
