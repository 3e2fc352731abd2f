// bench_support.h - what the display benchmarks share: a frame of random pixels, a reporter
// that keeps every repetition's time, and the default of five interleaved repetitions.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace bench_support {

// An 800x600 frame of random pixels, top byte 0, the same in every run.
inline const std::vector<std::uint32_t>& random_frame() {
    static const std::vector<std::uint32_t> pixels = [] {
        std::vector<std::uint32_t> p(800 * 600);
        std::mt19937 random(45);
        for (auto& v : p) v = static_cast<std::uint32_t>(random()) & 0x00FFFFFF;
        return p;
    }();
    return pixels;
}

// The console table, plus each benchmark's repetition times (per iteration) for the ratios.
class TimesReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                times[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    bool has(const std::string& name) const { return times.count(name) != 0; }
    double median(const std::string& name) const {
        auto v = times.at(name);
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
    std::map<std::string, std::vector<double>> times;
};

// Initialises Google Benchmark with five repetitions in random interleaving, so a slow spell of
// the machine touches every benchmark alike, unless the command line asks for repetitions.
inline void initialize(int argc, char** argv) {
    static std::string repetitions = "--benchmark_repetitions=5";
    static std::string interleave = "--benchmark_enable_random_interleaving=true";
    static std::string every_run = "--benchmark_report_aggregates_only=false";
    static std::vector<char*> args;
    args.assign(argv, argv + argc);
    bool asked = false;
    for (int i = 1; i < argc; ++i) asked = asked || std::strstr(argv[i], "repetitions") != nullptr;
    if (!asked) {
        args.push_back(repetitions.data());
        args.push_back(interleave.data());
        args.push_back(every_run.data());
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
}

}  // namespace bench_support
