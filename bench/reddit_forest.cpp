// Reading the largest comment reply of the corpus: the client's parse plus its comment forest,
// against nlohmann::json parsing the same text alone.
#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "olvo_paths.h"
#include "reddit/forest.h"

namespace {

const std::string& largest_reply() {
  static const std::string text = [] {
    std::ifstream in(std::string(OLVO_CORPUS_DIR) + "/comments__fo7p5b_poll_492_comments.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }();
  return text;
}

void NlohmannParseOnly(benchmark::State& state) {
  const std::string& text = largest_reply();
  for (auto _ : state) {
    auto j = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(j);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(NlohmannParseOnly)->Unit(benchmark::kMillisecond);

void ParseAndBuildForest(benchmark::State& state) {
  const std::string& text = largest_reply();
  size_t nodes = 0;
  for (auto _ : state) {
    auto forest = reddit::CommentForest::from_reply(reddit::parse_document(text));
    nodes = forest.flatten().size();
    benchmark::DoNotOptimize(forest);
  }
  state.counters["nodes"] = static_cast<double>(nodes);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ParseAndBuildForest)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
