// The memory of the whole process, headset included, before and after a long run.
#include <malloc.h>
#include <unistd.h>

#include <fstream>

#include "measurements.h"
#include "scene.h"

namespace Bench {
namespace {

struct MemoryUse {
    double heap;
    double resident;
};

// The resident size is the second number in statm and counts pages: 1000 pages of 4096 bytes give
// 4,096,000. The heap figure adds the blocks that malloc maps directly, which uordblks leaves out.
MemoryUse BytesInUse() {
    long totalPages = 0;
    long residentPages = 0;
    std::ifstream("/proc/self/statm") >> totalPages >> residentPages;
    const struct mallinfo2 heap = mallinfo2();
    return {static_cast<double>(heap.uordblks + heap.hblkhd),
            static_cast<double>(residentPages * sysconf(_SC_PAGESIZE))};
}

}  // namespace

// The scene has run its warm-up frames before the first reading, so the growth belongs to the
// measured frames and not to the start of the session.
void MeasureMemory(benchmark::State& state) {
    Scene scene(state.range());
    BytesInUse();  // the first reading takes memory of its own
    const MemoryUse before = BytesInUse();
    for ([[maybe_unused]] const auto iteration : state) {
        scene.RunFullFrame();
    }
    // Read before the health check and the counters, so that nothing they allocate counts as
    // growth.
    const MemoryUse after = BytesInUse();
    scene.CheckHealth();
    state.counters = {{"frames", static_cast<double>(state.iterations())},
                      {"heap before", before.heap},
                      {"heap after", after.heap},
                      {"resident before", before.resident},
                      {"resident after", after.resident}};
}

void PrintMemory(std::FILE* out, const Figures& figures) {
    const benchmark::UserCounters& counters = figures.at(kFullFrameLayers);
    std::fprintf(out, "Memory of the process over %.0f full frames (bytes)\n", counters.at("frames").value);
    std::fprintf(out, "  %-8s  %12s  %12s  %8s\n", "", "before", "after", "growth");
    // Each kind is completed to the keys that MeasureMemory stores; at() throws if the two no
    // longer match.
    for (const std::string kind : {"heap", "resident"}) {
        const double before = counters.at(kind + " before");
        const double after = counters.at(kind + " after");
        std::fprintf(out, "  %-8s  %12.0f  %12.0f  %8.0f\n", kind.c_str(), before, after, after - before);
    }
    std::fprintf(out, "\n");
}

}  // namespace Bench
