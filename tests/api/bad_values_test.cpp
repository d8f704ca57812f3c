// Bad values of the frame loop and the layers, field by field. Each is refused with nothing of it reaching the
// headset, and the frames after it are whole.
#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "sim/headset/headset.h"
#include "support/bad_values.h"
#include "support/geometry.h"

using namespace testing;
using Support::BadValue;

namespace {

// Unordered in comparisons: `x < 0 || x > max` is false for NaN, so a range check written that way
// lets it through. Float fields get a row with it beside the rows for values that are out of
// range.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// The ends of the 32-bit range, where adding a position and a size in `int32_t` can overflow. A
// bounds check that does so could wrap round to a small number and accept the rectangle.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Fixture whose helpers make one bad call, check what the simulated headset got of it, and hand
// back the result. The tests wrap such calls into `BadValue` rows, a name and a callable, with the
// expected result as a third member where a row states it. `Expect` runs a row, so the lambdas do
// nothing while the table is being built.
class BadValues : public Support::BadValueTest {
protected:
    // Sets the layer up from a changed description: the headset is asked for no swapchain.
    zdxResult SetupWith(zdxLayerDesc desc) {
        // Counted just before the call, since the layers set up earlier already have swapchains.
        // It is the difference that must be zero, not the count.
        const size_t swapchains = Sim::Swapchains().size();
        // Starts at 0 and must still be 0 afterwards: a refused set-up hands out no id that the
        // caller could go on to submit.
        int32_t id = 0;
        const zdxResult result = zdx_SetupLayer(LayerDevice(), &desc, &id);
        EXPECT_EQ(Sim::Swapchains().size(), swapchains);
        EXPECT_EQ(id, 0);
        return result;
    }

    // A frame with the eye buffers and the other submits: it reaches the headset with the eye buffers only.
    zdxResult EndWith(const zdxLayerSubmit& bad, bool badIsFirst = false) {
        // Read before the frame begins, so that `before + 1` proves that exactly one frame was
        // ended. A count of the layers alone could be that of an older frame.
        const uint64_t before = Sim::LastFrame().number;
        BeginFrame();
        // The order matters to a loop that stops at the first bad submit: with the bad one in
        // front, the eye buffers would be lost with it. `badIsFirst` covers that case, the default
        // covers a bad one at the end.
        const zdxResult result = badIsFirst ? EndFrame({bad, Submit(m_eyeLayer)}) : EndFrame({Submit(m_eyeLayer), bad});
        EXPECT_EQ(Sim::LastFrame().number, before + 1) << "the frame was lost";
        // The eye buffers make one layer for both eyes, while a shown quad or cylinder adds two,
        // one for each eye. So 1 means that both eyes of the bad layer were dropped, and 3 would
        // mean that it was shown.
        EXPECT_THAT(Sim::LastFrame().layers, SizeIs(1));
        return result;
    }

