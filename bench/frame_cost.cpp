// A full frame beside a plain loop that makes the same OpenXR calls.
#include <stdexcept>

#include "measurements.h"
#include "plain_frame.h"
#include "scene.h"

namespace Bench {
namespace {

// Once round the library's ring of frame states, and short enough that most batches run undisturbed.
constexpr int kBatchFrames = 64;

using CallCounts = std::map<std::string, uint64_t>;

// The headset's counters are cleared first and copied out straight after the action, so the map
// holds the calls of this one batch and nothing from the batch before it.
template <class Action>
CallCounts CountCalls(Action action) {
    Sim::ResetCallCounts();
    action();
    CallCounts counts;
    for (const std::string& function : Sim::CalledFunctions()) {
        counts[function] = Sim::CallCount(function);
    }
    return counts;
}

// Returns the number of calls.
uint64_t RequireSameCalls(const CallCounts& library, const CallCounts& plain) {
    // Equality covers names and counts but not order: a function that only one side calls, or 64
    // calls against 128, stops the benchmark.
    if (library != plain) {
        throw std::runtime_error("The plain loop does not make the library's calls.\nLibrary: " +
                                 testing::PrintToString(library) + "\nPlain: " + testing::PrintToString(plain));
    }
    // The maps are equal by now, so either would give the same total.
    uint64_t total = 0;
    for (const auto& [function, count] : library) {
        total += count;
    }
    return total;
}

}  // namespace

void MeasureFrameCost(benchmark::State& state) {
    Scene scene(state.range());
    // The scene has to come first, because the plain frame borrows its live handles and copies the
    // last frame that it submitted.
    PlainFrame plainFrame;
    const auto libraryBatch = [&] {
        for (int frame = 0; frame < kBatchFrames; ++frame) {
            scene.RunFullFrame();
        }
    };
    const auto plainBatch = [&] {
        for (int frame = 0; frame < kBatchFrames; ++frame) {
            scene.RunForeignFrame(plainFrame);
        }
    };

    // They take turns, so that whatever else the machine does disturbs both alike.
    Samples library;
    Samples plain;
    uint64_t calls = 0;
    for ([[maybe_unused]] const auto iteration : state) {
        // The clock runs inside the count, so clearing and copying the counters stays out of the
        // measured duration.
        const CallCounts libraryCalls = CountCalls([&] { library.Time(libraryBatch); });
        const CallCounts plainCalls = CountCalls([&] { plain.Time(plainBatch); });
        calls = RequireSameCalls(libraryCalls, plainCalls);
    }
    scene.CheckHealth();
    // Each sample is a whole batch: a median of 640 microseconds over 64 frames is stored as 10
    // per frame.
    state.counters["library"] = library.Percentile(50) / kBatchFrames;
    state.counters["plain"] = plain.Percentile(50) / kBatchFrames;
    state.counters["calls"] = static_cast<double>(calls) / kBatchFrames;
}

void PrintFrameCost(std::FILE* out, const Figures& figures) {
    std::fprintf(out, "A frame by its layers (median, microseconds)\n");
    std::fprintf(out, "  layers  OpenXR calls  library    plain  difference  library, per added layer\n");
    const Figures::value_type* previous = nullptr;
    for (const auto& row : figures) {
        const auto& [layers, counters] = row;
        const double library = counters.at("library");
        const double plain = counters.at("plain");
        std::fprintf(out, "  %6d  %12.0f  %7.2f  %7.2f  %10.2f", static_cast<int>(layers), counters.at("calls").value,
                     library, plain, library - plain);
        // The map sorts its rows by layers, and the first has no smaller one to compare with. If
        // the library takes 10 microseconds with 1 layer and 16 with 4, the row for 4 shows 6 / 3
        // = 2.00.
        if (previous != nullptr) {
            const auto addedLayers = static_cast<double>(layers - previous->first);
            std::fprintf(out, "  %24.2f", (library - previous->second.at("library")) / addedLayers);
        }
        std::fprintf(out, "\n");
        previous = &row;
    }

    // Without a row for the full frame, the table stands alone and no ratio is printed.
    if (const auto full = figures.find(kFullFrameLayers); full != figures.end()) {
        const double library = full->second.at("library");
        const double plain = full->second.at("plain");
        std::fprintf(out, "\nfull frame: %.2f microseconds\nplain loop: %.2f microseconds\nframe ratio: %.2f\n",
                     library, plain, library / plain);
    }
}

}  // namespace Bench
