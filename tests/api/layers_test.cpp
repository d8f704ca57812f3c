/*
 * Sets up layers through the library's functions and checks what the simulated headset got, or how
 * a bad call is refused. Ids, texture formats and the older frame calls are tested with the plain
 * fixture, where some tests only initialize and others start a session to have the eye layer. The
 * stencil tests script a field of view and a mask before the session starts. The mask then comes
 * back in two ways: copied into the engine's arrays, and as the occlusion mesh that an eye layer
 * keeps.
 */
#include <gmock/gmock.h>

#include "sim/headset/visibility_mask.h"
#include "support/fixture.h"
#include "support/geometry.h"

using namespace testing;
using Support::IsNear;

namespace {

using Layers = Support::HeadsetTest;

TEST_F(Layers, AreFoundByIdsThatAreNeverReused) {
    Initialize();
    int32_t value = 0;
    void* texture = nullptr;
    EXPECT_EQ(SetupLayer(zdxShape_Quad).id, 1);
    EXPECT_EQ(zdx_GetEyeFovLayerId(&value), zdxResult_Failure);
    EXPECT_EQ(zdx_SetupLayerDepth(nullptr, zdxTextureFormat_D16, 1), zdxResult_WrongState);
    // The stages are 0 to 2 here: 2 is the third image of the swapchain, and 3 is refused. The
    // right eye is served from the quad's first swapchain.
    EXPECT_EQ(zdx_GetLayerTexture2(1, 2, zdxEye_Right, &texture, nullptr), zdxResult_Success);
    EXPECT_EQ(texture, Sim::Swapchains().at(0).images.at(2));
    EXPECT_EQ(zdx_GetLayerTexture2(1, 3, zdxEye_Left, &texture, nullptr), zdxResult_Failure);
    EXPECT_EQ(zdx_GetLayerTexture2(1, 0, zdxEye_Left, nullptr, &texture), zdxResult_Failure);
    EXPECT_EQ(zdx_GetLayerTextureKinefill(1, 0, zdxEye_Left, &texture, &texture, &texture, &texture),
              zdxResult_Failure);
    EXPECT_EQ(zdx_GetLayerAndroidSurfaceObject(1, &texture), zdxResult_WrongState);

    EXPECT_EQ(zdx_DestroyLayer(1), zdxResult_Success);
    EXPECT_THAT(Sim::Swapchains(), IsEmpty());
    EXPECT_EQ(zdx_DestroyLayer(1), zdxResult_Failure);
    // The same call was a wrong state while id 1 was a quad. Now that no layer has this id it
    // succeeds. The id stays retired: the next layer gets 2.
    EXPECT_EQ(zdx_SetupLayerDepth(nullptr, zdxTextureFormat_D16, 1), zdxResult_Success);
    EXPECT_EQ(zdx_SetupLayerDepth(nullptr, zdxTextureFormat_None, 1), zdxResult_InvalidArgument);

    const zdxLayerDesc passthrough = DescribeLayer(zdxShape_ReconstructionPassthrough);
    EXPECT_EQ(zdx_SetupLayer(LayerDevice(), &passthrough, &value), zdxResult_Unsupported) << "there is no manager";
    EXPECT_EQ(SetupLayer(zdxShape_EyeFov).id, 2);
    EXPECT_EQ(zdx_GetEyeFovLayerId(&value), zdxResult_Success);
    EXPECT_EQ(value, 2);
}

TEST_F(Layers, MotionVectorFlagsNeedTheirFormats) {
    Initialize();
    const auto describe = [](zdxTextureFormat format, zdxTextureFormat depthFormat, zdxLayerFlags flags) {
        zdxLayerDesc desc;
        return zdx_CalculateEyeLayerDesc3(zdxLayout_Stereo, 1, 1, 1, 0, 10, format, depthFormat, 1, flags, &desc);
    };
    EXPECT_EQ(describe(10, 7, 0x100), zdxResult_InvalidArgument);
    // 0x300 is both flags. The formats 2 and 10 are enough for 0x100, as the next line shows, so
    // it is 0x200 that they fail; the last line meets it with 10 and 10.
    EXPECT_EQ(describe(2, 10, 0x300), zdxResult_InvalidArgument);
    EXPECT_EQ(describe(2, 10, 0x100), zdxResult_Success);
    EXPECT_EQ(describe(10, 10, 0x200), zdxResult_Success);
}

TEST_F(Layers, TheDistortionWindowOpensTheOlderFrameCallsButNoMirror) {
    StartSession();
    void* texture = nullptr;
    EXPECT_EQ(zdx_SetupMirrorTexture2(nullptr, 1, 1, 0, &texture), zdxResult_WrongState);
    EXPECT_EQ(zdx_SetupDistortionWindow3(4), zdxResult_Success);
    EXPECT_EQ(zdx_SetupMirrorTexture2(nullptr, 1, 1, 0, &texture), zdxResult_Unsupported);
    EXPECT_EQ(zdx_DestroyMirrorTexture2(), zdxResult_WrongState);

    const zdxLayerSubmit submit = Submit(m_eyeLayer, 0);
    const zdxLayerSubmit* submits = &submit;
    EXPECT_EQ(zdx_WaitToBeginFrame(0), zdxResult_Success);
    EXPECT_EQ(zdx_BeginFrame2(0), zdxResult_Success);
    EXPECT_EQ(zdx_EndFrame2(0, &submits, 1), zdxResult_Success);
    EXPECT_EQ(Sim::LastFrame().number, 1u);
    EXPECT_EQ(zdx_DestroyDistortionWindow2(), zdxResult_Success);
    // With the window destroyed, a frame can no longer be begun this way.
    EXPECT_EQ(zdx_BeginFrame(1), zdxBool_False);
}

class Stencil : public Support::HeadsetTest {
protected:
    void SetUp() override {
        // Tangents of 1 to the left and above, and of 3 to the right and below.
        Sim::Script<Sim::Head>()->fov[1] = {-std::atan(1.0f), std::atan(3.0f), std::atan(1.0f), -std::atan(3.0f)};
        // Three vertices as tangents, and their indices. The view is 4 wide and 4 high, so (x, y)
        // becomes ((x + 1) / 4, (y + 3) / 4) in the viewport: (-1, -3) gives (0, 0), (3, 1) gives
        // (1, 1) and (0, 0) gives (0.25, 0.75).
        Sim::Script<Sim::VisibilityMask>()->scripted = {{{-1, -3}, {3, 1}, {0, 0}}, {2, 0, 1}};
        StartSession();
    }

