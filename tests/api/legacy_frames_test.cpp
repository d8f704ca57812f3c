// An engine that knows only the oldest functions and the wait for the frame, and so no layers.
#include "sim/headset/visibility_mask.h"
#include "support/fixture.h"
#include "support/geometry.h"

namespace {

using Support::IsNear;

constexpr zdxEye kEyes[] = {zdxEye_Left, zdxEye_Right};
constexpr zdxSizei kEyeSize{96, 80};

using Numbers = std::vector<int32_t>;

// Turns either kind of rectangle into x, y, width and height, which compare and print as plain
// numbers.
Numbers Of(const XrRect2Di& rect) {
    return {rect.offset.x, rect.offset.y, rect.extent.width, rect.extent.height};
}

Numbers Of(const zdxRecti& rect) {
    return {rect.Pos.x, rect.Pos.y, rect.Size.w, rect.Size.h};
}

// Plays the engine through the oldest functions. ShowFrame moves the frame index on and Begin does
// not, so a test that calls Begin has to advance it by itself.
class LegacyFrames : public Support::HeadsetTest {
protected:
    // Ends with an empty log, so that a test counts only its own messages. An ASSERT in here ends
    // this function and not the test that called it.
    void Start() {
        if (m_api == zdxApiType_D3D11) {
            ASSERT_TRUE(zdx_PreInitialize());
            ASSERT_TRUE(zdx_Initialize(m_api, nullptr));
        } else {
            Initialize();  // the oldest functions cannot hand over these devices
        }
        ASSERT_TRUE(zdx_SetupDistortionWindow());
        m_log.Clear();  // Direct3D 11 asks for the device, which comes only with the eye textures
    }

    // Answers null if the set-up fails. The library's function takes the height before the width.
    // A call for the left eye sets up the textures of both.
    void* EyeTexture(zdxEye eye, int32_t stage, zdxSizei size = kEyeSize) {
        void* texture = nullptr;
        zdx_SetupEyeTexture(eye, stage, LayerDevice(), size.h, size.w, 1, 1, &texture);
        return texture;
    }

    void StartWithEyeTextures() {
        Start();
        ASSERT_NE(EyeTexture(zdxEye_Left, 0), nullptr);
    }

    // The wait has to come first, as a frame begun without it is not shown. The update then
    // locates the head for the display time that the wait brought.
    void Begin() {
        ASSERT_EQ(zdx_WaitToBeginFrame(m_frameIndex), zdxResult_Success);
        ASSERT_TRUE(zdx_Update(m_frameIndex));
        ASSERT_TRUE(zdx_BeginFrame(m_frameIndex));
    }

