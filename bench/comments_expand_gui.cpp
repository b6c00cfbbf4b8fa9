// Alt+slash on a comment whose branch holds 5,000 comments (50 replies, each with 99 of its
// own), in both comment trees: the time from the key to every row of the branch inserted and
// open. Needs a display: run it with scripts/bench.
#include <benchmark/benchmark.h>
#include <wx/app.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/mywin.h"
#include "comments/comment_tree.h"
#include "core/g.h"
#include "core/globals.h"
#include "core/key_press.h"
#include "gui_bench.h"
#include "reddit/api.h"
#include "standin/server.h"

namespace {

using gui_bench::Clock;
using gui_bench::pump;
using gui_bench::pump_until;
using nlohmann::json;

// 50 replies and 50 * 99 = 4,950 comments below them make the 5,000 rows under the top comment.
constexpr int kReplies = 50;
constexpr int kRepliesOfEach = 99;

Mywin* window = nullptr;
// Set by seed_branch; main() and the benchmark build their paths and ids from it, so the seeding
// has to come first.
std::string post_id;

json listing(json children) {
  return {
      {"kind", "Listing"},
      {"data", {{"modhash", ""}, {"children", children}, {"after", nullptr}, {"before", nullptr}}}};
}

// The comment page of a post with one top-level comment over the whole branch.
std::string seed_branch(standin::World& w) {
  w.add_subreddit({{"display_name", "bench"}, {"title", "Benchmarks"}});
  post_id = w.add_post({{"subreddit", "bench"},
                        {"title", "One branch of 5,000 comments"},
                        {"selftext", "Generated for opening a whole branch."},
                        {"author", "thread_starter"}});
  // Adds the comment to the world, then returns its JSON with the depth filled in. The replies are
  // left for the caller to attach.
  auto comment = [&](const std::string& parent, int n, int depth) {
    std::string id = w.add_comment(
        parent, {{"author", "amber_owl"},
                 {"body", "Comment number " + std::to_string(n) + " has something to say."}});
    json c = w.thing("t1_" + id);
    c["data"]["depth"] = depth;
    return c;
  };
  // Numbers run in reading order: the top comment is 0, the first reply 1, its own replies 2 to
  // 100, the second reply 101.
  int n = 0;
  json top = comment("t3_" + post_id, n++, 0);
  json level = json::array();
  for (int i = 0; i < kReplies; ++i) {
    json reply = comment(top["data"]["name"].get<std::string>(), n++, 1);
    json below = json::array();
    for (int j = 0; j < kRepliesOfEach; ++j)
      below.push_back(comment(reply["data"]["name"].get<std::string>(), n++, 2));
    // The page is built from the inside out: push_back copies the reply, so its listing must be
    // attached before it joins the level above.
    reply["data"]["replies"] = listing(below);
    level.push_back(reply);
  }
  top["data"]["replies"] = listing(level);
  return json::array({w.listing({"t3_" + post_id}, "", 1), listing(json::array({top}))}).dump();
}

// Counts every descendant but not the item itself, so the whole branch gives 5,000.
size_t rows_below(CommentTree& tree, const wxDataViewItem& item) {
  size_t count = 0;
  for (const auto& child : tree.GetChildren(item)) count += 1 + rows_below(tree, child);
  return count;
}

// The argument picks the tree, and is applied before view_thread opens the screen. Each iteration
// opens the post anew, so that no run starts with the branch already opened by the one before.
void BM_AltSlashOpensTheBranch(benchmark::State& state) {
  g.virtual_comment_tree = state.range(0) == 1;
  const reddit::Thing post = reddit::info(*g.reddit, {"t3_" + post_id}).at(0);
  size_t rows = 0;
  for (auto _ : state) {
    window->post = post;
    window->view_thread(PostScreens::kToPostList);
    pump_until([] { return window->comments && window->comments->GetSelection().IsOk(); });
    CommentTree& tree = *window->comments;
    // Taken before the key is pressed, as the root for counting the rows afterwards. The post has
    // a single top-level comment, so its branch is the whole thread.
    const wxDataViewItem top = tree.GetSelection();
    tree.GetWindow()->SetFocus();
    // The key press goes through the window system to whatever has the focus, and the focus may
    // arrive only after some events have run. This wait stays outside the measured time.
    pump_until([&] { return focused_in(window, tree.GetWindow()); });
    const auto start = Clock::now();
    press_real_key(window, GDK_KEY_slash, GDK_MOD1_MASK);
    // The clock stops after one pump, so work the key leaves in the event queue is timed too,
    // while the counting and closing below are not.
    pump();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    rows = rows_below(tree, top);
    // Ends the screen before the next iteration; `tree` must not be used from here on.
    window->endpost();
    pump();
  }
  state.counters["rows_opened"] = double(rows);
}
BENCHMARK(BM_AltSlashOpensTheBranch)
    ->ArgNames({"self_voicing"})
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  const auto home = gui_bench::start(argv, "olvo-bench-expand");
  if (home.empty()) return 1;
  standin::Server stand_in;
  std::string page = stand_in.with_world([](standin::World& w) { return seed_branch(w); });
  // Given status 200, this call sets up the prepared page as the answer for the post's comments.
  // The path needs post_id, which the seeding above has just set.
  stand_in.fail("GET", "comments/" + post_id, {.status = 200, .body = std::move(page)});
  g.reddit = std::make_shared<reddit::Client>(gui_bench::standin_config(stand_in),
                                              stand_in.issue_refresh_token());
  window = gui_bench::home_window();
  window->SetSize(1200, 900);
  pump();

  gui_bench::run_benchmarks(argc, argv);
  gui_bench::finish(window, home);
  return 0;
}
