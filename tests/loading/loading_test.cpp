// Engines do not link the library: they load it while running and look its functions up by name.

#include <gmock/gmock.h>
#include <zendrix/zendrix.h>

#include <string>
#include <utility>
#include <vector>

#include "loading/loaded_library.h"
#include "sim/engine_graphics/device.h"
#include "sim/headset/headset.h"

namespace {

std::vector<std::pair<zdxLogLevel, std::string>> g_log;

// The log lives in the test program, not in the loaded library, and holds copies of the text.
void CollectLog(zdxLogLevel level, const char* text, size_t length) {
    g_log.emplace_back(level, std::string(text, length));
}

TEST_F(LoadedLibrary, SendsItsLogToTheCallback) {
    const auto setLogCallback = FIND(zdx_SetLogCallback2);
    const auto preInitialize = FIND(zdx_PreInitialize5);
    ASSERT_TRUE(setLogCallback && preInitialize);

    EXPECT_EQ(setLogCallback(CollectLog), zdxResult_Success);
    EXPECT_EQ(preInitialize(nullptr, zdxApiType_Vulkan, 0), zdxResult_Success);
    EXPECT_THAT(g_log, testing::Contains(testing::Pair(zdxLogLevel_Info, "Zendrix 1.83.0 ... preinitialized")));
}

// The library is unloaded in the middle of a frame: a layer exists, and the frame has been begun
// but not ended. No shutdown export is called, so the unloading alone has to end the session.
TEST_F(LoadedLibrary, EndsItsSessionWhenUnloadedWhileInitialized) {
    // The device belongs to the test and outlives Unload, so its Vulkan handles are still valid
    // while the library cleans up.
    const auto device = Sim::CreateVulkanDevice({}, {});
    const Sim::DeviceHandles vk = device->Handles();
    const zdxVersion version{1, 83, 0};
    ASSERT_EQ(FIND(zdx_Initialize6)(vk.api, nullptr, nullptr, vk.vkInstance, vk.vkPhysicalDevice, vk.vkDevice,
                                    vk.vkQueue, vk.vkGetInstanceProcAddr, vk.vkQueueFamilyIndex, 0, &version),
              zdxResult_Success);
    const zdxLayerDesc quad{zdxShape_Quad, zdxLayout_Mono, {16, 16}, 1, 1};
    int32_t layerId = 0;
    ASSERT_EQ(FIND(zdx_SetupLayer)(nullptr, &quad, &layerId), zdxResult_Success);
    ASSERT_EQ(FIND(zdx_WaitToBeginFrame)(0), zdxResult_Success);
    ASSERT_EQ(FIND(zdx_BeginFrame3)(0), zdxResult_Success);

    // Unload also sets the shared handle to null, so the Unload in TearDown finds nothing left to
    // close.
    Unload();
    // The simulated headset stays mapped after the library has gone, so its counts, live handles
    // and violations can still be read.
    EXPECT_EQ(Sim::CallCount("xrDestroySession"), 1u);
    EXPECT_THAT(Sim::LiveHandles(), testing::IsEmpty());
    EXPECT_THAT(Sim::TakeViolations(), testing::IsEmpty());
}

#ifdef _WIN32
TEST_F(LoadedLibrary, HasSetFunctionPointerUnderMicrosoftsDecoratedName) {
    const auto setFunctionPointer =
        Find<decltype(zdx_SetFunctionPointer)>("?zdx_SetFunctionPointer@@YA?AW4zdxResult@@W4zdxFunctionType@@PEAX@Z");
    ASSERT_NE(setFunctionPointer, nullptr);
    EXPECT_EQ(setFunctionPointer({}, nullptr), zdxResult_Unsupported);
}
#endif

}  // namespace
