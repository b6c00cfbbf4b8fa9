// Timing a piece of work against its anchor in the same run on a shared, noisy machine: the two
// run in alternating order, one right after the other, each timed in the thread's own CPU time
// (time spent waiting for a core is not counted), and the figure is the median of the pairs'
// ratios, which a few disturbed pairs cannot move.
#pragma once

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <string>
#include <vector>

namespace bench {

inline double thread_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

inline double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// Runs `work` and `anchor` once per iteration, reports the work's time as the iteration's time
// (register the benchmark with UseManualTime()) and sets the counters "<name>_ms",
// "anchor_ms" and "times_anchor" (medians).
template <typename Work, typename Anchor>
void paired(benchmark::State& state, const std::string& name, Work&& work, Anchor&& anchor) {
  std::vector<double> works, anchors, ratios;
  bool anchor_first = false;
  for (auto _ : state) {
    double w = 0, a = 0;
    for (int step = 0; step < 2; ++step) {
      const bool run_anchor = (step == 0) == anchor_first;
      const double start = thread_seconds();
      if (run_anchor) {
        anchor();
        a = thread_seconds() - start;
      } else {
        work();
        w = thread_seconds() - start;
      }
    }
    anchor_first = !anchor_first;
    state.SetIterationTime(w);
    works.push_back(w);
    anchors.push_back(a);
    if (a > 0) ratios.push_back(w / a);
  }
  state.counters[name + "_ms"] = median(works) * 1e3;
  state.counters["anchor_ms"] = median(anchors) * 1e3;
  state.counters["times_anchor"] = median(ratios);
}

}  // namespace bench
