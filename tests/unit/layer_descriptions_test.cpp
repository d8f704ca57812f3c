#include <gmock/gmock.h>

#include "bare_compositor.h"
#include "support/geometry.h"

using namespace Yot::Util;
using testing::FieldsAre;

namespace {

auto IsRect(int x, int y, int w, int h) {
    return FieldsAre(FieldsAre(x, y), FieldsAre(w, h));
}

// The compositor recommends 1210 by 2500 pixels.
TEST(LayerDescriptions, EyeTexturesAreSizedByLayoutAndScale) {
    struct Case {
        zdxLayout layout;
        float scale;
        zdxSizei texture;
        zdxSizei viewport;
        int32_t mipLevels;
    };
    const Case cases[] = {
        {zdxLayout_Stereo, 1, {1216, 2512}, {1216, 2512}, 11},
        {zdxLayout_Array, 3, {2432, 5008}, {2432, 5008}, 12},
        {zdxLayout_DoubleWide, 1, {2464, 2512}, {1216, 2512}, 11},
        {zdxLayout_DoubleWide, 0.5f, {1232, 1264}, {608, 1264}, 10},
        {zdxLayout_Mono, 1, {1216, 2512}, {1216, 2512}, 11},
        {zdxLayout_Mono, -1, {0, 0}, {0, 0}, 1},
        {zdxLayout_DoubleWide, NAN, {0, 0}, {0, 0}, 1},
    };
    const BareCompositor compositor;
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        const zdxLayerDesc desc = compositor.CalculateEyeLayerDesc({c.layout, c.scale, 0});
        EXPECT_THAT(desc.TextureSize, FieldsAre(c.texture.w, c.texture.h));
        EXPECT_THAT(desc.MaxViewportSize, FieldsAre(c.viewport.w, c.viewport.h));
        EXPECT_EQ(desc.MipLevels, c.mipLevels);
    }
    // Other shapes count mips along the longer side.
    EXPECT_EQ(Compositor::CalculateLayerDesc(zdxShape_Quad, zdxLayout_Mono, {1, 1024}, 0, 1, 0, 0).MipLevels, 11);
}

TEST(LayerDescriptions, ASymmetricViewSaysWhichPartOfItTheEyeSees) {
    BareCompositor compositor;
    compositor.Record(0, [](FrameState& state) { state.m_eyes[1].fov = {1, 2, 0.5f, 1}; });
    const zdxLayerDesc desc = compositor.CalculateEyeLayerDesc({.layerFlags = zdxLayerFlag_SymmetricFov});
    EXPECT_THAT(desc.Fov[1], Support::IsNear(zdxFovf{2, 2, 1, 1}));

    const zdxRecti window{{10, 20}, {400, 800}};
    EXPECT_THAT(Compositor::CalculateEyePreviewRect(desc, zdxEye_Left, window), IsRect(10, 20, 400, 800));
    EXPECT_THAT(Compositor::CalculateEyePreviewRect(desc, zdxEye_Right, window), IsRect(110, 220, 300, 600));
    EXPECT_THAT(Compositor::CalculateEyePreviewRect(desc, 7, window), IsRect(0, 0, 0, 0));
}

TEST(LayerDescriptions, TheRightViewportFollowsTheScaledLeftOneAndTheGap) {
    const BareCompositor compositor;
    const zdxLayerDesc desc = compositor.CalculateEyeLayerDesc({zdxLayout_DoubleWide});
    EXPECT_THAT(compositor.CalculateEyeViewportRect(desc, zdxEye_Right, 1, 1.5f), IsRect(1248, 0, 1216, 2512));
    EXPECT_THAT(compositor.CalculateEyeViewportRect(desc, zdxEye_Right, 1, 0.3f), IsRect(400, 0, 364, 753));
    EXPECT_THAT(compositor.CalculateEyeViewportRect(desc, zdxEye_Left, 1, -0.5f), IsRect(0, 0, 0, 0));
    EXPECT_THAT(compositor.CalculateEyeViewportRect(desc, zdxEye_Both, 0.5f, 1), IsRect(0, 0, 605, 1250));
}

}  // namespace
