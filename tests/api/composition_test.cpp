/*
 * Submits layers through the library's frame calls and checks the OpenXR composition layers that
 * reach the simulated runtime. A test fills a zdxLayerSubmit, runs a frame and reads
 * Sim::LastFrame(), where a projection is one entry with two views and the other shapes take two
 * entries, left eye first. Several tests work out where a part of an image lands on its shape.
 * Queued layers go through merged frames instead, and are set up there rather than in the call
 * that asks for it. The last test builds the shorter records of older engines, so it chooses a
 * version before it starts a session.
 */
#include <gmock/gmock.h>

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "support/fixture.h"
#include "support/geometry.h"

using namespace testing;
using Sim::kPi;
using Support::IsNear;
using Support::TestLayer;

namespace {

// Matches by position and not by field name, so it serves both the library's viewport rectangles
// and OpenXR's XrRect2Di.
auto IsRect(int x, int y, int width, int height) {
    return FieldsAre(FieldsAre(x, y), FieldsAre(width, height));
}

// Every test here begins in a running session. Compose drops the first composition layer of the
// frame, so index 0 of its result is the submit's own first layer, while MergedFrameLayers keeps
// the eye layer at index 0.
class Composition : public Support::HeadsetTest {
protected:
    void SetUp() override { StartSession(); }

    /// The composition layers of one submit, on top of the eye layer.
    std::vector<Sim::Layer> Compose(const zdxLayerSubmit& submit) {
        RunFrame({submit});
        const std::vector<Sim::Layer> layers = Sim::LastFrame().layers;
        return {layers.begin() + 1, layers.end()};
    }

    /// Shows the right half of the lower half to the left eye, and everything to the right one.
    zdxLayerSubmit SubmitCorner(zdxShape shape) {
        zdxLayerSubmit submit = Submit(SetupLayer(shape));
        submit.UseNormalizedRects = 1;
        // The part of the shape that is covered is (rectangle - offset) / scale. Across, (0.5 -
        // 0.25) / 0.5 = 0.5 with a width of 0.25 / 0.5 = 0.5, the right half; upwards, (0.25 -
        // 0.25) / 0.5 = 0 with a height of 0.5, the lower half. Of a 64 by 64 image this takes the
        // 16 by 16 pixels at (32, 16).
        submit.NormalizedRect[0] = {{0.5f, 0.25f}, {0.25f, 0.25f}};
        submit.TextureScaleOffset[0] = {0.5f, 0.5f, 0.25f, 0.25f};
        submit.NormalizedRect[1] = {{0, 0}, {1, 1}};
        submit.TextureScaleOffset[1] = {1, 1, 0, 0};
        return submit;
    }