    // Gives the last frame that reached the headset. If this one was not shown, that is an older
    // frame whose number has not grown, which tests use to tell.
    Sim::Frame ShowFrame() {
        Begin();
        EXPECT_TRUE(zdx_EndFrame(m_frameIndex++));
        return Sim::LastFrame();
    }
};

class LegacyEngine : public LegacyFrames, public testing::WithParamInterface<zdxApiType> {
protected:
    // The constructor runs before SetUp, so the parameter is in place when a test is prepared.
    LegacyEngine() { m_api = GetParam(); }
};

INSTANTIATE_FOR_EACH_API(LegacyEngine);

TEST_P(LegacyEngine, DrawsFramesWithAQueuedQuad) {
    StartWithEyeTextures();
    const zdxLayerDesc quadDesc = DescribeLayer(zdxShape_Quad);
    const zdxPosef quadPose{{0, 0, 0, 1}, {0.5f, 0, -2}};
    const zdxVector3f quadSize{2, 1, 0};
    int32_t quadId = 0;

    // The engine's index need not start at 0 or match the headset's count: frame 1000 is shown as
    // number 1.
    m_frameIndex = 1000;
    for (uint8_t frame = 1; frame <= 5; ++frame, ++m_frameIndex) {
        SCOPED_TRACE(m_frameIndex);
        const int32_t stage = m_frameIndex % zdx_GetBufferCount();
        Begin();
        // Each picture has values of its own, the frame and then 1 or 2 for the eye or 3 for the
        // quad, so that one from another frame or eye would be noticed.
        const Sim::Picture eyes[] = {{kEyeSize.w, kEyeSize.h, {frame, 1, 0}}, {kEyeSize.w, kEyeSize.h, {frame, 2, 0}}};
        for (const zdxEye eye : kEyes) {
            Device().Draw(eyes[eye], EyeTexture(eye, stage), 0, 0, 0);
            EXPECT_TRUE(zdx_EndEye(eye));
        }
        const Sim::Picture quad(64, 64, {frame, 3, 0});
        // The set-up is only queued, and an id of 0 means that it is still to be done. So frame 1
        // shows the eyes alone. From frame 2 on the quad is submitted and there are three layers,
        // with the eyes first because the quad is an overlay.
        ASSERT_EQ(zdx_EnqueueSetupLayer(&quadDesc, &quadId), zdxResult_Success);
        if (quadId != 0) {
            void* texture = nullptr;
            ASSERT_EQ(zdx_GetLayerTexture(quadId, stage, zdxEye_Left, &texture), zdxResult_Success);
            Device().Draw(quad, texture, 0, 0, 0);
            ASSERT_EQ(zdx_EnqueueSubmitLayer(zdxQueuedLayerFlag_Overlay, nullptr, nullptr, quadId, stage, &quadPose,
                                             &quadSize, 0),
                      zdxResult_Success);
        }
        ASSERT_TRUE(zdx_EndFrame(m_frameIndex));

        const Sim::Frame shown = Sim::LastFrame();
        ASSERT_EQ(shown.number, frame);
        ASSERT_EQ(shown.layers.size(), frame == 1 ? 1u : 3u);
        for (const zdxEye eye : kEyes) {
            EXPECT_TRUE(Sim::ReadPixels(shown.layers[0].views[eye].image) == eyes[eye]);
        }
        if (frame > 1) {
            EXPECT_TRUE(Sim::ReadPixels(shown.layers[1].image) == quad);
            EXPECT_THAT(shown.layers[1].As<XrCompositionLayerQuad>().pose, IsNear(quadPose));
        }
    }
    EXPECT_THAT(m_log.Errors(), testing::IsEmpty());
    EXPECT_TRUE(zdx_Shutdown());
}

TEST_F(LegacyFrames, PosesAreThoseOfTheDisplayTimeAndTheHeadsetIsToldThem) {
    StartWithEyeTextures();
    ShowFrame();
    m_log.Clear();

    // The head moves between the update and the begin.
    Sim::HoldHead({Sim::kNoRotation, {1, 0, 0}});
    ASSERT_EQ(zdx_WaitToBeginFrame(1), zdxResult_Success);
    ASSERT_TRUE(zdx_Update(1));
    const XrTime locatedAt = Sim::Read<Sim::Head>().lastLocatedAt;
    // Taken with the head at x = 1, plus 0.0315 for the right eye. The head then moves to 2 ahead
    // of the begin, and the headset still has to be told 1.0315: the pose that the engine drew
    // with and not a newer one.
    const zdxPosef drawnWith = zdx_GetEyePose(zdxEye_Right);
    Sim::HoldHead({Sim::kNoRotation, {2, 0, 0}});
    ASSERT_TRUE(zdx_BeginFrame(1));
    ASSERT_TRUE(zdx_EndFrame(1));

    EXPECT_EQ(locatedAt, Sim::LastFrame().displayTime);
    EXPECT_THAT(drawnWith.Position, IsNear(XrVector3f{1.0315f, 0, 0}));
    EXPECT_THAT(Sim::LastFrame().layers.at(0).views[1].pose, IsNear(drawnWith));
    EXPECT_EQ(m_log.Count("outside of frame bounds"), 0);
}

// The oldest begin of frame does not wait by itself: a frame that nobody waited for is not shown.
TEST_F(LegacyFrames, AFrameThatWasNotWaitedForIsNotShown) {
    StartWithEyeTextures();
    m_log.Clear();
    EXPECT_TRUE(zdx_Update(5));
    EXPECT_EQ(
        m_log.Count(zdxLogLevel_Info, "Warning : CompositorOpenXR::Update called for frame 5 outside of frame bounds"),
        1);
    EXPECT_EQ(Sim::Read<Sim::Head>().lastLocatedAt, XrTime{100'000'000});  // a tenth of a second, as a stand-in
    EXPECT_TRUE(zdx_BeginFrame(5));
    // The later begin does not wait by itself either: it succeeds, and the runtime gets no frame
    // call at all.
    EXPECT_EQ(zdx_BeginFrame2(6), zdxResult_Success);
    EXPECT_TRUE(zdx_EndFrame(5));
    for (const char* call : {"xrWaitFrame", "xrBeginFrame", "xrEndFrame"}) {
        EXPECT_EQ(Sim::CallCount(call), 0u) << call;
    }

    // The same frame index, waited for, is shown.
    m_frameIndex = 5;
    EXPECT_EQ(ShowFrame().number, 1u);
}

TEST_F(LegacyFrames, FollowTheSessionAsItStopsAndResumes) {
    StartWithEyeTextures();
    ShowFrame();
    Sim::TakeOff();
    // The calls go on succeeding with the headset off, but neither this frame nor the next
    // arrives: the number is still 1, and grows only after the headset is put on again.
    ShowFrame();
    EXPECT_EQ(ShowFrame().number, 1u);
    EXPECT_EQ(Sim::SessionState(), XR_SESSION_STATE_IDLE);
    Sim::PutOn();
    EXPECT_EQ(ShowFrame().number, 2u);
}

TEST_F(LegacyFrames, SkipWhatWasNotBegunAndReportWhatFailed) {
    StartWithEyeTextures();
    const zdxLayerDesc desc = DescribeLayer(zdxShape_Quad);
    int32_t quadId = 0;
    ASSERT_EQ(zdx_EnqueueSetupLayer(&desc, &quadId), zdxResult_Success);
    // No frame was begun, so the end succeeds without reaching the runtime. The queued quad is not
    // set up either: the two swapchains are those of the eyes.
    EXPECT_TRUE(zdx_EndFrame(m_frameIndex));
    EXPECT_EQ(Sim::CallCount("xrEndFrame"), 0u);
    EXPECT_EQ(Sim::Swapchains().size(), 2u);

    // A failed wait makes the begin of the same index fail too. Neither this frame nor the one
    // whose end fails counts as shown, so the last one here is number 1.
    Sim::FailOnce("xrWaitFrame");
    EXPECT_EQ(zdx_WaitToBeginFrame(m_frameIndex), zdxResult_OperationFailed);
    EXPECT_FALSE(zdx_BeginFrame(m_frameIndex++));
    Begin();
    Sim::FailOnce("xrEndFrame");
    EXPECT_FALSE(zdx_EndFrame(m_frameIndex++));
    EXPECT_EQ(ShowFrame().number, 1u);
}

TEST_F(LegacyFrames, TheSettingsChooseTheLayoutOfTheEyeTextures) {
    // Shared wins over array, and array over monoscopic. Stereo makes a swapchain for each eye, an
    // array makes one with two slices, and the other two make a single plain one.
    const struct {
        const char* what;
        bool shared, array, monoscopic;
        size_t swapchains;
        uint32_t arraySize;
    } cases[] = {
        {"stereo", false, false, false, 2, 1},
        {"monoscopic", false, false, true, 1, 1},
        {"an array before monoscopic", false, true, true, 1, 2},
        {"shared before all", true, true, true, 1, 1},
    };
    Start();
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.what);
        zdx_SetEyeTextureShared(expected.shared);
        zdx_SetEyeTextureArrayEnabled(expected.array);
        zdx_SetAppMonoscopic(expected.monoscopic);
        // The eyes have textures of their own only with two swapchains; otherwise both get the
        // same one, for an array too.
        EXPECT_EQ(EyeTexture(zdxEye_Left, 2) != EyeTexture(zdxEye_Right, 2), expected.swapchains == 2);
        EXPECT_EQ(EyeTexture(zdxEye_Left, 3), nullptr);

