/*
 * Logs an operation that uses up its time budget: the constructor notes a start time, and the
 * destructor compares the elapsed time with the budget. Neither reads the clock unless the
 * process-wide verbose option is on and the budget is not 0.
 */
#include "util/profilerutils/profiler.h"

#include "platform/platform.h"
#include "util/log/log.h"

namespace Yot::Util {

// The command line is searched at the first call only, which C++ makes safe between threads. A
// later change to it has no effect.
const ProfilerSystem& ProfilerSystem::GetInstance() {
    static const ProfilerSystem instance = [] {
        const bool verbose = Platform::CommandLine().find("--debug.velmora.zdx.verbose 1") != std::string::npos;
        LOG_INFO("ProfilerSystem: verbose mode %d", verbose);
        return ProfilerSystem{verbose};
    }();
    return instance;
}

// m_start reads m_timing, so m_timing must stay declared before it in the class.
ProfilerScope::ProfilerScope(const char* name, int32_t frame, int64_t budget, std::atomic<int32_t>* counter)
    : m_name(name),
      m_frame(frame),
      m_budget(budget),
      m_counter(counter),
      m_timing(ProfilerSystem::GetInstance().verbose && budget != 0),
      m_start(m_timing ? Platform::MonotonicNanoseconds() : 0) {}

ProfilerScope::~ProfilerScope() {
    if (!m_timing || (m_counter != nullptr && *m_counter >= kMaxReports)) {
        return;
    }
    // Division drops the fraction: 1999 ns counts as 1 microsecond, which stays silent for a
    // budget of 2 but is reported for a budget of 1.
    const long long elapsed = (Platform::MonotonicNanoseconds() - m_start) / 1000;
    const long long budget = m_budget;
    if (elapsed < budget) {
        return;
    }
    const int32_t report = m_counter != nullptr ? ++*m_counter : -1;
    if (m_frame < 0) {
        LOG_INFO("***PERF*** %s cost %lld microseconds (budget %lld) [%d]", m_name, elapsed, budget, report);
    } else {
        LOG_INFO("***PERF*** %s cost %lld microseconds (budget %lld) at frame %d [%d]", m_name, elapsed, budget,
                 m_frame, report);
    }
}

}  // namespace Yot::Util
