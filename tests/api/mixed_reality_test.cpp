/*
 * Checks the external camera functions of the API against a simulated headset runtime. Mixed
 * reality has a lifetime apart from the library's, so the fixture begins it before a test
 * initializes the library. A typical test starts a session, edits the simulated camera list
 * through Sim::Script, calls Update so that the library takes the list over, and reads the result
 * by index. Overrides and the default camera act without another Update. An index stands for a
 * place in the list, not for a particular camera.
 */
#include <cmath>
#include <cstdio>

#include "sim/headset/external_cameras.h"
#include "support/fixture.h"
#include "support/geometry.h"

namespace {

using namespace Support;

// The headset's own two cameras.
constexpr int32_t kTripod = 0;
constexpr int32_t kHeadMount = 1;

// Has both a turn and an offset, so a result that loses either part or multiplies poses in the
// wrong order does not compare as near.
const XrPosef kSomewhere{Sim::Turn(Sim::kAxisX, 0.4f), {1, 2, 3}};

class MixedReality : public HeadsetTest {
protected:
    // The library itself is not initialized here: tests call Initialize or StartSession
    // themselves, which lets them check the state before that.
    void SetUp() override { ASSERT_EQ(zdx_InitializeMixedReality(), zdxResult_Success); }

    // Shutting the library down does not end mixed reality, so it is ended here as well. A test
    // may already have done so, since a second shutdown also succeeds.
    void TearDown() override {
        zdx_ShutdownMixedReality();
        HeadsetTest::TearDown();
    }

    static void Update() { EXPECT_EQ(zdx_UpdateExternalCamera(), zdxResult_Success); }

    // Value is deduced from the getter, so one helper serves getters of poses, intrinsics,
    // extrinsics and flags. When the query fails, the test is marked as failed but still goes on
    // with what the value then holds.
    template <class Value>
    static Value Get(zdxResult (*query)(int32_t, Value*), int32_t index) {
        Value value{};
        EXPECT_EQ(query(index, &value), zdxResult_Success);
        return value;
    }

    static int32_t Count() {
        // Starts at a value that no list can have, so that a getter which writes nothing is not
        // mistaken for one that reports 0 cameras.
        int32_t count = -1;
        EXPECT_EQ(zdx_GetExternalCameraCount(&count), zdxResult_Success);
        return count;
    }

    static std::string Name(int32_t index) {
        // Filled with '?' instead of zeros, so the name ends in the right place only if the
        // library writes the terminator itself.
        std::vector<char> name(zdxCamera_NameSize, '?');
        EXPECT_EQ(zdx_GetExternalCameraName(index, name.data()), zdxResult_Success);
        return name.data();
    }

    static void SetDefaultCamera(const char* name, zdxNode node = zdxNode_None) {
        const zdxCameraIntrinsics intrinsics{.Valid = zdxBool_True, .SensorResolution = {640, 480}};
        const zdxCameraExtrinsics extrinsics{.AttachedNode = node, .RelativePose = ToZdx(kSomewhere)};
        EXPECT_EQ(zdx_SetDefaultExternalCamera(name, &intrinsics, &extrinsics), zdxResult_Success);
    }

