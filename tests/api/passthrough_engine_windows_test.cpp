// Passthrough in the engine-OpenXR mode, where sessions come and go under it.
#include "sim/headset/passthrough.h"
#include "support/engine_fixture.h"
#include "support/geometry.h"
#include "support/passthrough.h"

namespace {

using namespace Support;
using testing::IsEmpty;

// Given in the engine's app space. The expectations are in stage space, so they depend on where
// that app space lies.
const XrPosef kOnWall{Sim::Turn(Sim::kAxisY, 0.5f), {1, 0.5f, -2}};

// Runs passthrough on an instance and session that the simulated engine owns, and keeps the ids of
// the surface shown last.
class EnginePassthrough : public EngineTest {
protected:
    void SetUp() override {
        StartEngine();
        ASSERT_EQ(zdx_InitializeAspexPassthrough(), zdxResult_Success);
    }

    // The engine goes first, so passthrough is shut down when its session is already gone.
    void TearDown() override {
        EngineTest::TearDown();
        zdx_ShutdownAspexPassthrough();
    }

    // A styled square, under the engine's own layer.
    void ShowSurface() {
        // The surface needs the ids of both the layer and the mesh, so these are made first. The
        // frame at the end lets a test look at the result straight away.
        SetupQueuedLayer(DescribeLayer(zdxShape_SurfaceProjectedPassthrough), m_layerId);
        m_mesh = CreateSquareMesh();
        m_instance = AddSurface(m_layerId, m_mesh, MatrixOf(kOnWall));
        EXPECT_EQ(zdx_SetAspexPassthroughStyle(m_layerId, kTintedStyle), zdxResult_Success);
        SubmitQueuedLayer(m_layerId, 0);
        RunEngineFrame();
    }

    void RecenterAndRunFrame() {
        // Recentering with the head turned and moved aside shifts the local space against the
        // stage; with the head at the origin nothing would need to follow.
        Sim::HoldHead({Sim::Turn(Sim::kAxisY, 1), {0.5f, 0, 0.25f}});
        Sim::Recenter();
        RunEngineFrame();
    }

    static void ExpectSurfaceShownAt(const XrPosef& onStage) {
        const Sim::PassthroughLayerReport shown = Sim::ShownPassthroughLayers().at(0);
        EXPECT_EQ(shown.style.opacity, kTintedStyle.TextureOpacityFactor);
        ASSERT_EQ(shown.surfaces.size(), 1u);
        EXPECT_THAT(shown.surfaces[0].mesh.indices, testing::ElementsAreArray(kSquareIndices));
        EXPECT_THAT(shown.surfaces[0].onStage, IsNear(onStage));
    }

    int32_t m_layerId = 0;
    uint64_t m_mesh = 0;
    uint64_t m_instance = 0;
};

TEST_F(EnginePassthrough, ReachesTheFrameAndFollowsARecenterAndANewAppSpace) {
    ShowSurface();
    const Sim::Frame frame = Sim::LastFrame();
    // OpenXR composes layers in order, so passthrough at index 0 lies under the engine's
    // projection layer.
    ASSERT_EQ(frame.layers.size(), 2u);
    EXPECT_EQ(frame.layers[0].type, XR_TYPE_COMPOSITION_LAYER_PASSTHROUGH_ZQ);
    EXPECT_EQ(frame.layers[1].type, XR_TYPE_COMPOSITION_LAYER_PROJECTION);
    ExpectSurfaceShownAt(Sim::FromLocal(kOnWall));

    RecenterAndRunFrame();
    // The same expression as before the recenter, but FromLocal now converts from the shifted
    // local space.
    ExpectSurfaceShownAt(Sim::FromLocal(kOnWall));

    m_engine->SetAppSpace(XR_REFERENCE_SPACE_TYPE_STAGE);
    RunEngineFrame();
    // The app space is now the stage itself, so the unchanged matrix needs no conversion.
    ExpectSurfaceShownAt(kOnWall);
    EXPECT_THAT(m_log.Errors(), IsEmpty());
}

TEST_F(EnginePassthrough, IsReadyAgainInTheNextSessionWithoutItsObjects) {
    ShowSurface();
    m_engine->DestroySession();
    // Pending, not NotInitialized: the request outlives the session and is met by the next one
    // without another call.
    EXPECT_EQ(zdx_GetAspexPassthroughInitializationState(), zdxResult_Pending);
    EXPECT_EQ(zdx_DestroyAspexTriangleMesh(m_mesh), zdxResult_NotInitialized);

    m_engine->CreateSession();
    EXPECT_EQ(zdx_GetAspexPassthroughInitialized(), zdxBool_True);
    RecenterAndRunFrame();
    EXPECT_THAT(m_log.Errors(), IsEmpty());
    // Passthrough runs again, so the old ids are refused as unknown and no longer as
    // NotInitialized.
    EXPECT_EQ(zdx_SetAspexPassthroughStyle(m_layerId, kTintedStyle), zdxResult_InvalidArgument);
    EXPECT_EQ(zdx_DestroyAspexPassthroughGeometryInstance(m_instance), zdxResult_InvalidArgument);
    EXPECT_EQ(zdx_DestroyAspexTriangleMesh(m_mesh), zdxResult_InvalidArgument);
    ShowSurface();
    ExpectSurfaceShownAt(Sim::FromLocal(kOnWall));

    // A new instance brings a new compositor, for which passthrough must be initialized again.
    m_engine->DestroyInstance();
    StartEngine();
    EXPECT_EQ(zdx_GetAspexPassthroughInitializationState(), zdxResult_NotInitialized);
    EXPECT_EQ(zdx_InitializeAspexPassthrough(), zdxResult_Success);
    ShowSurface();
    ExpectSurfaceShownAt(Sim::FromLocal(kOnWall));
}

TEST_F(EnginePassthrough, CanBeShutDownBetweenSessions) {
    // The shutdown must also withdraw the pending request, or the next session would create
    // passthrough that nobody asked for.
    m_engine->DestroySession();
    EXPECT_EQ(zdx_ShutdownAspexPassthrough(), zdxResult_Success);
    m_engine->CreateSession();
    EXPECT_THAT(Sim::LiveHandles("XrPassthroughZQ"), IsEmpty());
}

}  // namespace
