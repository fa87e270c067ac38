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
// <TAB>p95<TAB>goal" (the p95 and goal columns empty for a ratio without
// one), which scripts/bench collects into its table with a verdict: met when
// the p95, or the mean without one, is within the goal. A floor may be a sum
// of benchmarks ("BM_A+BM_B"). A ratio that cannot be worked out
// (its work or its floor skipped with an error, or never run although no
// filter left it out) is printed "missing<TAB>label<TAB>why", and
// scripts/bench then fails naming it.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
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
    // The `fraction` percentile in seconds (0.95 for p95), by nearest rank: the
    // smallest time that `fraction` of the times do not exceed, so a sample of
    // fewer than twenty reports its slowest, never one under the mean; 0 with no
    // time. Benchmarks that report a p95 take enough samples for it to mean one.
    double seconds(double fraction) {
        if (m_seconds.empty())
            return 0.0;
        std::sort(m_seconds.begin(), m_seconds.end());
        const auto rank = std::size_t(std::ceil(fraction * double(m_seconds.size())));
        return m_seconds[std::clamp<std::size_t>(rank, 1, m_seconds.size()) - 1];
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
    double goal = 0;      // the most the ratio may be; 0 for a figure without a goal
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
            const double seconds =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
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
            const double floor = ratio.floor == kFrame ? 1.0 / 60.0 : sum(ratio.floor);
            const double measured = seconds(ratio.measured);
            if (floor <= 0 || measured < 0) {
                const std::string why = !error(ratio.measured).empty() ? error(ratio.measured)
                                        : ratio.floor != kFrame && !floorError(ratio.floor).empty()
                                            ? "floor: " + floorError(ratio.floor)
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
            GetOutputStream() << '\t';
            if (ratio.goal > 0)
                GetOutputStream() << ratio.goal;
            GetOutputStream() << '\n';
        }
    }

private:
    // The floor's parts added up; -1 when one of them is missing.
    double sum(const std::string& names) const {
        double total = 0;
        for (const std::string& name : parts(names)) {
            const double part = seconds(name);
            if (part < 0)
                return -1;
            total += part;
        }
        return total;
    }

    std::string floorError(const std::string& names) const {
        for (const std::string& name : parts(names))
            if (!error(name).empty())
                return error(name);
        return {};
    }

    static std::vector<std::string> parts(const std::string& names) {
        std::vector<std::string> out;
        std::string::size_type from = 0;
        for (std::string::size_type plus; (plus = names.find('+', from)) != std::string::npos;
             from = plus + 1)
            out.push_back(names.substr(from, plus - from));
        out.push_back(names.substr(from));
        return out;
    }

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