    // Expects the same failure from each function that takes an index, except the one for the
    // name, and then that the failing getters still wrote their outputs. The outputs start with
    // other values for that reason: Valid starts as true and must become false, times start at 0
    // and must become -1, and the zeroed poses have no valid rotation and must become the
    // identity.
    static void ExpectNoCamera(int32_t index, zdxResult result) {
        const zdxPosef somewhere = ToZdx(kSomewhere);
        zdxCameraIntrinsics intrinsics{.Valid = zdxBool_True};
        zdxCameraExtrinsics extrinsics{.Valid = zdxBool_True};
        zdxPosef poses[3]{};
        zdxBool use = zdxBool_False;
        EXPECT_THAT((std::vector{zdx_GetExternalCameraIntrinsics(index, &intrinsics),
                                 zdx_GetExternalCameraExtrinsics(index, &extrinsics),
                                 zdx_GetExternalCameraPose(index, &poses[0]),
                                 zdx_GetExternalCameraCalibrationRawPose(index, &poses[1]),
                                 zdx_ConvertPoseToCameraSpace(index, &somewhere, &poses[2]),
                                 zdx_OverrideExternalCameraFov(index, zdxBool_False, nullptr),
                                 zdx_OverrideExternalCameraStaticPose(index, zdxBool_True, &somewhere),
                                 zdx_GetUseOverriddenExternalCameraFov(index, &use),
                                 zdx_GetUseOverriddenExternalCameraStaticPose(index, &use)}),
                    testing::Each(result));
        EXPECT_EQ(intrinsics.Valid, zdxBool_False);
        EXPECT_EQ(intrinsics.LastChangeTimeSeconds, -1);
        EXPECT_EQ(extrinsics.Valid, zdxBool_False);
        EXPECT_EQ(extrinsics.LastChangeTimeSeconds, -1);
        EXPECT_EQ(extrinsics.AttachedNode, zdxNode_None);
        for (const zdxPosef& pose : {poses[0], poses[1], poses[2], extrinsics.RelativePose}) {
            EXPECT_THAT(pose, IsNear(Sim::kIdentity));
        }
    }
};

TEST_F(MixedReality, HasALifetimeOfItsOwn) {
    // Mixed reality is initialized but the library is not, which is WrongState and not
    // NotInitialized. The latter is kept for calls after mixed reality has been shut down.
    EXPECT_EQ(zdx_UpdateExternalCamera(), zdxResult_WrongState);
    EXPECT_EQ(zdx_SetExternalCameraProperties(nullptr, nullptr, nullptr), zdxResult_WrongState);
    Initialize();
    EXPECT_EQ(zdx_SetExternalCameraProperties(nullptr, nullptr, nullptr), zdxResult_Unsupported);
    EXPECT_EQ(zdx_Media_Initialize(), zdxResult_Unsupported);
    Update();
    Shutdown();
    // Without the library, mixed reality cannot be initialized, but what is already initialized
    // stays so. The cameras from the last update can still be counted and located.
    EXPECT_EQ(zdx_InitializeMixedReality(), zdxResult_WrongState);
    EXPECT_EQ(zdx_GetMixedRealityInitialized(), zdxBool_True);
    EXPECT_EQ(Count(), 2);
    EXPECT_THAT(Get(zdx_GetExternalCameraPose, kHeadMount), IsNear(XrPosef{Sim::kNoRotation, {0, 0.1f, -0.05f}}));

    EXPECT_EQ(zdx_ShutdownMixedReality(), zdxResult_Success);
    EXPECT_EQ(zdx_ShutdownMixedReality(), zdxResult_Success);
    EXPECT_EQ(zdx_GetMixedRealityInitialized(), zdxBool_False);
    int32_t count = -1;
    EXPECT_EQ(zdx_GetExternalCameraCount(&count), zdxResult_NotInitialized);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(zdx_UpdateExternalCamera(), zdxResult_NotInitialized);
    EXPECT_EQ(zdx_GetExternalCameraName(0, nullptr), zdxResult_NotInitialized);
    // The pose getter checks its pointer before the state, so null gives InvalidArgument even now.
    // The name getter checks the state first.
    EXPECT_EQ(zdx_GetExternalCameraPose(0, nullptr), zdxResult_InvalidArgument);
    ExpectNoCamera(0, zdxResult_NotInitialized);
}

TEST_F(MixedReality, ReportsTheRuntimesCameras) {
    // Fills the 32 characters without a terminator. The library must cut the name to 31 to make
    // room for its own.
    std::fill_n(Sim::Script<Sim::ExternalCameras>()->cameras[kHeadMount].name, 32, 'x');
    StartSession();
    Update();
    EXPECT_EQ(Name(kTripod), "Tripod");
    EXPECT_EQ(Name(kHeadMount), std::string(31, 'x'));

    const zdxCameraIntrinsics lens = Get(zdx_GetExternalCameraIntrinsics, kTripod);
    EXPECT_EQ(lens.Valid, zdxBool_True);
    EXPECT_DOUBLE_EQ(lens.LastChangeTimeSeconds, 900);
    // The API gives the tangents of the angles: an angle of 0.4 rad is expected as tan(0.4), about
    // 0.423.
    EXPECT_THAT(lens.Fov, IsNear(zdxFovf{std::tan(0.4f), std::tan(0.35f), std::tan(0.6f), std::tan(0.65f)}));
    EXPECT_EQ(lens.NearPlaneDistance, 0.1f);
    EXPECT_EQ(lens.FarPlaneDistance, 100);
    EXPECT_EQ(lens.SensorResolution.w, 1920);
    EXPECT_EQ(lens.SensorResolution.h, 1080);
    const zdxCameraExtrinsics mount = Get(zdx_GetExternalCameraExtrinsics, kTripod);
    EXPECT_EQ(mount.Valid, zdxBool_True);
    EXPECT_DOUBLE_EQ(mount.LastChangeTimeSeconds, 950);
    EXPECT_THAT(mount.RelativePose, IsNear(XrPosef{Sim::Turn(Sim::kAxisY, Sim::kPi), {0, 0, -3}}));
    EXPECT_THAT(Get(zdx_GetExternalCameraCalibrationRawPose, kTripod), IsNear(Sim::kIdentity));

    // Each case holds the runtime's status flags, the status expected for them, the runtime's
    // device number and the node expected for it. A status needs exactly one flag: 0x9 sets both
    // 0x1 and 0x8, connected and calibrated, and gives None. Device 4 has no node of its own and
    // gives None, just as 0 does.
    const std::tuple<uint64_t, zdxCameraStatus, uint32_t, zdxNode> cases[] = {
        {0x1, zdxCameraStatus_Connected, 0, zdxNode_None},
        {0x2, zdxCameraStatus_Calibrating, 1, zdxNode_Head},
        {0x4, zdxCameraStatus_CalibrationFailed, 2, zdxNode_HandLeft},
        {0x8, zdxCameraStatus_Calibrated, 3, zdxNode_HandRight},
        {0x10, zdxCameraStatus_Capturing, 4, zdxNode_None},
        {0x9, zdxCameraStatus_None, 0, zdxNode_None}};
    for (const auto& [flags, status, device, node] : cases) {
        Sim::Script<Sim::ExternalCameras>()->cameras[kTripod].extrinsics = {0, flags, device, Sim::kIdentity};
        Update();
        EXPECT_EQ(Get(zdx_GetExternalCameraExtrinsics, kTripod).Status, status);
        EXPECT_EQ(Get(zdx_GetExternalCameraExtrinsics, kTripod).AttachedNode, node);
    }
}

TEST_F(MixedReality, KeepsItsCamerasWhenTheEnumerationFails) {
    StartSession();
    Update();
    // Makes the runtime's list differ from the one already taken, so that a failed update which
    // took over even part of it would show in the count or the name.
    Sim::Script<Sim::ExternalCameras>()->cameras.resize(1);
    for (const uint64_t failedCall : {1, 2}) {  // asking for the count, and for the cameras
        Sim::FailNth("xrEnumerateExternalCamerasVELMORA", failedCall);
        EXPECT_EQ(zdx_UpdateExternalCamera(), zdxResult_OperationFailed);
    }
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(Name(kHeadMount), "Head mount");

    // With no failure left, the shorter list is taken, and index 1 lies past its end.
    Update();
    ExpectNoCamera(kHeadMount, zdxResult_InvalidArgument);
}

// The list holds zdxCamera_MaxCount; a larger rig gives its first, in the runtime's order, and says once that it is
// cut.
TEST_F(MixedReality, ARigOfMoreCamerasThanTheListHoldsGivesItsFirst) {
    StartSession();
    struct Case {
        size_t rig;
        int32_t listed;
        int warnings;
    };
    // The cases share one session, so their order matters. The rig of 9 warns once over its two
    // updates. The rig of 20 no longer warns, although a rig of 2 that fits came in between: the
    // warning is not armed again.
    const Case cases[] = {{2, 2, 0}, {8, 8, 0}, {9, 8, 1}, {2, 2, 0}, {20, 8, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rig << " cameras");
        {
            const Sim::Script<Sim::ExternalCameras> script;
            // Growing copies the first camera and shrinking drops cameras from the end. The
            // numbered names given next make the order visible.
            script->cameras.resize(c.rig, script->cameras[kTripod]);
            for (size_t i = 0; i < c.rig; ++i) {
                std::snprintf(script->cameras[i].name, sizeof(script->cameras[i].name), "Camera %zu", i + 1);
            }
        }
        m_log.Clear();
        Update();
        // The second update would repeat a warning that is not limited to one.
        Update();
        EXPECT_EQ(Count(), c.listed);
        for (int32_t index = 0; index < c.listed; ++index) {
            EXPECT_EQ(Name(index), "Camera " + std::to_string(index + 1));
        }
        ExpectNoCamera(c.listed, zdxResult_InvalidArgument);
        EXPECT_EQ(m_log.Count(zdxLogLevel_Error, "external cameras; only the first 8 are listed"), c.warnings);
    }
}

TEST_F(MixedReality, HasNoCamerasWithoutTheExtension) {
    // Must come before the session starts, because an OpenXR instance gets its extensions when it
    // is created.
    Sim::Withhold({"XR_VELMORA_external_camera"});
    StartSession();
    Update();
    EXPECT_EQ(Count(), 0);
    EXPECT_THAT(m_log.Errors(), testing::IsEmpty());
}

TEST_F(MixedReality, CameraOnTheHeadFollowsItUnlessPinned) {
    Sim::Script<Sim::ExternalCameras>()->cameras[kHeadMount].extrinsics.relativePose = kSomewhere;
    StartSession();
    Update();
    // Two different head poses, so a camera that stayed where it was first seen would fail the
    // second round.
    for (const float step : {0.5f, -1.0f}) {
        const XrPosef head{Sim::Turn(Sim::kAxisY, step), {step, 0.2f, -0.3f}};
        Sim::HoldHead(head);
        RunFrame();
        const XrPosef camera = Sim::Multiply(head, kSomewhere);
        EXPECT_THAT(Get(zdx_GetExternalCameraPose, kHeadMount), IsNear(camera));

        const XrPosef ahead{Sim::Turn(Sim::kAxisZ, 0.3f), {0, 0, -2}};
        // Built as camera times ahead, so that the conversion, which removes the camera's pose,
        // has to give back exactly ahead.
        zdxPosef pose = ToZdx(Sim::Multiply(camera, ahead));
        zdxPosef seen{};
        EXPECT_EQ(zdx_ConvertPoseToCameraSpace(kHeadMount, &pose, &seen), zdxResult_Success);
        EXPECT_THAT(seen, IsNear(ahead));
        // Input and output must not be the same object.
        EXPECT_EQ(zdx_ConvertPoseToCameraSpace(kHeadMount, &pose, &pose), zdxResult_InvalidArgument);
    }

    const zdxPosef pinned{{0, 0, 0, 1}, {4, 5, 6}};
    EXPECT_EQ(zdx_OverrideExternalCameraStaticPose(kHeadMount, zdxBool_True, nullptr), zdxResult_InvalidArgument);
    // Any nonzero flag turns the override on: 2 is accepted and read back as zdxBool_True. The
    // pose may be null only when the override is turned off.
    EXPECT_EQ(zdx_OverrideExternalCameraStaticPose(kHeadMount, 2, &pinned), zdxResult_Success);
    EXPECT_EQ(Get(zdx_GetUseOverriddenExternalCameraStaticPose, kHeadMount), zdxBool_True);
    // A pinned camera reports no node, as it no longer moves with the head. Its own node comes
    // back once the override ends.
    EXPECT_EQ(Get(zdx_GetExternalCameraExtrinsics, kHeadMount).AttachedNode, zdxNode_None);
    EXPECT_THAT(Get(zdx_GetExternalCameraPose, kHeadMount), IsNear(pinned));
    EXPECT_EQ(zdx_OverrideExternalCameraStaticPose(kHeadMount, zdxBool_False, nullptr), zdxResult_Success);
    EXPECT_EQ(Get(zdx_GetExternalCameraExtrinsics, kHeadMount).AttachedNode, zdxNode_Head);
}

TEST_F(MixedReality, OverriddenFovStaysWithItsIndex) {
    StartSession();
    Update();
    const zdxFovf narrow{0.1f, 0.2f, 0.3f, 0.4f};
    const zdxFovf headMountFov = Get(zdx_GetExternalCameraIntrinsics, kHeadMount).Fov;
    EXPECT_EQ(zdx_OverrideExternalCameraFov(0, zdxBool_True, nullptr), zdxResult_InvalidArgument);
    EXPECT_EQ(zdx_OverrideExternalCameraFov(0, zdxBool_True, &narrow), zdxResult_Success);
    {
        const Sim::Script<Sim::ExternalCameras> script;
        // Puts the head mount's camera at index 0, where the override was set.
        std::swap(script->cameras[0], script->cameras[1]);
    }
    Update();
    EXPECT_THAT(Get(zdx_GetExternalCameraIntrinsics, 0).Fov, IsNear(narrow));
    EXPECT_EQ(Get(zdx_GetUseOverriddenExternalCameraFov, 0), zdxBool_True);
    EXPECT_EQ(Get(zdx_GetUseOverriddenExternalCameraFov, 1), zdxBool_False);
    EXPECT_EQ(zdx_OverrideExternalCameraFov(0, zdxBool_False, nullptr), zdxResult_Success);
    // Turning the override off uncovers the field of view of the camera now at this index, not of
    // the one that was there when the override began.
    EXPECT_THAT(Get(zdx_GetExternalCameraIntrinsics, 0).Fov, IsNear(headMountFov));
}

TEST_F(MixedReality, DefaultCameraStandsInWhileTheRuntimeHasNone) {
    StartSession();
    ExpectNoCamera(0, zdxResult_InvalidArgument);
    // Has no terminator within its size, so the library may not read on in search of one; it keeps
    // 31 characters.
    const std::vector<char> unterminated(zdxCamera_NameSize, 'd');
    SetDefaultCamera(unterminated.data());
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(Name(0), std::string(31, 'd'));
    EXPECT_EQ(Get(zdx_GetExternalCameraIntrinsics, 0).SensorResolution.w, 640);
    ExpectNoCamera(1, zdxResult_InvalidArgument);
    ExpectNoCamera(-1, zdxResult_InvalidArgument);
    // A failed call must empty the caller's buffer instead of leaving the old name in it.
    char name[zdxCamera_NameSize] = "old";
    EXPECT_EQ(zdx_GetExternalCameraName(1, name), zdxResult_InvalidArgument);
    EXPECT_STREQ(name, "");

    SetDefaultCamera("Mine", 1000);  // on a node that does not exist
    // An unknown node counts as no node, which leaves the relative pose as the camera's pose.
    EXPECT_THAT(Get(zdx_GetExternalCameraPose, 0), IsNear(kSomewhere));
    // The runtime's cameras displace the default one, but it is remembered and returns when the
    // runtime's list is empty.
    Update();
    EXPECT_EQ(Name(0), "Tripod");
    Sim::Script<Sim::ExternalCameras>()->cameras.clear();
    Update();
    EXPECT_EQ(Name(0), "Mine");
    // Takes effect at once, without an update.
    EXPECT_EQ(zdx_ResetDefaultExternalCamera(), zdxResult_Success);
    EXPECT_EQ(Count(), 0);
}

}  // namespace