    // A frame whose eye buffers are bad: it reaches the headset with `other` only.
    zdxResult EndWithBadEyes(const zdxLayerSubmit& badEyes, const zdxLayerSubmit& other) {
        // The reverse of `EndWith`: here the eye buffers are refused and the other layer must
        // survive. `other` has to be a shape that is sent once for each eye, such as a quad, for
        // the count of 2 to hold.
        const uint64_t before = Sim::LastFrame().number;
        BeginFrame();
        const zdxResult result = EndFrame({badEyes, other});
        EXPECT_EQ(Sim::LastFrame().number, before + 1) << "the frame was lost";
        EXPECT_THAT(Sim::LastFrame().layers, SizeIs(2)) << "the quad's two eyes";
        return result;
    }
};

// Takes the description by value and returns the altered copy, so one good description serves a
// whole table and no row sees the change of another. The overload below does the same for submits;
// the type of the first argument picks between them.
template <class Change>
zdxLayerDesc Changed(zdxLayerDesc desc, Change change) {
    change(desc);
    return desc;
}

template <class Change>
zdxLayerSubmit Changed(zdxLayerSubmit submit, Change change) {
    change(submit);
    return submit;
}

TEST_F(BadValues, LayerSetUps) {
    const zdxLayerDesc quad = DescribeLayer(zdxShape_Quad);  // 64 by 64 pixels, one sample, one mip level
    const zdxLayerDesc eyes = DescribeLayer(zdxShape_EyeFov);
    // Two lambdas, one inside the other. The outer one runs while the table is built; the inner
    // one copies the description and the change, and calls `SetupWith` when the row is run. The
    // copies keep a row independent of the `change` parameter, which is gone by then.
    const auto quadWith = [&](auto change) { return [=, this] { return SetupWith(Changed(quad, change)); }; };
    const auto eyesWith = [&](auto change) { return [=, this] { return SetupWith(Changed(eyes, change)); }; };
    // One more than the limit, the smallest width that has to be refused, so an off-by-one in the
    // comparison shows.
    const int32_t tooWide = static_cast<int32_t>(Sim::kMaxImageSize) + 1;

    // The rows start from a description that is otherwise good, so that the refusal can be put
    // down to the field changed. For the mip rows: 64 pixels halve through 32, 16, 8, 4 and 2 to
    // 1, which makes 7 levels, and 8 is the first count too many.
    const BadValue rows[] = {
        {"a width of 0", quadWith([](zdxLayerDesc& d) { d.TextureSize.w = 0; })},
        {"a negative height", quadWith([](zdxLayerDesc& d) { d.TextureSize.h = -64; })},
        {"a width beyond the runtime's maximum", quadWith([=](zdxLayerDesc& d) { d.TextureSize.w = tooWide; })},
        {"a height of INT_MAX", quadWith([](zdxLayerDesc& d) { d.TextureSize.h = kMax; })},
        {"a cube map that is not square",
         quadWith([](zdxLayerDesc& d) { d = DescribeLayer(zdxShape_Cubemap), d.TextureSize.h = 32; })},
        {"8 mip levels for 64 pixels, which have 7", quadWith([](zdxLayerDesc& d) { d.MipLevels = 8; })},
        {"a negative mip count", quadWith([](zdxLayerDesc& d) { d.MipLevels = -1; })},
        {"2 mip levels of a multisampled image", quadWith([](zdxLayerDesc& d) { d.SampleCount = 4, d.MipLevels = 2; })},
        {"0 samples", quadWith([](zdxLayerDesc& d) { d.SampleCount = 0; })},
        {"3 samples", quadWith([](zdxLayerDesc& d) { d.SampleCount = 3; })},
        {"8 samples, beyond the views' maximum of 4", quadWith([](zdxLayerDesc& d) { d.SampleCount = 8; })},
        {"a depth format for a colour texture", quadWith([](zdxLayerDesc& d) { d.Format = zdxTextureFormat_D16; })},
        {"an unknown layout", quadWith([](zdxLayerDesc& d) { d.Layout = 4; })},
        {"a colour format for the depth", eyesWith([](zdxLayerDesc& d) { d.DepthFormat = zdxTextureFormat_R8G8B8A8; })},
        {"a field of view that is not a number", eyesWith([](zdxLayerDesc& d) { d.Fov[1].LeftTan = kNaN; })},
        {"a colour format for the depth of a layer",
         [&] { return zdx_SetupLayerDepth(nullptr, zdxTextureFormat_R16G16B16A16_FP, m_eyeLayer.id); }},
        {"a queued set-up of an empty size",
         [&] {
             // The queued call is given the address of this local, which is gone once the row
             // returns. A refused set-up must therefore leave nothing in the queue that refers to
             // it.
             int32_t slot = 0;
             const zdxLayerDesc empty = Changed(quad, [](zdxLayerDesc& d) { d.TextureSize = {0, 0}; });
             return zdx_EnqueueSetupLayer2(&empty, 0, &slot);
         }},
    };
    for (const BadValue& row : rows) {
        Expect(row);
    }
}

TEST_F(BadValues, Submits) {
    const Support::TestLayer quadLayer = SetupLayer(zdxShape_Quad);
    const Support::TestLayer cylinderLayer = SetupLayer(zdxShape_Cylinder);
    // The layers are set up once, before the table, and the rows copy these submits. Only the
    // submit is bad in these rows; the layer behind it is good.
    const zdxLayerSubmit quad = Submit(quadLayer);
    const zdxLayerSubmit cylinder = Submit(cylinderLayer);
    const auto quadWith = [&](auto change) { return [=, this] { return EndWith(Changed(quad, change)); }; };
    const auto cylinderWith = [&](auto change) { return [=, this] { return EndWith(Changed(cylinder, change)); }; };
    // Puts the normalized rectangles to use in place of the pixel viewports. The rows on
    // `NormalizedRect` and `TextureScaleOffset` call it first, so that the field they spoil is one
    // that the frame needs.
    const auto normalized = [](zdxLayerSubmit& s) { s.UseNormalizedRects = zdxBool_True; };

    // The rectangle rows spoil index 0 in some cases and index 1 in others, so a check that looks
    // at one eye alone would miss some of them. In the row one pixel too wide, x 1 plus width 64
    // ends at 65 in an image of 64.
    const BadValue rows[] = {
        {"an orientation that is not a number", quadWith([](zdxLayerSubmit& s) { s.Pose.Orientation.y = kNaN; })},
        {"an infinite orientation", quadWith([](zdxLayerSubmit& s) { s.Pose.Orientation.w = kInfinity; })},
        {"a zero orientation", quadWith([](zdxLayerSubmit& s) {
             // Has no direction, and scaling it to unit length would divide by zero and give NaN.
             // It has to be refused, not repaired.
             s.Pose.Orientation = {0, 0, 0, 0};
         })},
        // OpenXR allows lengths within 1% of one.
        {"an orientation of length 1.02", quadWith([](zdxLayerSubmit& s) {
             s.Pose.Orientation = {0, 0, 0, 1.02f};
         })},
        {"an orientation 0.5 % too long, which reaches the headset at unit length",
         [&] {
             zdxLayerSubmit longer = quad;
             // 1.005 is off by 0.5 %, inside the 1 % allowed, so the submit is taken. The check
             // below demands a length within 1e-6 of one, which 1.005 passed on unchanged would
             // fail.
             longer.Pose.Orientation = {0, 0, 0, 1.005f};
             BeginFrame();
             const zdxResult result = EndFrame({Submit(m_eyeLayer), longer});
             // Looks at the quad's records, one for each eye, and passes over the eye buffers,
             // which have another type. The count after the loop matters: without a quad in the
             // frame the loop would check nothing and still pass.
             for (const Sim::Layer& layer : Sim::LastFrame().layers) {
                 if (layer.type == XR_TYPE_COMPOSITION_LAYER_QUAD) {
                     const XrQuaternionf orientation = layer.As<XrCompositionLayerQuad>().pose.orientation;
                     EXPECT_NEAR(Support::Length(Support::ToZdx(orientation)), 1, 1e-6);
                 }
             }
             EXPECT_THAT(Sim::LastFrame().layers, SizeIs(3));
             return result;
         },
         zdxResult_Success},
        {"a position that is not a number", quadWith([](zdxLayerSubmit& s) { s.Pose.Position.z = kNaN; })},
        {"an infinite size", quadWith([](zdxLayerSubmit& s) { s.Shape.Quad.Size.w = kInfinity; })},
        {"a size that is not a number", quadWith([](zdxLayerSubmit& s) { s.Shape.Quad.Size.h = kNaN; })},
        {"a negative size", quadWith([](zdxLayerSubmit& s) { s.Shape.Quad.Size.w = -1; })},
        {"a viewport at a negative x", quadWith([](zdxLayerSubmit& s) { s.ViewportRect[0].Pos.x = -1; })},
        {"a viewport at INT_MIN", quadWith([](zdxLayerSubmit& s) { s.ViewportRect[1].Pos.y = kMin; })},
        {"a viewport INT_MAX wide", quadWith([](zdxLayerSubmit& s) { s.ViewportRect[0].Size.w = kMax; })},
        {"a viewport one pixel too wide",
         quadWith([](zdxLayerSubmit& s) { s.ViewportRect[1].Pos.x = 1, s.ViewportRect[1].Size.w = 64; })},
        {"a normalized rectangle that is not a number",
         quadWith([=](zdxLayerSubmit& s) { normalized(s), s.NormalizedRect[0].Pos.x = kNaN; })},
        {"a normalized rectangle far outside", quadWith([=](zdxLayerSubmit& s) {
             // Starts at 0.5 and is 2 wide and high, so it ends at 2.5 on both axes, where 1 is
             // the edge of the image.
             normalized(s), s.NormalizedRect[1] = {{0.5f, 0.5f}, {2, 2}};
         })},
        {"an infinite texture offset",
         quadWith([=](zdxLayerSubmit& s) { normalized(s), s.TextureScaleOffset[0].z = kInfinity; })},
        {"a texture scale of 0", quadWith([=](zdxLayerSubmit& s) { normalized(s), s.TextureScaleOffset[1].y = 0; })},
        {"a texture stage past the last", quadWith([=](zdxLayerSubmit& s) { s.TextureStage = quadLayer.stageCount; })},
        {"a negative texture stage", quadWith([](zdxLayerSubmit& s) { s.TextureStage = -1; })},
        {"a colour scale that is not a number", quadWith([](zdxLayerSubmit& s) { s.ColorScale.x = kNaN; })},
        {"an infinite colour offset", quadWith([](zdxLayerSubmit& s) { s.ColorOffset.w = -kInfinity; })},
        {"a negative cylinder radius", cylinderWith([](zdxLayerSubmit& s) { s.Shape.Cylinder.Radius = -1; })},
        {"a bad submit first, which leaves the eye buffers",
         [&] { return EndWith(Changed(quad, [](zdxLayerSubmit& s) { s.Pose.Orientation.x = kNaN; }), true); }},
        {"eye buffers whose field of view is not a number",
         [&] {
             // The quad goes along so that something is left to show: the frame is then ended with
             // the quad's two records, which `EndWithBadEyes` counts.
             zdxLayerSubmit eyes = Submit(m_eyeLayer);
             eyes.Fov[0].UpTan = kNaN;
             return EndWithBadEyes(eyes, Submit(quadLayer));
         }},
        // With nothing left to show, the frame is not ended; the next frames go on regardless.
        {"eye buffers that are the only submit, with a field of view that is not a number",
         [&] {
             zdxLayerSubmit eyes = Submit(m_eyeLayer);
             eyes.Fov[1].LeftTan = kNaN;
             // Begins and ends the frame by hand, because both helpers insist that a new frame
             // reached the headset, and none does here.
             BeginFrame();
             return EndFrame({eyes});
         }},
        {"a null submit among good ones",
         [&] {
             // Calls the exported function directly, since the list given to `EndFrame` holds
             // submits by value and has no way to express a null pointer. The frame index must
             // then be advanced here, or the next frame would reuse it.
             BeginFrame();
             const zdxLayerSubmit eyes = Submit(m_eyeLayer);
             const zdxLayerSubmit* const submits[] = {&eyes, nullptr};
             return zdx_EndFrame4(m_frameIndex++, submits, 2, nullptr);
         }},
    };
    for (const BadValue& row : rows) {
        Expect(row);
    }
}

// Each shape that is placed refuses an orientation that OpenXR would not take.
TEST_F(BadValues, PosesOfEveryPlacedShape) {
    std::vector<BadValue> rows;
    for (const zdxShape shape : {zdxShape_Quad, zdxShape_Cylinder, zdxShape_Cubemap, zdxShape_Equirect}) {
        // The layer is set up while the table is built, outside the row, so that the row contains
        // nothing but the frame with the bad submit.
        zdxLayerSubmit bad = Submit(SetupLayer(shape));
        bad.Pose.Orientation = {0, 0, 0, 1.02f};
        // `bad` is copied into the row. It belongs to one pass of the loop, and the rows run after
        // the loop has ended, so a reference would dangle.
        rows.push_back({"an orientation of length 1.02", [=, this] { return EndWith(bad); }});
    }
    for (const BadValue& row : rows) {
        Expect(row);
        // Refused where it entered, and not only left out before the runtime.
        EXPECT_THAT(m_log.Errors(), ElementsAre(StartsWith("zdx_EndFrame4: invalid Pose")));
    }
}

// Values that pass their own checks, but that give a record which OpenXR refuses once the library has computed from
// them: that layer is left out of the frame, and the rest is shown.
TEST_F(BadValues, RecordsThatAreComputedFromSoundValues) {
    // Both sides of the size are positive and finite, so the check of the fields has no reason to
    // refuse them. The fault appears in the division: 1.4e-45 / 1e38 is about 1.4e-83, which
    // rounds to 0 as a float.
    zdxLayerSubmit cylinder = Submit(SetupLayer(zdxShape_Cylinder));
    // Its aspect ratio, width over height, is below the smallest float.
    cylinder.Shape.Cylinder.Size = {1.4e-45f, 1e38f};
    cylinder.Shape.Cylinder.Radius = 1;
    // A quad near the largest float, whose part on the right pushes the position of that part beyond it.
    zdxLayerSubmit quad = Submit(SetupLayer(zdxShape_Quad));
    // The rectangle set below shows the right half, whose centre lies a quarter of the width to
    // the right of the quad's: 3e38 + 0.25 * 3e38 = 3.75e38. The largest float is about 3.4e38, so
    // the sum becomes infinite, though both inputs are finite.
    quad.Shape.Quad.Size = {3e38f, 1};
    quad.Pose.Position.x = 3e38f;
    quad.UseNormalizedRects = zdxBool_True;
    // Both eyes get the same part, so that both records overflow. Were one eye left as it was, its
    // record could still be shown and the count in `EndWith` would not be 1.
    for (const zdxEye eye : {zdxEye_Left, zdxEye_Right}) {
        quad.NormalizedRect[eye] = {{0.5f, 0}, {0.5f, 1}};
        quad.TextureScaleOffset[eye] = {1, 1, 0, 0};
    }
    // Pairs a row with the log line it must cause. The wording "is left out of the frame" tells
    // this late check from the one at entry, whose lines start with the name of the function.
    const std::pair<BadValue, std::string> rows[] = {
        {{"a cylinder whose aspect ratio underflows", [&] { return EndWith(cylinder); }},
         "Layer " + std::to_string(cylinder.LayerId) + " is left out of the frame: invalid aspectRatio"},
        {{"a quad whose part lies beyond the largest float", [&] { return EndWith(quad); }},
         "Layer " + std::to_string(quad.LayerId) + " is left out of the frame: invalid pose"},
    };
    for (const auto& [row, line] : rows) {
        // Cleared for each row, so that `ElementsAre` with one matcher means exactly one error
        // from this row, with none left over from the set-ups or the row before.
        m_log.Clear();
        Expect(row);
        EXPECT_THAT(m_log.Errors(), ElementsAre(StartsWith(line)));
    }
}

// A layer that the last check leaves out is logged once while it stays so, not at each frame, and again once it was
// shown in between; a sound submit of it in the same frame does not count. Each layer has its own.
TEST_F(BadValues, ALayerThatStaysBadIsLoggedOnce) {
    const Support::TestLayer cylinderLayer = SetupLayer(zdxShape_Cylinder);
    zdxLayerSubmit bad = Submit(cylinderLayer);
    bad.Shape.Cylinder.Size = {1.4e-45f, 1e38f};  // an aspect ratio that underflows
    bad.Shape.Cylinder.Radius = 1;
    zdxLayerSubmit otherBad = Submit(SetupLayer(zdxShape_Cylinder));
    // Copies the whole shape, so the second layer underflows in the same way. The two log lines
    // differ in the layer id alone, which is what allows them to be counted apart.
    otherBad.Shape.Cylinder = bad.Shape.Cylinder;
    const std::string line = "Layer " + std::to_string(bad.LayerId) + " is left out of the frame: invalid aspectRatio";
    const std::string otherLine =
        "Layer " + std::to_string(otherBad.LayerId) + " is left out of the frame: invalid aspectRatio";
    // Takes the submits by value because it puts the eye buffers in front of them. They keep the
    // frame from being empty when the bad layers are left out.
    const auto frameWith = [&](std::vector<zdxLayerSubmit> submits) {
        submits.insert(submits.begin(), Submit(m_eyeLayer));
        BeginFrame();
        return EndFrame(submits);
    };
    // Five bad frames in a row: the result reports the refusal in each of them, but the log has a
    // single line. The caller learns of it at every frame, while the log records the change from
    // shown to left out.
    m_log.Clear();
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_EQ(frameWith({bad}), zdxResult_InvalidArgument);
        EXPECT_THAT(Sim::LastFrame().layers, SizeIs(1));
    }
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error, line), 1);
    RunFrame();  // without the layer: that says nothing of it
    // The layer was absent for a frame but not shown, so its line does not come again. The other
    // layer is bad for the first time here and gets its own first line.
    EXPECT_EQ(frameWith({bad, otherBad}), zdxResult_InvalidArgument);
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error, line), 1);
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error, otherLine), 1);

    // A sound submit of the same layer, with nothing bad beside it, is what ends the bad spell.
    // The count of 3 confirms that both of its eyes were really shown.
    EXPECT_EQ(frameWith({Submit(cylinderLayer)}), zdxResult_Success);
    EXPECT_THAT(Sim::LastFrame().layers, SizeIs(3));
    // Three more bad frames add one line for the first layer, which makes two in total. The other
    // layer was not shown in between, so its count stays at 1.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(frameWith({bad, otherBad}), zdxResult_InvalidArgument);
    }
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error, line), 2) << "again, after it was shown";
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error, otherLine), 1);

    // Submitted twice in each frame, soundly and not, in either order.
    EXPECT_EQ(frameWith({Submit(cylinderLayer)}), zdxResult_Success);
    // The layer was just shown, so the next bad frame logs it afresh. With the log cleared here,
    // the expected count after the loop is 1.
    m_log.Clear();
    for (int frame = 0; frame < 4; ++frame) {
        const zdxLayerSubmit sound = Submit(cylinderLayer);
        // Even frames have the sound submit first, odd ones the bad one. If a sound submit in the
        // same frame counted as having been shown, the bad spell would start again and the line
        // would be repeated within the four frames.
        EXPECT_EQ(frameWith(frame % 2 == 0 ? std::vector{sound, bad} : std::vector{bad, sound}),
                  zdxResult_InvalidArgument);
        EXPECT_THAT(Sim::LastFrame().layers, SizeIs(3)) << "the eye buffers and both eyes of the sound submit";
    }
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error, line), 1);
    EXPECT_THAT(Sim::TakeViolations(), IsEmpty());
}

