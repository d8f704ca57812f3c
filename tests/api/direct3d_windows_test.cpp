// What only the Direct3D back ends do.

#include <chrono>
#include <deque>
#include <thread>

#include "sim/gpu/direct3d.h"
#include "sim/headset/foveation.h"
#include "support/fixture.h"

namespace {

using Sim::ComPtr;

// COM has no call that just reads the count, but Release returns the count that is left. With 3
// references, AddRef makes 4 and Release returns 3, so the object ends as it was. The number is
// exact only while no other thread takes or drops a reference.
ULONG ReferenceCount(IUnknown* object) {
    object->AddRef();
    return object->Release();
}

class Direct3D : public Support::EachApiTest {
protected:
    // Sets a layer up through the queue and returns its id.
    int32_t SetUpQueued(const zdxLayerDesc& desc) {
        // A deque does not move its elements when one is added at the end, so the addresses handed
        // out for earlier layers stay valid. A vector could move them and break the library's link
        // between a layer and its id.
        int32_t& id = m_ids.emplace_back();
        zdx_EnqueueSetupLayer(&desc, &id);
        EXPECT_EQ(RunMergedFrame(), zdxResult_Success);
        // The first call only queues the request, and the merged frame carries it out. Asking
        // again with the same description and the same address then answers success, and the id
        // can be read.
        EXPECT_EQ(zdx_EnqueueSetupLayer(&desc, &id), zdxResult_Success);
        return id;
    }

    // A refused request becomes a null pointer, so a test can check a bad stage or a layer without
    // texture pointers by comparing with nullptr.
    static IUnknown* TexturePtr(int32_t id, int32_t stage, zdxEye eye) {
        void* pointer = nullptr;
        return zdx_GetLayerTexturePtr(id, stage, eye, &pointer) == zdxResult_Success ? static_cast<IUnknown*>(pointer)
                                                                                     : nullptr;
    }

    // The texture that a texture pointer stands for.
    void* TextureOf(IUnknown* pointer) const {
        // Under D3D12 the library hands out the texture itself. Under D3D11 it hands out a shader
        // resource view, which has to be asked for the texture behind it.
        if (m_api == zdxApiType_D3D12 || pointer == nullptr) {
            return pointer;
        }
        ComPtr<ID3D11Resource> texture;
        static_cast<ID3D11ShaderResourceView*>(pointer)->GetResource(&texture);
        // The ComPtr drops its reference on return, so the caller gets an address that it does not
        // own. The view still holds the texture, and the address is used just for comparison.
        return texture.Get();
    }

private:
    std::deque<int32_t> m_ids;  // the library knows a queued layer by the address of its id
};

INSTANTIATE_TEST_SUITE_P(, Direct3D, testing::Values(zdxApiType_D3D11, zdxApiType_D3D12), Support::ApiName);

// A failed requirement call does not stop the probe or the session's set-up; it is logged under that call's own text,
// in two lines by the probe and in one by the set-up, and the probe then knows no adapter.
TEST_P(Direct3D, AFailedRequirementCallIsLoggedUnderItsOwnTextAndLeavesNoAdapter) {
    const bool is11 = m_api == zdxApiType_D3D11;
    const std::string call = is11 ? "xrGetD3D11GraphicsRequirementsKHR" : "xrGetD3D12GraphicsRequirementsKHR";
    const std::string other = is11 ? "xrGetD3D12GraphicsRequirementsKHR" : "xrGetD3D11GraphicsRequirementsKHR";
    const std::string failure = "[XRCMD][failure] [XR_ERROR_RUNTIME_FAILURE]: ";
    Sim::FailOnce(call);
    ASSERT_EQ(zdx_PreInitialize5(nullptr, m_api, 0), zdxResult_Success);
    const std::string probeText = call + "(instance, systemId, &graphicsReq)";
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error, failure + probeText), 1);
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error, "OpenXR error: XR_ERROR_RUNTIME_FAILURE, cmd " + probeText), 1);
    // The variable starts with its own address, which is not null, so the null found below must
    // have been written by the call.
    void* luid = &luid;
    EXPECT_EQ(zdx_GetDisplayAdapterId2(&luid), zdxResult_Success);
    EXPECT_EQ(luid, nullptr);

    // The probe has used up the first failure, so it is armed again for the set-up. Clearing the
    // log keeps the probe's lines out of the counts that follow.
    m_log.Clear();
    Sim::FailOnce(call);
    Initialize();
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error, failure + call + "(m_xrInstance, m_xrSystemId, &graphicsReq)"), 1);
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error, "OpenXR error"), 0);
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error, other), 0);
    StartSession();
    RunFrame();
    EXPECT_EQ(Sim::LastFrame().number, 1u);
}

