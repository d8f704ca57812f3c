/*
 * Asks the boundary calls about a play area of 3 by 2 metres and compares the answers with what
 * the simulated runtime was told. The fixture's constructor scripts those bounds, and each test
 * then starts its own session. Geometry and Dimensions leave their results in the fixture's
 * members, so a check on m_corners, m_count or m_dimensions refers to the latest call. The tests
 * cover the change of space, the refused arguments and the states in which there is no boundary to
 * give.
 */
#include "support/fixture.h"
#include "support/geometry.h"

namespace {

using Support::IsNear;
using testing::ElementsAre;

class Boundary : public Support::HeadsetTest {
protected:
    Boundary() { Sim::Script<Sim::Stage>()->bounds = XrExtent2Df{3, 2}; }

    static bool Configured() {
        // Starts at -1, which counts as true below, so a test that expects false passes only if
        // the call really wrote zdxBool_False.
        zdxBool configured = -1;
        EXPECT_EQ(zdx_GetBoundaryConfigured2(&configured), zdxResult_Success);
        return configured != zdxBool_False;
    }

    zdxResult Geometry(zdxBoundaryType type = zdxBoundary_PlayArea, int32_t capacity = 4) {
        // The count goes in as the capacity and comes back as the number of corners, so it has to
        // be set again before each call.
        m_count = capacity;
        return zdx_GetBoundaryGeometry3(type, m_corners, &m_count);
    }

    zdxResult Dimensions(zdxBoundaryType type = zdxBoundary_PlayArea) {
        return zdx_GetBoundaryDimensions2(type, &m_dimensions);
    }

    static IsNear At(float x, float y, float z) { return IsNear(XrVector3f{x, y, z}); }

    zdxVector3f m_corners[4]{};
    int32_t m_count = 0;
    zdxVector3f m_dimensions{};
};

TEST_F(Boundary, CornersAreInTheApplicationsSpace) {
    // The user stands half a metre to the right of the middle, and has turned left.
    Sim::Script<Sim::Stage>()->localOrigin = {Sim::Turn(Sim::kAxisY, Sim::kPi / 2), {0.5f, 1.6f, 0}};
    StartSession();
    EXPECT_TRUE(Configured());
    EXPECT_EQ(Geometry(zdxBoundary_PlayArea, 9), zdxResult_Success);
    EXPECT_EQ(m_count, 4);
    // The stage corner (-1.5, 0, -1) less the origin (0.5, 1.6, 0) is (-2, -1.6, -1); undoing the
    // quarter turn to the left gives (1, -1.6, -2), the first corner here.
    EXPECT_THAT(m_corners, ElementsAre(At(1, -1.6f, -2), At(-1, -1.6f, -2), At(-1, -1.6f, 1), At(1, -1.6f, 1)));
    EXPECT_EQ(Dimensions(0x100), zdxResult_Success);
    EXPECT_THAT(m_dimensions, At(3, 10, 2));

    // When the origin cannot be located the call still succeeds, and the corners come back as they
    // lie in the stage, neither moved nor turned.
    Sim::FailOnce("xrLocateSpace");
    EXPECT_EQ(Geometry(), zdxResult_Success);
    EXPECT_THAT(m_corners, ElementsAre(At(-1.5f, 0, -1), At(-1.5f, 0, 1), At(1.5f, 0, 1), At(1.5f, 0, -1)));
}

TEST_F(Boundary, RefusesTheOuterBoundaryAndASmallBuffer) {
    StartSession();
    // Without a buffer the call just tells how many corners there are.
    EXPECT_EQ(zdx_GetBoundaryGeometry3(zdxBoundary_PlayArea, nullptr, &m_count), zdxResult_Success);
    EXPECT_EQ(m_count, 4);
    EXPECT_EQ(Geometry(zdxBoundary_PlayArea, 3), zdxResult_InvalidArgument);
    EXPECT_EQ(m_log.Count("[GetBoundaryGeometry] pointsCount(3) must be at least 4"), 1);
    for (int call = 0; call < 3; ++call) {
        EXPECT_EQ(Geometry(zdxBoundary_Outer), zdxResult_InvalidArgument);
        EXPECT_EQ(Dimensions(zdxBoundary_Outer), zdxResult_InvalidArgument);
    }
    // Three refused calls leave one line for the geometry but three for the dimensions: the first
    // message is logged once, the second on each call.
    EXPECT_EQ(m_log.Count("[GetBoundaryGeometry] zdxBoundary_Outer is not supported"), 1);
    EXPECT_EQ(m_log.Count("[GetBoundaryDimensions] zdxBoundary_Outer is not supported"), 3);
    EXPECT_EQ(Sim::CallCount("xrGetReferenceSpaceBoundsRect"), 0u);
}

TEST_F(Boundary, NeedsAPlayAreaAndARunningSession) {
    StartSession();
    RunFrame();
    // XR_SPACE_BOUNDS_UNAVAILABLE is a success code in OpenXR, so testing for failure alone would
    // miss it.
    for (const XrResult answer : {XR_SPACE_BOUNDS_UNAVAILABLE, XR_ERROR_RUNTIME_FAILURE}) {
        Sim::FailAlways("xrGetReferenceSpaceBoundsRect", answer);
        EXPECT_FALSE(Configured());
        EXPECT_EQ(Geometry(), zdxResult_OperationFailed);
        EXPECT_EQ(Dimensions(), zdxResult_OperationFailed);
    }
    Sim::StopAllFailures();

    Sim::TakeOff();
    RunFrame();
    EXPECT_FALSE(Configured());
    // The outer boundary is an invalid argument in a running session. WrongState here shows that
    // the session is checked before the type.
    EXPECT_EQ(Geometry(zdxBoundary_Outer), zdxResult_WrongState);
    EXPECT_EQ(Dimensions(zdxBoundary_Outer), zdxResult_WrongState);
    // Geometry ran once since the session stopped; the other line comes from Configured, which
    // reports success and false all the same.
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error, "[GetBoundaryGeometry] isSessionRunning == false"), 2);
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error, "[GetBoundaryDimensions] isSessionRunning == false"), 1);
}

}  // namespace