// The rectangle rule at its exact edges, in both axes: a viewport that ends at the image's edge is shown, and one that
// ends a pixel beyond it is refused.
TEST_F(BadValues, RectanglesAtTheImagesEdges) {
    const zdxLayerSubmit quad = Submit(SetupLayer(zdxShape_Quad));  // 64 by 64 pixels
    m_log.Clear();
    // Sets the same rectangle for both eyes, so the layer is either shown whole, with 3 layers in
    // the frame, or not at all, with 1. Result and count are returned as a pair and compared
    // together, which catches a refusal that still shows something.
    const auto endWith = [&](zdxRecti rect) {
        zdxLayerSubmit submit = quad;
        submit.ViewportRect[0] = submit.ViewportRect[1] = rect;
        BeginFrame();
        const zdxResult result = EndFrame({Submit(m_eyeLayer), submit});
        return std::pair(result, Sim::LastFrame().layers.size());
    };
    using Outcome = std::pair<zdxResult, size_t>;
    // 1 + 63 = 64, exactly the width; the next line does the same for the height. A check with
    // `>=` in place of `>` would refuse both.
    EXPECT_EQ(endWith({{1, 0}, {63, 64}}), Outcome(zdxResult_Success, 3u));
    EXPECT_EQ(endWith({{0, 1}, {64, 63}}), Outcome(zdxResult_Success, 3u));
    // Checked before the refused rectangles, so that it speaks for the two shown ones alone.
    EXPECT_THAT(m_log.Errors(), IsEmpty());
    // 1 + 64 = 65, one pixel beyond the edge, first in x and then in y. Both must be refused with
    // the eye buffers still shown, hence the count of 1.
    EXPECT_EQ(endWith({{1, 0}, {64, 64}}), Outcome(zdxResult_InvalidArgument, 1u));
    EXPECT_EQ(endWith({{0, 1}, {64, 64}}), Outcome(zdxResult_InvalidArgument, 1u));
    // Refused where they entered, and not only left out before the runtime.
    EXPECT_THAT(m_log.Errors(), Each(StartsWith("zdx_EndFrame4: invalid ViewportRect")));
    EXPECT_THAT(Sim::TakeViolations(), IsEmpty());
}