        const std::vector<Sim::SwapchainReport> swapchains = Sim::Swapchains();
        ASSERT_EQ(swapchains.size(), expected.swapchains);
        EXPECT_EQ(swapchains[0].info.arraySize, expected.arraySize);
        EXPECT_EQ(swapchains[0].info.width, 96u);
        EXPECT_EQ(swapchains[0].info.height, 80u);
        // Neither argument narrows what is destroyed: the right eye with stage 7, past the last
        // stage, takes down all of the textures. Each row depends on that, because the next is set
        // up anew with other settings. Nothing is left to release afterwards.
        EXPECT_TRUE(zdx_DestroyEyeTexture(zdxEye_Right, 7));
        EXPECT_FALSE(zdx_ReleaseEyeTexture(zdxEye_Left, 0));
    }
}

TEST_F(LegacyFrames, ASetUpIsTriedAgainAfterAFailureAndKeptWithoutAnOutput) {
    Start();
    Sim::FailOnce("xrCreateSwapchain");
    EXPECT_EQ(EyeTexture(zdxEye_Left, 0), nullptr);
    EXPECT_FALSE(zdx_GetEyeOcclusionMesh(zdxEye_Left, nullptr, nullptr, nullptr));
    // The failed set-up does not stand in the way of this one. It answers false for want of an
    // output, and yet the swapchains of both eyes are there.
    EXPECT_FALSE(zdx_RecreateEyeTexture(zdxEye_Left, 0, LayerDevice(), 32, 32, 1, 0, nullptr));
    EXPECT_EQ(Sim::Swapchains().size(), 2u);

    const zdxVector2f* vertices = nullptr;
    const int32_t* indices = nullptr;
    int32_t indexCount = 0;
    // A missing count is no failure, but the other outputs are then left unwritten.
    EXPECT_TRUE(zdx_GetEyeOcclusionMesh(zdxEye_Left, &vertices, &indices, nullptr));
    EXPECT_EQ(vertices, nullptr);
    EXPECT_TRUE(zdx_GetEyeOcclusionMesh(zdxEye_Left, &vertices, &indices, &indexCount));
    EXPECT_TRUE(vertices != nullptr && indices != nullptr && indexCount > 0);
    // The eye textures are still those from before, yet the mesh is refused once the app is
    // monoscopic.
    zdx_SetAppMonoscopic(zdxBool_True);
    EXPECT_FALSE(zdx_GetEyeOcclusionMesh(zdxEye_Left, &vertices, &indices, &indexCount));
    zdx_SetCaps(0);
    EXPECT_FALSE(zdx_GetEyeOcclusionMesh(zdxEye_Left, &vertices, &indices, &indexCount));
}