TEST_P(Direct3D, TheFirstLayerMayBringTheDeviceAndNoOtherReplacesIt) {
    ASSERT_EQ(zdx_Initialize3(m_api, nullptr, nullptr, 0, &m_version), zdxResult_Success);
    EXPECT_EQ(Sim::SessionHandle(), nullptr);
    // The missing device is an error under D3D11, while the missing queue under D3D12 is logged as
    // information. Either way initialization succeeds and no session exists yet.
    EXPECT_EQ(m_api == zdxApiType_D3D11 ? m_log.Count(zdxLogLevel_Error, "Device required")
                                        : m_log.Count(zdxLogLevel_Info, "commandQueue is null"),
              1);
    StartSession();
    RunFrame();
    EXPECT_EQ(Sim::LastFrame().number, 1u);

    // The device is looked at only while the session does not run.
    Sim::TakeOff();
    RunFrame();
    const zdxLayerDesc desc = DescribeLayer(zdxShape_Quad);
    int32_t id = 0;
    // The address of the id serves as a device pointer that cannot equal the first one. The layer
    // is set up all the same, and the mismatch shows in the log alone.
    EXPECT_EQ(zdx_SetupLayer(&id, &desc, &id), zdxResult_Success);
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error, "does not match the one initially specified"), 1);
}

TEST_P(Direct3D, ALayerWhoseSessionCouldNotBeMadeFailsAndTheNextTriesAgain) {
    ASSERT_EQ(zdx_Initialize3(m_api, nullptr, nullptr, 0, &m_version), zdxResult_Success);
    Sim::FailOnce("xrCreateSession");
    const zdxLayerDesc desc = DescribeLayer(zdxShape_Quad);
    int32_t id = 0;
    EXPECT_EQ(zdx_SetupLayer(LayerDevice(), &desc, &id), zdxResult_OperationFailed);
    EXPECT_EQ(m_log.Count(zdxLogLevel_Error, "CreateXrSession() failed"), 1);
    EXPECT_EQ(Sim::SessionHandle(), nullptr);
    // The set-up has to stop at the failed session, because a swapchain cannot be created without
    // one.
    EXPECT_EQ(Sim::CallCount("xrCreateSwapchain"), 0u);

    StartSession();
    // One call is the failure above and the other is the retry made by the layer that StartSession
    // sets up.
    EXPECT_EQ(Sim::CallCount("xrCreateSession"), 2u);
    RunFrame();
    EXPECT_EQ(Sim::LastFrame().number, 1u);
}

