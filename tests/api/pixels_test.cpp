// What the engine draws is what the headset receives.

#include "support/fixture.h"

namespace {

class Pixels : public Support::EachApiTest {
protected:
    // Draws a picture that no other seed gives, and that differs from its own shifts and mirror images.
    Sim::Picture Draw(const zdxLayerSubmit& submit, zdxEye eye, uint32_t slice, int seed) {
        // The picture takes the size of the eye's viewport and is drawn at its position, so a
        // double-wide texture can hold both eyes side by side.
        const zdxRecti& viewport = submit.ViewportRect[eye];
        Sim::Picture picture(viewport.Size.w, viewport.Size.h, {static_cast<uint8_t>(seed), 100, 200, 255});
        // The seed goes into two colours and the filled rectangle. The layout test counts up to
        // seed 49 (three layouts of 7 frames with two eyes, and mono with 7), so the cast to
        // uint8_t repeats no value.
        picture.Fill({1, 2, 10 + seed % 16, 5}, {250, static_cast<uint8_t>(seed), 3, 128});
        void* texture = nullptr;
        // The texture is looked up by the stage in submit, so a test that changes TextureStage
        // must do it before drawing.
        EXPECT_EQ(zdx_GetLayerTexture2(submit.LayerId, submit.TextureStage, eye, &texture, nullptr), zdxResult_Success);
        Device().Draw(picture, texture, slice, viewport.Pos.x, viewport.Pos.y);
        return picture;
    }
};

INSTANTIATE_FOR_EACH_API(Pixels);

TEST_P(Pixels, EachEyeReceivesWhatWasDrawnForItInThatFrame) {
    Initialize();
    int seed = 0;
    for (const zdxLayout layout : {zdxLayout_Stereo, zdxLayout_DoubleWide, zdxLayout_Array, zdxLayout_Mono}) {
        const Support::TestLayer layer = SetupLayer(zdxShape_EyeFov, layout);
        // In the headset's order, and then against it.
        for (const int32_t stage : {0, 1, 2, 0, 2, 2, 1}) {
            SCOPED_TRACE(testing::Message() << "layout " << layout << ", frame " << m_frameIndex);
            BeginFrame();
            zdxLayerSubmit submit = Submit(layer);
            submit.TextureStage = stage;
            const Sim::Picture left = Draw(submit, zdxEye_Left, 0, ++seed);
            // Mono has one picture, which both views must show. An array holds the right eye in
            // slice 1; the other layouts stay in slice 0.
            const Sim::Picture right =
                layout == zdxLayout_Mono ? left : Draw(submit, zdxEye_Right, layout == zdxLayout_Array ? 1 : 0, ++seed);
            ASSERT_EQ(EndFrame({submit}), zdxResult_Success);

            const Sim::Layer received = Sim::LastFrame().layers.at(0);
            EXPECT_TRUE(Sim::ReadPixels(received.views[0].image) == left);
            EXPECT_TRUE(Sim::ReadPixels(received.views[1].image) == right);
        }
    }
}

TEST_P(Pixels, StaticLayersKeepWhatWasDrawnOnce) {
    StartSession();
    const zdxLayerSubmit quad = Submit(SetupLayer(zdxShape_Quad, zdxLayout_Stereo, zdxLayerFlag_Static));
    const zdxLayerSubmit cube = Submit(SetupLayer(zdxShape_Cubemap, zdxLayout_Mono, zdxLayerFlag_Static));
    // All drawing happens once, before the first frame. The three frames submit the same records
    // again, so the last one shows whether the pictures were kept.
    const Sim::Picture left = Draw(quad, zdxEye_Left, 0, 1);
    const Sim::Picture right = Draw(quad, zdxEye_Right, 0, 2);
    const Sim::Picture lastFace = Draw(cube, zdxEye_Left, 5, 3);
    for (int frame = 0; frame < 3; ++frame) {
        RunFrame({quad, cube});
    }

    const std::vector<Sim::Layer> layers = Sim::LastFrame().layers;
    ASSERT_EQ(layers.size(), 5u);
    // The stereo quad arrives as one layer for each eye, at 1 and 2. The cube is read at face 5,
    // the one drawn above.
    EXPECT_TRUE(Sim::ReadPixels(layers[1].image) == left);
    EXPECT_TRUE(Sim::ReadPixels(layers[2].image) == right);
    EXPECT_TRUE(Sim::ReadPixels(layers[4].image, 5) == lastFace);
}

}  // namespace
