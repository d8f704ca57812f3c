// The trackers that an engine starts and stops.
#include <atomic>
#include <thread>

#include "sim/headset/body.h"
#include "sim/headset/face.h"
#include "support/focus.h"
#include "support/geometry.h"
#include "support/input.h"

namespace {

using Support::Ask;
using Support::IsAllZero;
using Support::IsNear;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// Record is deduced from the getter, so the lambdas in the feature table can wrap getters of
// different record types behind one signature that only tells whether the record came back all
// zero.
template <class Record>
zdxResult ReadRecord(zdxResult (*get)(zdxStateSource, int32_t, Record*), bool& allZero) {
    Record record;
    // An uninitialised record might be zero by chance, and an all-zero result would then say
    // nothing about the getter.
    Support::Scribble(record);
    const zdxResult result = get(zdxStateSource_Frame, zdxFrameIndex_Current, &record);
    allZero = IsAllZero(record);
    return result;
}

struct Feature {
    // Spliced into runtime names such as "xrCreate" + name + "TrackerZQ", so its spelling and
    // capitals must match the runtime's. It also names the test instance.
    std::string name;
    const char* extension;
    const char* readFunction;
    const char* readCall;  // as a failure is logged
    zdxResult (*start)();
    zdxResult (*stop)();
    zdxResult (*getSupported)(zdxBool*);
    zdxResult (*getEnabled)(zdxBool*);
    zdxResult (*read)(bool& allZero);
    // Expected from start both when the extension is withheld and when creating the tracker
    // returns XR_ERROR_FEATURE_UNSUPPORTED. Only the body tells this apart from other failures: it
    // gives Unsupported here and OperationFailed below.
    zdxResult startWithoutSupport;
    zdxResult startOnFailure;

    // Expects the read to succeed even when there is no data, since a stopped tracker yields a
    // zeroed record and not an error. Where the read itself should be refused, call read directly.
    bool RecordIsAllZero() const {
        bool allZero = false;
        EXPECT_EQ(read(allZero), zdxResult_Success);
        return allZero;
    }
};

// GoogleTest finds this by argument-dependent lookup, and PrintToStringParamName builds the test's
// suffix from it, so names must be unique and hold only letters, digits and underscores.
void PrintTo(const Feature& feature, std::ostream* out) {
    *out << feature.name;
}

// The lambdas capture nothing, which lets them convert to the plain function pointers in Feature.
// The threading test at the end walks this table too, so a new row is also started and stopped
// there.
const Feature kFeatures[] = {
    {"Face", "XR_ZQ_face_tracking", "xrGetFaceExpressionWeightsZQ",
     "xrGetFaceExpressionWeightsZQ(m_xrFaceTracker, &expressionInfo, &expressionWeights)", zdx_StartFaceTracking,
     zdx_StopFaceTracking, zdx_GetFaceTrackingSupported, zdx_GetFaceTrackingEnabled,
     [](bool& allZero) { return ReadRecord(zdx_GetFaceState, allZero); }, zdxResult_Failure, zdxResult_Failure},
    {"Eye", "XR_ZQ_eye_tracking_social", "xrGetEyeGazesZQ", "xrGetEyeGazesZQ(m_xrEyeTracker, &eyeGazesInfo, &eyeGazes)",
     zdx_StartEyeTracking, zdx_StopEyeTracking, zdx_GetEyeTrackingSupported, zdx_GetEyeTrackingEnabled,
     [](bool& allZero) { return ReadRecord(zdx_GetEyeGazesState, allZero); }, zdxResult_Failure, zdxResult_Failure},
    {"Body", "XR_ZQ_body_tracking", "xrLocateBodyJointsZQ", "xrLocateBodyJointsZQ(m_xrBodyTracker, &info, &locations)",
     zdx_StartBodyTracking, zdx_StopBodyTracking, zdx_GetBodyTrackingSupported, zdx_GetBodyTrackingEnabled,
     [](bool& allZero) { return ReadRecord(zdx_GetBodyState, allZero); }, zdxResult_Unsupported,
     zdxResult_OperationFailed}};

class EachTracker : public Support::FocusTest, public testing::WithParamInterface<Feature> {
protected:
    // For the face this counts live handles of type "XrFaceTrackerZQ".
    size_t LiveTrackers() const { return Sim::LiveHandles("Xr" + m_feature.name + "TrackerZQ").size(); }
    bool IsEnabled() const { return Ask<zdxBool>(m_feature.getEnabled) == zdxBool_True; }

