// What the three graphics back ends share.

#include <gmock/gmock.h>

#include "support/fixture.h"

namespace {

// Each test describes a layer, has the library set it up against the simulated runtime and
// compares the swapchains that the runtime reports with what the current graphics API should get.
// Direct3D 11 and 12 share their expected values, so the checks mostly branch on IsVulkan alone.
// SwapchainsOf serves the tests that need a lone layer and no session of their own; the later ones
// start a session and work on the fixture's eye layer. Initialize or StartSession has to run
// first, and anything scripted or withheld in the simulator has to be in place before that.
class Swapchains : public Support::EachApiTest {
protected:
    bool IsVulkan() const { return m_api == zdxApiType_Vulkan; }

    // The swapchains that a layer gets when it is the only one.
    std::vector<Sim::SwapchainReport> SwapchainsOf(const zdxLayerDesc& desc) {
        const int32_t id = SetupLayer(desc).id;
        // The list is taken while the layer still exists. Colour swapchains come first in it and
        // depth ones after them, which is why callers can pick them by index.
        std::vector<Sim::SwapchainReport> made = Sim::Swapchains();
        EXPECT_EQ(zdx_DestroyLayer(id), zdxResult_Success);
        return made;
    }

    static zdxLayerDesc SmallEyeLayer(zdxLayout layout, zdxTextureFormat depthFormat, zdxLayerFlags flags = 0) {
        zdxLayerDesc desc = DescribeLayer(zdxShape_EyeFov, layout, flags);
        // Width and height differ, so a swapchain with the two swapped would be noticed.
        desc.TextureSize = {64, 32};
        desc.DepthFormat = depthFormat;
        return desc;
    }
};

INSTANTIATE_FOR_EACH_API(Swapchains);

TEST_P(Swapchains, FollowTheLayersDescription) {
    struct Case {
        zdxShape shape;
        zdxLayout layout;
        zdxLayerFlags flags;
        int32_t mipLevels, samples;
        size_t swapchains;
        uint32_t faces, arraySize, mipCount;
        XrSwapchainCreateFlags createFlags;
    };
    // Stereo gives one swapchain per eye, Array a single one with two slices, and DoubleWide a
    // single plain one. The cylinder asks for 3 mip levels, but zdxLayerFlag_NoMipChain turns that
    // into a mipCount of 0.
    const Case cases[] = {
        {zdxShape_Quad, zdxLayout_Stereo, 0, 3, 1, 2, 1, 1, 3, 0},
        {zdxShape_Quad, zdxLayout_Mono, zdxLayerFlag_Static, 1, 1, 1, 1, 1, 1, XR_SWAPCHAIN_CREATE_STATIC_IMAGE_BIT},
        {zdxShape_Cylinder, zdxLayout_DoubleWide, zdxLayerFlag_NoMipChain, 3, 1, 1, 1, 1, 0, 0},
        {zdxShape_Cubemap, zdxLayout_Mono, 0, 1, 1, 1, 6, 1, 1, 0},
        {zdxShape_Equirect, zdxLayout_Array, 0, 1, 1, 1, 1, 2, 1, 0},
        {zdxShape_EyeFov, zdxLayout_Stereo, 0, 1, 4, 2, 1, 1, 1, 0},
    };
    Initialize();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shape " << c.shape << ", layout " << c.layout);
        zdxLayerDesc desc = DescribeLayer(c.shape, c.layout, c.flags);
        desc.MipLevels = c.mipLevels;
        desc.SampleCount = c.samples;
        const auto made = SwapchainsOf(desc);
        EXPECT_EQ(made.size(), c.swapchains);
        for (const Sim::SwapchainReport& swapchain : made) {
            const XrSwapchainCreateInfo& info = swapchain.info;
            EXPECT_EQ(std::tuple(info.faceCount, info.arraySize, info.mipCount, info.createFlags),
                      std::tuple(c.faces, c.arraySize, c.mipCount, c.createFlags));
            // The signed tuple type avoids comparing unsigned sizes with the description's signed
            // ones. The parentheses around it keep its commas from splitting the macro's
            // arguments.
            EXPECT_EQ((std::tuple<int, int, int>(info.width, info.height, info.sampleCount)),
                      std::tuple(desc.TextureSize.w, desc.TextureSize.h, c.samples));
            // Vulkan's value is the Direct3D one with the bits 0x18 added.
            EXPECT_EQ(info.usageFlags, IsVulkan() ? 0x39u : 0x21u);
        }
    }
}

