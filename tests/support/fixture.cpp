/*
 * Carries a test through the library's life: pre-initialization, device, initialization, layers,
 * frames and shutdown. StartSession does all that is needed before the first frame, and BeginFrame
 * and EndFrame then share m_frameIndex, which moves on at the end of a frame. Submit derives a
 * layer's stage from that index, so it has to be called before the frame ends. Helpers without a
 * result throw through MUST_SUCCEED, and TearDown shuts down before it looks for misuse and
 * leftover handles.
 */
#include "support/fixture.h"

#include <stdexcept>

namespace Support {
namespace {

// In a double-wide texture the right eye's part is placed from the right edge. A quad's texture
// 128 wide gives each eye 64, at 0 and at 64. An eye texture 1030 wide with viewports of at most
// 512 gives 0 and 518, which leaves a gap of 6 between the eyes.
zdxRecti WholeViewport(const zdxLayerDesc& desc, zdxEye eye) {
    zdxRecti rect{{0, 0}, desc.TextureSize};
    if (desc.Layout == zdxLayout_DoubleWide) {
        rect.Size.w = desc.Shape == zdxShape_EyeFov ? desc.MaxViewportSize.w : desc.TextureSize.w / 2;
        rect.Pos.x = eye == zdxEye_Left ? 0 : desc.TextureSize.w - rect.Size.w;
    }
    return rect;
}

}  // namespace

void MustSucceed(zdxResult result, const char* call) {
    // Only results below success throw; a positive one passes as a success with something to tell.
    if (result < zdxResult_Success) {
        throw std::runtime_error(std::string(call) + " gave " + std::to_string(result));
    }
}

void ExpectHeadsetLeftClean() {
    // These failures do not end the function, so one run reports all violations and all handles.
    for (const Sim::Violation& violation : Sim::TakeViolations()) {
        ADD_FAILURE() << "The headset was misused: " << violation.text;
    }
    for (const std::string& handle : Sim::LiveHandles()) {
        ADD_FAILURE() << "Still alive: " << handle;
    }
}

HeadsetTest::HeadsetTest() {
    // Runs before the constructor of any derived fixture, which can therefore already script the
    // headset or build on it.
    Sim::Reset();
}

void HeadsetTest::TearDown() {
    // The test's actions may refer to its local variables, which are gone by now.
    Sim::RemoveCallActions();
    // The result is ignored because the test may have shut the library down already. The check has
    // to follow, as a running library still holds handles.
    zdx_Shutdown2();
    ExpectHeadsetLeftClean();
    Sim::Reset();
}

zdxResult HeadsetTest::PreInitialize() {
    // Asking does not log, as a second pre-initialization would.
    void* adapter = nullptr;
    // WrongState is taken as the sign that no pre-initialization has happened yet; any other
    // answer counts as done, whether or not it gave an adapter.
    if (zdx_GetDisplayAdapterId2(&adapter) != zdxResult_WrongState) {
        return zdxResult_Success;
    }
    return zdx_PreInitialize5(nullptr, m_api, m_preinitializeFlags);
}

zdxResult HeadsetTest::TryInitialize() {
    // A failure returns before the device is asked for, so the caller gets the
    // pre-initialization's own result.
    if (const zdxResult result = PreInitialize(); result < zdxResult_Success) {
        return result;
    }
    const Sim::DeviceHandles device = Device().Handles();
    return zdx_Initialize7(m_api, nullptr, nullptr, device.vkInstance, device.vkPhysicalDevice, device.vkDevice,
                           device.vkQueue, device.vkGetInstanceProcAddr, device.vkQueueFamilyIndex, device.d3dDevice, 0,
                           &m_version);
}

void HeadsetTest::Initialize() {
    MUST_SUCCEED(TryInitialize());
}

void HeadsetTest::StartSession(zdxLayout eyeLayout) {
    if (zdx_GetInitialized() == zdxBool_False) {
        Initialize();
    }
    m_eyeLayer = SetupLayer(zdxShape_EyeFov, eyeLayout);
    m_log.Clear();
}

void HeadsetTest::Shutdown() {
    MUST_SUCCEED(zdx_Shutdown2());
}

Sim::EngineDevice& HeadsetTest::Device() {
    // Made late so that it follows the m_api that a derived constructor or the test has set. A
    // change of m_api after the first use no longer affects the device.
    if (m_device == nullptr) {
        m_device = Sim::CreateDeviceForLibrary(m_api);
    }
    return *m_device;
}

void* HeadsetTest::LayerDevice() {
    return Device().Handles().LayerDevice();
}

zdxLayerDesc HeadsetTest::DescribeLayer(zdxShape shape, zdxLayout layout, zdxLayerFlags flags) {
    zdxLayerDesc desc{};
    if (shape == zdxShape_EyeFov) {
        MUST_SUCCEED(zdx_CalculateEyeLayerDesc2(layout, 1, 1, 1, zdxTextureFormat_R8G8B8A8_sRGB, zdxTextureFormat_None,
                                                flags, &desc));
    } else {
        MUST_SUCCEED(
            zdx_CalculateLayerDesc(shape, layout, {64, 64}, 1, 1, zdxTextureFormat_R8G8B8A8_sRGB, flags, &desc));
    }
    return desc;
}

TestLayer HeadsetTest::SetupLayer(const zdxLayerDesc& desc) {
    TestLayer layer{0, desc};
    MUST_SUCCEED(zdx_SetupLayer(LayerDevice(), &desc, &layer.id));
    // Submit divides by this count, so it must be the library's own and not the default of 1.
    MUST_SUCCEED(zdx_GetLayerTextureStageCount(layer.id, &layer.stageCount));
    return layer;
}

TestLayer HeadsetTest::SetupLayer(zdxShape shape, zdxLayout layout, zdxLayerFlags flags) {
    return SetupLayer(DescribeLayer(shape, layout, flags));
}

zdxLayerSubmit HeadsetTest::Submit(const TestLayer& layer) const {
    return Submit(layer, m_frameIndex);
}

zdxLayerSubmit HeadsetTest::Submit(const TestLayer& layer, int32_t frameIndex) {
    zdxLayerSubmit submit{};
    submit.LayerId = layer.id;
    // Goes round the stages: frame 5 of a layer with 3 stages uses stage 2.
    submit.TextureStage = frameIndex % layer.stageCount;
    submit.Pose = {{0, 0, 0, 1}, {0, 0, -2}};
    submit.ColorScale = {1, 1, 1, 1};
    for (const zdxEye eye : {zdxEye_Left, zdxEye_Right}) {
        // Both eyes are filled in for every layout; unless it is double-wide, each gets the whole
        // texture.
        submit.ViewportRect[eye] = WholeViewport(layer.desc, eye);
        submit.Fov[eye] = layer.desc.Fov[eye];
    }
    if (layer.desc.Shape == zdxShape_EyeFov) {
        submit.Shape.EyeFov.DepthNear = 0.1f;
        submit.Shape.EyeFov.DepthFar = 100;
    } else {
        submit.Shape.Cylinder = {{1, 1}, 2};  // a quad's size is in the same place
    }
    return submit;
}

void HeadsetTest::BeginFrame() {
    // The three calls must name the same frame, so the index stays put until EndFrame.
    MUST_SUCCEED(zdx_WaitToBeginFrame(m_frameIndex));
    MUST_SUCCEED(zdx_Update3(zdxStateSource_Frame, m_frameIndex, 0));
    MUST_SUCCEED(zdx_BeginFrame4(m_frameIndex, nullptr));
}

zdxResult HeadsetTest::EndFrame(const std::vector<zdxLayerSubmit>& submits) {
    // The index moves on even if the end fails, so the next BeginFrame never repeats it.
    return EndFrame(m_frameIndex++, submits);
}

zdxResult HeadsetTest::EndFrame(int32_t frameIndex, const std::vector<zdxLayerSubmit>& submits) {
    // The library takes an array of pointers. They point into `submits`, which outlives the call.
    std::vector<const zdxLayerSubmit*> pointers;
    pointers.reserve(submits.size());
    for (const zdxLayerSubmit& submit : submits) {
        pointers.push_back(&submit);
    }
    return zdx_EndFrame4(frameIndex, pointers.data(), static_cast<int32_t>(pointers.size()), nullptr);
}

zdxResult HeadsetTest::RunMergedFrame() {
    BeginFrame();
    zdxLayerSubmit eyes = Submit(m_eyeLayer);
    eyes.LayerSubmitFlags |= zdxLayerSubmitFlag_MergeQueuedLayers;
    return EndFrame({eyes});
}

void HeadsetTest::RunFrame(std::vector<zdxLayerSubmit> others) {
    BeginFrame();
    // `others` is this function's own copy, so the caller's list stays as it was.
    others.insert(others.begin(), Submit(m_eyeLayer));
    MUST_SUCCEED(EndFrame(others));
}

std::vector<Event> HeadsetTest::PollEvents() {
    std::vector<Event> events;
    for (;;) {
        // A new zeroed event for each poll, so nothing of the previous one shows through. The
        // closing None is not returned.
        Event event{};
        MUST_SUCCEED(zdx_PollEvent(&event));
        if (event.EventType == zdxEventType_None) {
            return events;
        }
        events.push_back(event);
    }
}

}  // namespace Support
