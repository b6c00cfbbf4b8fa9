// The program's resident memory on its home screen, signed in to the stand-in Reddit, without
// and with the web service (service_root) configured, against a bare wx frame holding one list
// (bench_bare_frame_app) under the same accessibility bus, each started in turn in the same run;
// with how many shared libraries each has loaded. Needs a display and the accessibility bus:
// run it through scripts/bench.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "spawned_program.h"

namespace {

// Long enough for the home screen's first loads and the start-up sound to be over.
constexpr double kSettleSeconds = 15;

struct Sample {
  double rss_mb = -1;
  int libraries = 0;
};

Sample sample(pid_t pid) {
  return {spawned::rollup_mb(pid, "Rss"), spawned::libraries_loaded(pid)};
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? -1 : v[v.size() / 2];
}

void BM_ResidentAtHomeAgainstABareFrame(benchmark::State& state) {
  standin::Server server;
  const auto plain = spawned::make_work_folder(server, "olvo-bench-memory");
  // Nothing listens there: the service is only configured, as start-up sees it.
  const auto with_service =
      spawned::make_work_folder(server, "olvo-bench-memory-service", "http://127.0.0.1:9");
  std::vector<double> anchor, program, service;
  int anchor_libraries = 0, program_libraries = 0, service_libraries = 0;
  for (auto _ : state) {
    const pid_t bare = spawned::start(spawned::bare_frame(), plain);
    std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSeconds));
    const Sample a = sample(bare);
    spawned::stop(bare);
    anchor.push_back(a.rss_mb);
    anchor_libraries = a.libraries;

    for (const auto* work : {&plain, &with_service}) {
      server.clear_requests();
      const pid_t olvo = spawned::start(spawned::program(), *work);
      if (!spawned::wait_for_home(server)) {
        spawned::stop(olvo);
        state.SkipWithError("the program did not reach its home screen");
        return;
      }
      std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSeconds));
      const Sample s = sample(olvo);
      spawned::stop(olvo);
      (work == &plain ? program : service).push_back(s.rss_mb);
      (work == &plain ? program_libraries : service_libraries) = s.libraries;
    }
    state.SetIterationTime(3 * kSettleSeconds);
  }
  state.counters["anchor_MB"] = median(anchor);
  state.counters["home_MB"] = median(program);
  state.counters["home_service_MB"] = median(service);
  state.counters["home_x_anchor"] = median(program) / median(anchor);
  state.counters["home_service_x_anchor"] = median(service) / median(anchor);
  state.counters["anchor_libs"] = anchor_libraries;
  state.counters["home_libs"] = program_libraries;
  state.counters["home_service_libs"] = service_libraries;
  std::filesystem::remove_all(plain);
  std::filesystem::remove_all(with_service);
}
BENCHMARK(BM_ResidentAtHomeAgainstABareFrame)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
