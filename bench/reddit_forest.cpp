// Reading the largest comment reply of the corpus: the client's parse plus its comment forest,
// against nlohmann::json parsing the same text alone. ForestAgainstParse gives the first as a
// multiple of the second (counter "times_anchor"), the two timed in turns in the same run; it
// should stay within 1.05.
#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "olvo_paths.h"
#include "paired.h"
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

void nlohmann_parse_only() {
  auto j = nlohmann::json::parse(largest_reply());
  benchmark::DoNotOptimize(j);
}

std::size_t parse_and_build_forest() {
  auto forest = reddit::CommentForest::from_reply(reddit::parse_document(largest_reply()));
  benchmark::DoNotOptimize(forest);
  return forest.flatten().size();
}

void NlohmannParseOnly(benchmark::State& state) {
  for (auto _ : state) nlohmann_parse_only();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * largest_reply().size()));
}
BENCHMARK(NlohmannParseOnly)->Unit(benchmark::kMillisecond);

void ParseAndBuildForest(benchmark::State& state) {
  size_t nodes = 0;
  for (auto _ : state) nodes = parse_and_build_forest();
  state.counters["nodes"] = static_cast<double>(nodes);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * largest_reply().size()));
}
BENCHMARK(ParseAndBuildForest)->Unit(benchmark::kMillisecond);

void ForestAgainstParse(benchmark::State& state) {
  bench::paired(state, "forest", parse_and_build_forest, nlohmann_parse_only);
}
BENCHMARK(ForestAgainstParse)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
