// What only the Vulkan back end does.

#include <gmock/gmock.h>

#include "support/fixture.h"

namespace {

using testing::ElementsAre;

class Vulkan : public Support::HeadsetTest {
protected:
    // Set in the constructor, so that the API is chosen before a test body initializes anything.
    Vulkan() { m_api = zdxApiType_Vulkan; }

    // Needs at least one swapchain. After a layer is set up, the last entry belongs to that layer,
    // which is how the tests below find its sampler.
    static XrSwapchainStateSamplerVulkanZQ NewestSampler() { return Sim::Swapchains().back().sampler; }
};

TEST_F(Vulkan, EyeColoursHaveDensityMaps) {
    StartSession();
    ASSERT_EQ(zdx_SetupLayerDepth(nullptr, zdxTextureFormat_D16, m_eyeLayer.id), zdxResult_Success);
    const Support::TestLayer quad = SetupLayer(zdxShape_Quad);
    // The list is in order of creation: the eye colours at 0 and 1, their depth at 2 and 3, then
    // the quad at 4. Only the colours carry the second chain entry.
    const auto made = Sim::Swapchains();
    EXPECT_THAT(made.at(1).chain, ElementsAre(1000227000, 1000114001));
    EXPECT_THAT(made.at(3).chain, ElementsAre(1000227000));
    EXPECT_THAT(made.at(4).chain, ElementsAre(1000227000));

    void* map = nullptr;
    zdxSizei size{};
    ASSERT_EQ(zdx_GetLayerTextureFoveation(m_eyeLayer.id, 2, zdxEye_Right, &map, &size), zdxResult_Success);
    EXPECT_EQ(map, made[1].densityMaps.at(2));
    EXPECT_EQ(std::pair(size.w, size.h), std::pair(made[1].densityMapSize.width, made[1].densityMapSize.height));
    // A layer without a density map is no error. Both variables still hold the eye buffers' values
    // here, so the null and the 0 show that the call wrote them.
    ASSERT_EQ(zdx_GetLayerTextureFoveation(quad.id, 2, zdxEye_Left, &map, &size), zdxResult_Success);
    EXPECT_EQ(map, nullptr);
    EXPECT_EQ(size.w, 0);
}

TEST_F(Vulkan, SamplersSuitTheShape) {
    struct Case {
        zdxShape shape;
        zdxLayerFlags flags;
        int32_t mipLevels;
        VkSamplerAddressMode wrap;
        VkFilter filter;  // the headset's own is the nearest
        VkSamplerMipmapMode mipmap;
    };
    constexpr zdxLayerFlags kCubic = zdxLayerFlag_BicubicFiltering;
    // The wrap mode follows from the shape alone and the filter from the cubic flag. Mip levels
    // are blended only if the layer is cubic, has more than one level and lacks the NoMipChain
    // flag: the cylinder meets all three, the equirect fails on the flag and the eye buffers on
    // their single level.
    const Case cases[] = {
        {zdxShape_Quad, 0, 2, VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_BORDER, VK_FILTER_NEAREST,
         VK_SAMPLER_MIPMAP_MODE_NEAREST},
        {zdxShape_Cylinder, kCubic, 2, VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_BORDER, VK_FILTER_CUBIC_EXT,
         VK_SAMPLER_MIPMAP_MODE_LINEAR},
        {zdxShape_Cubemap, 0, 1, VK_SAMPLER_ADDRESS_MODE_REPEAT, VK_FILTER_NEAREST, VK_SAMPLER_MIPMAP_MODE_NEAREST},
        {zdxShape_Equirect, kCubic | zdxLayerFlag_NoMipChain, 2, VK_SAMPLER_ADDRESS_MODE_REPEAT, VK_FILTER_CUBIC_EXT,
         VK_SAMPLER_MIPMAP_MODE_NEAREST},
        {zdxShape_EyeFov, kCubic, 1, VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE, VK_FILTER_CUBIC_EXT,
         VK_SAMPLER_MIPMAP_MODE_NEAREST},
    };
    StartSession();
    // The session's own eye buffers keep the sampler that the headset gave them, so nothing has
    // been updated yet.
    EXPECT_EQ(Sim::CallCount("xrUpdateSwapchainZQ"), 0u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        zdxLayerDesc desc = DescribeLayer(c.shape, zdxLayout_Stereo, c.flags);
        desc.MipLevels = c.mipLevels;
        SetupLayer(desc);
        const XrSwapchainStateSamplerVulkanZQ sampler = NewestSampler();
        EXPECT_EQ(
            std::tuple(sampler.wrapModeS, sampler.wrapModeT, sampler.minFilter, sampler.magFilter, sampler.mipmapMode),
            std::tuple(c.wrap, c.wrap, c.filter, c.filter, c.mipmap));
        EXPECT_EQ(sampler.borderColor.r + sampler.borderColor.b + sampler.borderColor.a, 0);
        // The shape does not decide the anisotropy, so the headset's own value must survive the
        // update.
        EXPECT_EQ(sampler.maxAnisotropy, Sim::SwapchainReport().sampler.maxAnisotropy);
    }
}

TEST_F(Vulkan, SubmitFlagsSwitchTheFilter) {
    StartSession();
    const Support::TestLayer quad = SetupLayer(zdxShape_Quad, zdxLayout_Stereo);
    // Shows one frame with the flags and reads the sampler afterwards, so each result also depends
    // on the calls before it.
    const auto filterAfter = [&](zdxLayerSubmitFlags flags) {
        zdxLayerSubmit submit = Submit(quad);
        submit.LayerSubmitFlags = flags;
        RunFrame({submit});
        return NewestSampler().magFilter;
    };
    // The order matters. A flag that has nothing to do with filtering leaves the headset's nearest
    // filter; once the cubic flag has been used, dropping it gives linear, not the nearest of the
    // start.
    EXPECT_EQ(filterAfter(zdxLayerSubmitFlag_HeadLocked), VK_FILTER_NEAREST);
    EXPECT_EQ(filterAfter(zdxLayerSubmitFlag_BicubicFiltering), VK_FILTER_CUBIC_EXT);
    EXPECT_EQ(filterAfter(0), VK_FILTER_LINEAR);
    EXPECT_EQ(NewestSampler().wrapModeS, VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_BORDER);

    // The same flags as in the last frame must not cost another call to the runtime.
    Sim::ResetCallCounts();
    filterAfter(0);
    EXPECT_EQ(Sim::CallCount("xrUpdateSwapchainZQ"), 0u);
}

TEST_F(Vulkan, SamplerFailuresAreLoggedUnderTheirCallTexts) {
    StartSession();
    // The log quotes the failed call as text, so the spacing and casts in these strings are part
    // of what is compared.
    const std::pair<const char*, std::string> cases[] = {
        {"xrGetSwapchainStateZQ",
         "xrGetSwapchainStateZQ( m_swapChain.texture.m_textureSwapChain[eyeIndex], "
         "(XrSwapchainStateBaseHeaderZQ*)&samplerState)"},
        {"xrUpdateSwapchainZQ",
         "xrUpdateSwapchainZQ( m_swapChain.texture.m_textureSwapChain[eyeIndex], "
         "(XrSwapchainStateBaseHeaderZQ*)(&samplerState))"},
    };
    for (const auto& [function, text] : cases) {
        m_log.Clear();
        Sim::FailOnce(function);
        SetupLayer(zdxShape_Quad, zdxLayout_Stereo);  // a quad's sampler differs from the headset's own
        EXPECT_EQ(m_log.Count(zdxLogLevel_Error, "[XRCMD][failure] [XR_ERROR_RUNTIME_FAILURE]: " + text + ", "), 1)
            << function;
    }
}

TEST_F(Vulkan, DepthNeedsAFormatThatTheHeadsetOffers) {
    // Must come before Initialize, so that the format is already missing when the back end starts.
    Sim::Script<Sim::GraphicsRequirements>()->withheldFormats = {VK_FORMAT_D24_UNORM_S8_UINT};
    Initialize();
    zdxLayerDesc desc = DescribeLayer(zdxShape_EyeFov, zdxLayout_Stereo);
    desc.DepthFormat = zdxTextureFormat_D24_S8;
    int32_t id = 0;
    EXPECT_EQ(zdx_SetupLayer(LayerDevice(), &desc, &id), zdxResult_OperationFailed);
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error, "Depth format is not supported."), 1);
    // A refused layer leaves no swapchain behind, not even one for its colour.
    EXPECT_TRUE(Sim::Swapchains().empty());
}