    /// A merged frame, which must succeed; returns all of its composition layers.
    std::vector<Sim::Layer> MergedFrameLayers() {
        EXPECT_EQ(RunMergedFrame(), zdxResult_Success);
        return Sim::LastFrame().layers;
    }
};

TEST_F(Composition, EveryShapeAndLayoutGivesEachEyeItsImage) {
    const std::pair<zdxShape, XrStructureType> shapes[] = {
        {zdxShape_EyeFov, XR_TYPE_COMPOSITION_LAYER_PROJECTION},
        {zdxShape_Quad, XR_TYPE_COMPOSITION_LAYER_QUAD},
        {zdxShape_Cylinder, XR_TYPE_COMPOSITION_LAYER_CYLINDER_KHR},
        {zdxShape_Cubemap, XR_TYPE_COMPOSITION_LAYER_CUBE_KHR},
        {zdxShape_Equirect, XR_TYPE_COMPOSITION_LAYER_EQUIRECT2_KHR}};
    for (const auto& [shape, type] : shapes) {
        for (const zdxLayout layout : {zdxLayout_Stereo, zdxLayout_Mono, zdxLayout_DoubleWide, zdxLayout_Array}) {
            SCOPED_TRACE(Message() << "shape " << shape << ", layout " << layout);
            const TestLayer layer = SetupLayer(shape, layout);
            zdxLayerSubmit submit = Submit(layer);
            submit.ColorOffset = {0.1f, 0.2f, 0.3f, 0};
            const std::vector<Sim::Layer> layers = Compose(submit);

            const bool projection = shape == zdxShape_EyeFov;
            // A projection holds both eyes as views of a single layer. The other shapes have one
            // image per layer, so they need a layer for each eye.
            ASSERT_THAT(layers, AllOf(SizeIs(projection ? 1 : 2), Each(Field(&Sim::Layer::type, type))));
            EXPECT_THAT(layers.back().colorScaleBias.value().colorBias, IsNear(submit.ColorOffset));
            const Sim::SubImage left = projection ? layers[0].views[0].image : layers[0].image;
            const Sim::SubImage right = projection ? layers[0].views[1].image : layers[1].image;
            // Stereo is the layout with a swapchain for each eye. The others share one, and tell
            // the eyes apart by array slice, by rectangle, or, for mono, not at all.
            EXPECT_EQ(left.swapchain != right.swapchain, layout == zdxLayout_Stereo);
            EXPECT_EQ(left.arrayIndex, 0u);
            EXPECT_EQ(right.arrayIndex, layout == zdxLayout_Array ? 1u : 0u);
            // A cube layer in OpenXR has no image rectangle, so a double-wide cubemap cannot show
            // an offset here.
            EXPECT_EQ(right.rect.offset.x > 0, layout == zdxLayout_DoubleWide && shape != zdxShape_Cubemap);
            if (!projection) {  // these four records begin alike
                EXPECT_EQ(layers[0].As<XrCompositionLayerCubeKHR>().eyeVisibility, XR_EYE_VISIBILITY_LEFT);
                EXPECT_EQ(layers[1].As<XrCompositionLayerCubeKHR>().eyeVisibility, XR_EYE_VISIBILITY_RIGHT);
            }
            EXPECT_EQ(zdx_DestroyLayer(layer.id), zdxResult_Success);
        }
    }
    EXPECT_THAT(m_log.Errors(), IsEmpty());
    // Such a layer can be set up and submitted. It is left out when the frame is composed, with an
    // error, and the eye layer below it is still shown.
    EXPECT_THAT(Compose(Submit(SetupLayer(zdxShape_Reserved4))), IsEmpty());
    EXPECT_THAT(m_log.Errors(), ElementsAre(StartsWith("Unrecognized overlay.m_desc.Shape 4")));
}

TEST_F(Composition, AProjectionCarriesTheTrackedPosesTheSubmittedViewAndDepth) {
    Sim::HoldHead({Sim::kNoRotation, {1, 2, 3}});
    ASSERT_EQ(zdx_SetupLayerDepth(LayerDevice(), zdxTextureFormat_D16, m_eyeLayer.id), zdxResult_Success);
    // Submits the eye layer by itself, without Compose, so that layer 0 is the projection made
    // from this very submit. DepthNear keeps the value 0.1 that Submit gave it.
    const auto show = [&](float depthFar, zdxLayerSubmitFlags flags) {
        zdxLayerSubmit submit = Submit(m_eyeLayer);
        submit.Fov[1] = {1, 0.5f, 2, 3};
        submit.Shape.EyeFov.DepthFar = depthFar;
        submit.LayerSubmitFlags = flags;
        BeginFrame();
        EXPECT_EQ(EndFrame({submit}), zdxResult_Success);
        return Sim::LastFrame().layers.at(0).views;
    };

    const auto [left, right] = show(100, 0);
    // The eyes are 0.063 m apart and the head is not turned, so the right eye lies half of that to
    // the right of the head's x of 1.
    EXPECT_THAT(right.pose.position, IsNear(XrVector3f{1 + 0.063f / 2, 2, 3}));
    // The submit gives tangents in the order up, down, left, right; OpenXR takes signed angles in
    // the order left, right, up, down. So the left 2 becomes -atan(2) = -1.10715, the right 3
    // atan(3) = 1.24905, the up 1 pi / 4 and the down 0.5 -atan(0.5) = -0.46365.
    EXPECT_THAT(right.fov, IsNear(XrFovf{-1.10715f, 1.24905f, kPi / 4, -0.46365f}));
    ASSERT_TRUE(left.depth && right.depth);
    // Each eye has a depth swapchain of its own, apart from the other eye's and from its colour
    // swapchain.
    EXPECT_THAT(right.depth->subImage.swapchain, Not(AnyOf(left.depth->subImage.swapchain, right.image.swapchain)));
    EXPECT_THAT(*right.depth, FieldsAre(_, _, _, 0, 1, 0.1f, 100));
    // A far distance of 0 stands for infinity. Reversed depth swaps the two distances, so infinity
    // is sent as nearZ and 0.1 as farZ, while the depth range stays 0 to 1.
    EXPECT_THAT(*show(0, zdxLayerSubmitFlag_ReverseZ)[0].depth, FieldsAre(_, _, _, 0, 1, INFINITY, 0.1f));
}

TEST_F(Composition, BlendingDependsOnShapePlaceAndAlphaMode) {
    zdxLayerSubmit quad = Submit(SetupLayer(zdxShape_Quad));
    // Takes the quad by reference, so the second call sees the changes made to it in between. The
    // frame holds the eye layer, the same eye layer again above it, and then the quad.
    const auto flags = [&] {
        RunFrame({Submit(m_eyeLayer), quad});
        const std::vector<Sim::Layer> layers = Sim::LastFrame().layers;
        return std::array{layers.at(0).flags, layers.at(1).flags, layers.at(2).flags};
    };
    // In OpenXR's layer flags 1 corrects chromatic aberration, 2 blends by source alpha and 4 says
    // that the colour is not premultiplied. The bottom eye layer does not blend, the one above it
    // blends as premultiplied, and the quad blends as not premultiplied.
    EXPECT_THAT(flags(), ElementsAre(1, 3, 7));

    ASSERT_EQ(zdx_SetEyeFovPremultipliedAlphaMode(zdxBool_False), zdxResult_Success);
    quad.BlendFactorOverride = 1;
    quad.LayerSubmitFlags = zdxLayerSubmitFlag_NoSourceAlpha;
    // With premultiplied alpha turned off for eye layers even the bottom one blends, and the quad,
    // now with a blend override and no source alpha, stops blending.
    EXPECT_THAT(flags(), ElementsAre(7, 7, 1));
}

TEST_F(Composition, OnlyQuadsAndCylindersCanBeLockedToTheHead) {
    for (const zdxShape shape :
         {zdxShape_Quad, zdxShape_Cylinder, zdxShape_Cubemap, zdxShape_EyeFov, zdxShape_Equirect}) {
        zdxLayerSubmit submit = Submit(SetupLayer(shape));
        submit.LayerSubmitFlags = zdxLayerSubmitFlag_HeadLocked;
        // The comparison relies on the quad and the cylinder having the lowest shape numbers. For
        // the other shapes the flag is ignored, and they are still shown, in local space.
        EXPECT_EQ(Compose(submit).at(0).spaceType,
                  shape <= zdxShape_Cylinder ? XR_REFERENCE_SPACE_TYPE_VIEW : XR_REFERENCE_SPACE_TYPE_LOCAL);
    }
}

TEST_F(Composition, APartOfAQuadStaysWhereItWasOnTheWhole) {
    zdxLayerSubmit submit = SubmitCorner(zdxShape_Quad);
    submit.Shape.Quad.Size = {4, 2};
    submit.Pose.Orientation = Support::ToZdx(Sim::Turn(Sim::kAxisY, kPi / 2));
    const std::vector<Sim::Layer> layers = Compose(submit);

    const auto part = layers.at(0).As<XrCompositionLayerQuad>();
    EXPECT_THAT(part.subImage.imageRect, IsRect(32, 16, 16, 16));
    EXPECT_THAT(part.size, FieldsAre(2, 1));
    // The middle of the lower right quarter is 4 / 4 = 1 to the right of the quad's middle and 2 /
    // 4 = 0.5 below it. The quad is turned a quarter to the left, so its right points along -z,
    // and the step of 1 takes z from -2 to -3 and leaves x at 0.
    EXPECT_THAT(part.pose, IsNear(zdxPosef{submit.Pose.Orientation, {0, -0.5f, -3}}));
    const auto whole = layers.at(1).As<XrCompositionLayerQuad>();
    EXPECT_THAT(whole.subImage.imageRect, IsRect(0, 0, 64, 64));
    EXPECT_THAT(whole.size, FieldsAre(4, 2));
    EXPECT_THAT(whole.pose, IsNear(submit.Pose));
}

// A normalized rectangle is a share of the eye's own viewport, so it lies inside that viewport: in a double-wide
// image the right eye's part is in the right half.
TEST_F(Composition, ANormalizedRectangleIsTakenWithinItsEyesViewport) {
    struct Case {
        zdxRectf rect;  // the same for both eyes
        XrRect2Di left, right;
    };
    const Case cases[] = {
        {{{0, 0}, {1, 1}}, {{0, 0}, {32, 64}}, {{32, 0}, {32, 64}}},
        {{{0.5f, 0.25f}, {0.5f, 0.5f}}, {{16, 16}, {16, 32}}, {{48, 16}, {16, 32}}},
    };
    const TestLayer layer = SetupLayer(zdxShape_Quad, zdxLayout_DoubleWide);
    for (const Case& c : cases) {
        zdxLayerSubmit submit = Submit(layer);
        // The cases rest on this: Submit has already given the right eye the right half. The
        // second case then starts at 32 + 0.5 * 32 = 48 and is 0.5 * 32 = 16 wide.
        ASSERT_THAT(submit.ViewportRect[1], IsRect(32, 0, 32, 64));
        submit.UseNormalizedRects = 1;
        for (const zdxEye eye : {zdxEye_Left, zdxEye_Right}) {
            submit.NormalizedRect[eye] = c.rect;
            submit.TextureScaleOffset[eye] = {1, 1, 0, 0};
        }
        const std::vector<Sim::Layer> layers = Compose(submit);
        ASSERT_EQ(layers.size(), 2u);
        const auto& [leftOffset, leftSize] = c.left;
        const auto& [rightOffset, rightSize] = c.right;
        EXPECT_THAT(layers[0].image.rect, IsRect(leftOffset.x, leftOffset.y, leftSize.width, leftSize.height));
        EXPECT_THAT(layers[1].image.rect, IsRect(rightOffset.x, rightOffset.y, rightSize.width, rightSize.height));
    }
}

TEST_F(Composition, APartOfACylinderStaysWhereItWasOnTheWhole) {
    zdxLayerSubmit submit = SubmitCorner(zdxShape_Cylinder);
    submit.Shape.Cylinder = {{4, 1}, 2};
    const auto part = Compose(submit).at(0).As<XrCompositionLayerCylinderKHR>();
    // An arc of 4 at radius 2 spans 2 radians. The part covers half of that, and its middle is a
    // quarter of the span, 0.5, to the right, which is a negative turn about y. The pose is that
    // of the cylinder's axis, so sideways the part only turns, while downwards it moves by a
    // quarter of the height, 0.25.
    EXPECT_THAT(part.pose, IsNear(XrPosef{Sim::Turn(Sim::kAxisY, -0.5f), {0, -0.25f, -2}}));
    // The aspect ratio is that of the part: an arc of 2 * 1 = 2 over a height of 0.5 gives 4.
    EXPECT_THAT((XrVector3f{part.radius, part.centralAngle, part.aspectRatio}), IsNear(XrVector3f{2, 1, 4}));

    submit.Shape.Cylinder = {{20, 1}, 2};
    // An arc of 20 at radius 2 would span 10 radians, so it is cut to a full turn.
    EXPECT_EQ(Compose(submit).at(1).As<XrCompositionLayerCylinderKHR>().centralAngle, 6.2831855f);
    submit.Shape.Cylinder = {{3, 1}, 0};
    // A radius of 0 does not divide by zero: the angle is the arc's length, as at radius 1.
    EXPECT_EQ(Compose(submit).at(1).As<XrCompositionLayerCylinderKHR>().centralAngle, 3);
}

TEST_F(Composition, APartOfASphereStaysWhereItWasOnTheWhole) {
    const std::vector<Sim::Layer> layers = Compose(SubmitCorner(zdxShape_Equirect));
    const auto angles = [](const Sim::Layer& layer) {
        const auto sphere = layer.As<XrCompositionLayerEquirect2KHR>();
        return XrVector3f{sphere.centralHorizontalAngle, sphere.upperVerticalAngle, sphere.lowerVerticalAngle};
    };
    // The whole sphere spans 2 pi across and runs from pi / 2 down to -pi / 2. Its right half
    // spans pi, with its middle pi / 2 to the right, and its lower half begins at the horizon, 0.
    EXPECT_THAT(angles(layers.at(0)), IsNear(XrVector3f{kPi, 0, -kPi / 2}));
    EXPECT_THAT(layers[0].As<XrCompositionLayerEquirect2KHR>().pose.orientation,
                IsNear(Sim::Turn(Sim::kAxisY, -kPi / 2)));
    EXPECT_THAT(angles(layers.at(1)), IsNear(XrVector3f{2 * kPi, kPi / 2, -kPi / 2}));
}

TEST_F(Composition, ALayerSubmittedManyTimesAppearsInEachPlace) {
    // All twenty submits name the same layer and differ in x alone, so a pose kept per layer
    // instead of per submit would show up as repeated positions.
    std::vector<zdxLayerSubmit> submits(20, Submit(SetupLayer(zdxShape_Quad)));
    for (size_t i = 0; i < submits.size(); ++i) {
        submits[i].Pose.Position.x = static_cast<float>(i);
    }
    RunFrame(submits);
    const std::vector<Sim::Layer> layers = Sim::LastFrame().layers;
    for (size_t i = 0; i < submits.size(); ++i) {
        // Entry 0 is the eye layer and each quad takes two, so 1 + 2 * i is the left eye of submit
        // i.
        EXPECT_THAT(layers.at(1 + 2 * i).As<XrCompositionLayerQuad>().pose, IsNear(submits[i].Pose));
    }
}

TEST_F(Composition, AQueuedLayerIsDrawnEveryFrameUntilItsLayerIsGone) {
    const zdxLayerDesc desc = DescribeLayer(zdxShape_Cylinder);
    int32_t layerId = 0;
    ASSERT_EQ(zdx_EnqueueSetupLayer(&desc, &layerId), zdxResult_Success);
    MergedFrameLayers();
    // The id is not known when the set-up is queued. The merged frame creates the layer, and
    // asking again with the same description then yields its id, which the submit below needs.
    ASSERT_EQ(zdx_EnqueueSetupLayer(&desc, &layerId), zdxResult_Success);

    const zdxPosef pose{{0, 0, 0, 1}, {1, 2, 3}};
    const zdxVector3f size{2, 1, 4};
    // First the rectangles of the left and right eye, then their scales and offsets. The right eye
    // takes half of the image's width at a scale of 0.5, which still covers the whole cylinder, so
    // its pose and angle are not changed.
    const zdxVector4f rects[] = {{0, 0, 1, 1}, {0, 0, 0.5f, 1}, {1, 1, 0, 0}, {0.5f, 1, 0, 0}};
    const zdxVector4f scale{0.5f, 0.5f, 0.5f, 1};
    const zdxVector4f offset{};
    ASSERT_EQ(zdx_EnqueueSubmitLayer2(zdxQueuedLayerFlag_Overlay, nullptr, nullptr, layerId, 2, &pose, &size, 0, 1,
                                      rects, 1, &scale, &offset),
              zdxResult_Success);
    // Submitted once but drawn in both of these frames; the second one is checked. Its entry 2 is
    // the right eye, after the eye layer and the left eye.
    MergedFrameLayers();
    const Sim::Layer right = MergedFrameLayers().at(2);
    EXPECT_THAT(right.As<XrCompositionLayerCylinderKHR>().pose, IsNear(pose));
    // The size holds width, height and radius, so the angle is 2 / 4.
    EXPECT_EQ(right.As<XrCompositionLayerCylinderKHR>().centralAngle, 0.5f);
    EXPECT_THAT(right.image, FieldsAre(_, IsRect(0, 0, 32, 64), 0, 2));
    EXPECT_THAT(right.colorScaleBias->colorScale, IsNear(scale));

    ASSERT_EQ(zdx_DestroyLayer(layerId), zdxResult_Success);
    EXPECT_THAT(MergedFrameLayers(), SizeIs(1));
}

TEST_F(Composition, AQueuedSetupThatFailsIsReportedOnceAndThenTriedAgain) {
    const zdxLayerDesc desc = DescribeLayer(zdxShape_Quad);
    const size_t swapchainCount = Sim::Swapchains().size();
    int32_t layerId = 0;
    ASSERT_EQ(zdx_EnqueueSetupLayer(&desc, &layerId), zdxResult_Success);
    // Set just before the merged frame, because the swapchain is created there and not in the call
    // that queued the set-up.
    Sim::FailOnce("xrCreateSwapchain");
    MergedFrameLayers();
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error, "Queued layer set-up failed"), 1);
    EXPECT_EQ(Sim::Swapchains().size(), swapchainCount);
    // This call hands over the failure and clears it without queuing anything. That is why the
    // next call with the same description succeeds and starts a new attempt.
    EXPECT_EQ(zdx_EnqueueSetupLayer(&desc, &layerId), zdxResult_Failure);
    EXPECT_EQ(layerId, 0);

    ASSERT_EQ(zdx_EnqueueSetupLayer(&desc, &layerId), zdxResult_Success);
    MergedFrameLayers();
    ASSERT_EQ(zdx_EnqueueSetupLayer(&desc, &layerId), zdxResult_Success);
    EXPECT_EQ(layerId, m_eyeLayer.id + 1) << "the failed set-up took no id";
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error, "Queued layer set-up failed"), 1);
}

