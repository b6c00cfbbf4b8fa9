// The "Stream." list taking one worker cycle's 100 stream boxes while it already shows 5,000
// rows: the GUI-thread time of handle_stream, and in the same run the time of appending the
// same 100 rows to the list (ReportList::Append), the floor any insertion has to pay.
// Needs a display: run it under xvfb-run.
#include <benchmark/benchmark.h>
#include <wx/app.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/mywin.h"
#include "core/g.h"
#include "core/globals.h"
#include "core/ui/report_list.h"
#include "gui_bench.h"
#include "reddit/thing.h"
#include "standin/server.h"

namespace {

using gui_bench::Clock;
using gui_bench::pump;

constexpr int kRows = 5000;
constexpr int kBoxes = 100;

Mywin* window = nullptr;
std::vector<StreamBox> rows;   // the 5,000 rows already listed, oldest first
std::vector<StreamBox> batch;  // the 100 new boxes, newer than every row

// Posts of the stand-in's world as stream boxes: `count` new posts, their row texts as the
// feed handler makes them.
std::vector<StreamBox> world_posts(standin::Server& server, int count) {
  return server.with_world([&](standin::World& w) {
    std::vector<StreamBox> out;
    for (int i = 0; i < count; ++i) {
      const std::string id = w.add_post({{"subreddit", "Blind"}});
      reddit::Thing post(w.thing("t3_" + id));
      out.push_back({"Blind, " + post.str("title") + " by " + post.str("author"), post, 1,
                     post.created_utc()});
    }
    return out;
  });
}

// Back to the 5,000 rows, untimed.
void trim() {
  const long extra = window->stream->GetItemCount() - kRows;
  for (long i = 0; i < extra; ++i) {
    // Newest on top puts the batch first; at the bottom otherwise.
    const long at = g.streamorder == 0 ? 0 : window->stream->GetItemCount() - 1;
    window->stream->DeleteItem(at);
  }
  if (g.streamorder == 0) {
    g.savedsubs.erase(g.savedsubs.begin(), g.savedsubs.begin() + (g.savedsubs.size() - kRows));
  } else {
    g.savedsubs.resize(kRows);
  }
}

void BM_HandleStream100Into5000(benchmark::State& state) {
  g.streamorder = static_cast<int>(state.range(0));
  // The rows in list order for this stream order.
  g.savedsubs.clear();
  window->stream->DeleteAllItems();
  for (const auto& box : rows) boxes.append(box);
  window->handle_stream();
  pump();

  double handle_s = 0, append_s = 0;
  for (auto _ : state) {
    for (const auto& box : batch) boxes.append(box);
    const auto start = Clock::now();
    window->handle_stream();
    const auto handled = Clock::now();
    handle_s += std::chrono::duration<double>(handled - start).count();
    state.SetIterationTime(std::chrono::duration<double>(handled - start).count());
    trim();

    const auto append_start = Clock::now();
    for (const auto& box : batch) window->stream->Append(wxString::FromUTF8(box.text));
    append_s += std::chrono::duration<double>(Clock::now() - append_start).count();
    for (int i = 0; i < kBoxes; ++i) window->stream->DeleteItem(window->stream->GetItemCount() - 1);
    pump();
  }
  state.counters["handle_stream_ms"] =
      benchmark::Counter(handle_s * 1000, benchmark::Counter::kAvgIterations);
  state.counters["append_ms"] =
      benchmark::Counter(append_s * 1000, benchmark::Counter::kAvgIterations);
  state.counters["ratio"] = append_s > 0 ? handle_s / append_s : 0;
}
// 1: newest at the bottom (the default), 0: newest on top.
BENCHMARK(BM_HandleStream100Into5000)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const auto home = gui_bench::start(argv, "olvo-bench-home-stream");
  if (home.empty()) return 1;

  standin::Server stand_in;
  rows = world_posts(stand_in, kRows);
  batch = world_posts(stand_in, kBoxes);
  g.speaksome = 0;

  window = gui_bench::home_window();
  gui_bench::run_benchmarks(argc, argv);

  boxes.clear();
  g.savedsubs.clear();
  gui_bench::finish(window, home);
  return 0;
}
