/*
 * Builds matrices from a known pose and scale, converts them back and compares. The handedness
 * decides the result: a mirrored matrix gives its rotation back, a plain one the inverse rotation,
 * while position and scale return unchanged in both cases. Matrices that flatten space must give
 * no result.
 */
#include "support/geometry.h"
#include "support/passthrough.h"
#include "util/aspexmrmanager/transform.h"

namespace {

using namespace Support;

std::optional<Yot::Util::PoseAndScale> Convert(const Matrix& matrix) {
    return Yot::Util::MatrixToPoseAndScale(Yot::Util::ReadTransform(matrix.data()));
}

TEST(PassthroughTransform, ReproducesAMirroredMatrixAndInvertsTheRotationOfAnother) {
    constexpr XrVector3f kPosition{1, -2, 3};
    // Small and large turns about axes near each of x, y and z: every way of finding the quaternion.
    for (const XrVector3f axis : {XrVector3f{0.8f, 0.36f, 0.48f}, {0.48f, 0.8f, -0.36f}, {-0.36f, 0.48f, 0.8f}}) {
        for (const float angle : {0.0f, 0.7f, 2.9f, Sim::kPi}) {
            SCOPED_TRACE(testing::Message() << "axis x " << axis.x << ", angle " << angle);
            const XrPosef pose{Sim::Turn(axis, angle), kPosition};

            // One negative factor makes the determinant negative, 2 * 3 * -4 = -24, which marks
            // the matrix as mirrored. If the conversion refused, value() would throw and fail the
            // test.
            const auto mirrored = Convert(MatrixOf(pose, {2, 3, -4})).value();
            EXPECT_THAT(mirrored.pose, IsNear(pose));
            EXPECT_THAT(mirrored.scale, IsNear(XrVector3f{2, 3, -4}));

            const auto plain = Convert(MatrixOf(pose, {2, 3, 4})).value();
            EXPECT_THAT(plain.pose, IsNear(XrPosef{Sim::Inverse(pose.orientation), kPosition}));
            EXPECT_THAT(plain.scale, IsNear(XrVector3f{2, 3, 4}));
        }
    }
}

TEST(PassthroughTransform, RefusesSingularMatrices) {
    for (const XrVector3f scale : {XrVector3f{0, 1, 1}, {1, 0, 1}, {1, 1, 0}}) {
        EXPECT_FALSE(Convert(MatrixOf(Sim::kIdentity, scale)));
    }
    // The third axis is the sum of the first two. None has zero length, so a check of the scales
    // alone would let this through.
    EXPECT_FALSE(Convert({1, 0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1}));  // all three axes in one plane
}

}  // namespace