// ---- Engines of older versions

using OlderEngines = Support::HeadsetTest;

/// A submit as an engine of version 1.minor lays it out, for the minors before 1.31 and the current one: before 1.31
/// the shape's part follows the fields that every version has, at byte 72, and before 1.18 an eye buffer has none.
std::vector<std::byte> EngineRecord(const zdxLayerSubmit& submit, zdxShape shape, int32_t minor) {
    constexpr size_t kCommon = offsetof(zdxLayerSubmit, ColorScale);
    const auto* bytes = reinterpret_cast<const std::byte*>(&submit);
    // The current layout is the structure itself, so it is copied whole, colour fields included.
    if (minor >= 31) {
        return {bytes, bytes + sizeof(submit)};
    }
    // Any shape but the quad is treated as an eye buffer, so a further shape would need its own
    // size here.
    const size_t shapePart = shape == zdxShape_Quad ? sizeof(zdxLayerSubmitQuad)
                             : minor >= 18          ? sizeof(zdxLayerSubmitEyeFov)
                                                    : 0;
    std::vector<std::byte> record(bytes, bytes + kCommon);
    const auto* part = reinterpret_cast<const std::byte*>(&submit.Shape);
    // The record ends exactly where the older engine's would. Reading a later field from it runs
    // off the vector's storage.
    record.insert(record.end(), part, part + shapePart);
    return record;
}