TEST_F(LegacyFrames, SizesAndPreviewsFollowTheScalesAndTheLayout) {
    // A mask that hides nothing, so that the preview is the viewport.
    Sim::Script<Sim::VisibilityMask>()->scripted.emplace();
    Start();
    zdx_SetAppAsymmetricFov(zdxBool_True);
    zdx_SetEyeTextureShared(zdxBool_True);
    zdx_SetEyeTextureScale(0.5f);  // 200 by 216, aligned to 208 by 224, and a gap of 16
    const zdxSizei size = zdx_GetEyeTextureSize(zdxEye_Right);
    EXPECT_EQ((Numbers{size.w, size.h}), (Numbers{208, 224}));

    // The viewport scale is used clamped to 0 to 1: -0.5 gives an empty rectangle, after the left eye and the gap.
    const std::pair<float, Numbers> cases[] = {
        {1.5f, {224, 0, 208, 224}}, {0.5f, {128, 0, 104, 112}}, {-0.5f, {16, 0, 0, 0}}};
    zdxRecti rect{};
    // In the first row the right eye starts at 224, which is 208 and the gap. At 0.5 the viewport
    // is 104 by 112 and starts at 128, a multiple of 16, where 104 and the gap alone would make
    // 120.
    for (const auto& [viewportScale, expected] : cases) {
        EXPECT_TRUE(zdx_SetEyeViewportScale(viewportScale)) << viewportScale;
        EXPECT_TRUE(zdx_GetEyePreviewRect(zdxEye_Right, &rect));
        EXPECT_EQ(Of(rect), expected) << viewportScale;
    }
    EXPECT_FALSE(zdx_GetEyePreviewRect(2, &rect));
    EXPECT_FALSE(zdx_GetEyePreviewRect(zdxEye_Left, nullptr));
}