TEST_P(Swapchains, HaveTheApisFormat) {
    struct Case {
        zdxTextureFormat format;
        int64_t vulkan, dxgi;
    };
    // Different formats may share an API format: 10 to 13 are distinct in Vulkan but all become 29
    // in Direct3D. The last entry, 99, comes out like format 0.
    const Case colors[] = {{0, 43, 29},  {1, 43, 29}, {2, 97, 10},  {3, 122, 26}, {4, 50, 91}, {5, 50, 91},
                           {10, 43, 29}, {11, 4, 29}, {12, 83, 29}, {13, 64, 29}, {99, 43, 29}};
    const Case depths[] = {{6, 124, 55}, {7, 129, 45}, {8, 126, 40}, {9, 130, 20}};
    Initialize();
    for (const Case& c : colors) {
        zdxLayerDesc desc = DescribeLayer(zdxShape_Quad);
        desc.Format = c.format;
        EXPECT_EQ(SwapchainsOf(desc).at(0).info.format, IsVulkan() ? c.vulkan : c.dxgi) << c.format;
    }
    for (const Case& c : depths) {
        // A mono layer has one colour swapchain, so its depth swapchain is at index 1. If it were
        // missing, at() would throw instead of reading past the end.
        EXPECT_EQ(SwapchainsOf(SmallEyeLayer(zdxLayout_Mono, c.format)).at(1).info.format,
                  IsVulkan() ? c.vulkan : c.dxgi)
            << c.format;
    }
}

TEST_P(Swapchains, ForDepthHaveOneMipLevelAndAreStaticOnlyInDirect3D) {
    Initialize();
    // The array layout keeps both eyes in one colour swapchain, so depth is again at index 1, and
    // its own arraySize must be 2.
    zdxLayerDesc desc = SmallEyeLayer(zdxLayout_Array, zdxTextureFormat_D16, zdxLayerFlag_Static);
    // Only the colour swapchain may follow this; the depth swapchain is expected to keep a
    // mipCount of 1.
    desc.MipLevels = 3;
    const XrSwapchainCreateInfo depth = SwapchainsOf(desc).at(1).info;
    EXPECT_EQ(depth.usageFlags, IsVulkan() ? 0x3Au : 0x22u);
    EXPECT_EQ(depth.createFlags, IsVulkan() ? 0 : XR_SWAPCHAIN_CREATE_STATIC_IMAGE_BIT);
    EXPECT_EQ(std::tuple(depth.width, depth.height, depth.arraySize, depth.mipCount), std::tuple(64u, 32u, 2u, 1u));
}

TEST_P(Swapchains, OnlyVulkanLeavesOutSurfacesAndDepthWithoutItsExtension) {
    // This has to come before Initialize, because OpenXR extensions are enabled when the instance
    // is created.
    Sim::Withhold({XR_KHR_COMPOSITION_LAYER_DEPTH_EXTENSION_NAME});
    Initialize();
    EXPECT_EQ(SwapchainsOf(DescribeLayer(zdxShape_Quad, zdxLayout_Mono, zdxLayerFlag_AndroidSurface)).size(),
              IsVulkan() ? 0u : 1u);
    EXPECT_EQ(SwapchainsOf(SmallEyeLayer(zdxLayout_Mono, zdxTextureFormat_D16)).size(), IsVulkan() ? 1u : 2u);
}

TEST_P(Swapchains, HandTheirImagesToTheEngine) {
    // Set before the session starts, so that the eye layer's swapchains already have four images;
    // stageCount has to follow it.
    Sim::Script<Sim::SwapchainOptions>()->imageCount = 4;
    StartSession();
    EXPECT_EQ(Sim::Read<Sim::GraphicsBinding>().queue, m_api == zdxApiType_D3D12 ? LayerDevice() : nullptr);
    ASSERT_EQ(zdx_SetupLayerDepth(LayerDevice(), zdxTextureFormat_D24_S8, m_eyeLayer.id), zdxResult_Success);
    // Depth can be added once. The refused second call must not create anything either, which the
    // count of four swapchains below confirms.
    EXPECT_EQ(zdx_SetupLayerDepth(LayerDevice(), zdxTextureFormat_D24_S8, m_eyeLayer.id), zdxResult_WrongState);

    const auto made = Sim::Swapchains();
    ASSERT_EQ(made.size(), 4u);
    ASSERT_EQ(m_eyeLayer.stageCount, 4);
    for (const zdxEye eye : {zdxEye_Left, zdxEye_Right}) {
        for (int32_t stage = 0; stage < 4; ++stage) {
            void* color = nullptr;
            void* depth = nullptr;
            EXPECT_EQ(zdx_GetLayerTexture2(m_eyeLayer.id, stage, eye, &color, &depth), zdxResult_Success);
            EXPECT_EQ(color, made[eye].images[stage]);
            // The two colour swapchains come first, then the two depth ones, each pair in eye
            // order: the right eye has its colour in made[1] and its depth in made[3].
            EXPECT_EQ(depth, made[2 + eye].images[stage]);
        }
    }
}