// An eye buffer's record gives its depth distances from 1.18 on; before that its layer is shown without depth, as the
// library's own submits are. Where the record gives them, a near distance of 0 is refused, as OpenXR does not take it.
TEST_F(OlderEngines, ShowTheirEyeBuffersDepthOnlyWhereTheirRecordsGiveItsDistances) {
    struct Row {
        const char* name;
        int32_t minor;
        float depthNear;                              // where the record has room for it
        std::optional<std::pair<float, float>> sent;  // nearZ and farZ, or no depth at all
        zdxResult answer;
    };
    const Row rows[] = {
        {"1.16, whose eye buffer descriptions have no depth format either", 16, 0, std::nullopt, zdxResult_Success},
        {"1.17, the last without distances", 17, 0, std::nullopt, zdxResult_Success},
        {"1.18, the first with distances", 18, 0.1f, {{0.1f, 100}}, zdxResult_Success},
        {"1.18 with a near distance of 0", 18, 0, std::nullopt, zdxResult_InvalidArgument},
        {"the current version", 83, 0.1f, {{0.1f, 100}}, zdxResult_Success},
        {"the current version with a near distance of 0", 83, 0, std::nullopt, zdxResult_InvalidArgument},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Has to come before StartSession, which is why these tests do not use the Composition
        // fixture with its session already running.
        m_version = {1, row.minor, 0};
        StartSession();
        ASSERT_EQ(zdx_SetupLayerDepth(LayerDevice(), zdxTextureFormat_D16, m_eyeLayer.id), zdxResult_Success);
        zdxLayerSubmit eyes = Submit(m_eyeLayer);
        // Set in the full structure. For 1.16 and 1.17 EngineRecord cuts the field off, so the 0
        // in those rows never reaches the library.
        eyes.Shape.EyeFov.DepthNear = row.depthNear;
        // Beside the eye buffers, so that a frame whose eye buffers are refused is still shown.
        const std::vector<std::byte> records[] = {
            EngineRecord(eyes, zdxShape_EyeFov, row.minor),
            EngineRecord(Submit(SetupLayer(zdxShape_Quad)), zdxShape_Quad, row.minor)};
        const zdxLayerSubmit* const submits[] = {reinterpret_cast<const zdxLayerSubmit*>(records[0].data()),
                                                 reinterpret_cast<const zdxLayerSubmit*>(records[1].data())};
        BeginFrame();
        // Calls the library directly, as the records are not full zdxLayerSubmit objects, and so
        // has to move the frame index on by itself.
        EXPECT_EQ(zdx_EndFrame4(m_frameIndex++, submits, 2, nullptr), row.answer);

        const std::vector<Sim::Layer>& layers = Sim::LastFrame().layers;
        if (row.answer == zdxResult_Success) {
            // One projection for the eye buffers and two entries for the quad.
            ASSERT_THAT(layers, SizeIs(3));
            ASSERT_EQ(layers[0].type, XR_TYPE_COMPOSITION_LAYER_PROJECTION);
            for (const Sim::ProjectionView& view : layers[0].views) {
                ASSERT_EQ(view.depth.has_value(), row.sent.has_value());
                if (row.sent) {
                    EXPECT_EQ(view.depth->nearZ, row.sent->first);
                    EXPECT_EQ(view.depth->farZ, row.sent->second);
                }
            }
            EXPECT_THAT(m_log.Errors(), IsEmpty());
        } else {
            EXPECT_THAT(layers, SizeIs(2)) << "the quad's two eyes alone";
            EXPECT_THAT(m_log.Errors(), ElementsAre(StartsWith("zdx_EndFrame4: invalid DepthNear")));
        }
        Shutdown();
        // Looks at what this row's shutdown left behind, so it comes before the simulator is reset
        // for the next row.
        Support::ExpectHeadsetLeftClean();
        Sim::Reset();
    }
}

}  // namespace
