// Runtime events that the library answers by itself, without telling the engine, and the queue of those that it tells.
#include <gmock/gmock.h>

#include <cstddef>
#include <cstring>

#include "support/fixture.h"

using namespace testing;

namespace {

bool ShouldQuit() {
    // Starts as neither true nor false, so that quitting is reported only if the library wrote
    // zdxBool_True.
    zdxBool value = -1;
    EXPECT_EQ(zdx_GetAppShouldQuit2(&value), zdxResult_Success);
    return value == zdxBool_True;
}

class SessionEvents : public Support::HeadsetTest {
protected:
    // Every test starts from a session that is already running and has shown one frame, which
    // ExpectFramesGoOn needs as its starting point.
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

    // The number must rise by exactly one, which shows that the frame reached the headset and that
    // the session was neither stopped nor restarted.
    void ExpectFramesGoOn() {
        const uint64_t before = Sim::LastFrame().number;
        RunFrame();
        EXPECT_EQ(Sim::LastFrame().number, before + 1);
    }
};

TEST_F(SessionEvents, AStateThatDoesNotFitIsLoggedAndChangesNothing) {
    // READY would begin a session that already runs, and the STOPPING event names a handle that is
    // not the library's session. Acting on either would disturb the running one.
    PushState(XR_SESSION_STATE_READY);
    PushState(XR_SESSION_STATE_STOPPING, reinterpret_cast<XrSession>(uintptr_t{0x5e55}));
    RunFrame();
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error, "XR_SESSION_STATE_READY: state error: m_isSessionRunning is true"), 1);
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error, "[XR_SESSION] XrEventDataSessionStateChanged for unknown session"), 1);
    // The single begin is the one from SetUp.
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
    // Neither type is the local space, yet both changes must add to its recenter count, which
    // gives 2.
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
    // The recenters and the loss were handled inside the library, so the engine finds nothing in
    // its queue.
    EXPECT_THAT(PollEvents(), IsEmpty());
}

// An engine that polls late gets the newest events, but never a keystroke in place of a new anchor's space; each time
// that the queue has to drop, it says so once, and how many it dropped when it is polled empty.
TEST_F(SessionEvents, AFullQueueKeepsANewAnchorAndSaysWhatItDroppedEachTime) {
    const zdxSpatialAnchorCreateInfo info{zdxReferenceSpaceType_Local, {{0, 0, 0, 1}, {0, 0, -1}}, 1000.5};
    uint64_t request = 0;
    // Empties the queue, so that the totals below include nothing from SetUp.
    PollEvents();
    ASSERT_EQ(zdx_CreateSpatialAnchor(&info, &request), zdxResult_Success);
    const auto pushKeys = [](int count) {
        for (int i = 0; i < count; ++i) {
            Sim::PushEvent(XrEventDataVirtualKeyboardBackspaceCORVANE{});
        }
    };
    // Counts the two kinds of line over the whole test: the first when dropping starts, the second
    // when the queue has been polled empty.
    const auto lines = [&] {
        return std::pair(m_log.Count(zdxLogLevel_Error, "MaxQueue of size 64 has reached maximum capacity"),
                         m_log.Count(zdxLogLevel_Error, "MaxQueue dropped"));
    };

    // 70 keys here and one in each of 90 frames make 160, and the anchor makes 161 events. The
    // queue keeps 64, so 97 are dropped.
    pushKeys(70);
    for (int frame = 0; frame < 90; ++frame) {
        pushKeys(1);
        RunFrame();
    }
    EXPECT_EQ(lines(), std::pair(1, 0)) << "said once while it drops";
    const std::vector<Support::Event> events = PollEvents();
    ASSERT_EQ(events.size(), 64u);
    zdxEventDataSpatialAnchorCreateComplete_ anchor{events.front().EventType};
    // EventData begins after the event type, so the copy starts at AsyncId and is shorter than the
    // record by that field's offset.
    std::memcpy(&anchor.AsyncId, events.front().EventData,
                sizeof anchor - offsetof(zdxEventDataSpatialAnchorCreateComplete_, AsyncId));
    EXPECT_EQ(anchor.EventType, zdxEventType_SpatialAnchorCreateComplete);
    EXPECT_EQ(anchor.AsyncId, request);
    EXPECT_EQ(anchor.Result, zdxResult_Success);
    // The anchor's event kept its place at the front, and the 63 others are keystrokes.
    EXPECT_THAT(std::vector(events.begin() + 1, events.end()),
                Each(Field(&zdxEventDataBuffer::EventType, zdxEventType_VirtualKeyboardBackspace)));
    EXPECT_EQ(m_log.Count("MaxQueue dropped 97 events before it was emptied, 0 of which"), 1);
    // The space from the event must be usable. Had the event been dropped, the engine would have
    // had no handle to locate or destroy.
    uint64_t space = anchor.Space;
    zdxSpaceLocationf location{};
    EXPECT_EQ(zdx_LocateSpace2(&location, &space, zdxTrackingOrigin_Local), zdxResult_Success);
    EXPECT_EQ(zdx_DestroySpace(&space), zdxResult_Success);

    // One more than the empty queue holds, so a single event is dropped. Both counts rise to 2, as
    // the queue announces each time of dropping anew.
    pushKeys(65);
    RunFrame();
    EXPECT_EQ(PollEvents().size(), 64u);
    EXPECT_EQ(lines(), std::pair(2, 2)) << "said again";
}

}  // namespace
