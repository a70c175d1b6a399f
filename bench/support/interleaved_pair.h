#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

// Runs the two sides of a comparison by turns, A B B A A B …, so that both meet the same state of
// a shared machine (its load, its caches, its clock) and their ratio means what it says. Each side
// returns its time in seconds, or nothing when it failed. The iteration time is the subject's; the
// counters are both sides' medians in milliseconds and the ratio of the medians.
inline void runInterleaved(benchmark::State& state, const std::function<std::optional<double>()>& subject,
                           const std::function<std::optional<double>()>& baseline) {
  std::vector<double> subjects;
  std::vector<double> baselines;
  bool subjectFirst = true;
  for (auto _ : state) {
    std::optional<double> s;
    std::optional<double> b;
    if (subjectFirst) {
      s = subject();
      b = baseline();
    } else {
      b = baseline();
      s = subject();
    }
    subjectFirst = !subjectFirst;
    if (!s || !b) {
      state.SkipWithError(!s ? "the subject failed" : "the baseline failed");
      return;
    }
    subjects.push_back(*s);
    baselines.push_back(*b);
    state.SetIterationTime(*s);
  }
  const auto median = [](std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  };
  if (subjects.empty()) return;
  const double subjectMedian = median(subjects);
  const double baselineMedian = median(baselines);
  state.counters["subject_ms"] = subjectMedian * 1e3;
  state.counters["baseline_ms"] = baselineMedian * 1e3;
  state.counters["ratio"] = baselineMedian > 0 ? subjectMedian / baselineMedian : 0;
}
