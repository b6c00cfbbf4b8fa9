// Enter on a more-comments row that stands for 1,000 comments (500 replies of one comment, each
// of the first 100 with five replies of its own), in both comment trees: the time from the key
// to the rows in the tree and the count spoken, against CommentForest::expand alone on the same
// row in the same run (its requests to the stand-in included in both). Needs a display: run it
// with scripts/bench.
#include <benchmark/benchmark.h>
#include <wx/app.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/mywin.h"
#include "comments/comment_tree.h"
#include "comments/logic/comment_thread.h"
#include "core/g.h"
#include "core/globals.h"
#include "core/key_press.h"
#include "gui_bench.h"
#include "platform/speech.h"
#include "reddit/api.h"
#include "standin/server.h"

namespace {

using gui_bench::Clock;
using gui_bench::pump;
using gui_bench::pump_until;
using nlohmann::json;

// Together these make the 1,000 ids of the row. The deeper replies go five to a parent, so kDeeper
// may be at most 5 * kDirect, or the parent index in seed runs past the end.
constexpr int kDirect = 500;
constexpr int kDeeper = 500;
constexpr const char* kSort = "confidence";

Mywin* window = nullptr;
std::string post_id;
std::string page;  // the post's comment page: one comment, whose replies are one "more" row
std::shared_ptr<platform::RecordingSpeech> speech;
// Stays 0 when a benchmark filter leaves BM_ExpandAlone out.
double expand_alone_s = 0;  // the mean of BM_ExpandAlone, for the ratio

// Wraps the children in Reddit's listing envelope. Both cursors are null, so the listing stands as
// a single page.
json listing(json children) {
  return {
      {"kind", "Listing"},
      {"data", {{"modhash", ""}, {"children", children}, {"after", nullptr}, {"before", nullptr}}}};
}

// Fills post_id as a side effect and returns the text of the comment page, which is why it has to
// run before anything uses either.
std::string seed(standin::World& w) {
  w.add_subreddit({{"display_name", "bench"}, {"title", "Benchmarks"}});
  post_id = w.add_post({{"subreddit", "bench"},
                        {"title", "One comment and 1,000 more"},
                        {"selftext", "Generated for fetching more comments."},
                        {"author", "thread_starter"}});
  const std::string top = w.add_comment("t3_" + post_id, {{"author", "amber_owl"},
                                                          {"body", "The comment on top."}});
  // ids collects every reply for the "more" row, while direct keeps only the first level, to serve
  // as parents below.
  std::vector<std::string> ids, direct;
  for (int i = 0; i < kDirect; ++i) {
    direct.push_back(w.add_comment(
        "t1_" + top, {{"author", "basil_fox"},
                      {"body", "Reply number " + std::to_string(i) + " has a thing to say."}}));
    ids.push_back(direct.back());
  }
  // Integer division picks the parent: i from 0 to 4 gives reply 0, and i = 499 gives reply 99, so
  // replies 100 to 499 have no children.
  for (int i = 0; i < kDeeper; ++i)
    ids.push_back(w.add_comment("t1_" + direct[static_cast<size_t>(i / 5)],
                                {{"author", "cedar_wren"},
                                 {"body", "Deeper reply number " + std::to_string(i) + "."}}));
  // The comment's real replies are replaced by one "more" entry at depth 1 that names all 1,000
  // ids, so the page opens with everything still to be fetched.
  json comment = w.thing("t1_" + top);
  comment["data"]["depth"] = 0;
  comment["data"]["replies"] = listing(json::array({{{"kind", "more"},
                                                     {"data",
                                                      {{"count", ids.size()},
                                                       {"name", "t1_" + ids.front()},
                                                       {"id", ids.front()},
                                                       {"parent_id", "t1_" + top},
                                                       {"depth", 1},
                                                       {"children", ids}}}}}));
  // A comment page is an array of two listings: the post first, then its comments.
  return json::array({w.listing({"t3_" + post_id}, "", 1), listing(json::array({comment}))})
      .dump();
}

// The thread is parsed again in each iteration, outside the measured span, so that expand always
// meets a row that has not been expanded yet.
void BM_ExpandAlone(benchmark::State& state) {
  size_t placed = 0;
  double total = 0;
  for (auto _ : state) {
    auto thread = comments::CommentThread::from_text(page);
    const reddit::NodePtr top = thread->top_level().front();
    const reddit::NodePtr more = thread->replies(top).front();
    thread->read(more);
    const auto start = Clock::now();
    placed = thread->forest().expand(*g.reddit, more, kSort).size();
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(took);
    total += took;
  }
  // Kept as a mean per iteration in seconds, the same unit and scale that BM_EnterOnTheRow divides
  // by it.
  expand_alone_s = total / static_cast<double>(state.iterations());
  state.counters["placed"] = double(placed);
}
// Registered ahead of BM_EnterOnTheRow because the library runs benchmarks in registration order,
// and the ratio there needs this result.
BENCHMARK(BM_ExpandAlone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Searches everything recorded since the last clear(), so it tells one iteration from the next
// only if the record was cleared in between.
bool count_spoken() {
  for (const auto& text : speech->texts())
    if (text.find("comments retrieved.") != std::string::npos) return true;
  return false;
}

// The argument picks the tree: 0 turns g.virtual_comment_tree off and 1 turns it on, before
// view_thread opens the thread.
void BM_EnterOnTheRow(benchmark::State& state) {
  g.virtual_comment_tree = state.range(0) == 1;
  const reddit::Thing post = reddit::info(*g.reddit, {"t3_" + post_id}).at(0);
  double total = 0;
  size_t rows = 0;
  for (auto _ : state) {
    window->post = post;
    window->view_thread(PostScreens::kToPostList);
    pump_until([] { return window->comments && window->comments->GetSelection().IsOk(); });
    CommentTree& tree = *window->comments;
    const wxDataViewItem top = tree.GetSelection();
    // The top comment has to be open before its first child, the more-comments row, can be
    // selected.
    tree.Expand(top);
    pump();
    const wxDataViewItem more = tree.GetChildren(top).front();
    tree.SelectItem(more);
    tree.GetWindow()->SetFocus();
    // The key press is meant for the tree, so the focus must have arrived there before the clock
    // starts.
    pump_until([&] { return focused_in(window, tree.GetWindow()); });
    // Without this, the count spoken in an earlier iteration would satisfy count_spoken at once
    // and the time would be far too short.
    speech->clear();
    const auto start = Clock::now();
    press_real_key(window, GDK_KEY_Return, GdkModifierType(0));
    pump_until(count_spoken);
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(took);
    total += took;
    // Only the rows directly under the top comment are counted; the deeper replies sit one level
    // further down.
    rows = tree.GetChildren(top).size();
    window->endpost();
    pump();
  }
  state.counters["rows"] = double(rows);
  // Both sides are means per iteration: 3 s over 5 iterations is 0.6 s, and against 0.4 s for
  // expand alone the ratio is 1.5.
  if (expand_alone_s > 0)
    state.counters["ratio_to_expand"] = total / static_cast<double>(state.iterations()) /
                                        expand_alone_s;
}
BENCHMARK(BM_EnterOnTheRow)
    ->ArgNames({"self_voicing"})
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  const auto home = gui_bench::start(argv, "olvo-bench-more");
  if (home.empty()) return 1;
  // The recorder is shared: the platform speaks into it and count_spoken reads the texts back.
  speech = std::make_shared<platform::RecordingSpeech>();
  platform::set_speech(speech);
  standin::Server stand_in;
  page = stand_in.with_world([](standin::World& w) { return seed(w); });
  // The path needs post_id, which seed has just set. With status 200 this is an ordinary answer
  // that carries the prepared page, so the window's thread starts with the single "more" row.
  stand_in.fail("GET", "comments/" + post_id, {.status = 200, .body = page});
  g.reddit = std::make_shared<reddit::Client>(gui_bench::standin_config(stand_in),
                                              stand_in.issue_refresh_token());
  window = gui_bench::home_window();
  window->SetSize(1200, 900);
  pump();

  gui_bench::run_benchmarks(argc, argv);
  gui_bench::finish(window, home);
  return 0;
}
