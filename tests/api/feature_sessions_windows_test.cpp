// The system features before, between and after the sessions of an engine that owns them.
#include <gmock/gmock.h>

#include "sim/headset/display.h"
#include "sim/headset/performance.h"
#include "sim/headset/render_models.h"
#include "sim/headset/tracked_keyboard.h"
#include "support/engine_fixture.h"
#include "support/feature_calls.h"

namespace {

// Checks that the system features follow the sessions when an engine, and not the library, creates
// and destroys them. Each test brings the engine to some point of that life, calls the library and
// compares the results with the state of the simulated headset. What belongs to a session must be
// refused without one and must not pass into the next, while a requested color space is kept until
// a session can take it. StartNextSession also runs a frame, so the checks after it see a session
// in use.
class FeatureSessions : public Support::EngineTest {
protected:
    void StartNextSession() {
        m_engine->CreateSession();
        RunEngineFrame();
    }
};

TEST_F(FeatureSessions, CallsAreRefusedBeforeTheFirst) {
    ASSERT_EQ(m_engine->CreateInstance(), zdxResult_Success);
    for (const Support::FeatureCall& call : Support::FeatureCalls()) {
        EXPECT_EQ(Make(call), call.refusals.withoutSession) << call.operation;
        const int lines = m_log.Count(zdxLogLevel_Error, "[" + call.operation + "] m_xrSession == XR_NULL_HANDLE");
        // Only calls whose extension begins with XR_ZQ_ log this line. The others are refused
        // without it, so 0 lines are expected for them.
        EXPECT_EQ(lines, call.extension.starts_with("XR_ZQ_") ? 1 : 0) << call.operation;
    }
    EXPECT_EQ(zdx_CreateVirtualKeyboard(nullptr), zdxResult_Failure);
    EXPECT_EQ(zdx_StartKeyboardTracking(1), zdxResult_Failure);

    // Starts at 1, so that the 0 expected below must have been written by the call.
    float frequency = 1;
    int32_t count = 0;
    EXPECT_EQ(zdx_GetSystemDisplayFrequency2(&frequency), zdxResult_Success);
    EXPECT_EQ(frequency, 0);
    EXPECT_EQ(zdx_GetSystemDisplayAvailableFrequencies(nullptr, &count), zdxResult_OperationFailed);
    EXPECT_EQ(zdx_SetSystemDisplayFrequency(72), zdxResult_OperationFailed);
}

TEST_F(FeatureSessions, ColorSpaceWaitsForOneAndIsNotSentTwice) {
    ASSERT_EQ(m_engine->CreateInstance(), zdxResult_Success);
    EXPECT_EQ(zdx_SetClientColorDesc(zdxColorSpace_Rec_709), zdxResult_Success);
    // The refused value must not replace the waiting one: the session still gets Rec_709, which
    // the headset reports as 2.
    EXPECT_EQ(zdx_SetClientColorDesc(9), zdxResult_InvalidArgument);
    StartNextSession();
    EXPECT_EQ(Sim::Read<Sim::Colors>().ofSession, 2u);

    m_engine->DestroySession();
    EXPECT_EQ(zdx_SetClientColorDesc(zdxColorSpace_P3), zdxResult_Success);
    EXPECT_EQ(zdx_SetClientColorDesc(zdxColorSpace_Rec_709), zdxResult_Success) << "withdraws the request before it";
    StartNextSession();
    // Counts both sessions. The first sent Rec_709, so the second, which ended with the same
    // request, sent nothing.
    EXPECT_EQ(Sim::CallCount("xrSetColorSpaceZQ"), 1u);
}

TEST_F(FeatureSessions, NextHasItsOwnKeyboardsAndModels) {
    const uint64_t keyboardId = Sim::Read<Sim::TrackedKeyboard>().description.trackedKeyboardId;
    StartEngine();
    ASSERT_EQ(zdx_StartKeyboardTracking(keyboardId), zdxResult_Success);
    ASSERT_EQ(zdx_CreateVirtualKeyboard(nullptr), zdxResult_Success);
    m_engine->DestroySession();
    // Swapped while no session exists, so the new path can only come from a list read for the next
    // session.
    Sim::Script<Sim::RenderModels>()->models = {{"/model_zq/stylus", "Stylus", 9}};
    StartNextSession();

    zdxKeyboardState state{};
    float scale = 0;
    // Both keyboards went with the old session. The virtual one answers again only after it is
    // created anew.
    EXPECT_EQ(zdx_GetKeyboardState(zdxStateSource_Frame, zdxFrameIndex_Current, &state), zdxResult_WrongState);
    EXPECT_EQ(zdx_GetVirtualKeyboardScale(&scale), zdxResult_WrongState);
    EXPECT_EQ(zdx_CreateVirtualKeyboard(nullptr), zdxResult_Success);
    EXPECT_EQ(zdx_GetVirtualKeyboardScale(&scale), zdxResult_Success);

    char path[zdxRenderModel_PathSize];
    EXPECT_EQ(zdx_GetRenderModelPaths(0, path), zdxResult_Success);
    EXPECT_STREQ(path, "/model_zq/stylus");
    // The new list has a single model, so index 1 is past its end, and no path of the old list may
    // follow.
    EXPECT_EQ(zdx_GetRenderModelPaths(1, path), zdxResult_WrongState);
    EXPECT_TRUE(Sim::Read<Sim::Counters>().collecting);
}

}  // namespace
