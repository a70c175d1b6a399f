#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Prints the usual console report, then the ratio of each named pair of benchmarks (measured in one
// run, so on one machine in one state).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(std::vector<std::pair<std::string, std::string>> pairs)
      : m_pairs(std::move(pairs)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // With --benchmark_repetitions the median of the repetitions counts, else the one run.
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !m_medians.count(run.run_name.str()))
        m_times[run.run_name.str()] = run.GetAdjustedRealTime();
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        m_medians.insert(run.run_name.str());
        m_times[run.run_name.str()] = run.GetAdjustedRealTime();
      }
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& [subject, baseline] : m_pairs) {
      const auto s = m_times.find(subject);
      const auto b = m_times.find(baseline);
      if (s == m_times.end() || b == m_times.end() || b->second == 0) continue;
      std::printf("ratio %s / %s = %.2f\n", subject.c_str(), baseline.c_str(), s->second / b->second);
    }
  }

 private:
  std::vector<std::pair<std::string, std::string>> m_pairs;
  std::map<std::string, double> m_times;
  std::set<std::string> m_medians;
};

#define VELMORA_BENCHMARK_MAIN_WITH_RATIOS(...)   \
  int main(int argc, char** argv) {               \
    benchmark::Initialize(&argc, argv);           \
    RatioReporter reporter({__VA_ARGS__});        \
    benchmark::RunSpecifiedBenchmarks(&reporter); \
    benchmark::Shutdown();                        \
    return 0;                                     \
  }
