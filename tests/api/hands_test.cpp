// Tracked hands, their skeletons and their mesh.
#include "sim/headset/hands.h"

#include "support/focus.h"
#include "support/geometry.h"
#include "support/input.h"

namespace {

using Support::Ask;
using Support::HandNodePose;
using Support::HandState;
using Support::IsAllZero;
using Support::IsNear;
using Support::ToXr;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

using Hands = Support::FocusTest;
using BonePoses = std::array<XrPosef, zdxHandBone_Count>;

// By bone; -1 for none.
constexpr int kJointOfBone[] = {1, -1, -1, 2, 3, 4, 7, 8, 9, 12, 13, 14, 17, 18, 19, 21, 22, 23, 24, 5, 10, 15, 20, 25};

// `Side({}, hand)` holds the headset's lock to the end of the statement.
Sim::Hand& Side(const Sim::Script<Sim::Hands>& hands, zdxHand hand) {
    // The reference outlives the lock, so it is meant to be used within the one statement; what is
    // needed longer is copied out, as the tests do with lastJoints. The hand is the index: 0 for
    // left, 1 for right.
    return hands->sides[hand];
}

// What an engine does with a skeleton: chains its bones from a root, with other rotations if there are any.
BonePoses Chain(const zdxSkeleton2& skeleton, const XrPosef& root, const zdxQuaternionf* rotations = nullptr) {
    // A parent has to come before its children, since a bone reads its parent's finished pose. A
    // parent further on would silently give the zeros from here, and one beyond the last bone
    // makes at() throw.
    BonePoses poses{};
    for (size_t i = 0; i < poses.size(); ++i) {
        const zdxBone& bone = skeleton.Bones[i];
        // The rotations take the place of the bind rotations, while the offsets stay those of the
        // skeleton, so bone lengths cannot follow the tracked hand.
        const XrPosef local{ToXr(rotations != nullptr ? rotations[i] : bone.Pose.Orientation),
                            ToXr(bone.Pose.Position)};
        poses[i] = Sim::Multiply(bone.ParentBoneIndex < 0 ? root : poses.at(bone.ParentBoneIndex), local);
    }
    return poses;
}

// The skeleton and the bone rotations come from two separate calls. Chaining them must give the
// joint positions that the simulated runtime handed out, or a rendered hand would drift from the
// tracked one.
TEST_F(Hands, RotationsOnTheSkeletonReproduceTheRuntimesJoints) {
    StartSession();
    for (const bool unusualBindSpace : {false, true}) {
        for (const zdxHand hand : {zdxHand_Left, zdxHand_Right}) {
            SCOPED_TRACE(testing::Message() << "hand " << hand << ", unusual bind space " << unusualBindSpace);
            // The axis has unit length (0.36 + 0.64 = 1), and neither the turn nor the place is
            // symmetric, so a swapped axis or sign shows up in the joints.
            Side({}, hand).wrist = XrPosef{Sim::Turn({0.6f, 0, 0.8f}, 1.1f), {0.3f, 1.2f, -0.5f}};
            Side({}, hand).shape = {{0.5f, 1.1f, 0.3f, 0.8f, 1.3f}, 0.15f, 0.7f};
            Side({}, hand).scale = 1.2f;  // which must not reach the joints
            if (unusualBindSpace) {
                // Turns and shifts the space in which the mesh gives its bind poses. Bones are
                // relative to their parents, so the posed joints must come out the same as before.
                Side({}, hand).mesh = Sim::BuildHandMesh(hand, {Sim::Turn(Sim::kAxisZ, 0.9f), {0.1f, 0.2f, 0.3f}});
            }
            // The script has to be complete by now: the frame samples the joints and leaves them
            // in lastJoints for the comparison below.
            RunFrame();

            const auto skeleton = Ask<zdxSkeleton2>(zdx_GetSkeleton2, hand);
            const zdxHandState state = HandState(hand);
            const BonePoses posed = Chain(skeleton, ToXr(state.RootPose), state.BoneRotations);
            const Sim::HandPoses joints = Side({}, hand).lastJoints;
            for (size_t bone = 0; bone < posed.size(); ++bone) {
                // Bones 1 and 2 have no joint to compare with. Errors in bone 2 still show,
                // because the thumb's chain runs through it: bone 3 is its child.
                if (kJointOfBone[bone] >= 0) {
                    EXPECT_THAT(posed[bone].position, IsNear(joints[kJointOfBone[bone]].position, 1e-5f)) << bone;
                }
            }
            // The last capsule goes from the little finger's distal joint to its tip, however that is bent.
            const zdxBoneCapsule& capsule = skeleton.BoneCapsules[18];
            // The next checks compare with joints 24 and 25, which are right for this bone alone,
            // so another bone ends the test here.
            ASSERT_EQ(capsule.BoneIndex, zdxHandBone_LittleDistal);
            // Capsule ends are given in the space of their bone, so the posed bone has to carry
            // them to where the joints are.
            EXPECT_THAT(Sim::Transform(posed[capsule.BoneIndex], ToXr(capsule.StartPoint)),
                        IsNear(joints[24].position));
            EXPECT_THAT(Sim::Transform(posed[capsule.BoneIndex], ToXr(capsule.EndPoint)), IsNear(joints[25].position));
        }
    }
}

// With no bend in the fingers, the rotations reported for the frame and those stored in the
// skeleton must agree bone by bone. This ties both calls to the same rest pose.
TEST_F(Hands, AFlatHandHasTheRotationsOfItsSkeleton) {
    constexpr float kHalfRoot2 = 0.70710677f;
    // In the order x, y, z, w and indexed by hand. The left one has w = 0, a half turn about the
    // diagonal between -x and +z; the right one is a quarter turn about -y.
    const XrQuaternionf rootOrientations[] = {{-kHalfRoot2, 0, kHalfRoot2, 0}, {0, -kHalfRoot2, 0, kHalfRoot2}};
    StartSession();
    for (const zdxHand hand : {zdxHand_Left, zdxHand_Right}) {
        // The wrist is scripted by way of local space, so that the root is expected at plain {1,
        // 2, 3}.
        Side({}, hand).wrist = Sim::FromLocal({Sim::kNoRotation, {1, 2, 3}});
        Side({}, hand).shape = {};
        RunFrame();
        const zdxHandState state = HandState(hand);
        const auto skeleton = Ask<zdxSkeleton2>(zdx_GetSkeleton2, hand);
        EXPECT_THAT(state.RootPose, IsNear(XrPosef{rootOrientations[hand], {1, 2, 3}}));
        for (zdxHandBone bone = 0; bone < zdxHandBone_Count; ++bone) {
            EXPECT_THAT(state.BoneRotations[bone], IsNear(skeleton.Bones[bone].Pose.Orientation)) << bone;
        }
        // The right hand mirrors the left by negating all three coordinates of the offset, so x is
        // 0.020069 on the left and -0.020069 on the right. The rotation is the same for both.
        const float side = hand == zdxHand_Left ? 1 : -1;
        EXPECT_THAT(skeleton.Bones[zdxHandBone_ThumbTrapezium].Pose,
                    IsNear(XrPosef{{0.375387f, 0.424584f, -0.007779f, 0.823864f},
                                   Sim::Scale({0.020069f, 0.011554f, -0.010497f}, side)}));
    }
}

// Each hand gets a different half of the aim bits, so that between them the two hands cover all
// nine, and a bit sent to the wrong place shows in one of the sums.
TEST_F(Hands, GesturesConfidencesAndScaleComeThrough) {
    StartSession();
    {
        // Both hands are scripted under a single lock, which the end of the block gives back
        // before the frame runs.
        const Sim::Script<Sim::Hands> hands;
        Sim::Hand& left = hands->sides[Sim::kLeft];
        left.aimStatus = 0x1 | 0x2 | 0x4 | 0x10 | 0x80;
        left.pinchStrengths = {0.2f, 0.9f, 0.1f, 0.3f};
        left.scale = 1.07f;
        // Losing one tracking bit of a fingertip costs that finger its confidence and leaves the
        // hand's own alone.
        left.lostFlags[XR_HAND_JOINT_RING_TIP_EXT] = XR_SPACE_LOCATION_POSITION_TRACKED_BIT;
        Sim::Hand& right = hands->sides[Sim::kRight];
        right.aimStatus = 0x8 | 0x20 | 0x40 | 0x100;
        right.scale = 0;
        // Takes the tracked bits from the wrist but leaves the valid ones. The hand then still
        // counts as tracked, with a confidence of 0 and a node whose position is not tracked.
        right.lostFlags[XR_HAND_JOINT_WRIST_EXT] = Sim::kPoseTracked & ~Sim::kPoseValid;
    }
    RunFrame();

    const zdxHandState left = HandState(zdxHand_Left);
    // 0x1 | 0x2 | 0x80: the pinch bits 0x4 and 0x10 go to Pinches and must not appear here.
    EXPECT_EQ(left.Status, 0x83u);
    // The pinch bits move down by one and the thumb's bit 0 joins them: 0x14 becomes 0xA, and with
    // 0x1 that is 0xB.
    EXPECT_EQ(left.Pinches, 0xBu);
    // The runtime gives four strengths. The thumb comes first and gets the largest of them, here
    // 0.9.
    EXPECT_THAT(left.PinchStrength, ElementsAre(0.9f, 0.2f, 0.9f, 0.1f, 0.3f));
    EXPECT_THAT(left.AimPose, IsNear(Side({}, zdxHand_Left).lastAim));
    EXPECT_EQ(left.HandScale, 1.07f);
    EXPECT_EQ(left.HandConfidence, 1);
    EXPECT_THAT(left.FingerConfidences, ElementsAre(1, 1, 1, 0, 1));
    EXPECT_EQ(left.TargetTime, Ask<double>(zdx_GetPredictedDisplayTime, zdxFrameIndex_Current));
    // The sample time is when the runtime was asked to locate the joints, which is kept apart from
    // the predicted display time above.
    EXPECT_EQ(left.SampleTime, Sim::ToSeconds(Side({}, zdxHand_Left).lastLocatedAt));

    const zdxHandState right = HandState(zdxHand_Right);
    // 0x40 | 0x100 come from the aim status. The 0x1 comes from the tracked hand itself, as the
    // script did not set it for this side.
    EXPECT_EQ(right.Status, 0x141u);
    // 0x28 moves down to 0x14, and the thumb's bit makes it 0x15.
    EXPECT_EQ(right.Pinches, 0x15u);
    // A scale of 0 from the runtime would collapse the hand, so 1 is reported instead.
    EXPECT_EQ(right.HandScale, 1);
    EXPECT_EQ(right.HandConfidence, 0);
    EXPECT_FALSE(Ask<zdxBool>(zdx_GetNodePositionTracked2, zdxNode_HandRight));

    // An active hand's node keeps its orientation even when the wrist is lost, and older frames keep their record.
    Side({}, zdxHand_Left).lostFlags[XR_HAND_JOINT_WRIST_EXT] = Sim::kPoseTracked;
    Side({}, zdxHand_Left).aimStatus = 0;
    RunFrame();
    EXPECT_EQ(HandState(zdxHand_Left).Status, 0u);
    // Without a pinching finger the thumb's bit is not set either.
    EXPECT_EQ(HandState(zdxHand_Left).Pinches, 0u);
    EXPECT_TRUE(Ask<zdxBool>(zdx_GetNodeOrientationValid, zdxNode_HandLeft));
    EXPECT_FALSE(Ask<zdxBool>(zdx_GetNodePositionValid, zdxNode_HandLeft));
    // Two frames have run, so the index less 2 names the first one, whose status was 0x83.
    EXPECT_EQ(Ask<zdxHandState>(zdx_GetHandState2, zdxStateSource_Frame, m_frameIndex - 2, zdxHand_Left).Status, 0x83u);
}

// A tracked hand takes its node over from the controller, and a lost hand leaves it there. Each
// side is lost once by report and once by a failing call, and the other side must not notice.
TEST_F(Hands, OnlyATrackedHandTakesItsNodeFromTheController) {
    // Where the hand node lies for a controller held at the identity pose: off the controller's
    // own origin, along z.
    const XrVector3f controller{0, 0, 0.055f};
    Sim::HoldController(Sim::kLeft, Sim::kIdentity);
    Sim::HoldController(Sim::kRight, Sim::kIdentity);
    StartSession();
    for (const zdxHand lost : {zdxHand_Left, zdxHand_Right}) {
        for (const bool byFailure : {false, true}) {
            SCOPED_TRACE(testing::Message() << "lost " << lost << ", by failure " << byFailure);
            *Sim::Script<Sim::Hands>() = {};
            RunFrame();  // leaves joints that could go stale
            if (byFailure) {
                // The left hand is located first, so the first call fails for the left (0 + 1) and
                // the second for the right (1 + 1).
                Sim::FailNth("xrLocateHandJointsEXT", lost + 1);
            } else {
                Side({}, lost).tracked = false;
            }
            RunFrame();

            const zdxHand kept = 1 - lost;
            // One tracked hand is enough for this to stay on.
            EXPECT_TRUE(Ask<zdxBool>(zdx_GetHandTrackingEnabled));
            EXPECT_THAT(HandNodePose(kept).Pose, IsNear(HandState(kept).RootPose));
            EXPECT_THAT(HandNodePose(lost).Pose.Position, IsNear(controller));
            // The frame before filled this record, so zeros here show that nothing of it was
            // carried over.
            EXPECT_EQ(HandState(lost).Status, 0u);
            EXPECT_THAT(HandState(lost).RootPose.Position, IsNear(XrVector3f{}));
        }
    }

    Sim::HideHands();
    RunFrame();
    zdxHandState state;
    EXPECT_FALSE(Ask<zdxBool>(zdx_GetHandTrackingEnabled));
    EXPECT_EQ(zdx_GetHandState(zdxStateSource_Frame, zdxHand_Left, &state), zdxResult_Failure);
    // A hand out of range is refused as an argument even while no hand is tracked, so that check
    // comes ahead of the one for tracking.
    EXPECT_EQ(zdx_GetHandState(zdxStateSource_Frame, 2, &state), zdxResult_InvalidArgument);
    EXPECT_EQ(zdx_GetHandState(zdxStateSource_Frame, -1, &state), zdxResult_InvalidArgument);
}

// The hands are looked for only with input focus. Without it no hand is tracked and no gesture presses a button; once
// focus is back, none is until an update has looked again, and then the hands are as they are at that time.
TEST_F(Hands, AreNotTrackedWithoutInputFocus) {
    const auto expectNoHands = [] {
        zdxHandState state;
        EXPECT_FALSE(Ask<zdxBool>(zdx_GetHandTrackingEnabled));
        EXPECT_EQ(zdx_GetHandState(zdxStateSource_Frame, zdxHand_Left, &state), zdxResult_Failure);
        EXPECT_EQ(zdx_GetHandState(zdxStateSource_Frame, zdxHand_Right, &state), zdxResult_Failure);
        // With the controller state all zero, no hand counts as connected and the scripted pinch
        // presses nothing.
        EXPECT_TRUE(IsAllZero(Support::ControllerState()));
    };
    for (const Support::FocusLoss& loss : Support::FocusLosses()) {
        SCOPED_TRACE(loss.way);
        *Sim::Script<Sim::Hands>() = {};
        // The pinch comes out as the X button below. That gives the test a press which has to
        // vanish along with the focus.
        Side({}, zdxHand_Left).aimStatus |= XR_HAND_TRACKING_AIM_INDEX_PINCHING_BIT_ZQ;
        StartSession();
        RunFrame();
        ASSERT_TRUE(Ask<zdxBool>(zdx_GetHandTrackingEnabled));
        ASSERT_EQ(Support::ControllerState().Buttons, zdxButton_X);

        ASSERT_NO_FATAL_FAILURE(LoseFocus(loss));
        expectNoHands();
        // A whole frame without focus must not bring the hands back.
        RunFrame();
        expectNoHands();
        // Some ways of losing focus have no way back; for those the test ends with the hands gone.
        if (loss.regain != nullptr) {
            // Changed while the focus is away, so a state kept from before the loss would show as
            // a pinch and a pressed X.
            Side({}, zdxHand_Left).aimStatus &= ~XR_HAND_TRACKING_AIM_INDEX_PINCHING_BIT_ZQ;  // the pinch let go
            ASSERT_NO_FATAL_FAILURE(RegainFocus(loss));
            expectNoHands();
            FinishFrame();
            EXPECT_TRUE(Ask<zdxBool>(zdx_GetHandTrackingEnabled));
            EXPECT_EQ(HandState(zdxHand_Left).Pinches, 0u);
            const zdxControllerState5 now = Support::ControllerState();
            EXPECT_EQ(now.ConnectedControllers, zdxController_BothHands);
            EXPECT_EQ(now.Buttons, 0u);
        }
        // Each way of losing focus starts with a session of its own, since some of them leave this
        // one unusable.
        Shutdown();
    }
}

TEST_F(Hands, AnUpdateOfTheLatestStateDoesNotLoseThem) {
    StartSession();
    RunFrame();
    zdxHandState state;
    // The frame's update fills the frame's record alone, so the latest state has no hands until it
    // gets an update of its own.
    EXPECT_EQ(zdx_GetHandState(zdxStateSource_Latest, zdxHand_Left, &state), zdxResult_Failure);
    EXPECT_EQ(zdx_Update3(zdxStateSource_Latest, 0, 0), zdxResult_Success);
    EXPECT_EQ(zdx_GetHandState(zdxStateSource_Latest, zdxHand_Left, &state), zdxResult_Success);
    // The update of the latest state must leave the hands of the frame readable.
    EXPECT_EQ(zdx_GetHandState(zdxStateSource_Frame, zdxHand_Left, &state), zdxResult_Success);
    EXPECT_THAT(m_log.Errors(), IsEmpty());
}

TEST_F(Hands, WithoutSupportThereAreNoTrackers) {
    // Set ahead of Initialize(), which is where the trackers would be created.
    Sim::Script<Sim::Hands>()->supported = false;
    Initialize();
    m_eyeLayer = SetupLayer(zdxShape_EyeFov);
    RunFrame();
    zdxHandState state;
    zdxSkeleton2 skeleton;
    // A headset without hands is a normal case, so nothing may be logged as failed.
    EXPECT_EQ(m_log.Count("CreateXrHandTracking() failed"), 0);
    // WrongState tells missing support apart from hands that are merely out of view, which give
    // Failure.
    EXPECT_EQ(zdx_GetHandState(zdxStateSource_Frame, zdxHand_Left, &state), zdxResult_WrongState);
    EXPECT_EQ(zdx_GetSkeleton2(zdxSkeletonType_HandLeft, &skeleton), zdxResult_Failure);
}

TEST_F(Hands, AFailedLeftTrackerLeavesBothOutAndTheFramesQuiet) {
    Sim::FailOnce("xrCreateHandTrackerEXT");
    Initialize();
    m_eyeLayer = SetupLayer(zdxShape_EyeFov);
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error, "CreateXrHandTracking() failed"), 1);
    // Neither tracker may stay alive when one of them cannot be created.
    EXPECT_THAT(Sim::LiveHandles("XrHandTrackerEXT"), IsEmpty());
    // Drops the expected error, so that the check at the end sees what the frame alone logged.
    m_log.Clear();
    RunFrame();
    EXPECT_FALSE(Ask<zdxBool>(zdx_GetHandTrackingEnabled));
    EXPECT_THAT(m_log.Errors(), IsEmpty());
}

