// The per-frame operations that have a profiler budget, each of which should stay under a tenth of it. Each is timed
// through the exported function that contains it, so the whole of that call is an upper bound. An operation's budget
// covers the runtime calls that it makes, but several are timed through the end of frame, whose share of the headset's
// work belongs to none of them; so the verdict goes by the library's own share, the call's duration without the time
// spent inside the headset.
//
// The operations are so short that a machine's interrupts can make up the whole 99th percentile. Two figures tell them
// from the library's own delays: the same percentile of a loop that does nothing, and the percentile of the "best"
// durations, which are the shortest that the nth call took in several like sessions. An interrupt seldom hits the same
// call twice, whereas work that the library does only now and then does.
#include <array>

#include "measurements.h"
#include "scene.h"
#include "sim/headset/framework/calls.h"

// Calls an exported function, and keeps its whole duration and its own share under its name.
#define TIME(function, ...) Time(#function, [&] { MUST_SUCCEED(function(__VA_ARGS__)); })

namespace Bench {
namespace {

struct Budget {
    const char* scope;
    int microseconds;
    const char* timedThrough;
};

constexpr Budget kBudgets[] = {
    {"Update", 300, "zdx_Update3"},
    {"UpdatePerfMetrics", 100, "zdx_EndFrame4"},
    {"CalculateLayer", 100, "zdx_EndFrame4"},
    {"HandleLayerCommands", 100, "zdx_EndFrame4"},
    {"GetLayerTexturePtr", 200, "zdx_GetLayerTexturePtr"},
    {"GetControllerState4", 150, "zdx_GetControllerState4"},
    {"MapControllerState4", 100, "zdx_GetControllerState4"},
    {"GetControllerState5", 150, "zdx_GetControllerState5"},
    {"MapControllerState5", 100, "zdx_GetControllerState5"},
    {"GetCurrentInteractionProfile", 50, "zdx_GetCurrentInteractionProfile"},
    {"SetControllerVibration", 50, "zdx_SetControllerVibration2"},
    {"SetControllerLocalizedVibration", 50, "zdx_SetControllerLocalizedVibration"},
    {"SetControllerHapticsAmplitudeEnvelope", 50, "zdx_SetControllerHapticsAmplitudeEnvelope"},
    {"SetControllerHapticsPcm", 50, "zdx_SetControllerHapticsPcm"},
    {"SetControllerHaptics", 200, "zdx_SetControllerHaptics2"},
    {"GetControllerHapticsDesc", 200, "zdx_GetControllerHapticsDesc2"},
    {"GetControllerHapticsState", 200, "zdx_GetControllerHapticsState2"},
    {"GetControllerSampleRateHz", 200, "zdx_GetControllerSampleRateHz"},
};

constexpr int kSessionFrames = 4000;
constexpr const char* kIdleLoop = "an idle loop, for comparison";
constexpr const char* kOwnShare = " own";
constexpr zdxController kBothControllers = zdxController_Left | zdxController_Right;

// About as long as the longer operations.
void Idle() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(3);
    while (std::chrono::steady_clock::now() < end) {
    }
}

// The full frame, with its quads queued so that its end has commands to run.
class BudgetScene : public Scene {
public:
    explicit BudgetScene(int64_t layerCount) : Scene(1), m_quadIds(layerCount - 1) {
        m_submits.front().LayerSubmitFlags |= zdxLayerSubmitFlag_MergeQueuedLayers;
        const zdxLayerDesc desc = DescribeLayer(zdxShape_Quad);
        for (int32_t& id : m_quadIds) {
            MUST_SUCCEED(zdx_EnqueueSetupLayer(&desc, &id));
            RunFullFrame();
            MUST_SUCCEED(zdx_EnqueueSetupLayer(&desc, &id));
        }
    }

    void RunTimedFrame() {
        MUST_SUCCEED(zdx_WaitToBeginFrame(m_frameIndex));
        TIME(zdx_Update3, zdxStateSource_Frame, m_frameIndex, 0);
        MUST_SUCCEED(zdx_BeginFrame4(m_frameIndex, nullptr));
        ReadControllers();
        PlayHaptics();
        QueueQuads();
        Time("zdx_EndFrame4", [&] { MUST_SUCCEED(SubmitLayers()); });
        Time(kIdleLoop, Idle);
    }

    const std::map<std::string, Samples>& SamplesByFunction() const { return m_samples; }

private:
    template <class Action>
    void Time(const std::string& function, Action action) {
        const std::chrono::nanoseconds inHeadset = Sim::TimeInHeadset();
        const auto start = std::chrono::steady_clock::now();
        action();
        const auto whole = std::chrono::steady_clock::now() - start;
        m_samples[function].Add(whole);
        m_samples[function + kOwnShare].Add(whole - (Sim::TimeInHeadset() - inHeadset));
    }