    const Feature& m_feature = GetParam();
};

TEST_P(EachTracker, GivesDataOnlyBetweenStartAndStop) {
    StartSession();
    EXPECT_EQ(Ask<zdxBool>(m_feature.getSupported), zdxBool_True);
    RunFrame();
    EXPECT_TRUE(m_feature.RecordIsAllZero());

    EXPECT_EQ(m_feature.start(), zdxResult_Success);
    // A repeated start succeeds but must not create a second handle, as the count of one shows.
    EXPECT_EQ(m_feature.start(), zdxResult_Success);
    EXPECT_EQ(LiveTrackers(), 1u);
    // The enabled flag reflects the last update and not the call to start, so it turns true only
    // after a frame has read the tracker.
    EXPECT_FALSE(IsEnabled());
    RunFrame();
    EXPECT_TRUE(IsEnabled());
    EXPECT_FALSE(m_feature.RecordIsAllZero());

    EXPECT_EQ(m_feature.stop(), zdxResult_Success);
    EXPECT_EQ(m_feature.stop(), zdxResult_Success);
    EXPECT_EQ(LiveTrackers(), 0u);
    // The same lag applies on the way down: the handle is already destroyed, yet the flag keeps
    // the last frame's answer until the next update.
    EXPECT_TRUE(IsEnabled());
    RunFrame();
    EXPECT_FALSE(IsEnabled());
    EXPECT_TRUE(m_feature.RecordIsAllZero());
    EXPECT_THAT(m_log.Errors(), IsEmpty());

    EXPECT_EQ(m_feature.start(), zdxResult_Success);  // for the shutdown to stop
}

// The trackers are read only with input focus. Without it none is enabled, and once focus is back none is until an
// update has read it again.
TEST_P(EachTracker, IsNotEnabledWithoutInputFocus) {
    // Each way of losing focus gets a session of its own, shut down at the end of the pass, so no
    // state carries over to the next.
    for (const Support::FocusLoss& loss : Support::FocusLosses()) {
        SCOPED_TRACE(loss.way);
        StartSession();
        ASSERT_EQ(m_feature.start(), zdxResult_Success);
        RunFrame();
        ASSERT_TRUE(IsEnabled());

        // A fatal failure inside a helper returns only from that helper; the wrapper ends the test
        // as well.
        ASSERT_NO_FATAL_FAILURE(LoseFocus(loss));
        // Unlike a stop, losing focus clears the flag without waiting for another frame.
        EXPECT_FALSE(IsEnabled());
        RunFrame();
        EXPECT_FALSE(IsEnabled());
        // A loss with no way to regain focus goes straight to the shutdown.
        if (loss.regain != nullptr) {
            ASSERT_NO_FATAL_FAILURE(RegainFocus(loss));
            EXPECT_FALSE(IsEnabled());
            FinishFrame();
            EXPECT_TRUE(IsEnabled());
        }
        Shutdown();
    }
}

TEST_P(EachTracker, ReportsTheRuntimesFailures) {
    StartSession();
    Sim::FailOnce("xrCreate" + m_feature.name + "TrackerZQ");
    EXPECT_EQ(m_feature.start(), m_feature.startOnFailure);
    Sim::FailOnce("xrCreate" + m_feature.name + "TrackerZQ", XR_ERROR_FEATURE_UNSUPPORTED);
    EXPECT_EQ(m_feature.start(), m_feature.startWithoutSupport);
    const std::string tracker = "m_xr" + m_feature.name + "Tracker";
    // One message for each of the two failed starts above, whatever the error was.
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error,
                          "xrCreate" + m_feature.name + "TrackerZQ(m_xrSession, &createInfo, &" + tracker + "), "),
              2);

    // The failed attempts must leave nothing behind that blocks a later start.
    ASSERT_EQ(m_feature.start(), zdxResult_Success);
    RunFrame();
    // One failed read is enough to drop the flag and zero the record, although the tracker is
    // still started.
    Sim::FailOnce(m_feature.readFunction);
    RunFrame();
    EXPECT_FALSE(IsEnabled());
    EXPECT_TRUE(m_feature.RecordIsAllZero());
    // Counting the bare function name as well as the full call shows that the failure is logged
    // once, and in the full form.
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error, m_feature.readFunction), 1);
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error, std::string(m_feature.readCall) + ", "), 1);

    Sim::FailOnce("xrDestroy" + m_feature.name + "TrackerZQ");
    EXPECT_EQ(m_feature.stop(), zdxResult_OperationFailed);
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error, "xrDestroy" + m_feature.name + "TrackerZQ(" + tracker + "), "), 1);
    RunFrame();
    // The failure was set for one call only, so a later stop succeeds again.
    EXPECT_EQ(m_feature.stop(), zdxResult_Success);
}