    // The counts say how much room there is. Those that the library writes back stay in these
    // copies and are lost to the caller.
    zdxResult Get(zdxEye eye, zdxStencilType type, int32_t vertexCount, int32_t indexCount) {
        return zdx_GetViewportStencil(eye, type, m_vertices.data(), &vertexCount, m_indices.data(), &indexCount);
    }

    // Room for four vertices of two floats and four indices, one more of each than the mask has,
    // filled with values that show what was not written.
    std::vector<float> m_vertices = std::vector<float>(8, -1);
    std::vector<uint16_t> m_indices = std::vector<uint16_t>(4, 9);
};

TEST_F(Stencil, ComesInViewportCoordinatesAndIsKeptAsTheEyeLayersOcclusionMesh) {
    int32_t vertexCount = 0;
    int32_t indexCount = 12;
    // Without arrays the call only counts: the 0 and the 12 are replaced by 3 and 3.
    EXPECT_EQ(zdx_GetViewportStencil(zdxEye_Right, 0, nullptr, &vertexCount, nullptr, &indexCount), zdxResult_Success);
    EXPECT_EQ(std::pair(vertexCount, indexCount), std::pair(3, 3));

    EXPECT_EQ(Get(zdxEye_Right, zdxStencilType_VisibleOutline, 4, 4), zdxResult_Success);
    EXPECT_EQ(Sim::Read<Sim::VisibilityMask>().lastType, XR_VISIBILITY_MASK_TYPE_LINE_LOOP_KHR);
    EXPECT_THAT(m_vertices, Pointwise(FloatNear(1e-5f), {0.0f, 0.0f, 1.0f, 1.0f, 0.25f, 0.75f, -1.0f, -1.0f}));
    EXPECT_THAT(m_indices, ElementsAre(2, 0, 1, 9));

    const zdxVector2f* vertices = nullptr;
    const int32_t* indices = nullptr;
    ASSERT_EQ(zdx_GetLayerOcclusionMesh(m_eyeLayer.id, zdxEye_Right, &vertices, &vertexCount, &indices, &indexCount),
              zdxResult_Success);
    ASSERT_THAT(std::vector(indices, indices + indexCount), ElementsAre(2, 0, 1));
    EXPECT_THAT(vertices[2], IsNear(zdxVector2f{0.25f, 0.75f}));
}

TEST_F(Layers, AnEyeOtherThanLeftOrRightHasNoTexturesAndNoHiddenArea) {
    StartSession();
    const zdxVector2f* vertices = nullptr;
    const int32_t* indices = nullptr;
    int32_t vertexCount = 0;
    int32_t indexCount = 0;
    const auto texture = [&](int32_t eye) {
        void* color = nullptr;
        return zdx_GetLayerTexture2(m_eyeLayer.id, 0, eye, &color, nullptr);
    };
    const auto mesh = [&](int32_t eye) {
        return zdx_GetLayerOcclusionMesh(m_eyeLayer.id, eye, &vertices, &vertexCount, &indices, &indexCount);
    };
    for (const int32_t eye : {zdxEye_Left, zdxEye_Right}) {
        EXPECT_EQ(texture(eye), zdxResult_Success) << eye;
        EXPECT_EQ(mesh(eye), zdxResult_Success) << eye;
    }
    for (const int32_t eye : {-2, -1, 2, 5, 1000}) {
        EXPECT_EQ(texture(eye), zdxResult_Failure) << eye;
    }
    for (const int32_t eye : {9, -2}) {
        EXPECT_EQ(mesh(eye), zdxResult_Failure) << eye;
    }
}

TEST_F(Stencil, IsRefusedRatherThanCorrupt) {
    EXPECT_EQ(Get(zdxEye_Left, zdxStencilType_VisibleRectangle, 4, 4), zdxResult_Unsupported);
    EXPECT_EQ(Get(2, 0, 4, 4), zdxResult_InvalidArgument);
    EXPECT_EQ(Get(zdxEye_Left, 0, 4, -1), zdxResult_InvalidArgument);
    EXPECT_EQ(Get(zdxEye_Left, 0, 2, 4), zdxResult_Failure);
    Sim::FailOnce("xrLocateViews");
    EXPECT_EQ(Get(zdxEye_Left, 0, 4, 4), zdxResult_Failure);
    // 65536 is one more than a 16-bit index can hold and would turn into 0. The whole stencil is
    // refused instead, and none of the failed calls here has touched the arrays.
    Sim::Script<Sim::VisibilityMask>()->scripted->indices[0] = 65536;
    EXPECT_EQ(Get(zdxEye_Left, 0, 4, 4), zdxResult_Failure);
    EXPECT_THAT(m_vertices, Each(-1));
    EXPECT_THAT(m_indices, Each(9));
}

TEST_F(Stencil, AMeshWhoseIndicesPassItsVerticesIsNotKept) {
    // Three vertices have the indices 0 to 2, so 3 points past them. The layer is still set up,
    // with an empty mesh for each eye. The counts start at -1 to show that the 0 is written.
    Sim::Script<Sim::VisibilityMask>()->scripted->indices = {2, 0, 3};
    const Support::TestLayer layer = SetupLayer(zdxShape_EyeFov, zdxLayout_Stereo);
    for (const zdxEye eye : {zdxEye_Left, zdxEye_Right}) {
        const zdxVector2f* vertices = nullptr;
        const int32_t* indices = nullptr;
        int32_t vertexCount = -1;
        int32_t indexCount = -1;
        ASSERT_EQ(zdx_GetLayerOcclusionMesh(layer.id, eye, &vertices, &vertexCount, &indices, &indexCount),
                  zdxResult_Success);
        EXPECT_EQ(std::pair(vertexCount, indexCount), std::pair(0, 0));
    }
}

}  // namespace
