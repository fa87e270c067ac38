#pragma once

// The figure every benchmark here reports: how many times its floor one run
// of the measured work costs, both measured in the same run, so that a noisy
// shared machine slows both alike. The floor is another benchmark of the same
// program (a bare parse, a bare SQLite read …) or one 60 Hz frame.
//
//     int main(int argc, char** argv) {
//         benchmark::Initialize(&argc, argv);
//         RatioReporter reporter({{"Keystroke in the search / one frame", "BM_Keystroke", kFrame}});
//         benchmark::RunSpecifiedBenchmarks(&reporter);
//     }
//
// Each ratio is printed as one line "ratio<TAB>label<TAB>value<TAB>floor
// <TAB>p95" (the p95 column empty for a ratio without one), which
// scripts/bench collects into its table. A ratio that cannot be worked out
// (its work or its floor skipped with an error, or never run although no
// filter left it out) is printed "missing<TAB>label<TAB>why", and
// scripts/bench then fails naming it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <ostream>
#include <string>
#include <vector>

// Times gathered one by one, for the percentile a ratio reports beside the mean.
class Percentile {
public:
    void add(std::chrono::steady_clock::duration elapsed) {
        m_seconds.push_back(std::chrono::duration<double>(elapsed).count());
    }
    // The `fraction` percentile in seconds (0.95 for p95); 0 with no time.
    double seconds(double fraction) {
        if (m_seconds.empty())
            return 0.0;
        std::sort(m_seconds.begin(), m_seconds.end());
        return m_seconds[std::size_t(fraction * double(m_seconds.size() - 1))];
    }

private:
    std::vector<double> m_seconds;
};

// The floor of a work that must fit in one frame: 16.7 ms.
inline constexpr const char* kFrame = "frame";

struct BenchRatio {
    std::string label;
    std::string measured; // benchmark name, as registered; "name:counter" for a counter in seconds (a p95)
    std::string floor;    // benchmark name, or kFrame
    std::string p95 = {}; // the measured work's 95th percentile, as `measured` names it; "" for none
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<BenchRatio> ratios) : m_ratios(std::move(ratios)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration)
                continue;
            if (run.error_occurred) {
                m_errors[run.run_name.function_name] = run.error_message;
                m_errors[run.benchmark_name()] = run.error_message;
                continue;
            }
            // Seconds per iteration, whatever unit the benchmark prints in.
            const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            m_seconds[run.run_name.function_name] = seconds;
            m_seconds[run.benchmark_name()] = seconds;
            for (const auto& [counter, value] : run.counters)
                m_seconds[run.run_name.function_name + ':' + counter] = value.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        // With a filter, a ratio whose work was left out is no fault.
        const std::string filter = benchmark::GetBenchmarkFilter();
        const bool everything = filter.empty() || filter == "." || filter == "all";
        for (const BenchRatio& ratio : m_ratios) {
            const double floor = ratio.floor == kFrame ? 1.0 / 60.0 : seconds(ratio.floor);
            const double measured = seconds(ratio.measured);
            if (floor <= 0 || measured < 0) {
                const std::string why = !error(ratio.measured).empty() ? error(ratio.measured)
                                        : ratio.floor != kFrame && !error(ratio.floor).empty()
                                            ? "floor: " + error(ratio.floor)
                                            : everything ? std::string("never ran")
                                                         : std::string();
                if (!why.empty())
                    GetOutputStream() << "missing\t" << ratio.label << '\t' << why << '\n';
                continue;
            }
            GetOutputStream() << "ratio\t" << ratio.label << '\t' << measured / floor << '\t'
                              << (ratio.floor == kFrame ? std::string("16.7 ms frame") : ratio.floor) << '\t';
            if (!ratio.p95.empty() && seconds(ratio.p95) >= 0)
                GetOutputStream() << seconds(ratio.p95) / floor;
            GetOutputStream() << '\n';
        }
    }

private:
    double seconds(const std::string& name) const {
        const auto found = m_seconds.find(name);
        return found == m_seconds.end() ? -1 : found->second;
    }

    std::string error(const std::string& name) const {
        const auto found = m_errors.find(name.substr(0, name.find(':')));
        return found == m_errors.end() ? std::string() : found->second;
    }

    std::vector<BenchRatio> m_ratios;
    std::map<std::string, double> m_seconds;
    std::map<std::string, std::string> m_errors;
};