TEST_F(Hands, TheJointsNeedNoVendorExtension) {
    // Has to come before the session starts, as OpenXR extensions are chosen when the instance is
    // created.
    Sim::Withhold({"XR_ZQ_hand_tracking_mesh", "XR_ZQ_hand_tracking_aim", "XR_ZQ_hand_tracking_capsules"});
    StartSession();
    RunFrame();
    // An exact match: without the aim extension no other status bit may be set.
    EXPECT_EQ(HandState(zdxHand_Right).Status, zdxHandStatus_HandTracked);
    EXPECT_EQ(HandState(zdxHand_Right).HandScale, 1);
    zdxSkeleton2 skeleton;
    EXPECT_EQ(zdx_GetSkeleton2(zdxSkeletonType_HandRight, &skeleton), zdxResult_WrongState);
    EXPECT_EQ(zdx_GetMesh(zdxMeshType_HandRight, std::make_unique<zdxMesh>().get()), zdxResult_WrongState);
}

TEST_F(Hands, TheSkeletonSkipsJointsAndCapsulesThatHaveNoBone) {
    StartSession();
    // Neither the palm nor the index metacarpal has a bone. Capsules 0 and 3 therefore drop out
    // and later ones move up: 1 becomes 0, 4 becomes 2 and 18 becomes 16.
    Side({}, zdxHand_Right).mesh.capsules[0].joint = XR_HAND_JOINT_PALM_EXT;
    Side({}, zdxHand_Right).mesh.capsules[3].joint = XR_HAND_JOINT_INDEX_METACARPAL_EXT;
    const auto skeleton = Ask<zdxSkeleton2>(zdx_GetSkeleton2, zdxSkeletonType_HandRight);
    EXPECT_EQ(skeleton.Type, zdxSkeletonType_HandRight);
    ASSERT_EQ(skeleton.NumBones, 24u);
    std::vector<int> parents;
    for (uint32_t i = 0; i < skeleton.NumBones; ++i) {
        EXPECT_EQ(skeleton.Bones[i].Id, i);
        parents.push_back(skeleton.Bones[i].ParentBoneIndex);
    }
    // Parents come before their children, which chaining relies on. The last five are the
    // fingertips, hanging from the distal bones 5, 8, 11, 14 and 18.
    EXPECT_THAT(parents,
                ElementsAreArray({-1, 0, 0, 2, 3, 4, 0, 6, 7, 0, 9, 10, 0, 12, 13, 0, 15, 16, 17, 5, 8, 11, 14, 18}));
    EXPECT_TRUE(IsAllZero(skeleton.Bones[24]));

    // The count stays at 19 although two were skipped; the 17 that are kept fill entries 0 to 16
    // and zeros follow.
    EXPECT_EQ(skeleton.NumBoneCapsules, 19u);
    EXPECT_EQ(skeleton.BoneCapsules[0].BoneIndex, zdxHandBone_ThumbProximal);
    EXPECT_EQ(skeleton.BoneCapsules[0].Radius, Sim::JointRadius(XR_HAND_JOINT_THUMB_PROXIMAL_EXT));
    EXPECT_EQ(skeleton.BoneCapsules[2].BoneIndex, zdxHandBone_IndexProximal);
    EXPECT_EQ(skeleton.BoneCapsules[16].BoneIndex, zdxHandBone_LittleDistal);
    EXPECT_TRUE(IsAllZero(skeleton.BoneCapsules[17]));
}