TEST_F(BadValues, DepthOfEyeBuffers) {
    // The distances describe the depth that goes with the eye buffers, so the layer gets its depth
    // texture first. An `ASSERT`, because the rows below would prove nothing without it.
    ASSERT_EQ(zdx_SetupLayerDepth(nullptr, zdxTextureFormat_D24_S8, m_eyeLayer.id), zdxResult_Success);
    const zdxLayerSubmit quad = Submit(SetupLayer(zdxShape_Quad));
    // The eye submit is made anew when the row runs, while the quad is copied in beforehand. The
    // quad is there so that the frame has something left to show once the eyes are refused.
    const auto eyesWith = [&](auto change) {
        return [=, this] { return EndWithBadEyes(Changed(Submit(m_eyeLayer), change), quad); };
    };
    const BadValue rows[] = {
        {"a near distance that is not a number", eyesWith([](zdxLayerSubmit& s) { s.Shape.EyeFov.DepthNear = kNaN; })},
        // OpenXR's distances of a depth range are positive.
        {"a near distance of 0", eyesWith([](zdxLayerSubmit& s) { s.Shape.EyeFov.DepthNear = 0; })},
        {"a near distance of 0 that the reversed range would send as the far", eyesWith([](zdxLayerSubmit& s) {
             // The near distance must be judged before the two are swapped for the reversed range.
             // Afterwards the 0 would stand in the far place, where it could be taken for
             // infinity.
             s.Shape.EyeFov.DepthNear = 0;
             s.LayerSubmitFlags = zdxLayerSubmitFlag_ReverseZ;
         })},
        {"a negative far distance", eyesWith([](zdxLayerSubmit& s) { s.Shape.EyeFov.DepthFar = -100; })},
        {"a far distance equal to the near",
         eyesWith([](zdxLayerSubmit& s) { s.Shape.EyeFov.DepthNear = s.Shape.EyeFov.DepthFar = 5; })},
        {"an infinite near distance with a far distance of 0, which is infinity too",
         eyesWith([](zdxLayerSubmit& s) { s.Shape.EyeFov.DepthNear = kInfinity, s.Shape.EyeFov.DepthFar = 0; })},
    };
    // The expected prefix stops at "invalid Depth", so that it fits `DepthNear` and `DepthFar`
    // alike; the rows spoil one, the other or both.
    for (const BadValue& row : rows) {
        Expect(row);
        // Refused where they entered, and not only left out before the runtime.
        EXPECT_THAT(m_log.Errors(), ElementsAre(StartsWith("zdx_EndFrame4: invalid Depth")));
    }
}