// The viewport scale is judged against the eye textures of each frame: one above 0 that leaves an eye of them no
// pixel, in either direction, leaves the eyes out of the frame, and that is said once while it lasts. A scale of 0 or
// below hides them, as the engine asked, and says nothing.
TEST_F(LegacyFrames, AViewportScaleThatLeavesAnEyeNoPixelLeavesTheEyesOut) {
    Start();
    constexpr zdxSizei kRecommended{400, 432};
    struct Row {
        const char* name;
        zdxSizei textures;
        float scale;
        bool shown;
        bool logged;
    };
    // A scaled size counts in whole pixels, rounded down. At 1/256, 400 by 432 is 1.56 by 1.69,
    // one pixel each way. At 1/410 the width is 0.98 and so none. At 1/90, 96 by 80 is 1.07 by
    // 0.89 and lacks the height, while 1/64 makes 1.5 by 1.25.
    const Row rows[] = {
        {"recommended eyes at 1/256", kRecommended, 1 / 256.0f, true, false},
        {"recommended eyes at 1/410, less than a pixel wide", kRecommended, 1 / 410.0f, false, true},
        {"recommended eyes at 1/90", kRecommended, 1 / 90.0f, true, false},
        {"small eyes at 1/90, less than a pixel high", kEyeSize, 1 / 90.0f, false, true},
        {"small eyes at 1/64", kEyeSize, 1 / 64.0f, true, false},
        {"a scale of 0, which hides them", kEyeSize, 0, false, false},
        {"a scale of -0.5, used as 0", kEyeSize, -0.5f, false, false},
        {"a scale of 1.5, used as 1", kEyeSize, 1.5f, true, false},
    };
    // Three frames, so that a message at each of them would be counted as three. A frame without
    // eyes still goes to the headset, with no layer in it.
    const auto showFrames = [&](size_t layers) {
        for (int frame = 0; frame < 3; ++frame) {
            const uint64_t before = Sim::LastFrame().number;
            const Sim::Frame shown = ShowFrame();
            EXPECT_EQ(shown.number, before + 1) << "the frame reaches the headset";
            EXPECT_EQ(shown.layers.size(), layers);
        }
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The textures are made for each row, in its own size, and destroyed at its end. The log
        // is emptied after that set-up, so that only the frames are judged.
        ASSERT_NE(EyeTexture(zdxEye_Left, 0, row.textures), nullptr);
        ASSERT_TRUE(zdx_SetEyeViewportScale(row.scale));
        m_log.Clear();
        showFrames(row.shown ? 1 : 0);
        EXPECT_EQ(m_log.Errors().size(), row.logged ? 1u : 0u) << "once, and not at each frame";
        if (row.logged) {
            EXPECT_THAT(m_log.Errors(), testing::Each(testing::HasSubstr("is left out of the frame")));
        }
        zdx_DestroyEyeTexture(zdxEye_Left, 0);
    }

    // Again, once the same eyes were shown in between, or hidden by a scale of 0.
    ASSERT_NE(EyeTexture(zdxEye_Left, 0), nullptr);
    m_log.Clear();
    // 1/90 is logged all three times, because something else came in between: the eyes shown at
    // 1/64, then hidden by 0. The 0 itself logs nothing, so there are three errors.
    for (const auto& [scale, layers] :
         {std::pair(1 / 90.0f, 0u), {1 / 64.0f, 1u}, {1 / 90.0f, 0u}, {0.0f, 0u}, {1 / 90.0f, 0u}}) {
        ASSERT_TRUE(zdx_SetEyeViewportScale(scale));
        showFrames(layers);
    }
    EXPECT_EQ(m_log.Errors().size(), 3u);
    EXPECT_THAT(Sim::TakeViolations(), testing::IsEmpty());
}

