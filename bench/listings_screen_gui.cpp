// The listing screen of a subreddit with 100 posts, opened against the stand-in Reddit in a real
// wx application: the time from the command that opens it to the first post rows in the list
// (building the screen, its title and widget look-ups, the worker's page, the rows handed over).
// Needs a display: run it under xvfb-run.
#include <benchmark/benchmark.h>
#include <wx/app.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/mywin.h"
#include "core/g.h"
#include "core/globals.h"
#include "core/ui/report_list.h"
#include "gui_bench.h"
#include "listings_seed.h"
#include "platform/backends.h"
#include "standin/server.h"

namespace {

using gui_bench::Clock;
using gui_bench::pump;
using gui_bench::pump_until;

standin::Server* server = nullptr;
Mywin* window = nullptr;

void BM_OpenSubredditWith100Posts(benchmark::State& state) {
  double to_page = 0;
  for (auto _ : state) {
    g.subr = std::make_shared<listings::SubredditSource>(g.reddit, "bench");
    window->homepanel->Hide();
    const auto start = Clock::now();
    window->browse_sub(ListingScreens::kBackToHome);
    if (!pump_until([] { return window->creddit && window->creddit->GetItemCount() > 1; })) {
      state.SkipWithError("no row arrived");
      break;
    }
    const auto first = Clock::now();
    pump_until([] { return window->creddit->GetItemCount() == 102; });
    to_page += std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(std::chrono::duration<double>(first - start).count());
    window->pre_thread({});
    pump();
  }
  state.counters["all_rows_ms"] =
      benchmark::Counter(to_page * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OpenSubredditWith100Posts)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const auto home = gui_bench::start(argv, "olvo-bench-listings");
  if (home.empty()) return 1;

  standin::Server stand_in;
  server = &stand_in;
  seed_bench_subreddit(stand_in);
  g.reddit = std::make_shared<reddit::Client>(gui_bench::standin_config(stand_in),
                                              stand_in.issue_refresh_token());
  g.limit = 100;
  g.sort_preference = SortPreference::pair("hot", std::nullopt);

  window = gui_bench::home_window();
  gui_bench::run_benchmarks(argc, argv);
  gui_bench::finish(window, home);
  return 0;
}
