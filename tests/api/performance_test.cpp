// Performance levels and metrics.
#include "sim/headset/performance.h"

#include <gmock/gmock.h>

#include <future>

#include "support/fixture.h"

namespace {

using PerformanceLevels = Support::HeadsetTest;

TEST_F(PerformanceLevels, AreSentWithEveryFrameAndClampedWhenOutOfRange) {
    StartSession();
    RunFrame();
    // 50 is what goes out while no level has been suggested.
    EXPECT_EQ(Sim::Read<Sim::PerformanceLevels>().cpu, 50);
    EXPECT_EQ(Sim::Read<Sim::PerformanceLevels>().gpu, 50);

    // Each level is worth 25, so 0 to 3 become 0 to 75. Out of range, 7 is sent as level 3 (75)
    // and -2 as level 0. The repeated row proves that unchanged levels are sent again, since the
    // simulator's record is emptied before each frame.
    const struct {
        zdxPerformanceLevel cpu, gpu;
        int sentCpu, sentGpu;
    } cases[] = {{0, 3, 0, 75}, {1, 2, 25, 50}, {1, 2, 25, 50}, {7, -2, 75, 0}};
    for (const auto& levels : cases) {
        EXPECT_EQ(zdx_SetSuggestedCpuPerformanceLevel(levels.cpu), zdxResult_Success);
        EXPECT_EQ(zdx_SetSuggestedGpuPerformanceLevel(levels.gpu), zdxResult_Success);
        *Sim::Script<Sim::PerformanceLevels>() = {};
        RunFrame();
        EXPECT_EQ(Sim::Read<Sim::PerformanceLevels>().cpu, levels.sentCpu);
        EXPECT_EQ(Sim::Read<Sim::PerformanceLevels>().gpu, levels.sentGpu);
    }
    zdxPerformanceLevel level = 0;
    EXPECT_EQ(zdx_GetSuggestedCpuPerformanceLevel(&level), zdxResult_Success);
    // The clamping touches only what is sent; the getter returns the suggestion as it was given.
    EXPECT_EQ(level, 7);
    // The list must match as a whole, so 7 is logged once and -2 not at all.
    EXPECT_THAT(m_log.Errors(), testing::ElementsAre(testing::StartsWith("Invalid PerformanceLevel 7, supported")));

    Sim::FailAlways("xrPerfSettingsSetPerformanceLevelEXT");
    RunFrame();
}

TEST_F(PerformanceLevels, DeprecatedNamesWorkAndSaySoOnce) {
    EXPECT_EQ(zdx_GetSystemCpuLevel2(nullptr), zdxResult_InvalidArgument);
    // The remark is logged even though the call itself was refused.
    EXPECT_EQ(m_log.Count(zdxLogLevel_Info, "zdx_GetSystemCpuLevel2() deprecated, please use"), 1);
    Initialize();
    int32_t cpu = 0;
    int32_t gpu = 0;
    EXPECT_EQ(zdx_SetSystemCpuLevel2(1), zdxResult_Success);
    EXPECT_EQ(zdx_SetSystemGpuLevel2(3), zdxResult_Success);
    EXPECT_EQ(zdx_GetSystemCpuLevel2(&cpu), zdxResult_Success);
    EXPECT_EQ(zdx_GetSystemGpuLevel2(&gpu), zdxResult_Success);
    EXPECT_EQ(cpu, 1);
    EXPECT_EQ(gpu, 3);
    // Reads through the new name what the old one stored, since both share one value. The variable
    // is reused and changes from 1 to 3.
    EXPECT_EQ(zdx_GetSuggestedGpuPerformanceLevel(&cpu), zdxResult_Success);
    EXPECT_EQ(cpu, 3);
    // Four old functions were called, one of them twice, and each remarks on itself only once.
    EXPECT_EQ(m_log.Count("deprecated"), 4);
}

class Metrics : public Support::HeadsetTest {
protected:
    static float Float(zdxPerfMetrics metric) {
        float value = -1;
        EXPECT_EQ(zdx_GetPerfMetricsFloat(metric, &value), zdxResult_Success) << metric;
        return value;
    }

    static int32_t Int(zdxPerfMetrics metric) {
        int32_t value = -1;
        EXPECT_EQ(zdx_GetPerfMetricsInt(metric, &value), zdxResult_Success) << metric;
        return value;
    }