// The engine renders into the colour and the depth image of a stage between the begin and the end, so both must be
// held then.
TEST_P(Swapchains, ABeginHoldsAnImageOfEveryColourAndDepthSwapchainUntilTheEnd) {
    StartSession();
    ASSERT_EQ(zdx_SetupLayerDepth(LayerDevice(), zdxTextureFormat_D16, m_eyeLayer.id), zdxResult_Success);
    ASSERT_EQ(Sim::Swapchains().size(), 4u) << "a colour and a depth swapchain per eye";
    // The second frame shows that the counts still balance once images have been handed back.
    for (int frame = 0; frame < 2; ++frame) {
        const std::vector<Sim::SwapchainReport> before = Sim::Swapchains();
        BeginFrame();
        const std::vector<Sim::SwapchainReport> begun = Sim::Swapchains();
        ASSERT_EQ(EndFrame({Submit(m_eyeLayer)}), zdxResult_Success);
        const std::vector<Sim::SwapchainReport> ended = Sim::Swapchains();
        for (size_t index = 0; index < before.size(); ++index) {
            SCOPED_TRACE(before[index].info.format);
            EXPECT_EQ(begun[index].acquired, before[index].acquired + 1);
            EXPECT_EQ(begun[index].waited, before[index].waited + 1);
            // The begin must not release anything: acquired is one ahead of released until the
            // end.
            EXPECT_EQ(begun[index].released, before[index].released);
            // The end may go round to the stage that the engine rendered; it holds nothing afterwards.
            EXPECT_EQ(ended[index].released, ended[index].acquired);
        }
    }
}

TEST_P(Swapchains, AFailureAtAnyStepLeavesNoLayerAndNoSwapchain) {
    Initialize();
    const zdxLayerDesc desc = SmallEyeLayer(zdxLayout_Stereo, zdxTextureFormat_D16);
    // Colour and depth for two eyes, each made once and enumerated twice: first the count, then the images.
    const auto callText = [](const std::string& function, int nth) -> std::string {
        if (function == "xrCreateSwapchain") {
            return "xrCreateSwapchain(m_compositor->m_xrSession, &swapchainCreateInfo, &swapchain)";
        }
        // Odd calls ask for the count and even ones fetch the images. Calls 1 to 4 belong to the
        // two colour swapchains and 5 to 8 to the depth ones, so call 6 fetches the left eye's
        // depth images.
        if (nth % 2 == 1) {
            return "xrEnumerateSwapchainImages(swapchain, 0, &imageCount, nullptr)";
        }
        return std::string(
                   "xrEnumerateSwapchainImages( swapchain, imageCount, &imageCount, "
                   "(XrSwapchainImageBaseHeader*)&") +
               (nth <= 4 ? "textureSwapChainImages[0])" : "depthTextureSwapChainImages[0])");
    };
    for (const auto& [function, calls] : {std::pair{"xrCreateSwapchain", 4}, {"xrEnumerateSwapchainImages", 8}}) {
        for (int nth = 1; nth <= calls; ++nth) {
            SCOPED_TRACE(testing::Message() << function << " " << nth);
            // Without this, messages from earlier rounds would count towards the single error
            // expected below.
            m_log.Clear();
            Sim::FailNth(function, nth);
            int32_t id = 0;
            EXPECT_EQ(zdx_SetupLayer(LayerDevice(), &desc, &id), zdxResult_OperationFailed);
            EXPECT_EQ(m_log.Count(zdxLogLevel_Error,
                                  "[XRCMD][failure] [XR_ERROR_RUNTIME_FAILURE]: " + callText(function, nth) + ", "),
                      1);
            EXPECT_EQ(zdx_GetEyeFovLayerId(&id), zdxResult_Failure);
            // Whatever was made before the failing step has to be destroyed again: if the fourth
            // creation fails, that is three swapchains. It also lets the next round start from
            // nothing.
            EXPECT_THAT(Sim::LiveHandles("XrSwapchain"), testing::IsEmpty());
        }
    }
}

TEST_P(Swapchains, AFailureToAddDepthLeavesTheLayerAsItWas) {
    StartSession();
    // The first creation, for the left eye's depth, succeeds and the right eye's fails. The left
    // one must then be given up too, or three swapchains would remain instead of two.
    Sim::FailNth("xrCreateSwapchain", 2);
    EXPECT_EQ(zdx_SetupLayerDepth(LayerDevice(), zdxTextureFormat_D16, m_eyeLayer.id), zdxResult_OperationFailed);
    EXPECT_EQ(Sim::Swapchains().size(), 2u);
    void* depth = nullptr;
    // Colour may be left out by passing null, so the failure here comes from the missing depth
    // alone.
    EXPECT_EQ(zdx_GetLayerTexture2(m_eyeLayer.id, 0, zdxEye_Left, nullptr, &depth), zdxResult_Failure);
    RunFrame();
    EXPECT_FALSE(Sim::LastFrame().layers.at(0).views[0].depth);

    // A second attempt must be accepted: had the failed one left depth marked as present, this
    // would return zdxResult_WrongState.
    EXPECT_EQ(zdx_SetupLayerDepth(LayerDevice(), zdxTextureFormat_D16, m_eyeLayer.id), zdxResult_Success);
    RunFrame();
    EXPECT_TRUE(Sim::LastFrame().layers.at(0).views[1].depth);
}

}  // namespace
