// The fixture for tests that use the library as an engine does, against the simulated headset.
#pragma once

#include <gtest/gtest.h>
#include <zendrix/zendrix.h>

#include <cstring>
#include <memory>
#include <vector>

#include "sim/engine_graphics/device.h"
#include "sim/headset/headset.h"
#include "support/graphics_apis.h"
#include "support/log_capture.h"

// For fixtures: ends the test on a negative result. GoogleTest reports the exception as the test's failure.
#define MUST_SUCCEED(call) ::Support::MustSucceed(call, #call)

namespace Support {

void MustSucceed(zdxResult result, const char* call);

// More than the library's ring of frame states holds, so that every part of it has been used.
inline constexpr int kWarmUpFrames = 70;

struct TestLayer {
    int32_t id = 0;
    zdxLayerDesc desc{};
    int32_t stageCount = 1;
};

struct Event : zdxEventDataBuffer {
    // The event's record, such as zdxEventDisplayRefreshRateChange_.
    template <class T>
    T As() const {
        static_assert(sizeof(T) <= sizeof(zdxEventDataBuffer));
        T record;
        std::memcpy(&record, static_cast<const zdxEventDataBuffer*>(this), sizeof(T));
        return record;
    }
};

// Script the headset first, then call StartSession. A helper that returns no zdxResult ends the test if a call fails.
// The teardown shuts the library down, and fails the test if the headset was misused or a handle is left.
class HeadsetTest : public testing::Test {
protected:
    HeadsetTest();
    void TearDown() override;

    // Pre-initializes if need be, makes the device and initializes.
    zdxResult TryInitialize();
    void Initialize();

    // Initializes if need be and sets up m_eyeLayer; the session is then focused and m_log empty.
    void StartSession(zdxLayout eyeLayout = zdxLayout_Stereo);
    void Shutdown();

    // Made at the first use.
    virtual Sim::EngineDevice& Device();
    void* LayerDevice();

    // sRGB colours without depth; eye buffers of the recommended size, other shapes of 64 by 64 pixels.
    static zdxLayerDesc DescribeLayer(zdxShape shape, zdxLayout layout = zdxLayout_Mono, zdxLayerFlags flags = 0);
    TestLayer SetupLayer(const zdxLayerDesc& desc);
    TestLayer SetupLayer(zdxShape shape, zdxLayout layout = zdxLayout_Mono, zdxLayerFlags flags = 0);

    // A sound submit for a frame, by default m_frameIndex: that frame's stage, the whole image, a square metre 2 m
    // ahead.
    zdxLayerSubmit Submit(const TestLayer& layer) const;
    static zdxLayerSubmit Submit(const TestLayer& layer, int32_t frameIndex);

    // Waits for, updates and begins frame m_frameIndex.
    void BeginFrame();
    // Ends it with exactly these submits, and moves m_frameIndex on.
    zdxResult EndFrame(const std::vector<zdxLayerSubmit>& submits);
    static zdxResult EndFrame(int32_t frameIndex, const std::vector<zdxLayerSubmit>& submits);
    // A whole frame, with m_eyeLayer and then the others.
    void RunFrame(std::vector<zdxLayerSubmit> others = {});
    // A whole frame of m_eyeLayer alone, which asks for the queued layers; answers as its end did.
    zdxResult RunMergedFrame();

    // Drains the library's queue. The library fills it during frames.
    static std::vector<Event> PollEvents();

    // Set these before initializing.
    zdxApiType m_api = kGraphicsApis[0];
    zdxPreinitializeFlags m_preinitializeFlags = 0;
    zdxVersion m_version{1, 83, 0};

    LogCapture m_log;
    TestLayer m_eyeLayer;
    int32_t m_frameIndex = 1;  // the frame that is begun, or else the next

private:
    zdxResult PreInitialize();

    std::unique_ptr<Sim::EngineDevice> m_device;
};

// The same on each graphics API: write TEST_P and INSTANTIATE_FOR_EACH_API.
class EachApiTest : public HeadsetTest, public testing::WithParamInterface<zdxApiType> {
protected:
    EachApiTest() { m_api = GetParam(); }
};

// Fails the test for each violation since the last call, and for each handle that is still alive.
void ExpectHeadsetLeftClean();

}  // namespace Support
