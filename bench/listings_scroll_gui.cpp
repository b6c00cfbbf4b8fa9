// Scrolling mode on a post list in a real wx application: the GUI-thread time of one selection
// of a post whose text is 20 KB (the selection's sounds, finding the post, rendering its text,
// scheduling the speech and the speech itself), beside the time of rendering that text alone
// (get_post_text) in the same run. The counter "ratio" is the first over the second.
// Needs a display: run it with scripts/bench listings_scroll_gui.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/timer.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/mywin.h"
#include "core/g.h"
#include "core/globals.h"
#include "core/ui/gtk_state.h"
#include "core/ui/report_list.h"
#include "gui_bench.h"
#include "standin/server.h"

namespace {

using gui_bench::Clock;
using gui_bench::pump;
using gui_bench::pump_until;

Mywin* window = nullptr;

// About 20 KB of markdown with the parts a post's text holds: paragraphs, emphasis, links,
// lists and quotes.
std::string long_text() {
  std::string text;
  for (int i = 1; text.size() < 20 * 1024; ++i) {
    text += "Paragraph " + std::to_string(i) +
            ": Orca reads the **wrong line** after the update, see "
            "[the bug report](https://example.com/bug/" +
            std::to_string(i) + ") and *the notes* below.\n\n";
    if (i % 5 == 0) text += "> A quoted reply about screen readers.\n\n- one\n- two\n\n";
  }
  return text;
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_ScrollingSelectionOf20KBPost(benchmark::State& state) {
  ui::ReportList* list = window->creddit;
  wxListEvent selected(wxEVT_LIST_ITEM_SELECTED, list->GetId());
  selected.SetEventObject(list);
  selected.m_itemIndex = 0;
  auto select = [&] {
    list->HandleWindowEvent(selected);
    // The pending speech, fired at once rather than 50 ms later.
    window->scroll_timer->Stop();
    window->scroll_timer->Notify();
  };
  select();  // the signed-in user's name is asked of Reddit once
  double selection = 0, rendering = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    select();
    const double one = seconds_since(start);
    selection += one;
    state.SetIterationTime(one);
    start = Clock::now();
    benchmark::DoNotOptimize(window->get_post_text(g.subrc[0]));
    rendering += seconds_since(start);
  }
  state.counters["get_post_text_ms"] =
      benchmark::Counter(rendering * 1000, benchmark::Counter::kAvgIterations);
  state.counters["ratio"] = rendering > 0 ? selection / rendering : 0;
}
BENCHMARK(BM_ScrollingSelectionOf20KBPost)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const auto home = gui_bench::start(argv, "olvo-bench-scroll");
  if (home.empty()) return 1;

  standin::Server stand_in;
  stand_in.with_world([](standin::World& w) {
    w.add_subreddit({{"display_name", "bench"}});
    return w.add_post({{"subreddit", "bench"},
                       {"title", "A long report"},
                       {"author", "friendly_fern"},
                       {"selftext", long_text()},
                       {"num_comments", 12}});
  });
  g.reddit = std::make_shared<reddit::Client>(gui_bench::standin_config(stand_in),
                                              stand_in.issue_refresh_token());
  g.doomscroll = true;

  window = gui_bench::home_window();
  window->Show();
  pump();
  window->homepanel->Hide();
  g.subr = std::make_shared<listings::SubredditSource>(g.reddit, "bench");
  window->browse_sub(ListingScreens::kBackToHome);
  const bool ready = pump_until([] {
    return window->creddit && window->creddit->GetItemCount() == 3 &&
           (window->creddit->SetFocus(), ui::has_focus(window->creddit));
  });
  if (ready) gui_bench::run_benchmarks(argc, argv);
  gui_bench::finish(window, home);
  return ready ? 0 : 1;
}