// A queued submit that is refused leaves the one before it in place, which the merged frames go on showing.
TEST_F(BadValues, QueuedSubmits) {
    int32_t slot = 0;
    const zdxLayerDesc quadDesc = DescribeLayer(zdxShape_Quad);
    // Wraps `RunMergedFrame` with a check that exactly one frame was ended, so a row cannot pass
    // by looking at the layers of an older frame.
    const auto runMergedFrame = [&] {
        const uint64_t before = Sim::LastFrame().number;
        const zdxResult result = RunMergedFrame();
        EXPECT_EQ(Sim::LastFrame().number, before + 1);
        return result;
    };
    // A queued set-up is not done when the call returns: the slot becomes positive later, after
    // merged frames have run. So the same call is repeated with the same slot until it does, for
    // two frames at the most.
    for (int frame = 0; frame < 2 && slot <= 0; ++frame) {
        ASSERT_EQ(zdx_EnqueueSetupLayer2(&quadDesc, 0, &slot), zdxResult_Success);
        ASSERT_EQ(runMergedFrame(), zdxResult_Success);
    }
    // Asked once more after the loop, so that a slot which is filled by a call following the last
    // merged frame is seen too. The rest of the test needs a real slot, hence the `ASSERT_GT`.
    ASSERT_EQ(zdx_EnqueueSetupLayer2(&quadDesc, 0, &slot), zdxResult_Success);
    ASSERT_GT(slot, 0);

    const zdxPosef ahead{{0, 0, 0, 1}, {0, 0, -2}};
    const zdxVector3f size{1, 1, 1};
    // Four entries in the order that `zdx_EnqueueSubmitLayer2` takes them here: the rectangles of
    // the two eyes as x, y, width and height, then the scale and offset of the two eyes. These
    // values show the whole image unscaled.
    const zdxVector4f rects[4] = {{0, 0, 1, 1}, {0, 0, 1, 1}, {1, 1, 0, 0}, {1, 1, 0, 0}};
    const zdxVector4f white{1, 1, 1, 1};
    const zdxVector4f none{0, 0, 0, 0};
    // The sound submit that the rows below must not disturb. It has to be queued and seen in a
    // frame first, or there would be nothing for a refused one to leave in place.
    ASSERT_EQ(zdx_EnqueueSubmitLayer(0, nullptr, nullptr, slot, 0, &ahead, &size, 0), zdxResult_Success);
    ASSERT_EQ(runMergedFrame(), zdxResult_Success);
    ASSERT_THAT(Sim::LastFrame().layers, SizeIs(3)) << "the eye buffers and both eyes of the queued quad";

    // The refusal is reported by the enqueue, so the merged frame after it must succeed and still
    // have 3 layers. With 1, the refused submit would have wiped out the one before it; the result
    // returned is the enqueue's, not the frame's.
    const auto enqueue = [&](zdxPosef pose, zdxVector3f extent) {
        return [=, &slot] {
            const zdxResult result = zdx_EnqueueSubmitLayer(0, nullptr, nullptr, slot, 0, &pose, &extent, 0);
            EXPECT_EQ(runMergedFrame(), zdxResult_Success);
            EXPECT_THAT(Sim::LastFrame().layers, SizeIs(3)) << "the submit before it is still drawn";
            return result;
        };
    };
    // Takes the four vectors as a `std::array`, since that is copied into the row whole. A plain
    // array as a parameter would be a pointer to the caller's temporary, gone before the row runs.
    const auto enqueue2 = [&](std::array<zdxVector4f, 4> parts, zdxVector4f scale) {
        return [=, &slot] {
            const zdxResult result = zdx_EnqueueSubmitLayer2(0, nullptr, nullptr, slot, 0, &ahead, &size, 0,
                                                             zdxBool_True, parts.data(), zdxBool_True, &scale, &none);
            EXPECT_EQ(runMergedFrame(), zdxResult_Success);
            EXPECT_THAT(Sim::LastFrame().layers, SizeIs(3)) << "the submit before it is still drawn";
            return result;
        };
    };
    const std::array<zdxVector4f, 4> whole{rects[0], rects[1], rects[2], rects[3]};
    const Support::TestLayer quad = SetupLayer(zdxShape_Quad);
    // In the two rows a pixel past an edge, 0.5 + 0.5 + 1/64 is 1 + 1/64, which is pixel 65 of 64.
    // One spoils the first eye in x and the other the second eye in y.
    const BadValue rows[] = {
        {"a bad first submit that asks for the queued layers",
         [&] {
             zdxLayerSubmit bad = Submit(quad);
             bad.Pose.Orientation.w = kNaN;
             // The request to merge the queue rides on a submit that is itself refused. It must be
             // honoured all the same: two records of the queued quad and one of the eye buffers
             // make 3, where losing the request would leave 1.
             bad.LayerSubmitFlags |= zdxLayerSubmitFlag_MergeQueuedLayers;
             BeginFrame();
             const zdxResult result = EndFrame({bad, Submit(m_eyeLayer)});
             EXPECT_THAT(Sim::LastFrame().layers, SizeIs(3)) << "the queued quad and the eye buffers";
             return result;
         }},
        {"a queued orientation that is not a number", enqueue({{0, 0, kNaN, 1}, {0, 0, -2}}, size)},
        {"a queued orientation of length 2", enqueue({{0, 0, 0, 2}, {0, 0, -2}}, size)},
        {"an infinite queued position", enqueue({{0, 0, 0, 1}, {kInfinity, 0, -2}}, size)},
        {"a queued size that is not a number", enqueue(ahead, {kNaN, 1, 1})},
        {"a queued normalized rectangle far outside",
         enqueue2({zdxVector4f{0.5f, 0.5f, 3, 3}, rects[1], rects[2], rects[3]}, white)},
        {"a queued texture scale of 0", enqueue2({rects[0], rects[1], zdxVector4f{0, 1, 0, 0}, rects[3]}, white)},
        {"a queued colour scale that is not a number", enqueue2(whole, {1, kNaN, 1, 1})},
        {"a queued rectangle that ends a pixel past the right edge",
         enqueue2({zdxVector4f{0.5f, 0, 0.5f + 1 / 64.0f, 1}, rects[1], rects[2], rects[3]}, white)},
        {"a queued rectangle that ends a pixel past the bottom edge",
         enqueue2({rects[0], zdxVector4f{0, 0.5f, 1, 0.5f + 1 / 64.0f}, rects[2], rects[3]}, white)},
    };
    for (const BadValue& row : rows) {
        Expect(row);
    }

    // Those that end at the edges are shown.
    const std::array<zdxVector4f, 4> edges{zdxVector4f{0.5f, 0, 0.5f, 1}, zdxVector4f{0, 0.5f, 1, 0.5f}, rects[2],
                                           rects[3]};
    // The counterpart of the two rows past the edge: 0.5 + 0.5 is exactly 1 in floats, so both
    // rectangles end on the edge and are taken. One eye shows the right half, the other the bottom
    // half.
    EXPECT_EQ(zdx_EnqueueSubmitLayer2(0, nullptr, nullptr, slot, 0, &ahead, &size, 0, zdxBool_True, edges.data(),
                                      zdxBool_True, &white, &none),
              zdxResult_Success);
    EXPECT_EQ(runMergedFrame(), zdxResult_Success);
    EXPECT_THAT(Sim::LastFrame().layers, SizeIs(3));
    EXPECT_THAT(Sim::TakeViolations(), IsEmpty());
}

