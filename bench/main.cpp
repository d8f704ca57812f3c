// What the library costs per frame, against the simulated headset without pacing.
//
//     frame_bench [--smoke] [GOOGLE_BENCHMARK_OPTION...]
//
// --smoke runs everything too briefly for the figures to mean anything. Times never change the exit status.

#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "measurements.h"

namespace Bench {
namespace {

struct Measurement {
    const char* name;
    void (*measure)(benchmark::State&);
    void (*print)(std::FILE*, const Figures&);
    std::vector<int64_t> layerCounts;
    int iterations;
    int repetitions;
};

// In the order of the report.
const Measurement kMeasurements[] = {
    {"Budgets", MeasureBudgets, PrintBudgets, {kFullFrameLayers}, 3, 9},
    {"Memory", MeasureMemory, PrintMemory, {kFullFrameLayers}, 1'000'000, 1},
    {"FrameCost", MeasureFrameCost, PrintFrameCost, {1, kFullFrameLayers, 8, 12, 16}, 50, 15},
};

// Keeps the median of each counter over the repetitions, and prints the tables at the end.
class Report : public benchmark::BenchmarkReporter {
public:
    explicit Report(std::FILE* out) : m_out(out) {}

    bool ReportContext(const Context& context) override {
        const benchmark::CPUInfo& cpu = context.cpu_info;
        std::fprintf(m_out, "%d cores at %.0f MHz, load average %.1f\n", cpu.num_cpus, cpu.cycles_per_second / 1e6,
                     cpu.load_avg.at(0));
        std::fflush(m_out);
        return true;
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.repetitions == 1 || run.aggregate_name == "median") {
                m_figures[run.run_name.function_name][std::stoi(run.run_name.args)] = run.counters;
            }
        }
    }

    void Finalize() override {
        std::fprintf(m_out, "\n");
        for (const Measurement& measurement : kMeasurements) {
            if (m_figures.contains(measurement.name)) {
                measurement.print(m_out, m_figures[measurement.name]);
            }
        }
    }

private:
    std::FILE* m_out;
    std::map<std::string, Figures> m_figures;
};

void RegisterMeasurements(bool smoke) {
    for (const Measurement& measurement : kMeasurements) {
        benchmark::RegisterBenchmark(measurement.name, measurement.measure)
            ->ArgsProduct({measurement.layerCounts})
            ->Iterations(smoke ? 1 : measurement.iterations)
            ->Repetitions(smoke ? 1 : measurement.repetitions);
    }
}

// The library logs to the standard output, where it would bury the report. Returns what that was before.
std::FILE* TakeOverStandardOutput() {
    std::FILE* original = fdopen(dup(STDOUT_FILENO), "w");
    return original != nullptr && std::freopen("/dev/null", "w", stdout) != nullptr ? original : stdout;
}

}  // namespace
}  // namespace Bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const bool smoke = argc == 2 && std::string_view(argv[1]) == "--smoke";
    if (!smoke && benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return EXIT_FAILURE;
    }
    try {
        Bench::RegisterMeasurements(smoke);
        Bench::Report report(Bench::TakeOverStandardOutput());
        return benchmark::RunSpecifiedBenchmarks(&report) > 0 ? EXIT_SUCCESS : EXIT_FAILURE;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "\nThe benchmark stopped: %s\n", error.what());
        return EXIT_FAILURE;
    }
}
