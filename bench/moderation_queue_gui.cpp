// The moderator screen's queue of 100 comments against the stand-in Reddit in a real wx
// application: from selecting "Queue." to its rows in the items list (the listing and one read
// of each comment's post, 101 requests), set against the same 101 requests made by the client
// alone in the same run. The screen may take at most 1.3 times as long ("ratio").
// Needs a display: run it with scripts/bench moderation_queue_gui.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "app/mywin.h"
#include "core/g.h"
#include "core/logic/sources.h"
#include "core/ui/report_list.h"
#include "gui_bench.h"
#include "reddit/listing.h"
#include "reddit/moderation.h"
#include "standin/server.h"

namespace {

using gui_bench::Clock;
using gui_bench::pump;
using gui_bench::pump_until;

constexpr int kComments = 100;
constexpr int kPosts = 10;
Mywin* window = nullptr;

// r/benchmod, moderated by the stand-in's user: ten posts, and a queue of 100 comments on them.
void seed(standin::World& w) {
  nlohmann::json posts = nlohmann::json::array(), comments = nlohmann::json::array(),
                 queue = nlohmann::json::array();
  for (int p = 0; p < kPosts; ++p)
    posts.push_back({{"id", "bp" + std::to_string(p)},
                     {"title", "Queued post " + std::to_string(p)},
                     {"created_utc", 1600000000 + p}});
  for (int c = 0; c < kComments; ++c) {
    const std::string id = "bc" + std::to_string(c);
    comments.push_back({{"id", id},
                        {"parent", "t3_bp" + std::to_string(c % kPosts)},
                        {"body", "Comment " + std::to_string(c)},
                        {"created_utc", 1600001000 + c}});
    queue.push_back("t1_" + id);
  }
  w.set_moderation("benchmod", {{"posts", posts}, {"comments", comments}, {"modqueue", queue}});
}

double since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The same requests as the screen's, by the client alone: the listing, then each comment's post.
double client_alone() {
  const auto start = Clock::now();
  for (const reddit::Thing& item : reddit::mod_listing(*g.reddit, "benchmod", "modqueue")) {
    std::string post = item.str("link_id").substr(3);
    reddit::parse_listing(g.reddit->get_doc(reddit::path("comments", post)));
  }
  return since(start);
}

// What selecting a row of "Categories." runs.
void select_category(const char* text) {
  window->change_mod_view(text);
  pump();
}

void BM_QueueOf100Comments(benchmark::State& state) {
  double screen_s = 0, client_s = 0;
  for (auto _ : state) {
    select_category("Rules");
    pump_until([] { return window->modrows.category() == moderation::Category::Rules; });
    const auto start = Clock::now();
    select_category("Queue.");
    if (!pump_until([] { return window->modrows.category() == moderation::Category::Queue; }, 60) ||
        window->moditems->GetItemCount() != kComments) {
      state.SkipWithError("the queue's rows did not come");
      break;
    }
    const double screen = since(start);
    screen_s += screen;
    client_s += client_alone();
    state.SetIterationTime(screen);
  }
  state.counters["client_alone_ms"] =
      benchmark::Counter(client_s * 1000, benchmark::Counter::kAvgIterations);
  state.counters["ratio"] = client_s > 0 ? screen_s / client_s : 0;
  state.counters["limit"] = 1.3;
}
BENCHMARK(BM_QueueOf100Comments)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  const auto home = gui_bench::start(argv, "olvo-bench-moderation");
  if (home.empty()) return 1;
  standin::Server stand_in;
  stand_in.with_world([](standin::World& w) {
    seed(w);
    return 0;
  });
  g.reddit = std::make_shared<reddit::Client>(gui_bench::standin_config(stand_in),
                                              stand_in.issue_refresh_token());
  window = gui_bench::home_window();
  g.subr = std::make_shared<listings::SubredditSource>(g.reddit, "benchmod");
  window->homepanel->Hide();
  window->mod_inbox();
  pump_until([] { return window->modrows.category() == moderation::Category::Conversations; });
  client_alone();  // the connection and the token, before anything is timed

  gui_bench::run_benchmarks(argc, argv);
  gui_bench::finish(window, home);
  return 0;
}