TEST_P(EachTracker, IsRefusedOnAHeadsetWithoutIt) {
    // This has to come before the session starts, because OpenXR extensions are enabled when the
    // instance is created.
    Sim::Withhold({m_feature.extension});
    StartSession();
    bool allZero = false;
    EXPECT_EQ(Ask<zdxBool>(m_feature.getSupported), zdxBool_False);
    EXPECT_EQ(m_feature.start(), m_feature.startWithoutSupport);
    EXPECT_EQ(m_feature.read(allZero), zdxResult_Unsupported);
    // Stopping what never started is no error, even without support.
    EXPECT_EQ(m_feature.stop(), zdxResult_Success);
}

// The empty prefix gives names such as EachTracker.ReportsTheRuntimesFailures/Face.
INSTANTIATE_TEST_SUITE_P(, EachTracker, testing::ValuesIn(kFeatures), testing::PrintToStringParamName());

class Trackers : public Support::HeadsetTest {
protected:
    template <class Record>
    static Record Current(zdxResult (*get)(zdxStateSource, int32_t, Record*)) {
        return Ask<Record>(get, zdxStateSource_Frame, zdxFrameIndex_Current);
    }

    // How long before the frame's display time that is.
    static double Age(double seconds) {
        return Ask<double>(zdx_GetPredictedDisplayTime, zdxFrameIndex_Current) - seconds;
    }
};

TEST_F(Trackers, TheFaceIsEnabledOnlyWhileItIsValid) {
    std::array<float, zdxFace_ExpressionCount> weights{0.25f, 0.5f};
    // The weights between the second and the last are zero. A value in the last place shows that
    // the array is copied to its end.
    weights.back() = 1;
    *Sim::Script<Sim::Face>() = {.eyeFollowingValid = false, .weights = weights, .confidences = {0.3f, 0.6f}};
    StartSession();
    zdx_StartFaceTracking();
    RunFrame();
    const zdxFaceState face = Current(zdx_GetFaceState);
    EXPECT_THAT(face.ExpressionWeights, ElementsAreArray(weights));
    EXPECT_THAT(face.ExpressionWeightConfidences, ElementsAre(0.3f, 0.6f));
    EXPECT_EQ(face.IsValid, zdxBool_True);
    EXPECT_EQ(face.IsEyeFollowingBlendshapesValid, zdxBool_False);
    EXPECT_NEAR(Age(face.Time), Sim::ToSeconds(Sim::kFaceSampleAge), 1e-6);

    *Sim::Script<Sim::Face>() = {.valid = false};
    // The assignment above replaces the whole script, so the eye-following flag is back at its
    // default, and is expected to be true although the face is invalid.
    RunFrame();
    EXPECT_EQ(Current(zdx_GetFaceState).IsValid, zdxBool_False);
    EXPECT_EQ(Current(zdx_GetFaceState).IsEyeFollowingBlendshapesValid, zdxBool_True);
    EXPECT_FALSE(Ask<zdxBool>(zdx_GetFaceTrackingEnabled));
}