// Queued submits whose values pass their checks, but whose records would be refused: the enqueue takes them, and each
// frame that merges them leaves them out and shows the rest.
TEST_F(BadValues, QueuedRecordsThatAreComputedFromSoundValues) {
    // A queued layer is known by the address of its slot, so each has one of its own.
    std::array<int32_t, 2> slots{};
    // Takes the slot by reference, because the queue needs the same address at each repeat of the
    // call. It uses `EXPECT` throughout, as an `ASSERT` cannot stand in a function that returns a
    // value.
    const auto queue = [&](zdxShape shape, int32_t& slot) {
        const zdxLayerDesc desc = DescribeLayer(shape);
        for (int frame = 0; frame < 3 && slot <= 0; ++frame) {
            EXPECT_EQ(zdx_EnqueueSetupLayer2(&desc, 0, &slot), zdxResult_Success);
            EXPECT_EQ(RunMergedFrame(), zdxResult_Success);
        }
        EXPECT_GT(slot, 0);
        return slot;
    };
    const int32_t cylinder = queue(zdxShape_Cylinder, slots[0]);
    const int32_t quad = queue(zdxShape_Quad, slots[1]);
    const zdxPosef ahead{{0, 0, 0, 1}, {0, 0, -2}};
    const zdxVector4f white{1, 1, 1, 1};
    const zdxVector4f none{0, 0, 0, 0};
    // Each has a place of its own in the queue.
    const auto mergedWith = [&](int32_t slot, zdxVector3f size, std::array<zdxVector4f, 4> parts, size_t shown) {
        // Here the enqueue must succeed and the merged frame must return the error, the reverse of
        // the test above. The sound submit at the end uses the same place in the queue, so the bad
        // one is not merged again in the next row.
        return [=, this] {
            EXPECT_EQ(zdx_EnqueueSubmitLayer2(0, nullptr, nullptr, slot, 0, &ahead, &size, slot, zdxBool_True,
                                              parts.data(), zdxBool_True, &white, &none),
                      zdxResult_Success);
            const zdxResult result = RunMergedFrame();
            EXPECT_THAT(Sim::LastFrame().layers, SizeIs(shown)) << "all but the bad one";
            // A sound submit takes its place.
            const zdxVector3f sound{1, 1, 1};
            EXPECT_EQ(zdx_EnqueueSubmitLayer(0, nullptr, nullptr, slot, 0, &ahead, &sound, slot), zdxResult_Success);
            return result;
        };
    };
    const zdxVector4f whole{0, 0, 1, 1};
    const zdxVector4f unscaled{1, 1, 0, 0};
    // The order of the rows matters to their counts. In the first, nothing but the eye buffers is
    // left, which is 1; it then queues a sound cylinder, so the second row has that as well and
    // shows 3.
    const BadValue rows[] = {
        {"a queued cylinder whose aspect ratio underflows",
         mergedWith(cylinder, {1.4e-45f, 1e38f, 1}, {whole, whole, unscaled, unscaled}, 1)},
        // 64 pixels wide, of which a 128th is half a pixel; the cylinder before it is shown.
        {"a queued rectangle half a pixel wide",
         mergedWith(quad, {1, 1, 1}, {zdxVector4f{0, 0, 1 / 128.0f, 1}, whole, unscaled, unscaled}, 3)},
    };
    for (const BadValue& row : rows) {
        Expect(row);
    }
    // Both bad submits have been replaced by sound ones, so the frame succeeds: 1 + 2 + 2 = 5.
    // This shows that a layer which was left out is not kept out afterwards.
    EXPECT_EQ(RunMergedFrame(), zdxResult_Success);
    EXPECT_THAT(Sim::LastFrame().layers, SizeIs(5)) << "the eye buffers, and both eyes of each queued layer";
}

