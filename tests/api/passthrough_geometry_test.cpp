/*
 * Checks passthrough layers that show on triangle meshes: placing and moving their surfaces,
 * styles, shutdown, and use from several threads. The fixture starts passthrough and builds a
 * layer, a mesh and an instance that joins the two, in that order. Surfaces are placed in the
 * tracking space, but the simulated headset reports them on the stage, so the library has to send
 * a new transform when a recenter shifts one against the other. The tests read the outcome from
 * the simulation's reports and call counts. A move needs a display time, and therefore an earlier
 * frame.
 */
#include <atomic>
#include <future>
#include <numeric>

#include "sim/headset/passthrough.h"
#include "support/geometry.h"
#include "support/passthrough.h"

namespace {

using namespace Support;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::SizeIs;

// The call whose count shows whether a move really went to the runtime, and whose failure the
// tests force.
constexpr const char* kSetTransform = "xrGeometryInstanceSetTransformZQ";
const XrPosef kOnWall{Sim::Turn(Sim::kAxisY, 0.5f), {1, 0.5f, -2}};
const XrPosef kOnDesk{Sim::Turn(Sim::kAxisX, -1.5f), {0, -0.6f, -0.5f}};

// A projected layer that shows on one square.
class PassthroughGeometry : public PassthroughTest {
protected:
    void SetUp() override {
        StartPassthrough();
        AddLayerWithSurface();
    }

    void AddLayerWithSurface() {
        m_layer = SetupLayer(zdxShape_SurfaceProjectedPassthrough);
        m_mesh = CreateSquareMesh();
        // Three different factors, one of them negative, so that swapped axes or a lost sign would
        // show.
        m_instance = AddSurface(m_layer.id, m_mesh, MatrixOf(kOnWall, {2, 3, -4}));
    }

    // Moves the fixture's own instance. The same id is used after the instance has ended, to see
    // how the library answers then.
    zdxResult Move(const Matrix& matrix) const {
        return zdx_UpdateAspexPassthroughGeometryTransform(m_instance, matrix.data());
    }

    void RecenterAndRunFrame() {
        // The head is away from the origin and turned, so the recenter really shifts the tracking
        // space.
        Sim::HoldHead({Sim::Turn(Sim::kAxisY, 1), {0.5f, 0, 0.25f}});
        Sim::Recenter();
        RunFrame({Submit(m_layer)});
    }

    // Reads the layer's state in the runtime, whether or not the last frame submitted the layer.
    // With no layer or surface left, at() throws and the test fails.
    static Sim::PassthroughSurface Surface() { return Sim::PassthroughLayers().at(0).surfaces.at(0); }