TEST_F(Hands, TheMeshIsTheRuntimesWithBonesInPlaceOfJoints) {
    StartSession();
    // One case for each slot: joint 6 has no bone, joint 10 is the index tip and becomes bone 20,
    // -1 means none, and 26 is just past the last joint.
    Side({}, zdxHand_Right).mesh.blendJoints.back() = {6, 10, -1, 26};
    const Sim::HandMesh given = Side({}, zdxHand_Right).mesh;
    const auto mesh = std::make_unique<zdxMesh>();
    // Fills the record with junk, so that the zeros expected behind the last vertex must have been
    // written by the call.
    Support::Scribble(*mesh);
    ASSERT_EQ(zdx_GetMesh(zdxMeshType_HandRight, mesh.get()), zdxResult_Success);

    EXPECT_EQ(mesh->Type, zdxMeshType_HandRight);
    ASSERT_EQ(mesh->NumVertices, given.positions.size());
    EXPECT_EQ(std::vector(mesh->Indices, mesh->Indices + mesh->NumIndices), given.indices);
    // The last vertex stands for the whole array: a copy that stops early or slips by one would
    // miss it.
    const size_t last = mesh->NumVertices - 1;
    EXPECT_THAT(mesh->VertexPositions[last], IsNear(given.positions[last]));
    EXPECT_THAT(mesh->VertexNormals[last], IsNear(given.normals[last]));
    EXPECT_THAT(mesh->VertexUV0[last], IsNear(given.uvs[last]));
    EXPECT_THAT(mesh->BlendWeights[last], IsNear(given.blendWeights[last]));
    EXPECT_THAT(mesh->BlendIndices[last], testing::FieldsAre(-1, 20, -1, -1));
    EXPECT_TRUE(IsAllZero(mesh->BlendIndices[last + 1]));
}

