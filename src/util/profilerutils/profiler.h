#pragma once

#include <atomic>
#include <cstdint>

namespace Yot::Util {

/// The profiler's options, read once from the command line.
struct ProfilerSystem {
    bool verbose = false;

    static const ProfilerSystem& GetInstance();
};

/// Times an operation and, in verbose mode, logs when it overruns its budget.
class ProfilerScope {
public:
    static constexpr int32_t kNoFrame = -1;
    static constexpr int32_t kMaxReports = 8;

    /// `budget` is in microseconds; 0 never reports. `counter` counts the reports of one site, or is null.
    explicit ProfilerScope(const char* name, int32_t frame = kNoFrame, int64_t budget = 0,
                           std::atomic<int32_t>* counter = nullptr);
    ~ProfilerScope();

    ProfilerScope(const ProfilerScope&) = delete;
    ProfilerScope& operator=(const ProfilerScope&) = delete;

private:
    const char* m_name;
    int32_t m_frame;
    int64_t m_budget;
    std::atomic<int32_t>* m_counter;
    bool m_timing;
    int64_t m_start;
};

}  // namespace Yot::Util

/// Times the rest of the block against a budget in microseconds, with a report counter of its own.
#define PROFILE_FRAME_SCOPE(name, frame, budget) \
    static std::atomic<int32_t> profilerReports; \
    const ::Yot::Util::ProfilerScope profilerScope(name, frame, budget, &profilerReports)
#define PROFILE_SCOPE(name, budget) PROFILE_FRAME_SCOPE(name, ::Yot::Util::ProfilerScope::kNoFrame, budget)
