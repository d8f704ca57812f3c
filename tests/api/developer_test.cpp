// Developer mode in a host that is no known engine. Sessions are tested in tests/editor.
#include "support/fixture.h"

namespace {

using DeveloperMode = Support::HeadsetTest;

TEST_F(DeveloperMode, NeedsACompositorInAnUnknownHost) {
    // Both setters answer NotInitialized here and log the same error text, so the count below is
    // two, one for each call.
    EXPECT_EQ(zdx_SetDeveloperMode(1), zdxResult_NotInitialized);
    EXPECT_EQ(zdx_SetDeveloperModeStrict(1), zdxResult_NotInitialized);
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error, "zdx_GetInitialized failed when calling set developer mode!"), 2);

    Initialize();
    EXPECT_EQ(zdx_SetDeveloperMode(1), zdxResult_Success);
    EXPECT_EQ(zdx_SetDeveloperModeStrict(1), zdxResult_Success);
}

TEST_F(DeveloperMode, RefusesTelemetryWhileACompositorExists) {
    Initialize();
    EXPECT_EQ(zdx_SendEvent2("name", "param", "source"), zdxResult_Unsupported);
    EXPECT_EQ(zdx_AddCustomMetadata("key", "value"), zdxResult_Unsupported);
    EXPECT_EQ(zdx_SendEvent("name", "param"), zdxResult_Success);

    // After Shutdown the same two telemetry calls answer success instead of Unsupported, even with
    // null in place of each argument. The compositor's existence decides the answer, not the
    // arguments.
    Shutdown();
    EXPECT_EQ(zdx_SendEvent2(nullptr, nullptr, nullptr), zdxResult_Success);
    EXPECT_EQ(zdx_AddCustomMetadata(nullptr, nullptr), zdxResult_Success);
}

}  // namespace
