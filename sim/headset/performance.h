// The performance levels that the application asks for, and the counters that the headset measures.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "util/compositoropenxr/runtime/openxr.h"

namespace Sim {

struct PerformanceLevels {
    std::optional<XrPerfSettingsLevelEXT> cpu;
    std::optional<XrPerfSettingsLevelEXT> gpu;
};

struct CounterValue {
    float floatValue = 0;  // milliseconds or percent
    uint32_t uintValue = 0;
};

struct Counters {
    // By the path after "/perfmetrics_corvane/". The headset has four cores.
    std::map<std::string, CounterValue, std::less<>> values{
        {"app/cpu_frametime", {4.5f}},
        {"app/gpu_frametime", {6.25f}},
        {"compositor/cpu_frametime", {0.5f}},
        {"compositor/gpu_frametime", {1.25f}},
        {"compositor/dropped_frame_count", {0, 2}},
        {"compositor/kinefill_mode", {0, 1}},
        {"device/gpu_utilization", {62}},
        {"device/cpu_utilization_average", {35}},
        {"device/cpu_utilization_worst", {50}},
        {"device/cpu0_utilization", {50}},
        {"device/cpu1_utilization", {40}},
        {"device/cpu2_utilization", {30}},
        {"device/cpu3_utilization", {20}},
    };
    bool collecting = false;  // for the live session
};

}  // namespace Sim