    void ReadControllers() {
        zdxControllerState4 state4;
        zdxControllerState5 state5;
        zdxInteractionProfile profile = zdxInteractionProfile_None;
        TIME(zdx_GetControllerState4, kBothControllers, &state4);
        TIME(zdx_GetControllerState5, kBothControllers, &state5);
        TIME(zdx_GetCurrentInteractionProfile, zdxHand_Left, &profile);
    }

    void PlayHaptics() {
        zdxHapticsDesc desc;
        zdxHapticsState state;
        float rate = 0;
        TIME(zdx_GetControllerHapticsDesc2, zdxController_Left, &desc);
        TIME(zdx_GetControllerHapticsState2, zdxController_Left, &state);
        TIME(zdx_GetControllerSampleRateHz, zdxController_Left, &rate);

        constexpr uint32_t kSamples = 200;  // a tenth of a second
        constexpr std::array<float, kSamples> kWave{};
        constexpr std::array<uint8_t, kSamples> kBytes{};
        uint32_t consumed = 0;
        TIME(zdx_SetControllerVibration2, kBothControllers, 0, 0.5f);
        TIME(zdx_SetControllerLocalizedVibration, kBothControllers, zdxHapticsLocation_Thumb, 0, 0.5f);
        TIME(zdx_SetControllerHapticsAmplitudeEnvelope, kBothControllers, {0.1f, kSamples, kWave.data()});
        TIME(zdx_SetControllerHapticsPcm, kBothControllers,
             {kSamples, 0, kWave.data(), rate, zdxBool_False, &consumed});
        TIME(zdx_SetControllerHaptics2, zdxController_Left, {kBytes.data(), kSamples});
    }

    void QueueQuads() {
        const zdxPosef pose{{0, 0, 0, 1}, {0, 0, -2}};
        const zdxVector3f size{1, 1, 1};
        const int32_t stage = m_frameIndex % m_eyeLayer.stageCount;
        int32_t queueIndex = 0;
        for (const int32_t id : m_quadIds) {
            void* texture = nullptr;
            TIME(zdx_GetLayerTexturePtr, id, stage, zdxEye_Left, &texture);
            MUST_SUCCEED(zdx_EnqueueSubmitLayer(zdxQueuedLayerFlag_Overlay, nullptr, nullptr, id, stage, &pose, &size,
                                                queueIndex++));
        }
    }

    std::vector<int32_t> m_quadIds;
    std::map<std::string, Samples> m_samples;
};

}  // namespace

void MeasureBudgets(benchmark::State& state) {
    std::map<std::string, Samples> all;
    std::map<std::string, Samples> best;
    for ([[maybe_unused]] const auto iteration : state) {
        BudgetScene scene(state.range());
        for (int frame = 0; frame < kSessionFrames; ++frame) {
            scene.RunTimedFrame();
        }
        scene.CheckHealth();
        for (const auto& [function, samples] : scene.SamplesByFunction()) {
            all[function].Append(samples);
            best[function].KeepShorter(samples);
        }
    }
    for (const auto& [function, samples] : all) {
        state.counters[function + " median"] = samples.Percentile(50);
        state.counters[function + " p99"] = samples.Percentile(99);
        state.counters[function + " best p99"] = best[function].Percentile(99);
    }
}

void PrintBudgets(std::FILE* out, const Figures& figures) {
    const auto figure = [&](const std::string& function, const char* name) {
        return figures.at(kFullFrameLayers).at(function + " " + name).value;
    };
    const auto printFigures = [&](const std::string& function) {
        const std::string own = function + kOwnShare;
        std::fprintf(out, "  %6.2f  %6.2f  %6.2f  %8.2f", figure(function, "median"), figure(function, "p99"),
                     figure(own, "p99"), figure(own, "best p99"));
    };
    std::fprintf(out, "Operations against a tenth of their budget (microseconds)\n");
    std::fprintf(out, "  %-37s  tenth  median     p99     own  best own         timed through\n", "operation");
    for (const auto& [scope, microseconds, function] : kBudgets) {
        const int tenth = microseconds / 10;
        const std::string own = std::string(function) + kOwnShare;
        const char* verdictIfOver = figure(own, "best p99") < tenth ? "noisy" : "OVER";
        std::fprintf(out, "  %-37s  %5d", scope, tenth);
        printFigures(function);
        std::fprintf(out, "  %-5s  %s\n", figure(own, "p99") < tenth ? "ok" : verdictIfOver, function);
    }
    std::fprintf(out, "  %-44s", kIdleLoop);
    printFigures(kIdleLoop);
    std::fprintf(
        out,
        "\n  p99 is the whole call's; own is its p99 without the time spent inside the headset, and best own"
        "\n  that of each call's shortest own time in several like sessions. noisy: only that is under the tenth."
        "\n\n");
}

}  // namespace Bench