TEST_F(LegacyFrames, BothEyesOfASharedTextureAreShown) {
    Start();
    zdx_SetEyeTextureShared(zdxBool_True);
    // The last is the recommended width: twice 400, and a gap of 32.
    for (const auto& [width, eyeWidth] : {std::pair(192, 96), {200, 96}, {832, 400}}) {
        ASSERT_NE(EyeTexture(zdxEye_Left, 0, {width, 80}), nullptr);
        const Sim::Layer layer = ShowFrame().layers.at(0);
        EXPECT_EQ(Of(layer.views[0].image.rect), (Numbers{0, 0, eyeWidth, 80}));
        // The right eye lies flush with the right edge, and the rest in the middle is the gap:
        // none for 192, 8 for 200, where the right eye starts at 104, and 32 for 832, where it
        // starts at 432.
        EXPECT_EQ(Of(layer.views[1].image.rect), (Numbers{width - eyeWidth, 0, eyeWidth, 80}));
        zdx_DestroyEyeTexture(zdxEye_Left, 0);
    }
}

TEST_F(LegacyFrames, TheEyeSubmitTakesTheViewportScaleAndTheDepthRange) {
    StartWithEyeTextures();
    int32_t layerId = 0;
    ASSERT_EQ(zdx_GetEyeFovLayerId(&layerId), zdxResult_Success);
    ASSERT_EQ(zdx_SetupLayerDepth(LayerDevice(), zdxTextureFormat_D16, layerId), zdxResult_Success);
    // Set after the textures and still used for the frame: half of 96 by 80 is 48 by 40.
    zdx_SetEyeViewportScale(0.5f);
    EXPECT_EQ(zdx_SetDepthProjInfo(0.25f, 100, zdxBool_True), zdxResult_Success);

    const Sim::ProjectionView view = ShowFrame().layers.at(0).views[1];
    EXPECT_EQ(view.image.rect.extent.width, 48);
    EXPECT_EQ(view.image.rect.extent.height, 40);
    ASSERT_TRUE(view.depth);
    EXPECT_EQ(view.depth->nearZ, 100);  // reversed, as there is a far distance
    EXPECT_EQ(view.depth->farZ, 0.25f);

    // A near distance of 0, as by default, is none that OpenXR takes, as the near or, reversed, as the far. The eyes
    // are shown without their depth then, and with it again once the engine gives a range.
    for (const float depthFar : {100.0f, 0.0f}) {
        SCOPED_TRACE(depthFar);
        ASSERT_EQ(zdx_SetDepthProjInfo(0, depthFar, zdxBool_True), zdxResult_Success);
        const std::vector<Sim::Layer> layers = ShowFrame().layers;
        ASSERT_EQ(layers.size(), 1u);
        EXPECT_FALSE(layers[0].views[0].depth || layers[0].views[1].depth);
        ASSERT_EQ(zdx_SetDepthProjInfo(0.25f, depthFar, zdxBool_True), zdxResult_Success);
        EXPECT_TRUE(ShowFrame().layers.at(0).views[1].depth);
    }
    EXPECT_THAT(m_log.Errors(), testing::IsEmpty());
    EXPECT_THAT(Sim::TakeViolations(), testing::IsEmpty());
}

