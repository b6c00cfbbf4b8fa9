// A subreddit page of 100 posts loaded from the stand-in Reddit: the time until the loader
// hands over its first rows (sticky-post look-up, page request, parsing, row texts).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "listings/logic/loader.h"
#include "listings_seed.h"
#include "standin/client_config.h"
#include "standin/server.h"
#include "text/format.h"

namespace {

using Clock = std::chrono::steady_clock;

// The server is declared before the client, so it is built first and destroyed last: the client
// never outlives the server it talks to.
struct Fixture {
  standin::Server server;
  std::shared_ptr<reddit::Client> client;
  text::FormatSettings settings;

  // The world is seeded before the client exists, and the client's refresh token must come from
  // this same server.
  Fixture() {
    seed_bench_subreddit(server);
    client = std::make_shared<reddit::Client>(standin::standin_config(server),
                                              server.issue_refresh_token());
  }
};

// Stands in for the screen and only notes times. A failure is not recorded here; the benchmark
// notices a short page by its row count.
class TimingSink : public listings::LoadSink {
 public:
  Clock::time_point first_rows{}, finished_at{};
  size_t rows_seen = 0;
  bool current() override { return true; }
  void rows(std::vector<listings::PostRow> rows) override {
    // Rows may come in several batches, and only the first non-empty one fixes the time, because
    // rows_seen is above zero afterwards.
    if (rows_seen == 0) first_rows = Clock::now();
    rows_seen += rows.size();
  }
  void failed(std::exception_ptr) override {}
  void finished(int) override { finished_at = Clock::now(); }
  void flairs(std::vector<nlohmann::json>) override {}
};

void BM_FirstRowsOf100Posts(benchmark::State& state) {
  // Static because the library may call this function several times while it settles the iteration
  // count; the seeding is then done once.
  static Fixture f;
  listings::SubredditSource source(f.client, "bench");
  const listings::LoadJob job{
      .generation = 1,
      .request = source.listing("hot", std::nullopt, 100),
      .subreddit = "bench",
      .sticky_first = true,
      .comment_sort = "confidence",
      .format = [&](const reddit::Post& p) { return text::post_name(p, f.settings); },
  };
  double to_last = 0;
  for (auto _ : state) {
    TimingSink sink;
    const auto start = Clock::now();
    listings::load_page(job, sink);
    if (sink.rows_seen != 100) state.SkipWithError("the page did not bring 100 posts");
    state.SetIterationTime(std::chrono::duration<double>(sink.first_rows - start).count());
    to_last += std::chrono::duration<double>(sink.finished_at - start).count();
  }
  // kAvgIterations divides the sum by the iteration count: 10 iterations adding up to 2 s are
  // shown as 200 ms.
  state.counters["page_done_ms"] =
      benchmark::Counter(to_last * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FirstRowsOf100Posts)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
