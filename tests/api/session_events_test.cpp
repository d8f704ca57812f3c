// Runtime events that the library answers by itself, without telling the engine.
#include <gmock/gmock.h>

#include "support/fixture.h"

using namespace testing;

namespace {

bool ShouldQuit() {
    zdxBool value = -1;
    EXPECT_EQ(zdx_GetAppShouldQuit2(&value), zdxResult_Success);
    return value == zdxBool_True;
}

class SessionEvents : public Support::HeadsetTest {
protected:
    void SetUp() override {
        StartSession();
        RunFrame();
    }

    // What a runtime would say of a session, though the headset's own session did not move.
    static void PushState(XrSessionState state, XrSession session = Sim::SessionHandle()) {
        XrEventDataSessionStateChanged event{XR_TYPE_EVENT_DATA_SESSION_STATE_CHANGED};
        event.session = session;
        event.state = state;
        event.time = 1;
        Sim::PushEvent(event);
    }

    void ExpectFramesGoOn() {
        const uint64_t before = Sim::LastFrame().number;
        RunFrame();
        EXPECT_EQ(Sim::LastFrame().number, before + 1);
    }
};

TEST_F(SessionEvents, AStateThatDoesNotFitIsLoggedAndChangesNothing) {
    PushState(XR_SESSION_STATE_READY);
    PushState(XR_SESSION_STATE_STOPPING, reinterpret_cast<XrSession>(uintptr_t{0x5e55}));
    RunFrame();
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error, "XR_SESSION_STATE_READY: state error: m_isSessionRunning is true"), 1);
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error, "[XR_SESSION] XrEventDataSessionStateChanged for unknown session"), 1);
    EXPECT_EQ(Sim::CallCount("xrBeginSession"), 1u);
    EXPECT_EQ(Sim::CallCount("xrEndSession"), 0u);
    ExpectFramesGoOn();
}

TEST_F(SessionEvents, LossPendingAsksToQuitButTheSessionRunsOn) {
    EXPECT_FALSE(ShouldQuit());
    PushState(XR_SESSION_STATE_LOSS_PENDING);
    RunFrame();
    EXPECT_TRUE(ShouldQuit());
    EXPECT_EQ(Sim::CallCount("xrEndSession"), 0u);
    ExpectFramesGoOn();
    EXPECT_TRUE(ShouldQuit()) << "nothing clears it";
}

TEST_F(SessionEvents, EveryReferenceSpaceChangeCountsAsARecenterAndALossIsLogged) {
    for (const XrReferenceSpaceType type : {XR_REFERENCE_SPACE_TYPE_STAGE, XR_REFERENCE_SPACE_TYPE_VIEW}) {
        XrEventDataReferenceSpaceChangePending change{XR_TYPE_EVENT_DATA_REFERENCE_SPACE_CHANGE_PENDING};
        change.session = Sim::SessionHandle();
        change.referenceSpaceType = type;
        change.changeTime = 1;
        Sim::PushEvent(change);
    }
    XrEventDataEventsLost lost{XR_TYPE_EVENT_DATA_EVENTS_LOST};
    lost.lostEventCount = 3;
    Sim::PushEvent(lost);
    RunFrame();

    int32_t count = 0;
    ASSERT_EQ(zdx_GetLocalTrackingSpaceRecenterCount(&count), zdxResult_Success);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error, "HandleOpenXREvents(): XrEventDataEventsLost, 3 events lost"), 1);
    EXPECT_THAT(PollEvents(), IsEmpty());
}

}  // namespace