TEST_F(Trackers, GazesAreInTheTrackingSpace) {
    const XrQuaternionf upwards = Sim::Turn(Sim::kAxisX, 0.3f);
    Sim::Script<Sim::Eyes>()->gazes = {{{upwards, 0.7f, true}, {Sim::kNoRotation, 0.1f, false}}};
    Sim::Script<Sim::Head>()->ipd = 0.06f;
    Sim::HoldHead({Sim::kNoRotation, {1, 0, 2}});
    StartSession();
    zdx_StartEyeTracking();
    RunFrame();
    const zdxEyeGazesState eyes = Current(zdx_GetEyeGazesState);
    // The head is at x = 1 and the eyes are 0.06 apart, so they sit 0.03 to either side: 1 - 0.03
    // = 0.97 for the first and 1 + 0.03 = 1.03 for the second.
    EXPECT_THAT(eyes.EyeGazes[0], testing::FieldsAre(IsNear(XrPosef{upwards, {0.97f, 0, 2}}), 0.7f, zdxBool_True));
    // An invalid gaze still carries its pose and confidence; only its flag differs.
    EXPECT_THAT(eyes.EyeGazes[1],
                testing::FieldsAre(IsNear(XrPosef{Sim::kNoRotation, {1.03f, 0, 2}}), 0.1f, zdxBool_False));
    EXPECT_NEAR(Age(eyes.Time), Sim::ToSeconds(Sim::kFaceSampleAge), 1e-6);
}

// Unlike the face, the eyes are tracked as long as the runtime answers: a closed eye is still a tracked one.
TEST_F(Trackers, TheEyesAreEnabledWhateverEachGazesValidity) {
    StartSession();
    zdx_StartEyeTracking();
    for (const auto& [left, right] : {std::pair{true, true}, {true, false}, {false, true}, {false, false}}) {
        SCOPED_TRACE(testing::Message() << left << right);
        {
            // The inner block ends this object's life before the frame runs.
            const Sim::Script<Sim::Eyes> script;
            script->gazes[0].valid = left;
            script->gazes[1].valid = right;
        }
        RunFrame();
        const zdxEyeGazesState eyes = Current(zdx_GetEyeGazesState);
        EXPECT_EQ(eyes.EyeGazes[0].IsValid, left ? zdxBool_True : zdxBool_False);
        EXPECT_EQ(eyes.EyeGazes[1].IsValid, right ? zdxBool_True : zdxBool_False);
        EXPECT_EQ(Ask<zdxBool>(zdx_GetEyeTrackingEnabled), zdxBool_True);
    }
    zdx_StopEyeTracking();
    RunFrame();
    EXPECT_EQ(Ask<zdxBool>(zdx_GetEyeTrackingEnabled), zdxBool_False);
}

TEST_F(Trackers, TheBodyHasASkeletonWhileItIsTracked) {
    Sim::Script<Sim::Body>()->skeletonChangedCount = 7;
    Sim::HoldHead({Sim::kNoRotation, {1, 0, 2}});
    StartSession();
    zdx_StartBodyTracking();
    zdxSkeleton2 skeleton;
    // Starting is not enough: until a frame has been run, the skeleton is refused.
    EXPECT_EQ(zdx_GetSkeleton2(zdxSkeletonType_Body, &skeleton), zdxResult_WrongState);
    RunFrame();

    const Sim::Body given = Sim::Read<Sim::Body>();
    const zdxBodyState body = Current(zdx_GetBodyState);
    skeleton = Ask<zdxSkeleton2>(zdx_GetSkeleton2, zdxSkeletonType_Body);
    EXPECT_EQ(body.IsActive, zdxBool_True);
    EXPECT_EQ(body.Confidence, given.confidence);
    EXPECT_EQ(body.SkeletonChangedCount, 7u);
    EXPECT_NEAR(Age(body.Time), Sim::ToSeconds(Sim::kBodySampleAge), 1e-6);
    EXPECT_EQ(skeleton.Type, zdxSkeletonType_Body);
    EXPECT_EQ(skeleton.NumBones, 70u);
    EXPECT_EQ(skeleton.NumBoneCapsules, 0u);
    for (uint32_t i = 0; i < zdxBody_JointCount; ++i) {
        const XrBodySkeletonJointZQ& joint = given.skeleton[i];
        // With no rotation, composing the poses just adds the offsets. A joint at height
        // kEyeHeight above the origin ends up at (1, 0, 2), where the head is held. The skeleton's
        // bones, by contrast, keep the poses as given.
        const XrPosef located = Sim::Multiply({Sim::kNoRotation, {1, -Sim::kEyeHeight, 2}}, joint.pose);
        EXPECT_THAT(skeleton.Bones[i], testing::FieldsAre(i, joint.parentJoint, 0, IsNear(joint.pose)));
        EXPECT_THAT(body.JointLocations[i], testing::FieldsAre(Sim::kPoseTracked, IsNear(located), 0));
    }

    Sim::FailOnce("xrGetBodySkeletonZQ");
    EXPECT_EQ(zdx_GetSkeleton2(zdxSkeletonType_Body, &skeleton), zdxResult_Failure);
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error, "xrGetBodySkeletonZQ(m_xrBodyTracker, &bodySkeleton), "), 1);
    // The variable held a full skeleton from before, so the failing call itself must have cleared
    // it.
    EXPECT_TRUE(IsAllZero(skeleton));
    zdx_StopBodyTracking();
    // No frame is needed here: the skeleton is refused as soon as the tracker stops, while the
    // enabled flag would lag.
    EXPECT_EQ(zdx_GetSkeleton2(zdxSkeletonType_Body, &skeleton), zdxResult_WrongState);
}