    TestLayer m_layer;
    uint64_t m_mesh = 0;
    uint64_t m_instance = 0;
};

using PassthroughStyle = PassthroughGeometry;
using PassthroughThreads = PassthroughGeometry;

TEST_F(PassthroughGeometry, ReachesTheFrameWithItsStyleAndFollowsARecenter) {
    EXPECT_EQ(zdx_SetAspexPassthroughStyle(m_layer.id, kTintedStyle), zdxResult_Success);
    RunFrame({Submit(m_layer)});
    EXPECT_EQ(Sim::LastFrame().layers.at(1).flags, XR_COMPOSITION_LAYER_BLEND_TEXTURE_SOURCE_ALPHA_BIT);
    const Sim::PassthroughLayerReport shown = Sim::ShownPassthroughLayers().at(0);
    EXPECT_EQ(shown.style.opacity, 0.75f);
    EXPECT_THAT(shown.style.edgeColor, IsNear(XrColor4f{0.1f, 0.2f, 0.3f, 0.4f}));
    const Sim::PassthroughSurface surface = shown.surfaces.at(0);
    EXPECT_THAT(surface.mesh.indices, ElementsAreArray(kSquareIndices));
    EXPECT_THAT(surface.mesh.vertices.at(3), IsNear(kSquareVertices[3]));
    EXPECT_THAT(surface.onStage, IsNear(Sim::FromLocal(kOnWall)));
    // The mirroring stays in the scale, as a rotation cannot express it.
    EXPECT_THAT(surface.scale, IsNear(XrVector3f{2, 3, -4}));

    RecenterAndRunFrame();
    EXPECT_THAT(Surface().onStage, IsNear(Sim::FromLocal(kOnWall)));
    // Shows that the recenter made a difference; without one, the check before this would pass
    // even if nothing had followed.
    EXPECT_THAT(Surface().onStage, testing::Not(IsNear(surface.onStage)));
    EXPECT_EQ(Surface().movedAt, Sim::LastFrame().displayTime);
    RunFrame({Submit(m_layer)});
    // The one call is from the recenter. Creating the instance does not use this function, and a
    // frame without a recenter sends nothing.
    EXPECT_EQ(Sim::CallCount(kSetTransform), 1u);
    EXPECT_THAT(m_log.Errors(), IsEmpty());
}

TEST_F(PassthroughGeometry, FollowsAChangeOfTheTrackingOrigin) {
    ASSERT_EQ(zdx_SetTrackingOriginType2(zdxTrackingOrigin_Stage), zdxResult_Success);
    RunFrame({Submit(m_layer)});
    // With the stage as tracking origin, the pose given is already the pose on the stage.
    EXPECT_THAT(Surface().onStage, IsNear(kOnWall));
}

TEST_F(PassthroughGeometry, MovesOnlyWhenItsMatrixChanges) {
    // Gives the library the display time that a move needs.
    RunFrame();
    Matrix matrix = MatrixOf(kOnDesk);
    EXPECT_EQ(Move(matrix), zdxResult_Success);
    EXPECT_THAT(Surface().onStage, IsNear(Sim::FromLocal(kOnDesk)));
    EXPECT_THAT(Surface().scale, IsNear(XrVector3f{1, 1, -1}));
    // These four elements are the bottom row of a column-major matrix, which a position, rotation
    // and scale do not use. Changing them is no change of the transform, so the call succeeds
    // without reaching the runtime.
    matrix[3] = matrix[7] = matrix[11] = matrix[15] = 9;
    EXPECT_EQ(Move(matrix), zdxResult_Success);
    EXPECT_EQ(Sim::CallCount(kSetTransform), 1u);
    // An unchanged matrix still has to be sent again when the space under it moves.
    RecenterAndRunFrame();
    EXPECT_THAT(Surface().onStage, IsNear(Sim::FromLocal(kOnDesk)));
}

TEST_F(PassthroughGeometry, FailedMoveIsNotRememberedAsDone) {
    const Matrix matrix = MatrixOf(kOnDesk);
    EXPECT_EQ(Move(matrix), zdxResult_OperationFailed);  // no frame has given a display time yet
    RunFrame();
    Sim::FailOnce(kSetTransform);
    EXPECT_EQ(Move(matrix), zdxResult_OperationFailed);
    // The same matrix again: had the failed one been remembered, this move would be skipped as
    // unchanged and the square would still hang on the wall.
    EXPECT_EQ(Move(matrix), zdxResult_Success);
    EXPECT_THAT(Surface().onStage, IsNear(Sim::FromLocal(kOnDesk)));

    // Nor is one that failed after a recenter.
    Sim::FailOnce(kSetTransform);
    RecenterAndRunFrame();
    // The matrix equals the last good one, yet it must be sent, since the runtime still has the
    // transform from before the recenter.
    EXPECT_EQ(Move(matrix), zdxResult_Success);
    EXPECT_THAT(Surface().onStage, IsNear(Sim::FromLocal(kOnDesk)));

    // A singular matrix does not replace the good one.
    EXPECT_EQ(Move(Matrix{}), zdxResult_OperationFailed);
    // Repeated because a singular matrix that was remembered would pass as unchanged the second
    // time.
    EXPECT_EQ(Move(Matrix{}), zdxResult_OperationFailed);
    RecenterAndRunFrame();
    EXPECT_THAT(Surface().onStage, IsNear(Sim::FromLocal(kOnDesk)));
}

TEST_F(PassthroughGeometry, RefusesWrongArguments) {
    constexpr uint64_t kUnknown = 0x7700000001;
    const Matrix matrix = MatrixOf(kOnDesk);
    uint64_t out = 0;
    const auto add = zdx_AddAspexPassthroughSurfaceGeometry;
    // Each call has one wrong argument among good ones, so that no refusal hides another.
    for (const zdxResult result : {
             zdx_CreateAspexTriangleMesh(0, kSquareVertices, 4, kSquareIndices, 2, nullptr),
             zdx_CreateAspexTriangleMesh(0, nullptr, 4, kSquareIndices, 2, &out),
             zdx_CreateAspexTriangleMesh(0, kSquareVertices, 4, nullptr, 2, &out),
             zdx_DestroyAspexTriangleMesh(kUnknown),
             add(m_eyeLayer.id, m_mesh, matrix.data(), &out),
             add(m_layer.id, kUnknown, matrix.data(), &out),
             add(m_layer.id, m_mesh, nullptr, &out),
             add(m_layer.id, m_mesh, matrix.data(), nullptr),
             zdx_UpdateAspexPassthroughGeometryTransform(kUnknown, matrix.data()),
             zdx_UpdateAspexPassthroughGeometryTransform(m_instance, nullptr),
             zdx_DestroyAspexPassthroughGeometryInstance(kUnknown),
             zdx_SetAspexPassthroughStyle(m_eyeLayer.id, kTintedStyle),
             zdx_SetAspexPassthroughKeyboardHandsIntensity(m_eyeLayer.id, {}),
         }) {
        EXPECT_EQ(result, zdxResult_InvalidArgument);
    }
    EXPECT_EQ(Errors("Invalid mesh ID provided to destroy: " + std::to_string(kUnknown)), 1);
    // The pointer is good but the matrix of zeros has no rotation to extract, which counts as a
    // failed operation and not as a wrong argument.
    EXPECT_EQ(add(m_layer.id, m_mesh, Matrix{}.data(), &out), zdxResult_OperationFailed);
    Sim::FailOnce("xrCreateGeometryInstanceZQ");
    EXPECT_EQ(add(m_layer.id, m_mesh, matrix.data(), &out), zdxResult_OperationFailed);
    // None of the failures above may hand out an id.
    EXPECT_EQ(out, 0u);
}

TEST_F(PassthroughGeometry, FailedDestructionCanBeRepeated) {
    // Ordered from the dependent object to its owner. Destroying a mesh first would end its
    // instance too, and leave the first step nothing to fail on.
    const std::pair<const char*, std::function<zdxResult()>> steps[] = {
        {"XrGeometryInstanceZQ", [&] { return zdx_DestroyAspexPassthroughGeometryInstance(m_instance); }},
        {"XrTriangleMeshZQ", [&] { return zdx_DestroyAspexTriangleMesh(m_mesh); }},
        {"XrPassthroughZQ", zdx_ShutdownAspexPassthrough}};
    for (const auto& [kind, destroy] : steps) {
        SCOPED_TRACE(kind);
        // Skipping the two letters of "Xr" turns XrTriangleMeshZQ into xrDestroyTriangleMeshZQ.
        Sim::FailOnce(std::string("xrDestroy") + (kind + 2));
        EXPECT_EQ(destroy(), zdxResult_OperationFailed);
        // Succeeds only if the failed attempt kept the handle. Once it is gone, a third attempt is
        // an error, whose code differs between the kinds.
        EXPECT_EQ(destroy(), zdxResult_Success);
        EXPECT_THAT(Sim::LiveHandles(kind), IsEmpty());
        EXPECT_LT(destroy(), zdxResult_Success);
    }
}

TEST_F(PassthroughGeometry, InstanceEndsWithItsMeshOrItsLayer) {
    const uint64_t otherMesh = CreateSquareMesh();
    const uint64_t other = AddSurface(m_layer.id, otherMesh, MatrixOf(kOnDesk));
    EXPECT_EQ(zdx_DestroyAspexTriangleMesh(m_mesh), zdxResult_Success);
    RecenterAndRunFrame();
    EXPECT_THAT(Sim::LiveHandles("XrGeometryInstanceZQ"), SizeIs(1));
    EXPECT_THAT(Surface().onStage, IsNear(Sim::FromLocal(kOnDesk)));
    // The id is still known although its instance ended with the mesh, hence OperationFailed and
    // not InvalidArgument.
    EXPECT_EQ(Move(MatrixOf(kOnWall)), zdxResult_OperationFailed);

    EXPECT_EQ(zdx_DestroyLayer(m_layer.id), zdxResult_Success);
    EXPECT_THAT(Sim::LiveHandles("XrGeometryInstanceZQ"), IsEmpty());
    // Engines tidy up in any order.
    EXPECT_EQ(zdx_DestroyAspexPassthroughGeometryInstance(m_instance), zdxResult_Success);
    // Ended with the layer, but its id can still be given back without an error.
    EXPECT_EQ(zdx_DestroyAspexPassthroughGeometryInstance(other), zdxResult_Success);
    EXPECT_EQ(zdx_DestroyAspexTriangleMesh(otherMesh), zdxResult_Success);
    EXPECT_THAT(m_log.Errors(), IsEmpty());
}

TEST_F(PassthroughGeometry, StartsAfreshAfterEitherShutdown) {
    // One recenter before the shutdowns, to be matched by one in the new compositor at the end.
    RecenterAndRunFrame();
    EXPECT_EQ(zdx_ShutdownAspexPassthrough(), zdxResult_Success);
    EXPECT_THAT(Sim::LiveHandles("XrPassthroughZQ"), IsEmpty());
    // The engine may go on submitting a layer whose passthrough is gone: the frame succeeds and
    // leaves that layer out.
    RunFrame({Submit(m_layer)});
    EXPECT_THAT(Sim::LastFrame().layers, SizeIs(1));
    EXPECT_EQ(zdx_InitializeAspexPassthrough(), zdxResult_Success);
    // Initialized again, but ids from before the shutdown are unknown to it.
    EXPECT_EQ(Move(MatrixOf(kOnDesk)), zdxResult_InvalidArgument);
    AddLayerWithSurface();
    RunFrame({Submit(m_layer)});

    Shutdown();
    ExpectHeadsetLeftClean();
    EXPECT_EQ(zdx_GetAspexPassthroughInitializationState(), zdxResult_NotInitialized);
    EXPECT_EQ(Move(MatrixOf(kOnDesk)), zdxResult_NotInitialized);
    StartPassthrough();
    AddLayerWithSurface();
    RecenterAndRunFrame();  // the new compositor's count reaches the old one's
    EXPECT_THAT(Surface().onStage, IsNear(Sim::FromLocal(kOnWall)));
}

TEST_F(PassthroughStyle, HandsOverEachKindOfColorMap) {
    const std::tuple<zdxAspexPassthroughColorMapType, uint32_t, XrStructureType> cases[] = {
        {zdxAspexPassthroughColorMapType_MonoToRgba, 4096, XR_TYPE_PASSTHROUGH_COLOR_MAP_MONO_TO_RGBA_ZQ},
        {zdxAspexPassthroughColorMapType_MonoToMono, 256, XR_TYPE_PASSTHROUGH_COLOR_MAP_MONO_TO_MONO_ZQ},
        {zdxAspexPassthroughColorMapType_BrightnessContrastSaturation, 12,
         XR_TYPE_PASSTHROUGH_BRIGHTNESS_CONTRAST_SATURATION_ZQ},
        {zdxAspexPassthroughColorMapType_None, 0, XR_TYPE_UNKNOWN}};
    for (const auto& [type, size, structureType] : cases) {
        SCOPED_TRACE(type);
        std::vector<uint8_t> data(size);
        // The bytes count up from 1 and wrap after 255, so data that is cut short or slightly
        // shifted does not compare equal.
        std::iota(data.begin(), data.end(), uint8_t{1});
        zdxAspexPassthroughStyle style = kTintedStyle;
        style.ColorMapType = type;
        style.ColorMapDataSize = size;
        style.ColorMapData = data.data();
        EXPECT_EQ(zdx_SetAspexPassthroughStyle(m_layer.id, style), zdxResult_Success);
        const Sim::PassthroughStyle received = Sim::PassthroughLayers().at(0).style;
        EXPECT_EQ(received.colorMapType, structureType);
        EXPECT_EQ(received.colorMap, data);
    }
}

TEST_F(PassthroughStyle, RefusesMalformedStyles) {
    const uint8_t data[4096]{};
    // The last three values of a style are the color map's type, size and data. Each style breaks
    // one rule: 0x5 lacks the bit 0x2 of the expected 0x7, the next has no data, two have a size
    // that does not suit their type, and type 3 is not known.
    const std::pair<zdxAspexPassthroughStyle, const char*> cases[] = {
        {{0x5, 1, {}, 0, 0, nullptr}, "Passthrough style is missing expected flags"},
        {{0x7, 1, {}, 2, 256, nullptr}, "Passthrough color map data pointer is null"},
        {{0x7, 1, {}, 1, 4095, data}, "Passthrough color map size for type 1 is expected to be 4096 instead of 4095"},
        {{0x7, 1, {}, 4, 16, data}, "Passthrough color map size for type 4 is expected to be 12 instead of 16"},
        {{0x7, 1, {}, 3, 256, data}, "Passthrough style has unexpected color map type: 3"}};
    for (const auto& [style, message] : cases) {
        EXPECT_EQ(zdx_SetAspexPassthroughStyle(m_layer.id, style), zdxResult_InvalidArgument) << message;
        EXPECT_EQ(Errors(message), 1) << message;
    }
    // Malformed styles are refused before the runtime sees them.
    EXPECT_EQ(Sim::CallCount("xrPassthroughLayerSetStyleZQ"), 0u);

    // The runtime's own validation error is passed on as a wrong argument, while another failure
    // becomes OperationFailed.
    Sim::FailOnce("xrPassthroughLayerSetStyleZQ", XR_ERROR_VALIDATION_FAILURE);
    EXPECT_EQ(zdx_SetAspexPassthroughStyle(m_layer.id, kTintedStyle), zdxResult_InvalidArgument);
    Sim::FailOnce("xrPassthroughLayerSetStyleZQ");
    EXPECT_EQ(zdx_SetAspexPassthroughStyle(m_layer.id, kTintedStyle), zdxResult_OperationFailed);
}

TEST_F(PassthroughStyle, SetsTheIntensityOfEachHand) {
    EXPECT_EQ(zdx_SetAspexPassthroughKeyboardHandsIntensity(m_layer.id, {0.25f, 0.5f}), zdxResult_Success);
    const auto intensity = Sim::PassthroughLayers().at(0).handsIntensity.value();
    // The two hands differ, so swapped values would show.
    EXPECT_EQ(intensity.leftHandIntensity, 0.25f);
    EXPECT_EQ(intensity.rightHandIntensity, 0.5f);
}

TEST_F(PassthroughThreads, ShutdownWaitsForTheFrameThatNamesItsLayer) {
    std::future<zdxResult> shutdown;
    // Starts the shutdown in the middle of the frame's end. It must still be waiting after 100 ms,
    // as the frame names the layer that it would destroy. Waiting for its result in here would
    // never finish, because the frame cannot end until this returns.
    Sim::BeforeCall("xrEndFrame", [&] {
        shutdown = std::async(std::launch::async, zdx_ShutdownAspexPassthrough);
        EXPECT_EQ(shutdown.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    });
    RunFrame({Submit(m_layer)});
    EXPECT_THAT(Sim::LastFrame().layers, SizeIs(2));
    EXPECT_EQ(shutdown.get(), zdxResult_Success);
}

TEST_F(PassthroughThreads, GeometryMovesAndPassthroughRestartsDuringFrames) {
    RunFrame();
    std::atomic<bool> done = false;
    // With a recenter before each wait, the render thread sends transforms for the same instance
    // that this thread is moving.
    Sim::BeforeCall("xrWaitFrame", Sim::Recenter);
    // The render thread reads this copy, because m_layer is rewritten here without a lock in each
    // round.
    std::atomic<int32_t> layerId = m_layer.id;
    auto renderThread = std::async(std::launch::async, [&] {
        while (!done) {
            RunFrame({Submit({layerId})});
        }
    });
    for (int round = 0; round < 20; ++round) {
        const uint64_t frames = Sim::CallCount("xrEndFrame");
        // Moves until three more frames have ended, so that moves and frames really overlap. x
        // grows with each step, as an unchanged matrix would be skipped.
        for (float x = 0; Sim::CallCount("xrEndFrame") < frames + 3; ++x) {
            EXPECT_EQ(Move(MatrixOf({Sim::kNoRotation, {x, 0, 0}})), zdxResult_Success);
        }
        // The render thread keeps submitting the old layer until the new id is stored, so its
        // frames must bear a layer that no longer exists.
        EXPECT_EQ(zdx_ShutdownAspexPassthrough(), zdxResult_Success);
        EXPECT_EQ(zdx_InitializeAspexPassthrough(), zdxResult_Success);
        AddLayerWithSurface();
        layerId = m_layer.id;
    }
    done = true;
    // Joins the render thread before this one runs a frame, and passes on an exception from it.
    renderThread.get();
    RunFrame({Submit(m_layer)});
    // The last round's surface was never moved, so it must be on the wall, whatever the recenters
    // did.
    EXPECT_THAT(Sim::ShownPassthroughLayers().at(0).surfaces.at(0).onStage, IsNear(Sim::FromLocal(kOnWall)));
}

}  // namespace