TEST_F(BadValues, FrameStepsOutOfOrder) {
    const zdxLayerSubmit* eyes = nullptr;
    // Lives outside the rows because `eyes` points to it, and `&eyes` is passed to `zdx_EndFrame4`
    // as an array of one pointer. `prepare` fills both before a row starts its frame.
    zdxLayerSubmit eyeSubmit{};
    const auto prepare = [&] {
        eyeSubmit = Submit(m_eyeLayer);
        eyes = &eyeSubmit;
    };
    // Completes the frame that the row began and moves the fixture on to the next index. It shows
    // that the refused step did not spoil the frame; a row that left it out would leave a frame
    // open for the ones after it.
    const auto finish = [&](int32_t frame) {
        EXPECT_EQ(zdx_EndFrame4(frame, &eyes, 1, nullptr), zdxResult_Success);
        m_frameIndex = frame + 1;
    };
    const BadValue rows[] = {
        {"a second wait before the begin",
         [&] {
             // Kept in a local, because `finish` changes `m_frameIndex` and the steps of the row
             // must agree on one index.
             const int32_t frame = m_frameIndex;
             prepare();
             EXPECT_EQ(zdx_WaitToBeginFrame(frame), zdxResult_Success);
             // Refused, but the first wait must still hold: the begin that follows succeeds
             // without another wait.
             const zdxResult result = zdx_WaitToBeginFrame(frame);
             EXPECT_EQ(zdx_BeginFrame4(frame, nullptr), zdxResult_Success);
             finish(frame);
             return result;
         },
         zdxResult_WrongState},
        {"a begin without a wait",
         [&] {
             const int32_t frame = m_frameIndex;
             prepare();
             // The refusal must not use up the index, as the same frame is then waited for, begun
             // and ended in the proper order.
             const zdxResult result = zdx_BeginFrame4(frame, nullptr);
             EXPECT_EQ(zdx_WaitToBeginFrame(frame), zdxResult_Success);
             EXPECT_EQ(zdx_BeginFrame4(frame, nullptr), zdxResult_Success);
             finish(frame);
             return result;
         },
         zdxResult_WrongState},
        {"a second begin",
         [&] {
             const int32_t frame = m_frameIndex;
             prepare();
             EXPECT_EQ(zdx_WaitToBeginFrame(frame), zdxResult_Success);
             EXPECT_EQ(zdx_BeginFrame4(frame, nullptr), zdxResult_Success);
             // The frame is already begun and stays so, which `finish` proves by ending it with
             // success.
             const zdxResult result = zdx_BeginFrame4(frame, nullptr);
             finish(frame);
             return result;
         },
         zdxResult_WrongState},
        {"the end of a frame five ahead of the begun one",
         [&] {
             const int32_t frame = m_frameIndex;
             prepare();
             const uint64_t before = Sim::LastFrame().number;
             EXPECT_EQ(zdx_WaitToBeginFrame(frame), zdxResult_Success);
             EXPECT_EQ(zdx_BeginFrame4(frame, nullptr), zdxResult_Success);
             // The wrong index must neither end the begun frame nor close it: the number of the
             // last frame is unchanged, and `finish` can still end it under its own index.
             const zdxResult result = zdx_EndFrame4(frame + 5, &eyes, 1, nullptr);
             EXPECT_EQ(Sim::LastFrame().number, before) << "no frame was ended";
             finish(frame);
             return result;
         },
         zdxResult_WrongState},
    };
    for (const BadValue& row : rows) {
        Expect(row);
    }
    // Compared after the whole table: a refused wait or begin that was passed on would raise one
    // count without the other.
    EXPECT_EQ(Sim::CallCount("xrBeginFrame"), Sim::CallCount("xrWaitFrame")) << "no begin reached the runtime alone";
}

TEST_F(BadValues, OldestFunctions) {
    // Some of these functions return a `zdxBool` and others a `zdxResult`. Turning false into
    // `zdxResult_InvalidArgument` lets both kinds share one table.
    const auto asResult = [](zdxBool succeeded) { return succeeded ? zdxResult_Success : zdxResult_InvalidArgument; };
    const BadValue rows[] = {
        {"a near distance that is not a number", [] { return zdx_SetDepthProjInfo(kNaN, 100, zdxBool_True); }},
        {"a negative far distance", [] { return zdx_SetDepthProjInfo(0.1f, -100, zdxBool_True); }},
        {"equal distances", [] { return zdx_SetDepthProjInfo(5, 5, zdxBool_True); }},
        {"an eye texture scale that is not a number", [=] { return asResult(zdx_SetEyeTextureScale(kNaN)); }},
        {"an infinite near distance with a far distance of 0, which is infinity too",
         [] { return zdx_SetDepthProjInfo(kInfinity, 0, zdxBool_True); }},
        // It is used clamped to 0 to 1, but a NaN is no number to clamp.
        {"a viewport scale that is not a number", [=] { return asResult(zdx_SetEyeViewportScale(kNaN)); }},
        {"a viewport scale by key that is not a number",
         [=] { return asResult(zdx_SetFloat(zdxFloatKey_EyeViewportScale, kNaN)); }},
        {"a colour scale that is not a number",
         [] {
             const zdxVector4f scale{1, kNaN, 1, 1};
             const zdxVector4f offset{};
             return zdx_SetColorScaleAndOffset(&scale, &offset, zdxBool_True);
         }},
        {"an infinite colour offset",
         [] {
             const zdxVector4f scale{1, 1, 1, 1};
             const zdxVector4f offset{0, 0, kInfinity, 0};
             return zdx_SetColorScaleAndOffset(&scale, &offset, zdxBool_False);
         }},
        {"an eye texture of width 0",
         [=, this] {
             // Must still be null afterwards: a refused set-up hands back no texture.
             void* texture = nullptr;
             const zdxResult result = asResult(
                 zdx_SetupEyeTexture2(zdxEye_Left, 0, LayerDevice(), 432, 0, 1, zdxTextureFormat_R8G8B8A8, &texture));
             EXPECT_EQ(texture, nullptr);
             return result;
         }},
    };
    for (const BadValue& row : rows) {
        Expect(row);
    }
    // Read after the table, so these show that the refused values were not stored. Had a NaN been
    // kept, the comparison would fail, as NaN equals nothing.
    EXPECT_EQ(zdx_GetEyeTextureScale(), 1);
    EXPECT_EQ(zdx_GetEyeViewportScale(), 1);
    // Those outside 0 to 1 are taken as they are, and clamped where they are used.
    for (const float scale : {1.5f, -0.5f, kInfinity, 1 / 512.0f}) {
        // Compared exactly, without a tolerance: 1.5 must come back as 1.5, not as 1, since the
        // setter stores the value without clamping it.
        EXPECT_TRUE(zdx_SetEyeViewportScale(scale));
        EXPECT_EQ(zdx_GetEyeViewportScale(), scale);
    }
    // As is a far distance of infinity, and a near distance beyond the far one. A near distance of 0 is taken too, as
    // it is the default: the frames that it would reach the runtime with go without depth.
    EXPECT_EQ(zdx_SetDepthProjInfo(0.1f, kInfinity, zdxBool_True), zdxResult_Success);
    EXPECT_EQ(zdx_SetDepthProjInfo(100, 0.1f, zdxBool_True), zdxResult_Success);
    EXPECT_EQ(zdx_SetDepthProjInfo(0, 100, zdxBool_True), zdxResult_Success);
    EXPECT_EQ(zdx_SetDepthProjInfo(0, 0, zdxBool_False), zdxResult_Success);
}