TEST_F(Trackers, AHeadsetWithoutBodyTrackingHasNoBodySkeleton) {
    // The extension stays available here; it is the scripted body that reports no support. The
    // answer is then Unsupported and not the WrongState of a tracker that isn't running.
    Sim::Script<Sim::Body>()->supported = false;
    StartSession();
    zdxSkeleton2 skeleton;
    EXPECT_EQ(zdx_GetSkeleton2(zdxSkeletonType_Body, &skeleton), zdxResult_Unsupported);
}

using TrackerThreads = Trackers;

// The headset reports any call on a destroyed tracker, and any tracker that was made twice and leaked.
TEST_F(TrackerThreads, StartAndStopNeverPullATrackerFromUnderItsUsers) {
    constexpr uint64_t kUses = 50;
    StartSession();
    // Dawdling on the way into the runtime gives the other threads their chance.
    const char* const functions[] = {"xrGetFaceExpressionWeightsZQ", "xrGetEyeGazesZQ", "xrLocateBodyJointsZQ",
                                     "xrGetBodySkeletonZQ"};
    const auto dawdle = [] { std::this_thread::sleep_for(std::chrono::microseconds(200)); };
    for (const char* function : functions) {
        Sim::BeforeCall(function, dawdle);
    }
    // Slowing creation widens the window in which both toggling threads could create a tracker at
    // once. It is not among the functions counted below.
    Sim::BeforeCall("xrCreateBodyTrackerZQ", dawdle);

    // Written by this thread and read by the three others, hence atomic.
    std::atomic<bool> done = false;
    // Two threads run this at once, so either may stop what the other has just stopped or start
    // what is already running. Both must still see success.
    const auto toggle = [&] {
        while (!done) {
            for (const Feature& feature : kFeatures) {
                EXPECT_EQ(feature.stop(), zdxResult_Success);
                EXPECT_EQ(feature.start(), zdxResult_Success);
                dawdle();
            }
        }
    };
    const auto askForSkeletons = [&] {
        for (zdxSkeleton2 skeleton; !done; dawdle()) {
            // WrongState is a right answer too, as a toggling thread may have stopped the body
            // tracker. The hand skeleton does not depend on it and must succeed every time.
            EXPECT_THAT(zdx_GetSkeleton2(zdxSkeletonType_Body, &skeleton),
                        testing::AnyOf(zdxResult_Success, zdxResult_WrongState));
            EXPECT_EQ(zdx_GetSkeleton2(zdxSkeletonType_HandLeft, &skeleton), zdxResult_Success);
        }
    };
    BeginFrame();
    std::thread threads[] = {std::thread(toggle), std::thread(toggle), std::thread(askForSkeletons)};
    for (const char* function : functions) {
        // Ends only when the function has been called kUses times, so each one listed must be
        // reachable: the first three through this update, the skeleton through the asking thread.
        while (Sim::CallCount(function) < kUses) {
            EXPECT_EQ(zdx_Update3(zdxStateSource_Frame, m_frameIndex, 0), zdxResult_Success);
            dawdle();
        }
    }
    // Must be set before the joins, or the threads would loop forever and the joins never return.
    done = true;
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_THAT(m_log.Errors(), IsEmpty());
}

}  // namespace