TEST_F(LegacyFrames, QueuedLayersLieAroundTheEyesAndTakeTheFrameColourOnRequest) {
    StartWithEyeTextures();
    const int32_t quadId = SetupLayer(zdxShape_Quad).id;
    // Set up and never submitted. The library leaves it out and names it in a message at each of
    // the three frames.
    const int32_t spareEyesId = SetupLayer(zdxShape_EyeFov).id;
    const zdxPosef pose{{0, 0, 0, 1}, {0, 0, -2}};
    const zdxVector3f size{1, 1, 0};
    // Queued once and shown in all three frames. Flag 0 puts the quad before the eyes, which come
    // last here; the overlay flag in DrawsFramesWithAQueuedQuad puts it after them.
    zdx_EnqueueSubmitLayer(0, nullptr, nullptr, quadId, 0, &pose, &size, 0);
    const zdxVector4f scale{0.5f, 0.5f, 0.5f, 1};
    const zdxVector4f offset{};

    // Only exactly 1 applies it to all layers; 2 is false.
    for (const zdxBool allLayers : {zdxBool{zdxBool_False}, zdxBool{zdxBool_True}, zdxBool{2}}) {
        zdx_SetColorScaleAndOffset(&scale, &offset, allLayers);
        const std::vector<Sim::Layer> layers = ShowFrame().layers;
        ASSERT_EQ(layers.size(), 3u);
        EXPECT_EQ(layers[0].type, XR_TYPE_COMPOSITION_LAYER_QUAD);
        EXPECT_EQ(layers[0].colorScaleBias.has_value(), allLayers == zdxBool_True);
        EXPECT_EQ(layers[2].views[0].image.rect.extent.width, kEyeSize.w);
        // The eyes take the colours in each case; the argument decides only about the other
        // layers.
        EXPECT_THAT(layers[2].colorScaleBias.value().colorScale, IsNear(scale));
    }
    EXPECT_EQ(m_log.Count("Multiple unsubmitted EyeFov layers exist, ignoring LayerId " + std::to_string(spareEyesId)),
              3);
}

TEST_F(LegacyFrames, AQueuedSubmitTakesItsRectanglesAndColoursOnlyWhenToldWithOne) {
    StartWithEyeTextures();
    const int32_t quadId = SetupLayer(zdxShape_Quad).id;
    const zdxPosef pose{{0, 0, 0, 1}, {0, 0, -2}};
    const zdxVector3f size{1, 1, 0};
    // The left half of the image, each eye, unscaled.
    const zdxVector4f rects[] = {{0, 0, 0.5f, 1}, {0, 0, 0.5f, 1}, {1, 1, 0, 0}, {1, 1, 0, 0}};
    const zdxVector4f scale{0.5f, 0.5f, 0.5f, 1};
    const zdxVector4f offset{0.25f, 0, 0, 0};
    // A submit without rectangles shows the whole image, which gives the width to measure against.
    zdx_EnqueueSubmitLayer(0, nullptr, nullptr, quadId, 0, &pose, &size, 0);
    const int32_t wholeWidth = ShowFrame().layers.at(0).image.rect.extent.width;

    // Only 1 counts as given, for the rectangles as for the colours. 2 and 0 come after it, so a
    // half width or a colour left over from the submit before would be noticed.
    for (const zdxBool given : {zdxBool{1}, zdxBool{2}, zdxBool{0}}) {
        SCOPED_TRACE(given);
        ASSERT_EQ(zdx_EnqueueSubmitLayer2(0, nullptr, nullptr, quadId, 0, &pose, &size, 0, given, rects, given, &scale,
                                          &offset),
                  zdxResult_Success);
        const Sim::Layer quad = ShowFrame().layers.at(0);
        ASSERT_EQ(quad.type, XR_TYPE_COMPOSITION_LAYER_QUAD);
        EXPECT_EQ(quad.image.rect.extent.width, given == 1 ? wholeWidth / 2 : wholeWidth);
        EXPECT_EQ(quad.colorScaleBias.has_value(), given == 1);
        if (quad.colorScaleBias) {
            EXPECT_THAT(quad.colorScaleBias->colorScale, IsNear(scale));
            EXPECT_THAT(quad.colorScaleBias->colorBias, IsNear(offset));
        }
    }
}

}  // namespace
