// A thread of 10,000 comments (5,000 at the top level, each with one reply): from the reply's
// text to the rows of the top level, and the memory the parsed thread keeps.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <nlohmann/json.hpp>
#include <string>

#include "comments/logic/comment_rows.h"
#include "comments/logic/comment_thread.h"
#include "reddit/document.h"

namespace {

using nlohmann::json;

// One comment with the fields Reddit (and the stand-in) send.
json comment(int n, const std::string& parent, int depth, json replies) {
  const std::string id = "c" + std::to_string(n);
  const std::string body = "Comment number " + std::to_string(n) + " says something about it.";
  return {{"kind", "t1"},
          {"data",
           {{"id", id},
            {"name", "t1_" + id},
            {"author", n % 2 ? "amber_owl" : "basil_fox"},
            {"body", body},
            {"body_html", "<div class=\"md\"><p>" + body + "</p>\n</div>"},
            {"link_id", "t3_big"},
            {"parent_id", parent},
            {"subreddit", "Blind"},
            {"subreddit_id", "t5_1001"},
            {"subreddit_name_prefixed", "r/Blind"},
            {"permalink", "/r/Blind/comments/big/a_thread_with_10000_comments/" + id + "/"},
            {"score", n % 50},
            {"ups", n % 50},
            {"likes", nullptr},
            {"saved", false},
            {"replies", std::move(replies)},
            {"created_utc", 1700000000.0 + n},
            {"created", 1700000000.0 + n},
            {"distinguished", nullptr},
            {"stickied", false},
            {"is_submitter", false},
            {"author_flair_text", nullptr},
            {"edited", false},
            {"gilded", 0},
            {"gildings", json::object()},
            {"all_awardings", json::array()},
            {"score_hidden", false},
            {"collapsed", false},
            {"controversiality", 0},
            {"archived", false},
            {"send_replies", true},
            {"locked", false},
            {"depth", depth}}}};
}

json listing(json children) {
  return {{"kind", "Listing"},
          {"data",
           {{"modhash", ""},
            {"children", std::move(children)},
            {"after", nullptr},
            {"before", nullptr}}}};
}

const std::string& big_thread() {
  static const std::string text = [] {
    json top = json::array();
    for (int i = 0; i < 5000; ++i) {
      json reply = comment(10000 + i, "t1_c" + std::to_string(i), 1, "");
      top.push_back(comment(i, "t3_big", 0, listing(json::array({reply}))));
    }
    json post = {{"kind", "t3"},
                 {"data", {{"id", "big"}, {"name", "t3_big"}, {"title", "A big thread"}}}};
    return json::array({listing(json::array({post})), listing(top)}).dump();
  }();
  return text;
}

size_t heap_in_use() {
  malloc_trim(0);
  return mallinfo2().uordblks;
}

void BM_TopLevelRowsOfABigThread(benchmark::State& state) {
  const std::string& text = big_thread();
  text::FormatSettings settings;
  for (auto _ : state) {
    auto thread = comments::CommentThread::from_text(text);
    auto rows = comments::rows_for(*thread, thread->top_level(), settings, true);
    benchmark::DoNotOptimize(rows);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_TopLevelRowsOfABigThread)->Unit(benchmark::kMillisecond);

// What the parsed thread keeps, as a multiple of the reply's size: read a level at a time, and
// for comparison the whole reply parsed at once.
void BM_MemoryOfABigThread(benchmark::State& state) {
  const std::string& text = big_thread();
  double kept = 0, whole = 0;
  for (auto _ : state) {
    size_t before = heap_in_use();
    {
      auto thread = comments::CommentThread::from_text(text);
      kept = double(heap_in_use() - before) / double(text.size());
    }
    before = heap_in_use();
    {
      auto doc = reddit::parse_document(text);
      whole = double(heap_in_use() - before) / double(text.size());
    }
  }
  state.counters["json_bytes"] = double(text.size());
  state.counters["kept_per_json_byte"] = kept;
  state.counters["whole_parse_per_json_byte"] = whole;
}
BENCHMARK(BM_MemoryOfABigThread)->Unit(benchmark::kMillisecond)->Iterations(1);

// Opening one branch: its replies read and their rows made.
void BM_ExpandOneBranch(benchmark::State& state) {
  auto thread = comments::CommentThread::from_text(big_thread());
  text::FormatSettings settings;
  size_t i = 0;
  for (auto _ : state) {
    const auto& node = thread->top_level()[i++ % thread->top_level().size()];
    benchmark::DoNotOptimize(comments::rows_for(*thread, thread->replies(node), settings, false));
  }
}
BENCHMARK(BM_ExpandOneBranch)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