TEST_F(Vulkan, ALayerIsRefusedOnAnotherDevice) {
    Initialize();
    const zdxLayerDesc desc = DescribeLayer(zdxShape_Quad);
    int32_t id = 0;
    // The address of id serves as a pointer that is surely not the device. It is refused before
    // the runtime is asked for a swapchain, while a null device below stands for the one given at
    // initialization.
    EXPECT_EQ(zdx_SetupLayer(&id, &desc, &id), zdxResult_InvalidArgument);
    EXPECT_EQ(Sim::CallCount("xrCreateSwapchain"), 0u);
    EXPECT_EQ(zdx_SetupLayer(nullptr, &desc, &id), zdxResult_Success);
}

TEST_F(Vulkan, AnotherPhysicalDeviceThanTheHeadsetsIsOnlyLogged) {
    // Any address that differs from the real handle will do. The mismatch is logged, yet the
    // session is still bound to the engine's device.
    Sim::Script<Sim::GraphicsRequirements>()->vulkanPhysicalDevice = reinterpret_cast<VkPhysicalDevice>(this);
    Initialize();
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error, "VkPhysicalDevice mismatch"), 1);
    EXPECT_EQ(Sim::Read<Sim::GraphicsBinding>().device, LayerDevice());
}

TEST_F(Vulkan, ATexturePointerIsTheAddressOfThatEyesImage) {
    StartSession();
    void* pointer = nullptr;
    ASSERT_EQ(zdx_GetLayerTexturePtr(m_eyeLayer.id, 2, zdxEye_Right, &pointer), zdxResult_Success);
    // The pointer leads to the image handle and is not the handle itself, hence the extra
    // dereference. Valid indices are 0 to 2, so 3 and -1 are refused below.
    EXPECT_EQ(*static_cast<void**>(pointer), Sim::Swapchains().at(1).images.at(2));
    EXPECT_EQ(zdx_GetLayerTexturePtr(m_eyeLayer.id, 3, zdxEye_Left, &pointer), zdxResult_Failure);
    EXPECT_EQ(zdx_GetLayerTexturePtr(m_eyeLayer.id, -1, zdxEye_Left, &pointer), zdxResult_Failure);
}

