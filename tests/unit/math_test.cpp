/*
 * Checks the numeric and pose helpers against results worked out by hand, with rotations as
 * quaternions in x, y, z, w order. The cases favour places where a plain formula breaks down:
 * values out of range, opposite or zero vectors, and the two signs of one rotation.
 */
#include <gmock/gmock.h>

#include "support/geometry.h"
#include "util/math/numeric.h"
#include "util/math/pose.h"

using namespace Yot::Util;
using Support::IsNear;

namespace {

constexpr float kHalfRoot = 0.70710678f;

TEST(Math, TruncationIsDefinedForEveryValue) {
    EXPECT_EQ(Truncate<int32_t>(-2.9), -2);
    EXPECT_EQ(Truncate<int32_t>(NAN), 0);
    EXPECT_EQ(Truncate<int32_t>(3e9), INT32_MAX);
    // 2^63 is one more than INT64_MAX, which a double can't hold exactly, so a plain cast would be
    // undefined here.
    EXPECT_EQ(Truncate<int64_t>(0x1p63), INT64_MAX);
    EXPECT_EQ(Truncate<int64_t>(-INFINITY), INT64_MIN);
    EXPECT_EQ(Truncate<uint32_t>(-1), 0u);
}

TEST(Math, RotationBetweenVectorsTakesTheShortestArcAndSurvivesOpposites) {
    EXPECT_THAT(RotationBetweenVectors({2, 0, 0}, {0, 3, 0}), IsNear(zdxQuaternionf{0, 0, kHalfRoot, kHalfRoot}));
    // Opposite vectors leave the axis open; both pairs here expect the half turn about y.
    EXPECT_THAT(RotationBetweenVectors({1, 0, 0}, {-1, 0, 0}), IsNear(zdxQuaternionf{0, 1, 0, 0}));
    EXPECT_THAT(RotationBetweenVectors({0, 0, 1}, {0, 0, -1}), IsNear(zdxQuaternionf{0, 1, 0, 0}));
    EXPECT_THAT(RotationBetweenVectors({}, {}), IsNear(zdxQuaternionf{}));
}

TEST(Math, RotationsAndPosesComposeInTheStatedOrder) {
    const zdxQuaternionf aboutY = QuaternionFromAxisAngle({0, 5, 0}, Sim::kPi / 2);
    const zdxQuaternionf aboutX = QuaternionFromAxisAngle({1, 0, 0}, Sim::kPi / 2);
    // The first argument turns first: aboutY takes x to -z, then aboutX takes -z to y. The other
    // order would end at -z.
    EXPECT_THAT(RotateVector(ComposeQuaternions(aboutY, aboutX), {1, 0, 0}), IsNear(zdxVector3f{0, 1, 0}));
    EXPECT_THAT(QuaternionFromAxisAngle({}, 1), IsNear(kIdentityRotation));

    const zdxPosef pose{aboutY, {1, 2, 3}};
    // The inverse position is the negated position turned back: (1, 2, 3) turned by -90 degrees
    // about y is (-3, 2, 1), hence (3, -2, -1).
    EXPECT_THAT(InvertPose(pose), IsNear(zdxPosef{{0, -kHalfRoot, 0, kHalfRoot}, {3, -2, -1}}));
    EXPECT_TRUE(PosesNearlyEqual(kIdentityPose, {{0, 0, 0, -1}, {}}, 1e-5f));
    EXPECT_FALSE(PosesNearlyEqual(kIdentityPose, {kIdentityRotation, {0, 0, 0.01f}}, 1e-5f));
    EXPECT_FALSE(PosesNearlyEqual(kIdentityPose, {aboutY, {}}, 1e-5f));
}

TEST(Math, InterpolationTurnsAlongTheShorterArc) {
    // A quarter turn about y with all signs flipped, which is the same rotation. Blending without
    // regard to the sign would go the long way round instead of reaching an eighth turn at the
    // middle.
    zdxPoseStatef to = RestingPoseState({{0, -kHalfRoot, 0, -kHalfRoot}, {4, 0, 0}}, 3);
    to.AngularVelocity = {0, 2, 0};
    const zdxPoseStatef middle = InterpolatePoseState(RestingPoseState(kIdentityPose, 1), to, 0.5f);
    EXPECT_THAT(middle.Pose, IsNear(XrPosef{Sim::Turn(Sim::kAxisY, Sim::kPi / 4), {2, 0, 0}}));
    EXPECT_THAT(middle.AngularVelocity, IsNear(zdxVector3f{0, 1, 0}));
    EXPECT_EQ(middle.Time, 2);
}

}  // namespace
