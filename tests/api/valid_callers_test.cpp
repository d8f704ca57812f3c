// Calls that engines make and that OpenXR allows, which must keep working however strict the checks of bad input are:
// the same frame index every frame, steps of a frame in every order that the runtime counts as sound, layers that are
// hidden by a size of 0, depth ranges in each form that OpenXR takes, and C booleans other than 1.
#include <gmock/gmock.h>

#include <chrono>
#include <future>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/fixture.h"

namespace {

using namespace std::chrono_literals;
using Support::TestLayer;

struct FrameCalls {
    uint64_t waits = 0;
    uint64_t begins = 0;
    uint64_t ends = 0;
    uint64_t shown = 0;  // frames that the headset accepted

    bool operator==(const FrameCalls&) const = default;
};

std::ostream& operator<<(std::ostream& out, const FrameCalls& calls) {
    return out << "waits " << calls.waits << ", begins " << calls.begins << ", ends " << calls.ends << ", shown "
               << calls.shown;
}

FrameCalls CountFrameCalls() {
    return {Sim::CallCount("xrWaitFrame"), Sim::CallCount("xrBeginFrame"), Sim::CallCount("xrEndFrame"),
            Sim::LastFrame().number};
}

std::vector<std::string> TakeViolationTexts() {
    std::vector<std::string> texts;
    for (const Sim::Violation& violation : Sim::TakeViolations()) {
        texts.push_back(violation.text);
    }
    return texts;
}

class ValidCallers : public Support::HeadsetTest {
protected:
    void SetUp() override {
        // A wait that the headset holds for want of a begin fails soon, so that a hang shows as a failure.
        Sim::Script<Sim::Display>()->patience = 2s;
        StartSession();
    }

