// Posts with 1,000, 10,000 and 50,000 comments (half at the top level, each with one reply)
// served by the stand-in Reddit, opened in a real wx application: the time from Enter to a
// selectable first comment row, how much the program's memory grows against the size of the
// comment JSON, for both comment trees; then holding Down through 1,000 rows of the
// self-voicing tree of the 10,000.
// Needs a display: run it under xvfb-run.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <wx/app.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "big_thread.h"
#include "app/mywin.h"
#include "comments/comment_tree.h"
#include "core/g.h"
#include "core/globals.h"
#include "core/key_press.h"
#include "gui_bench.h"
#include "platform/backends.h"
#include "platform/speech.h"
#include "reddit/api.h"
#include "standin/server.h"

namespace {

using gui_bench::Clock;
using gui_bench::pump;
using gui_bench::pump_until;

double since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Resident memory of the process, after returning what the allocator holds free.
double resident_bytes() {
  malloc_trim(0);
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE));
}
double heap_bytes() {
  malloc_trim(0);
  return double(mallinfo2().uordblks);
}

Mywin* window = nullptr;
struct BigPost {
  std::string id;
  size_t json_bytes = 0;
};
std::map<int, BigPost> big_posts;  // by their count of comments

void open_and_wait(const reddit::Thing& post) {
  window->post = post;
  window->view_thread(PostScreens::kToPostList);
  pump_until([] {
    return window->comments && window->comments->GetSelection().IsOk() &&
           window->comments->GetChildrenCount(window->root) > 0;
  });
}

void BM_EnterToFirstCommentRow(benchmark::State& state) {
  const BigPost& big = big_posts.at(static_cast<int>(state.range(0)));
  g.virtual_comment_tree = state.range(1) == 1;
  reddit::Thing post = reddit::info(*g.reddit, {"t3_" + big.id}).at(0);
  // Once before measuring: the first screen of a kind makes what every later one shares.
  open_and_wait(post);
  window->endpost();
  pump();
  double rss_growth = 0, heap_growth = 0, rows = 0;
  for (auto _ : state) {
    const double rss0 = resident_bytes(), heap0 = heap_bytes();
    const auto start = Clock::now();
    open_and_wait(post);
    state.SetIterationTime(since(start));
    rss_growth = resident_bytes() - rss0;
    heap_growth = heap_bytes() - heap0;
    rows = window->comments->GetChildrenCount(window->root);
    window->endpost();
    pump();
  }
  state.counters["json_MB"] = double(big.json_bytes) / 1e6;
  state.counters["top_rows"] = rows;
  state.counters["rss_growth_x_json"] = rss_growth / double(big.json_bytes);
  state.counters["heap_growth_x_json"] = heap_growth / double(big.json_bytes);
}
BENCHMARK(BM_EnterToFirstCommentRow)
    ->ArgNames({"comments", "self_voicing"})
    ->ArgsProduct({{1000, 10000, 50000}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Down held in the self-voicing tree: every key press moves, announces and interrupts.
void BM_HoldDownThrough1000Rows(benchmark::State& state) {
  g.virtual_comment_tree = true;
  open_and_wait(reddit::info(*g.reddit, {"t3_" + big_posts.at(10000).id}).at(0));
  wxWindow* tree = window->comments->GetWindow();
  tree->SetFocus();
  pump_until([&] { return focused_in(window, tree); });
  auto speech = std::make_shared<platform::RecordingSpeech>();
  platform::set_speech(speech);
  double slowest = 0;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      const auto key = Clock::now();
      press_real_key(window, GDK_KEY_Down, GdkModifierType(0));
      pump();
      slowest = std::max(slowest, since(key));
    }
  }
  size_t interrupting = 0;
  for (const auto& u : speech->utterances()) interrupting += u.interrupt;
  state.counters["slowest_key_ms"] = slowest * 1000;
  state.counters["announcements"] = double(speech->utterances().size());
  state.counters["interrupting"] = double(interrupting);
  state.SetItemsProcessed(state.iterations() * 1000);
  window->endpost();
  pump();
}
BENCHMARK(BM_HoldDownThrough1000Rows)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  const auto home = gui_bench::start(argv, "olvo-bench-post");
  if (home.empty()) return 1;

  standin::Server stand_in;
  for (int comments : {1000, 10000, 50000}) {
    BigThread thread = stand_in.with_world(
        [comments](standin::World& w) { return seed_big_thread(w, comments); });
    BigPost& big = big_posts[comments];
    big.id = thread.post;
    big.json_bytes = thread.reply.size();
    stand_in.fail("GET", "comments/" + big.id, {.status = 200, .body = std::move(thread.reply)});
  }
  g.reddit = std::make_shared<reddit::Client>(gui_bench::standin_config(stand_in),
                                              stand_in.issue_refresh_token());

  window = gui_bench::home_window();
  window->SetSize(1200, 900);
  pump();

  gui_bench::run_benchmarks(argc, argv);
  gui_bench::finish(window, home);
  return 0;
}
