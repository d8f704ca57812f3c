// The three benchmarks. Each leaves its figures in counters, and has a function that prints them as a table.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace Bench {

// A benchmark's counters by its number of layers.
using Figures = std::map<int64_t, benchmark::UserCounters>;

// An eye layer and three quads.
inline constexpr int64_t kFullFrameLayers = 4;

// An iteration is a batch of the library's frames and then a batch of plain ones.
void MeasureFrameCost(benchmark::State& state);
void PrintFrameCost(std::FILE* out, const Figures& figures);

// An iteration is a session whose frames use every operation with a budget.
void MeasureBudgets(benchmark::State& state);
void PrintBudgets(std::FILE* out, const Figures& figures);

// An iteration is a full frame.
void MeasureMemory(benchmark::State& state);
void PrintMemory(std::FILE* out, const Figures& figures);

// Durations in microseconds, by the wall clock.
class Samples {
public:
    template <class Action>
    void Time(Action action) {
        const auto start = std::chrono::steady_clock::now();
        action();
        Add(std::chrono::steady_clock::now() - start);
    }

    void Add(std::chrono::duration<double, std::micro> duration) { m_values.push_back(duration.count()); }

    void Append(const Samples& other) { m_values.insert(m_values.end(), other.m_values.begin(), other.m_values.end()); }

    // Given another run of the same actions, keeps the shorter duration of each.
    void KeepShorter(const Samples& other) {
        m_values.resize(other.m_values.size(), std::numeric_limits<double>::infinity());
        std::transform(m_values.begin(), m_values.end(), other.m_values.begin(), m_values.begin(),
                       [](double a, double b) { return std::min(a, b); });
    }

    double Percentile(size_t percent) const {
        std::vector<double> sorted = m_values;
        std::sort(sorted.begin(), sorted.end());
        return sorted.at(sorted.size() * percent / 100);
    }

private:
    std::vector<double> m_values;
};

}  // namespace Bench
