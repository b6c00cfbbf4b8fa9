// Row texts of a long post list and a big comment tree, made from real corpus items.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "olvo_paths.h"
#include "text/format.h"
#include "text/markdown.h"

namespace {

// Reads the whole file into memory before parsing it. A file that cannot be opened leaves the
// buffer empty, and parsing empty text throws, so a missing corpus file stops the run instead of
// timing nothing.
nlohmann::ordered_json corpus(const std::string& name) {
  std::ifstream in(std::string(OLVO_CORPUS_DIR) + "/" + name);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return nlohmann::ordered_json::parse(buffer.str());
}

// `count` posts, cycling through the posts of real listings.
std::vector<nlohmann::ordered_json> posts(size_t count) {
  std::vector<nlohmann::ordered_json> pool;
  for (const char* file : {"listing__frontpage_best.json", "listing__r_popular_hot_2026.json",
                           "listing__r_askreddit_top_all.json"}) {
    const auto listing = corpus(file);
    for (const auto& thing : listing["data"]["children"]) pool.push_back(thing);
  }
  std::vector<nlohmann::ordered_json> out;
  // Wraps round the pool: if it held 75 posts, item 75 would be the first post again. The pool
  // must not be empty, since its size is the divisor.
  for (size_t i = 0; i < count; ++i) out.push_back(pool[i % pool.size()]);
  return out;
}

// Flattens the tree depth first: each comment goes into `out` ahead of its replies, in the order a
// fully opened tree would list them.
void collect_comments(const nlohmann::ordered_json& children,
                      std::vector<nlohmann::ordered_json>& out) {
  for (const auto& thing : children) {
    // Listings can also hold "more" entries, which stand for comments not loaded and have no text
    // to format.
    if (thing["kind"] != "t1") continue;
    out.push_back(thing);
    const auto& replies = thing["data"]["replies"];
    // A comment without replies has an empty string here instead of a listing, so the type is
    // checked before going deeper.
    if (replies.is_object()) collect_comments(replies["data"]["children"], out);
  }
}

// `count` comments, cycling through every comment (replies included) of a real thread.
std::vector<nlohmann::ordered_json> comments(size_t count) {
  std::vector<nlohmann::ordered_json> pool;
  // A comment page is an array of two listings, the post first and its comments second.
  const auto thread = corpus("comments__n49rw_485_comments.json");
  collect_comments(thread[1]["data"]["children"], pool);
  std::vector<nlohmann::ordered_json> out;
  for (size_t i = 0; i < count; ++i) out.push_back(pool[i % pool.size()]);
  return out;
}

// The posts are gathered before the loop, so reading and parsing the files is not timed. One
// iteration makes all 1,000 names.
void BM_PostList1000(benchmark::State& state) {
  auto items = posts(1000);
  text::FormatSettings settings;
  settings.postformat = "%flair %title by %author, %votes votes, %numcomments comments, %postdate";
  for (auto _ : state) {
    for (const auto& post : items) benchmark::DoNotOptimize(text::post_name(post, settings, true));
  }
}
BENCHMARK(BM_PostList1000)->Unit(benchmark::kMillisecond);

// Uses the default settings; the detailed variant below differs in crawview and in having a tenth
// of the comments, so multiply its time by ten to compare the two.
void BM_CommentTree10000(benchmark::State& state) {
  auto items = comments(10000);
  text::FormatSettings settings;
  for (auto _ : state) {
    for (const auto& comment : items) {
      benchmark::DoNotOptimize(text::format_comment(comment, settings));
    }
  }
}
BENCHMARK(BM_CommentTree10000)->Unit(benchmark::kMillisecond);

// Comment lines that embed the detailed block render each comment's HTML.
void BM_CommentTreeDetailed1000(benchmark::State& state) {
  auto items = comments(1000);
  text::FormatSettings settings;
  settings.crawview = true;
  for (auto _ : state) {
    for (const auto& comment : items) {
      benchmark::DoNotOptimize(text::format_comment(comment, settings));
    }
  }
}
BENCHMARK(BM_CommentTreeDetailed1000)->Unit(benchmark::kMillisecond);

void BM_SpokenMarkdown(benchmark::State& state) {
  // Copied out of the JSON once, so that the loop times the Markdown parsing alone.
  std::string page = corpus("wiki__page_with_toc.json")["data"]["content_md"];
  for (auto _ : state) benchmark::DoNotOptimize(text::parse_markdown(page, true));
  // Iterations times the page's size lets the library report bytes per second, which stays
  // comparable if the page is changed for a longer one.
  state.SetBytesProcessed(state.iterations() * page.size());
}
BENCHMARK(BM_SpokenMarkdown)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