TEST_F(Hands, AnUnusableMeshFailsAndLeavesTheRecordZero) {
    // Every case spoils the skeleton. The mesh fails only for faults in its own arrays or in the
    // call, so bad joints alone leave it usable.
    const struct {
        const char* what;
        void (*spoil)(Sim::HandMesh&);
        zdxResult meshResult;
    } cases[] = {
        {"25 joints", [](Sim::HandMesh& m) { m.bindPoses.pop_back(), m.radii.pop_back(), m.parents.pop_back(); },
         zdxResult_Success},
        {"71 joints", [](Sim::HandMesh& m) { m.bindPoses.resize(71); }, zdxResult_Success},
        {"parent 26", [](Sim::HandMesh& m) { m.parents[9] = static_cast<XrHandJointEXT>(26); }, zdxResult_Success},
        {"a far parent", [](Sim::HandMesh& m) { m.parents[1] = static_cast<XrHandJointEXT>(0x7ffffffe); },
         zdxResult_Success},
        {"3001 vertices", [](Sim::HandMesh& m) { m.positions.resize(3001); }, zdxResult_Failure},
        {"18001 indices", [](Sim::HandMesh& m) { m.indices.resize(18001); }, zdxResult_Failure},
        {"a failed count", [](Sim::HandMesh&) { Sim::FailAlways("xrGetHandMeshZQ"); }, zdxResult_Failure},
        {"half an answer", [](Sim::HandMesh& m) { m.normals.resize(3000); }, zdxResult_Failure}};
    StartSession();
    const auto mesh = std::make_unique<zdxMesh>();
    zdxSkeleton2 skeleton;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        *Sim::Script<Sim::Hands>() = {};
        // A case may make a call fail for good, and without this the failure would spill into the
        // next case.
        Sim::StopAllFailures();
        c.spoil(Side({}, zdxHand_Left).mesh);
        Support::Scribble(skeleton);
        Support::Scribble(*mesh);
        EXPECT_EQ(zdx_GetSkeleton2(zdxSkeletonType_HandLeft, &skeleton), zdxResult_Failure);
        EXPECT_TRUE(IsAllZero(skeleton));
        EXPECT_EQ(zdx_GetMesh(zdxMeshType_HandLeft, mesh.get()), c.meshResult);
        // Zeros on failure and contents on success, so junk from before the call never reaches the
        // caller.
        EXPECT_EQ(IsAllZero(*mesh), c.meshResult == zdxResult_Failure);
    }
}

}  // namespace