TEST_P(Direct3D, QueuedLayersHaveATexturePointerPerEyeAndStage) {
    StartSession();
    const int32_t stereo = SetUpQueued(DescribeLayer(zdxShape_Quad, zdxLayout_Stereo));
    const int32_t mono = SetUpQueued(DescribeLayer(zdxShape_Quad, zdxLayout_Mono));
    const auto made = Sim::Swapchains();
    // StartSession has already made two swapchains. The stereo layer adds one for each eye, at 2
    // and 3, and the mono layer adds a single one at 4.
    ASSERT_EQ(made.size(), 5u);
    for (const zdxEye eye : {zdxEye_Left, zdxEye_Right}) {
        for (int32_t stage = 0; stage < 3; ++stage) {
            EXPECT_EQ(TextureOf(TexturePtr(stereo, stage, eye)), made[2 + eye].images[stage]);
            // Both eyes of the mono layer must lead to the same texture.
            EXPECT_EQ(TextureOf(TexturePtr(mono, stage, eye)), made[4].images[stage]);
        }
    }
    // Stages run from 0 to 2 here, so 3 and -1 are the nearest values outside on either side.
    EXPECT_EQ(TexturePtr(stereo, 3, zdxEye_Left), nullptr);
    EXPECT_EQ(TexturePtr(stereo, -1, zdxEye_Left), nullptr);
    // The eye layer has no texture pointer even for stage 0, which both queued layers have.
    EXPECT_EQ(TexturePtr(m_eyeLayer.id, 0, zdxEye_Left), nullptr);
}

TEST_P(Direct3D, ShutdownGivesBackEveryReference) {
    auto* deviceOrQueue = static_cast<IUnknown*>(LayerDevice());
    ComPtr<IUnknown> device = deviceOrQueue;
    // A D3D12 layer is given a command queue, so the device has to be asked of it. Under D3D11 the
    // layer's device is the device itself, and both counts are then of one object.
    if (m_api == zdxApiType_D3D12) {
        static_cast<ID3D12CommandQueue*>(deviceOrQueue)->GetDevice(IID_PPV_ARGS(&device));
    }
    // Each texture, view, allocator and command list that is left holds the device too.
    const std::pair before(ReferenceCount(device.Get()), ReferenceCount(deviceOrQueue));
    StartSession();
    // Asking for a texture pointer brings what the library makes for it into the comparison,
    // beside the layer's own textures.
    EXPECT_NE(TexturePtr(SetUpQueued(DescribeLayer(zdxShape_Quad, zdxLayout_Stereo)), 0, zdxEye_Right), nullptr);
    Shutdown();
    EXPECT_EQ(std::pair(ReferenceCount(device.Get()), ReferenceCount(deviceOrQueue)), before);
}

TEST_P(Direct3D, BeforeTheFirstLayerFoveationAndTheStencilFailWithoutAskingTheRuntime) {
    ASSERT_EQ(zdx_Initialize3(m_api, nullptr, nullptr, 0, &m_version), zdxResult_Success);
    ASSERT_EQ(Sim::SessionHandle(), nullptr);
    EXPECT_EQ(zdx_SetTiledMultiResLevel(zdxTiledMultiResLevel_High), zdxResult_OperationFailed);
    EXPECT_EQ(zdx_SetFoveationEyeTracked(zdxBool_True), zdxResult_WrongState);
    int32_t vertexCount = 0;
    int32_t indexCount = 0;
    EXPECT_EQ(
        zdx_GetViewportStencil(zdxEye_Left, zdxStencilType_HiddenArea, nullptr, &vertexCount, nullptr, &indexCount),
        zdxResult_Failure);
    EXPECT_EQ(Sim::CallCount("xrCreateFoveationProfileZQ") + Sim::CallCount("xrGetVisibilityMaskKHR"), 0u);

    StartSession();
    // The level starts at Highest so that Off must come from the getter. It also shows that the
    // refused High was not kept for later.
    zdxTiledMultiResLevel level = zdxTiledMultiResLevel_Highest;
    ASSERT_EQ(zdx_GetTiledMultiResLevel(&level), zdxResult_Success);
    EXPECT_EQ(level, zdxTiledMultiResLevel_Off);
    EXPECT_EQ(zdx_SetTiledMultiResLevel(zdxTiledMultiResLevel_High), zdxResult_Success);
    // The same request now reaches the runtime, where High arrives as level 3 on the first
    // swapchain.
    EXPECT_EQ(Sim::Swapchains().at(0).foveation, Sim::FoveationSettings{.level = 3});
}

