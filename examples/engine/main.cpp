// A game engine in miniature: all that it takes to get frames into a headset with Zendrix.
// Its renderer is in scene.cpp, and its graphics device in sim/engine_graphics.
//
//     example_engine [d3d11|d3d12|vulkan]

#include <zendrix/zendrix.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <stdexcept>
#include <string>

#include "scene.h"
#include "sim/engine_graphics/device.h"

#define CHECK(call) Check(call, #call)

namespace {

constexpr int32_t kFrameCount = 300;

void Check(zdxResult result, const char* call) {
    if (result < zdxResult_Success) {
        throw std::runtime_error(std::string(call) + " failed with " + std::to_string(result));
    }
}

// Keeps the library running. The graphics device must outlive it.
class Headset {
public:
    explicit Headset(const Sim::DeviceHandles& device) {
        const zdxVersion version{1, 83, 0};  // tells the library the layout of our records
        CHECK(zdx_Initialize7(device.api, nullptr, nullptr, device.vkInstance, device.vkPhysicalDevice, device.vkDevice,
                              device.vkQueue, device.vkGetInstanceProcAddr, device.vkQueueFamilyIndex, device.d3dDevice,
                              0, &version));
    }
    ~Headset() { zdx_Shutdown2(); }  // also destroys the layers
    Headset(const Headset&) = delete;
    Headset& operator=(const Headset&) = delete;
};

struct Layer {
    int32_t id = 0;
    int32_t stageCount = 0;
    zdxSizei size{};
};

Layer SetUpLayer(Sim::EngineDevice& device, const zdxLayerDesc& desc) {
    Layer layer{.size = desc.TextureSize};
    CHECK(zdx_SetupLayer(device.Handles().LayerDevice(), &desc, &layer.id));
    CHECK(zdx_GetLayerTextureStageCount(layer.id, &layer.stageCount));
    return layer;
}

void DrawInto(Sim::EngineDevice& device, const Layer& layer, int32_t stage, zdxEye eye, const Sim::Picture& picture) {
    void* texture = nullptr;
    CHECK(zdx_GetLayerTexture2(layer.id, stage, eye, &texture, nullptr));
    device.Draw(picture, texture, 0, 0, 0);
}

// Shows the whole of a stage in its own colours.
zdxLayerSubmit WholeImage(const Layer& layer, int32_t stage) {
    zdxLayerSubmit submit{};
    submit.LayerId = layer.id;
    submit.TextureStage = stage;
    submit.ViewportRect[zdxEye_Left] = submit.ViewportRect[zdxEye_Right] = {{0, 0}, layer.size};
    submit.Pose.Orientation.w = 1;
    submit.ColorScale = {1, 1, 1, 1};
    return submit;
}

// One texture per eye and stage, of the size that the headset recommends.
Layer SetUpEyeBuffers(Sim::EngineDevice& device) {
    zdxLayerDesc desc{};
    CHECK(zdx_CalculateEyeLayerDesc2(zdxLayout_Stereo, 1.0f, 1, 1, zdxTextureFormat_R8G8B8A8_sRGB,
                                     zdxTextureFormat_None, 0, &desc));
    return SetUpLayer(device, desc);
}

// A sign that is drawn once. The headset places it in the world by itself, so the same submit serves every frame.
zdxLayerSubmit SetUpSign(Sim::EngineDevice& device) {
    const Sim::Picture picture = DrawSign();
    zdxLayerDesc desc{};
    CHECK(zdx_CalculateLayerDesc(zdxShape_Quad, zdxLayout_Mono, {picture.width, picture.height}, 1, 1,
                                 zdxTextureFormat_R8G8B8A8_sRGB, zdxLayerFlag_Static, &desc));
    const Layer layer = SetUpLayer(device, desc);
    DrawInto(device, layer, 0, zdxEye_Left, picture);

    zdxLayerSubmit submit = WholeImage(layer, 0);
    submit.Pose.Position = {0, 1.0f, -1.5f};
    submit.Shape.Quad.Size = {0.4f, 0.2f};
    return submit;
}

zdxLayerSubmit RenderEyes(Sim::EngineDevice& device, const Layer& eyeBuffers, int32_t frame) {
    zdxLayerSubmit submit = WholeImage(eyeBuffers, frame % eyeBuffers.stageCount);
    for (const zdxEye eye : {zdxEye_Left, zdxEye_Right}) {
        const zdxNode node = eye == zdxEye_Left ? zdxNode_EyeLeft : zdxNode_EyeRight;
        zdxPoseStatef state{};
        zdxFrustumf frustum{};
        CHECK(zdx_GetNodePoseState3(zdxStateSource_Frame, frame, node, &state));
        CHECK(zdx_GetNodeFrustum2(node, &frustum));
        DrawInto(device, eyeBuffers, submit.TextureStage, eye, DrawScene(state.Pose, frustum.Fov, eyeBuffers.size));
        submit.Fov[eye] = frustum.Fov;
    }
    return submit;
}

// Returns the number of frames.
int32_t Run(zdxApiType api) {
    // This comes before the device, because it finds out what the headset needs of one. Without the flag, only
    // the runtime of the headset's maker is accepted.
    CHECK(zdx_PreInitialize5(nullptr, api, zdxPreinitializeFlag_SupportNonVelmoraRuntime));
    const auto device = Sim::CreateDeviceForLibrary(api);
    const Headset headset(device->Handles());
    CHECK(zdx_SetTrackingOriginType2(zdxTrackingOrigin_Floor));

    const Layer eyeBuffers = SetUpEyeBuffers(*device);
    const zdxLayerSubmit sign = SetUpSign(*device);

    int32_t frame = 0;
    for (zdxBool quit = zdxBool_False; frame < kFrameCount && quit == zdxBool_False; ++frame) {
        CHECK(zdx_WaitToBeginFrame(frame));
        CHECK(zdx_Update3(zdxStateSource_Frame, frame, 0));
        CHECK(zdx_BeginFrame4(frame, nullptr));
        const zdxLayerSubmit eyes = RenderEyes(*device, eyeBuffers, frame);
        const zdxLayerSubmit* backToFront[] = {&eyes, &sign};
        CHECK(zdx_EndFrame4(frame, backToFront, std::size(backToFront), nullptr));
        CHECK(zdx_GetAppShouldQuit2(&quit));
    }
    return frame;
}

zdxApiType ParseApi(const std::string& name) {
    if (name == "d3d11") {
        return zdxApiType_D3D11;
    }
    if (name == "d3d12") {
        return zdxApiType_D3D12;
    }
    if (name == "vulkan") {
        return zdxApiType_Vulkan;
    }
    throw std::runtime_error("The graphics API must be d3d11, d3d12 or vulkan");
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const char* api = argc > 1 ? argv[1] : "vulkan";
        const int32_t frames = Run(ParseApi(api));
        std::printf("\nThe example engine ran %d frames with %s.\n", frames, api);
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "\nThe example engine stopped: %s\n", error.what());
        return EXIT_FAILURE;
    }
}