TEST_F(BadValues, HeadPoses) {
    // Builds a row that sets a bad modifier and then reads back the one in force. It relies on the
    // modifier being the identity before, so these rows stand ahead of the one whose modifier is
    // accepted.
    const auto modify = [](zdxQuaternionf rotation, zdxVector3f translation) {
        return [=] {
            const zdxResult result = zdx_SetHeadPoseModifier(&rotation, &translation);
            // Both start out different from the identity, with w at 0 and x at 1. A getter that
            // succeeded without writing them would fail the checks below.
            zdxQuaternionf kept{};
            zdxVector3f moved{1, 1, 1};
            EXPECT_EQ(zdx_GetHeadPoseModifier(&kept, &moved), zdxResult_Success);
            EXPECT_EQ(kept.w, 1) << "the modifier is still the identity";
            EXPECT_EQ(moved.x, 0);
            return result;
        };
    };
    const BadValue rows[] = {
        {"a modifier rotation that is not a number", modify({kNaN, 0, 0, 1}, {})},
        {"a zero modifier rotation", modify({0, 0, 0, 0}, {})},
        {"an infinite modifier translation", modify({0, 0, 0, 1}, {0, kInfinity, 0})},
        {"a modifier rotation 0.5 % too long, which is taken as of unit length",
         [this] {
             const zdxQuaternionf rotation{0, 0, 0, 1.005f};
             const zdxVector3f still{};
             const zdxResult result = zdx_SetHeadPoseModifier(&rotation, &still);
             // A frame is run first, so that the head pose read next is one the modifier has acted
             // on. A rotation of length 1.005 used as it is would give the pose that length too,
             // far outside the 1e-6 allowed.
             RunFrame();
             zdxPoseStatef head{};
             EXPECT_EQ(zdx_GetNodePoseState3(zdxStateSource_Frame, zdxFrameIndex_Current, zdxNode_Head, &head),
                       zdxResult_Success);
             EXPECT_NEAR(Support::Length(head.Pose.Orientation), 1, 1e-6);
             return result;
         },
         zdxResult_Success},
        {"a pose time that is infinite",
         [] {
             zdxPoseStatef pose;
             return zdx_GetNodePoseStateAtTime(std::numeric_limits<double>::infinity(), zdxNode_Head, &pose);
         }},
    };
    for (const BadValue& row : rows) {
        Expect(row);
    }
    zdxPoseStatef head;
    ASSERT_EQ(zdx_GetNodePoseState3(zdxStateSource_Frame, zdxFrameIndex_Current, zdxNode_Head, &head),
              zdxResult_Success);
    // A look at the end result once the table is done. In a product of quaternions w depends on
    // all the components of both, so a NaN kept in the modifier's rotation would show here.
    EXPECT_FALSE(std::isnan(head.Pose.Orientation.w));
}

// The one log line of a refusal names the exported function and the field.
TEST_F(BadValues, AreLoggedUnderTheFunctionAndTheField) {
    const zdxLayerDesc empty = Changed(DescribeLayer(zdxShape_Quad), [](zdxLayerDesc& d) { d.TextureSize.w = 0; });
    const zdxPosef lost{{0, 0, 0, 0}, {}};
    const zdxVector3f size{1, 1, 1};
    const zdxQuaternionf zero{};
    const zdxVector3f still{};
    zdxLayerSubmit bad = Submit(m_eyeLayer);
    bad.ColorScale.y = kNaN;
    // The callables return nothing, since this test looks at the log alone. The case of
    // `zdx_EnqueueSubmitLayer` also uses an id well past that of the eye layer, and still the line
    // must name the pose.
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] {
             int32_t id = 0;
             zdx_SetupLayer(LayerDevice(), &empty, &id);
         },
         "zdx_SetupLayer: invalid TextureSize"},
        {[&] {
             int32_t slot = 0;
             zdx_EnqueueSetupLayer2(&empty, 0, &slot);
         },
         "zdx_EnqueueSetupLayer2: invalid TextureSize"},
        {[&] { zdx_SetupLayerDepth(nullptr, zdxTextureFormat_R8G8B8A8, m_eyeLayer.id); },
         "zdx_SetupLayerDepth: invalid depthFormat"},
        {[&] { zdx_EnqueueSubmitLayer(0, nullptr, nullptr, m_eyeLayer.id + 100, 0, &lost, &size, 0); },
         "zdx_EnqueueSubmitLayer: invalid pose"},
        {[&] { zdx_SetHeadPoseModifier(&zero, &still); }, "zdx_SetHeadPoseModifier: invalid rotation"},
        {[&] {
             zdxPoseStatef pose;
             zdx_GetNodePoseStateAtTime(kInfinity, zdxNode_Head, &pose);
         },
         "zdx_GetNodePoseStateAtTime: invalid seconds"},
        {[&] {
             BeginFrame();
             // A quad goes along with the bad eye buffers, so that the frame still has something
             // to show. Its set-up happens inside the case and must log no error of its own, as
             // one line is expected.
             EndFrame({bad, Submit(SetupLayer(zdxShape_Quad))});
         },
         "zdx_EndFrame4: invalid ColorScale"},
    };
    for (const auto& [call, line] : cases) {
        // Cleared before each call, so `ElementsAre` checks that the call logs one error and no
        // second one from a later stage.
        m_log.Clear();
        call();
        EXPECT_THAT(m_log.Errors(), ElementsAre(StartsWith(line)));
    }
}

}  // namespace
