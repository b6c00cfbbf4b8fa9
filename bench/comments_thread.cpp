// A thread of 10,000 comments (5,000 at the top level, each with one reply): from the reply's
// text to the rows of the top level, and the memory the parsed thread keeps.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>

#include "big_thread.h"
#include "comments/logic/comment_rows.h"
#include "comments/logic/comment_thread.h"
#include "reddit/document.h"

namespace {

// The stand-in's thread, as the program reads it.
const std::string& big_thread() {
  static const std::string text = [] {
    standin::World world;
    return seed_big_thread(world).reply;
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