using Direct3D11 = Direct3D;
// The alias gives the same fixture a second suite name, so these tests can run with D3D11 alone
// while the Direct3D suite runs with both.
INSTANTIATE_TEST_SUITE_P(, Direct3D11, testing::Values(zdxApiType_D3D11), Support::ApiName);

TEST_P(Direct3D11, ViewsSuitTheirTextures) {
    struct Case {
        zdxShape shape;
        zdxTextureFormat format;
        int32_t mipLevels, samples;
        DXGI_FORMAT viewFormat;
        D3D11_SRV_DIMENSION dimension;
    };
    const Case cases[] = {
        {zdxShape_Quad, zdxTextureFormat_R8G8B8A8, 3, 1, DXGI_FORMAT_R8G8B8A8_UNORM_SRGB,
         D3D11_SRV_DIMENSION_TEXTURE2D},
        {zdxShape_Cubemap, zdxTextureFormat_B8G8R8A8, 2, 1, DXGI_FORMAT_B8G8R8A8_UNORM_SRGB,
         D3D11_SRV_DIMENSION_TEXTURECUBE},
        {zdxShape_Quad, zdxTextureFormat_R16G16B16A16_FP, 1, 4, DXGI_FORMAT_R16G16B16A16_FLOAT,
         D3D11_SRV_DIMENSION_TEXTURE2DMS},
    };
    StartSession();
    for (const Case& c : cases) {
        zdxLayerDesc desc = DescribeLayer(c.shape);
        desc.Format = c.format;
        desc.MipLevels = c.mipLevels;
        desc.SampleCount = c.samples;
        auto* view = static_cast<ID3D11ShaderResourceView*>(TexturePtr(SetUpQueued(desc), 1, zdxEye_Left));
        ASSERT_NE(view, nullptr) << c.format;
        D3D11_SHADER_RESOURCE_VIEW_DESC viewDesc{};
        view->GetDesc(&viewDesc);
        EXPECT_EQ(std::pair(viewDesc.Format, viewDesc.ViewDimension), std::pair(c.viewFormat, c.dimension));
        // The view description of a multisampled texture has no mip count. For the cube the
        // Texture2D member can be read as well, because both members of the union keep MipLevels
        // in the same place.
        if (c.samples == 1) {
            EXPECT_EQ(viewDesc.Texture2D.MipLevels, static_cast<UINT>(c.mipLevels));
        }
    }
}

// Only a Direct3D engine may bring its device with its first layer, and so make the session then.
using Direct3DThreads = Direct3D;

INSTANTIATE_TEST_SUITE_P(, Direct3DThreads, testing::Values(zdxApiType_D3D11, zdxApiType_D3D12), Support::ApiName);

TEST_P(Direct3DThreads, TwoFirstLayersSetUpAtOnceShareOneSession) {
    ASSERT_EQ(zdx_Initialize3(m_api, nullptr, nullptr, 0, &m_version), zdxResult_Success);
    // Keeps the first set-up inside the making of the session while the second one arrives.
    Sim::BeforeCall("xrCreateSession", [] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); });
    void* device = LayerDevice();
    const zdxLayerDesc desc = DescribeLayer(zdxShape_Quad);
    int32_t ids[2] = {};
    std::thread other([&] { EXPECT_EQ(zdx_SetupLayer(device, &desc, &ids[1]), zdxResult_Success); });
    EXPECT_EQ(zdx_SetupLayer(device, &desc, &ids[0]), zdxResult_Success);
    // The second id is written by the other thread, so it may be read only after the join.
    other.join();
    // Both calls arrive when there is no session. One must make it and the other must wait for it
    // and use it, so both succeed after a single xrCreateSession.
    EXPECT_EQ(Sim::CallCount("xrCreateSession"), 1u);
    EXPECT_NE(ids[0], ids[1]);
}

}  // namespace