    zdxLayerSubmit EyeSubmit(int32_t frameCount) const { return Submit(m_eyeLayer, frameCount); }
};

// ---- The order of a frame's steps

TEST_F(ValidCallers, TheSameFrameIndexEveryFrameShowsEveryFrame) {
    constexpr int kFrames = 30;
    for (const int32_t index : {-1, 0, 5}) {
        SCOPED_TRACE("frame index " + std::to_string(index));
        const FrameCalls before = CountFrameCalls();
        // On a thread of its own, so that a wait that blocks for ever fails the row instead of the run.
        auto frames = std::async(std::launch::async, [&] {
            std::vector<std::string> failures;
            for (int frame = 0; frame < kFrames; ++frame) {
                const auto expect = [&](const char* step, zdxResult result) {
                    if (result != zdxResult_Success) {
                        failures.push_back("frame " + std::to_string(frame) + ": " + step + " gave " +
                                           std::to_string(result));
                    }
                };
                expect("wait", zdx_WaitToBeginFrame(index));
                expect("update", zdx_Update3(zdxStateSource_Frame, index, 0));
                expect("begin", zdx_BeginFrame4(index, nullptr));
                expect("end", EndFrame(index, {EyeSubmit(frame)}));
                if (!failures.empty()) {
                    break;  // each further frame could wait the headset's patience out
                }
            }
            return failures;
        });
        ASSERT_EQ(frames.wait_for(20s), std::future_status::ready) << "the frames hang";
        EXPECT_THAT(frames.get(), testing::IsEmpty());
        const FrameCalls after = CountFrameCalls();
        EXPECT_EQ(after, (FrameCalls{before.waits + kFrames, before.begins + kFrames, before.ends + kFrames,
                                     before.shown + kFrames}));
        EXPECT_THAT(TakeViolationTexts(), testing::IsEmpty());
    }
}

TEST_F(ValidCallers, StepsOutOfTheRuntimesOrderAreRefusedWithoutReachingIt) {
    const TestLayer quad = SetupLayer(zdxShape_Quad);
    struct Row {
        const char* name;
        int32_t index;  // the same for every frame, or -2 for one that counts up
    };
    for (const Row& row : {Row{"counting up", -2}, Row{"always -1", -1}, Row{"always 5", 5}}) {
        SCOPED_TRACE(row.name);
        int32_t next = 10;
        const auto index = [&] { return row.index == -2 ? next++ : row.index; };
        // A frame or two first, so that the ring holds what earlier frames of the index left.
        for (int frame = 0; frame < 2; ++frame) {
            const int32_t i = index();
            ASSERT_EQ(zdx_WaitToBeginFrame(i), zdxResult_Success);
            ASSERT_EQ(zdx_BeginFrame4(i, nullptr), zdxResult_Success);
            ASSERT_EQ(EndFrame(i, {EyeSubmit(frame)}), zdxResult_Success);
        }
        const FrameCalls before = CountFrameCalls();

        const int32_t first = index();
        EXPECT_EQ(zdx_BeginFrame4(first, nullptr), zdxResult_WrongState) << "a begin before its wait";
        EXPECT_EQ(EndFrame(first, {EyeSubmit(2)}), zdxResult_WrongState) << "an end before its wait";
        ASSERT_EQ(zdx_WaitToBeginFrame(first), zdxResult_Success);
        EXPECT_EQ(zdx_WaitToBeginFrame(first), zdxResult_WrongState) << "a second wait before the begin";
        EXPECT_EQ(EndFrame(first, {EyeSubmit(2)}), zdxResult_WrongState) << "an end before the begin";
        ASSERT_EQ(zdx_BeginFrame4(first, nullptr), zdxResult_Success);
        EXPECT_EQ(zdx_BeginFrame4(first, nullptr), zdxResult_WrongState) << "a second begin";
        ASSERT_EQ(EndFrame(first, {EyeSubmit(2)}), zdxResult_Success);
        EXPECT_EQ(EndFrame(first, {EyeSubmit(2)}), zdxResult_WrongState) << "a second end";

        // The next frame has begun: another end of the first must not end it with the first's layers.
        const int32_t second = index();
        ASSERT_EQ(zdx_WaitToBeginFrame(second), zdxResult_Success);
        ASSERT_EQ(zdx_BeginFrame4(second, nullptr), zdxResult_Success);
        if (second != first) {
            EXPECT_EQ(EndFrame(first, {EyeSubmit(2)}), zdxResult_WrongState) << "an end of the ended frame";
        }
        EXPECT_EQ(EndFrame(second, {EyeSubmit(3), Submit(quad, 3)}), zdxResult_Success);
        EXPECT_EQ(Sim::LastFrame().layers.size(), 3u) << "the second frame is shown with its own layers";

        // A begin of the next frame before this one's end makes the runtime discard this one, whose end then has
        // no frame left to end. Two frames in flight need two slots of the ring: with one index for every frame, the
        // next wait is refused at once, and the frame in flight ends as usual.
        const int32_t discarded = index();
        const int32_t third = index();
        ASSERT_EQ(zdx_WaitToBeginFrame(discarded), zdxResult_Success);
        ASSERT_EQ(zdx_BeginFrame4(discarded, nullptr), zdxResult_Success);
        const bool oneSlot = third == discarded;
        if (oneSlot) {
            EXPECT_EQ(zdx_WaitToBeginFrame(third), zdxResult_WrongState) << "a wait into the slot of a frame in flight";
            EXPECT_EQ(EndFrame(discarded, {EyeSubmit(4)}), zdxResult_Success);
        }
        ASSERT_EQ(zdx_WaitToBeginFrame(third), zdxResult_Success);
        ASSERT_EQ(zdx_BeginFrame4(third, nullptr), zdxResult_Success);
        if (!oneSlot) {
            EXPECT_EQ(EndFrame(discarded, {EyeSubmit(4)}), zdxResult_WrongState) << "an end of a discarded frame";
        }
        EXPECT_EQ(EndFrame(third, {EyeSubmit(5), Submit(quad, 5)}), zdxResult_Success);
        EXPECT_EQ(Sim::LastFrame().layers.size(), 3u);

        const uint64_t discardedEnds = oneSlot ? 1 : 0;
        EXPECT_EQ(CountFrameCalls(), (FrameCalls{before.waits + 4, before.begins + 4, before.ends + 3 + discardedEnds,
                                                 before.shown + 3 + discardedEnds}));
        EXPECT_THAT(TakeViolationTexts(), testing::IsEmpty());
    }
}

TEST_F(ValidCallers, AWaitForTheNextFrameBeforeThisOnesBeginIsHeldByTheRuntimeUntilTheBegin) {
    ASSERT_EQ(zdx_WaitToBeginFrame(1), zdxResult_Success);
    // The game thread runs ahead of the render thread.
    auto nextWait = std::async(std::launch::async, [] { return zdx_WaitToBeginFrame(2); });
    EXPECT_EQ(nextWait.wait_for(100ms), std::future_status::timeout) << "the runtime holds it until the begin";
    ASSERT_EQ(zdx_BeginFrame4(1, nullptr), zdxResult_Success);
    ASSERT_EQ(nextWait.wait_for(20s), std::future_status::ready);
    EXPECT_EQ(nextWait.get(), zdxResult_Success);
    EXPECT_EQ(EndFrame(1, {EyeSubmit(1)}), zdxResult_Success);
    ASSERT_EQ(zdx_BeginFrame4(2, nullptr), zdxResult_Success);
    EXPECT_EQ(EndFrame(2, {EyeSubmit(2)}), zdxResult_Success);
    EXPECT_EQ(CountFrameCalls(), (FrameCalls{2, 2, 2, 2}));
    EXPECT_THAT(TakeViolationTexts(), testing::IsEmpty());
}

// ---- The older and the oldest begins and ends

TEST_F(ValidCallers, TheOlderAndOldestCallsLeaveAFrameThatWasNotWaitedForAlone) {
    ASSERT_EQ(zdx_SetupDistortionWindow3(0), zdxResult_Success);
    // Frames 5 and 6 are shown, so that the ring holds a finished frame in the slots of 5 and 69.
    for (const int32_t index : {5, 6}) {
        ASSERT_EQ(zdx_WaitToBeginFrame(index), zdxResult_Success);
        ASSERT_EQ(zdx_BeginFrame2(index), zdxResult_Success);
        ASSERT_EQ(EndFrame(index, {EyeSubmit(index)}), zdxResult_Success);
    }
    const FrameCalls before = CountFrameCalls();
    const zdxLayerSubmit eye = EyeSubmit(7);
    const zdxLayerSubmit* const submits[] = {&eye};
    for (const int32_t index : {5, 69, 6}) {
        SCOPED_TRACE("frame " + std::to_string(index));
        EXPECT_EQ(zdx_BeginFrame2(index), zdxResult_Success);
        EXPECT_EQ(zdx_EndFrame2(index, submits, 1), zdxResult_Success);
    }
    EXPECT_EQ(zdx_BeginFrame(69), zdxBool_True);
    EXPECT_EQ(zdx_EndFrame(69), zdxBool_True);
    EXPECT_EQ(CountFrameCalls(), before) << "the runtime is not called";
    EXPECT_THAT(TakeViolationTexts(), testing::IsEmpty());

    // The same index, waited for, is shown.
    ASSERT_EQ(zdx_WaitToBeginFrame(69), zdxResult_Success);
    EXPECT_EQ(zdx_BeginFrame2(69), zdxResult_Success);
    EXPECT_EQ(zdx_EndFrame2(69, submits, 1), zdxResult_Success);
    EXPECT_EQ(Sim::LastFrame().number, before.shown + 1);
}

// ---- Layers that show nothing

TEST_F(ValidCallers, LayersOfSizeZeroAreTakenAndLeftOutOfTheFrame) {
    const TestLayer quad = SetupLayer(zdxShape_Quad);
    const TestLayer cylinder = SetupLayer(zdxShape_Cylinder);
    const TestLayer stereoQuad = SetupLayer(zdxShape_Quad, zdxLayout_Stereo);
    const TestLayer eyes = SetupLayer(zdxShape_EyeFov, zdxLayout_Stereo);
    const TestLayer cube = SetupLayer(zdxShape_Cubemap);
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    struct Row {
        const char* name;
        const TestLayer* layer;
        void (*change)(zdxLayerSubmit&);
        size_t shownRecords;  // of this layer: one per eye that shows something
    };
    const Row rows[] = {
        {"a quad of size 0", &quad,
         [](zdxLayerSubmit& s) {
             s.Shape.Quad.Size = {0, 0};
         },
         0},
        {"a quad of width 0", &quad, [](zdxLayerSubmit& s) { s.Shape.Quad.Size.w = 0; }, 0},
        {"a cylinder of height 0", &cylinder, [](zdxLayerSubmit& s) { s.Shape.Cylinder.Size.h = 0; }, 0},
        {"a cylinder of width 0", &cylinder, [](zdxLayerSubmit& s) { s.Shape.Cylinder.Size.w = 0; }, 0},
        {"a cylinder of radius 0", &cylinder, [](zdxLayerSubmit& s) { s.Shape.Cylinder.Radius = 0; }, 2},
        {"a cylinder of infinite radius", &cylinder, [](zdxLayerSubmit& s) { s.Shape.Cylinder.Radius = kInfinity; }, 2},
        {"a mono quad without a viewport in its second eye", &quad,
         [](zdxLayerSubmit& s) { s.ViewportRect[zdxEye_Right] = {}; }, 1},
        {"a stereo quad with an empty viewport in its first eye", &stereoQuad,
         [](zdxLayerSubmit& s) { s.ViewportRect[zdxEye_Left].Size.h = 0; }, 1},
        {"a quad of which an empty part is shown", &quad,
         [](zdxLayerSubmit& s) {
             s.UseNormalizedRects = zdxBool_True;
             for (const zdxEye eye : {zdxEye_Left, zdxEye_Right}) {
                 s.NormalizedRect[eye] = {{0, 0}, {0, 1}};
                 s.TextureScaleOffset[eye] = {1, 1, 0, 0};
             }
         },
         0},
        {"a quad whose first eye shows a part of width 0, asked for with a true of 2", &quad,
         [](zdxLayerSubmit& s) {
             s.UseNormalizedRects = 2;
             s.NormalizedRect[zdxEye_Left] = {{0.5f, 0}, {0, 1}};
             s.NormalizedRect[zdxEye_Right] = {{0, 0}, {1, 1}};
             s.TextureScaleOffset[zdxEye_Left] = s.TextureScaleOffset[zdxEye_Right] = {1, 1, 0, 0};
         },
         1},
        // A projection needs both of its views, so the whole layer is left out; the frame's other eye buffers stay.
        {"eye buffers with an empty viewport in their second eye", &eyes,
         [](zdxLayerSubmit& s) { s.ViewportRect[zdxEye_Right] = {}; }, 0},
        {"a cube map with empty viewports, which it does not use", &cube,
         [](zdxLayerSubmit& s) { s.ViewportRect[zdxEye_Left] = s.ViewportRect[zdxEye_Right] = {}; }, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const FrameCalls before = CountFrameCalls();
        BeginFrame();
        zdxLayerSubmit submit = Submit(*row.layer);
        row.change(submit);
        EXPECT_EQ(EndFrame({Submit(m_eyeLayer), submit}), zdxResult_Success);
        EXPECT_EQ(Sim::LastFrame().layers.size(), 1 + row.shownRecords);
        EXPECT_EQ(CountFrameCalls(),
                  (FrameCalls{before.waits + 1, before.begins + 1, before.ends + 1, before.shown + 1}));
        EXPECT_THAT(TakeViolationTexts(), testing::IsEmpty());
    }
    EXPECT_THAT(m_log.Errors(), testing::IsEmpty());

    // A queued quad hidden in the same way.
    int32_t queuedId = 0;
    const zdxLayerDesc desc = DescribeLayer(zdxShape_Quad);
    for (int frame = 0; frame < 2 && queuedId <= 0; ++frame) {
        ASSERT_EQ(zdx_EnqueueSetupLayer(&desc, &queuedId), zdxResult_Success);
        ASSERT_EQ(RunMergedFrame(), zdxResult_Success);
    }
    ASSERT_EQ(zdx_EnqueueSetupLayer(&desc, &queuedId), zdxResult_Success);
    ASSERT_GT(queuedId, 0);
    const zdxPosef pose{{0, 0, 0, 1}, {0, 0, -2}};
    for (const auto& [size, shownRecords] : {std::pair{zdxVector3f{1, 1, 0}, 2u}, {zdxVector3f{0, 0, 0}, 0u}}) {
        ASSERT_EQ(zdx_EnqueueSubmitLayer(0, nullptr, nullptr, queuedId, 0, &pose, &size, 0), zdxResult_Success);
        EXPECT_EQ(RunMergedFrame(), zdxResult_Success);
        EXPECT_EQ(Sim::LastFrame().layers.size(), 1 + shownRecords) << "a queued quad of size " << size.x;
    }
    EXPECT_THAT(TakeViolationTexts(), testing::IsEmpty());
}

// ---- Depth ranges

// OpenXR takes any two positive distances that differ, either way round (as a reversed depth buffer has them) and
// either infinite. A near distance of 0, which it does not take, does no harm where no depth reaches it: engines that
// never use depth leave both distances as their zeroed submit has them.
TEST_F(ValidCallers, DepthRangesThatOpenXRTakesAndZerosWhereNoDepthIsSent) {
    const TestLayer deep = SetupLayer(zdxShape_EyeFov);
    ASSERT_EQ(zdx_SetupLayerDepth(LayerDevice(), zdxTextureFormat_D16, deep.id), zdxResult_Success);
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    struct Row {
        const char* name;
        const TestLayer* layer;
        float depthNear;
        float depthFar;
        zdxLayerSubmitFlags flags;
        std::optional<std::pair<float, float>> sent;  // nearZ and farZ, or no depth at all
    };
    const Row rows[] = {
        {"a near distance beyond the far one", &deep, 100, 0.5f, 0, {{100, 0.5f}}},
        {"a range reversed by its flag", &deep, 0.5f, 100, zdxLayerSubmitFlag_ReverseZ, {{100, 0.5f}}},
        {"an infinite far distance", &deep, 0.5f, kInfinity, 0, {{0.5f, kInfinity}}},
        {"an infinite near distance before a far one", &deep, kInfinity, 0.5f, 0, {{kInfinity, 0.5f}}},
        {"zero distances of eye buffers without depth", &m_eyeLayer, 0, 0, 0, std::nullopt},
        {"a near distance of 0 of eye buffers without depth, reversed", &m_eyeLayer, 0, 100,
         zdxLayerSubmitFlag_ReverseZ, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        zdxLayerSubmit submit = Submit(*row.layer);
        submit.Shape.EyeFov.DepthNear = row.depthNear;
        submit.Shape.EyeFov.DepthFar = row.depthFar;
        submit.LayerSubmitFlags = row.flags;
        BeginFrame();
        EXPECT_EQ(EndFrame({submit}), zdxResult_Success);
        const std::vector<Sim::Layer>& layers = Sim::LastFrame().layers;
        ASSERT_EQ(layers.size(), 1u);
        for (const Sim::ProjectionView& view : layers[0].views) {
            ASSERT_EQ(view.depth.has_value(), row.sent.has_value());
            if (row.sent) {
                EXPECT_EQ(view.depth->nearZ, row.sent->first);
                EXPECT_EQ(view.depth->farZ, row.sent->second);
            }
        }
    }
    EXPECT_THAT(m_log.Errors(), testing::IsEmpty());
    EXPECT_THAT(TakeViolationTexts(), testing::IsEmpty());
}

// ---- C booleans

TEST_F(ValidCallers, AnyValueButZeroIsTrue) {
    const TestLayer quad = SetupLayer(zdxShape_Quad);
    BeginFrame();
    zdxLayerSubmit submit = Submit(quad);
    submit.UseNormalizedRects = 2;
    submit.BlendFactorOverride = 2;
    for (const zdxEye eye : {zdxEye_Left, zdxEye_Right}) {
        submit.NormalizedRect[eye] = {{0, 0}, {0.5f, 0.5f}};
        submit.TextureScaleOffset[eye] = {1, 1, 0, 0};
    }
    EXPECT_EQ(EndFrame({Submit(m_eyeLayer), submit}), zdxResult_Success);
    const std::vector<Sim::Layer>& layers = Sim::LastFrame().layers;
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[1].image.rect.extent.width, 32) << "half of the image is shown";
    EXPECT_EQ(layers[1].As<XrCompositionLayerQuad>().size.width, 0.5f);
    EXPECT_EQ(layers[1].flags & XR_COMPOSITION_LAYER_UNPREMULTIPLIED_ALPHA_BIT, 0u) << "the blend override is on";

    // Setters read it the same way.
    const struct {
        const char* name;
        zdxResult (*set)(zdxBool);
        zdxResult (*get)(zdxBool*);
    } setters[] = {
        {"premultiplied alpha of eye buffers", zdx_SetEyeFovPremultipliedAlphaMode,
         zdx_GetEyeFovPremultipliedAlphaMode},
        {"position tracking", zdx_SetTrackingPositionEnabled2, zdx_GetTrackingPositionEnabled2},
        {"foveation that follows the eyes", zdx_SetFoveationEyeTracked, zdx_GetFoveationEyeTracked},
    };
    for (const auto& setter : setters) {
        for (const zdxBool value : {2, -1}) {
            SCOPED_TRACE(std::string(setter.name) + " set to " + std::to_string(value));
            zdxBool enabled = zdxBool_True;
            ASSERT_EQ(setter.set(zdxBool_False), zdxResult_Success);
            ASSERT_EQ(setter.get(&enabled), zdxResult_Success);
            EXPECT_EQ(enabled, zdxBool_False);
            ASSERT_EQ(setter.set(value), zdxResult_Success);
            ASSERT_EQ(setter.get(&enabled), zdxResult_Success);
            EXPECT_EQ(enabled, zdxBool_True);
        }
    }
    EXPECT_THAT(TakeViolationTexts(), testing::IsEmpty());
}

}  // namespace