    static std::vector<zdxPerfMetrics> Supported() {
        std::vector<zdxPerfMetrics> metrics;
        for (zdxPerfMetrics metric = 0; metric < zdxPerfMetrics_Count; ++metric) {
            // Starts as neither true nor false. Left unwritten it would count as supported and put
            // a wrong metric into the list.
            zdxBool supported = -1;
            EXPECT_EQ(zdx_IsPerfMetricsSupported(metric, &supported), zdxResult_Success);
            if (supported != zdxBool_False) {
                metrics.push_back(metric);
            }
        }
        return metrics;
    }
};

TEST_F(Metrics, EveryCounterArrivesInItsUnit) {
    for (int core = 0; core < 8; ++core) {
        // Each core gets its own value, so that mixed up cores are noticed: core 3 reports 13
        // percent and must arrive as 0.13 under metric 35.
        const std::string name = "device/cpu" + std::to_string(core) + "_utilization";
        Sim::Script<Sim::Counters>()->values[name] = {static_cast<float>(10 + core)};
    }
    StartSession();
    RunFrame();

    // Times arrive in seconds and loads as fractions of one, whereas the runtime counts in
    // milliseconds and percent.
    const std::pair<zdxPerfMetrics, float> expected[] = {{0, 0.0045f}, {1, 0.00625f}, {3, 0.0005f}, {4, 0.00125f},
                                                         {7, 0.62f},   {8, 0.35f},    {9, 0.5f}};
    for (const auto& [metric, value] : expected) {
        EXPECT_FLOAT_EQ(Float(metric), value);
    }
    for (int core = 0; core < 8; ++core) {
        EXPECT_FLOAT_EQ(Float(32 + core), 0.1f + 0.01f * static_cast<float>(core));
    }
    EXPECT_EQ(Int(5), 2);
    EXPECT_EQ(Int(14), 1);

    float asFloat = 0;
    int32_t asInt = 0;
    // A metric has one type only. Metric 5 is an integer and metric 0 a float, so asking for the
    // other type is refused instead of converted.
    EXPECT_EQ(zdx_GetPerfMetricsFloat(5, &asFloat), zdxResult_InvalidArgument);
    EXPECT_EQ(zdx_GetPerfMetricsInt(0, &asInt), zdxResult_InvalidArgument);
    EXPECT_THAT(m_log.Errors(), testing::ElementsAre(testing::StartsWith("Unsupported metrics: 5")));
}

TEST_F(Metrics, OnlyWhatTheRuntimeListsIsSupported) {
    zdxBool supported = 0;
    // Both arguments are bad, but the missing initialization is reported first.
    EXPECT_EQ(zdx_IsPerfMetricsSupported(40, nullptr), zdxResult_NotInitialized);
    Sim::Script<Sim::Counters>()->values = {
        {"app/cpu_frametime", {11.1f}}, {"device/cpu3_utilization", {87}}, {"device/fan_speed", {1}}};
    StartSession();
    // 35 is 32 plus core 3. The fan counter is listed by the runtime but has no metric here, so it
    // is passed over.
    EXPECT_THAT(Supported(), testing::ElementsAre(0, 35));
    EXPECT_EQ(zdx_IsPerfMetricsSupported(40, &supported), zdxResult_InvalidArgument);
    EXPECT_EQ(zdx_IsPerfMetricsSupported(-1, &supported), zdxResult_InvalidArgument);
    // 39 is the metric of the last core, 32 + 7, so here only the null pointer is at fault.
    EXPECT_EQ(zdx_IsPerfMetricsSupported(39, nullptr), zdxResult_InvalidArgument);

    float value = 0;
    EXPECT_EQ(zdx_GetPerfMetricsFloat(0, &value), zdxResult_DataUnavailable) << "no frame has ended";
    RunFrame();
    EXPECT_FLOAT_EQ(Float(0), 0.0111f);
    // A metric that the runtime does not list is valid to ask for and merely has no data, unlike
    // one out of range.
    EXPECT_EQ(zdx_GetPerfMetricsFloat(1, &value), zdxResult_DataUnavailable);
    // One frame has ended and two metrics are supported, which makes one query for each.
    EXPECT_EQ(Sim::CallCount("xrQueryPerformanceMetricsCounterCORVANE"), 2u);
}

TEST_F(Metrics, FailedQueryZeroesTheRestOfThatReading) {
    StartSession();
    RunFrame();
    // The first query of the frame still succeeds, so the CPU time is kept and everything after it
    // becomes zero.
    Sim::FailNth("xrQueryPerformanceMetricsCounterCORVANE", 2);
    RunFrame();
    EXPECT_FLOAT_EQ(Float(zdxPerfMetrics_App_CpuFrameTime), 0.0045f);
    EXPECT_EQ(Float(zdxPerfMetrics_App_GpuFrameTime), 0);
    // Zero and not the 2 of the frame before: a broken reading does not fall back on older values.
    EXPECT_EQ(Int(zdxPerfMetrics_Compositor_DroppedFrameCount), 0);
    RunFrame();
    EXPECT_EQ(Int(zdxPerfMetrics_Compositor_DroppedFrameCount), 2);
}

TEST_F(Metrics, LastReadingStaysWhileTheSessionIsStopped) {
    StartSession();
    RunFrame();
    Sim::TakeOff();
    // Forgets the queries of the first frame, so that the zero below speaks for the stopped
    // session alone.
    Sim::ResetCallCounts();
    RunFrame();
    EXPECT_EQ(Sim::CallCount("xrQueryPerformanceMetricsCounterCORVANE"), 0u);
    EXPECT_EQ(Int(zdxPerfMetrics_Compositor_DroppedFrameCount), 2);
}

// The runtime took the frame though a layer was left out of it, and the engine is told of that layer.
TEST_F(Metrics, AreReadAfterEveryFrameThatTheRuntimeTook) {
    // With a single counter, each reading is exactly one query, which the counts below rely on.
    Sim::Script<Sim::Counters>()->values = {{"app/cpu_frametime", {11.1f}}};
    StartSession();
    RunFrame();
    Sim::Script<Sim::Counters>()->values["app/cpu_frametime"] = {22.2f};
    zdxLayerSubmit cylinder = Submit(SetupLayer(zdxShape_Cylinder));
    cylinder.Shape.Cylinder.Size = {1.4e-45f, 1e38f};  // a ratio of width to height below the smallest float
    cylinder.Shape.Cylinder.Radius = 1;
    Sim::ResetCallCounts();
    BeginFrame();
    // The error is about the cylinder only; the call to xrEndFrame counted next shows that the
    // frame was handed over all the same.
    EXPECT_EQ(EndFrame({Submit(m_eyeLayer), cylinder}), zdxResult_InvalidArgument);
    EXPECT_EQ(Sim::CallCount("xrEndFrame"), 1u);
    EXPECT_EQ(Sim::CallCount("xrQueryPerformanceMetricsCounterCORVANE"), 1u);
    EXPECT_FLOAT_EQ(Float(0), 0.0222f);

    // An end that the runtime is not handed has nothing new to read.
    EXPECT_EQ(EndFrame(m_frameIndex - 1, {Submit(m_eyeLayer)}), zdxResult_WrongState);
    EXPECT_EQ(Sim::CallCount("xrQueryPerformanceMetricsCounterCORVANE"), 1u);
}

TEST_F(Metrics, EachCallOfTheEnumerationIsLoggedUnderItsOwnText) {
    // The paths are fetched in two calls, first with a capacity of 0 to learn their number and
    // then to fill the list. The number picks the call that fails, and the log must quote that
    // call to the letter, spaces included.
    const std::pair<uint64_t, std::string> cases[] = {
        {1, "xrEnumeratePerformanceMetricsCounterPathsCORVANE(m_xrInstance, 0, &numPerfMetricsCounterPaths, nullptr)"},
        {2,
         "xrEnumeratePerformanceMetricsCounterPathsCORVANE( m_xrInstance, numPerfMetricsCounterPaths, "
         "&numPerfMetricsCounterPaths, perfMetricsCounterPaths.data())"},
    };
    for (const auto& [nth, text] : cases) {
        m_log.Clear();
        Sim::FailNth("xrEnumeratePerformanceMetricsCounterPathsCORVANE", nth);
        Initialize();
        EXPECT_EQ(m_log.Count(zdxLogLevel_Error, "[XRCMD][failure] [XR_ERROR_RUNTIME_FAILURE]: " + text + ", "), 1)
            << nth;
        Shutdown();
    }
}

TEST_F(Metrics, FramesRunWithoutThem) {
    Sim::FailOnce("xrEnumeratePerformanceMetricsCounterPathsCORVANE");
    // The first round has an enumeration that fails, the second has no extension at all; both must
    // end with no metric supported and frames that run.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Initialize();
        EXPECT_EQ(m_log.Count(zdxLogLevel_Error, "InitializePerfMetricsUpdateMask() failed"), 1);
        StartSession();
        RunFrame();
        EXPECT_THAT(Supported(), testing::IsEmpty());
        EXPECT_THAT(m_log.Errors(), testing::IsEmpty());
        Shutdown();
        Sim::Withhold({"XR_CORVANE_performance_metrics", "XR_EXT_performance_settings"});
    }
}

using MetricsThreads = Metrics;

TEST_F(MetricsThreads, ReaderGetsTheLastReadingWhileTheRuntimeIsAsked) {
    StartSession();
    RunFrame();
    Sim::Script<Sim::Counters>()->values["app/cpu_frametime"] = {9};
    std::vector<std::future<float>> reads;
    // Reads from another thread while the frame is still busy with its queries.
    Sim::AfterCall("xrQueryPerformanceMetricsCounterCORVANE", [&] {
        reads.push_back(std::async(std::launch::async, [] { return Float(zdxPerfMetrics_App_CpuFrameTime); }));
        // The wait is bounded so that a reader blocked by the frame cannot hang the test. It would
        // finish later with the new value and fail the comparison below.
        reads.back().wait_for(std::chrono::seconds(2));
    });
    RunFrame();
    // Without a single read the loop below would pass without checking anything.
    ASSERT_FALSE(reads.empty());
    for (std::future<float>& read : reads) {
        EXPECT_FLOAT_EQ(read.get(), 0.0045f);
    }
    // The new reading, 9 ms, becomes visible once the frame is done, not query by query.
    EXPECT_FLOAT_EQ(Float(zdxPerfMetrics_App_CpuFrameTime), 0.009f);
}

}  // namespace