// The software driver has a single queue, so the engine's resolver pretends to more: queue i of family f is 100 f + i
// + 1.
void VKAPI_CALL GetNumberedQueue(VkDevice /*device*/, uint32_t family, uint32_t index, VkQueue* queue) {
    *queue = reinterpret_cast<VkQueue>(uintptr_t{100} * family + index + 1);
}

PFN_vkVoidFunction VKAPI_CALL ResolveNumberedQueues(VkInstance /*instance*/, const char* name) {
    // The view compares characters, not addresses. Other names resolve to null.
    return std::string_view(name) == "vkGetDeviceQueue" ? reinterpret_cast<PFN_vkVoidFunction>(GetNumberedQueue)
                                                        : nullptr;
}

TEST_F(Vulkan, TheSessionIsBoundToTheEnginesQueue) {
    struct Case {
        PFN_vkGetInstanceProcAddr resolver;
        uintptr_t queue;
        uint32_t family, index;
    };
    // The engine passes family 3. Queue 301 is 100 x 3 + 0 + 1, so index 0, and 302 is index 1.
    // 303 would be index 2, which is not found, so the index falls back to 0. Without a resolver,
    // family and index are both 0.
    const Case cases[] = {{ResolveNumberedQueues, 301, 3, 0},
                          {ResolveNumberedQueues, 302, 3, 1},
                          {ResolveNumberedQueues, 303, 3, 0},
                          {nullptr, 302, 0, 0}};
    const Sim::DeviceHandles device = Device().Handles();
    for (const Case& c : cases) {
        // The result is not checked, because the headset refuses some of these queues; the binding
        // it was asked for can be read all the same. Each row shuts down so that the next one
        // initializes afresh.
        zdx_Initialize7(m_api, nullptr, nullptr, device.vkInstance, device.vkPhysicalDevice, device.vkDevice,
                        reinterpret_cast<void*>(c.queue), reinterpret_cast<void*>(c.resolver), 3, nullptr, 0,
                        &m_version);
        const auto binding = Sim::Read<Sim::GraphicsBinding>();
        EXPECT_EQ(std::pair(binding.queueFamilyIndex, binding.queueIndex), std::pair(c.family, c.index)) << c.queue;
        zdx_Shutdown2();
    }
    EXPECT_EQ(m_log.Count(zdxLogLevel_Info, "Unable to find a matched VkQueue, set queueIndex to 0"), 1);
    // The headset refuses the queues that the device lacks.
    EXPECT_EQ(Sim::TakeViolations().size(), 3u);
}

}  // namespace
