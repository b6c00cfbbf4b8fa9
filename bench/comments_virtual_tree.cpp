// Holding Down in the self-voicing tree: the work of one key press (finding the next row,
// selecting it, making its announcement) in a tree of 10,000 rows, 5,000 of them shown.
#include <benchmark/benchmark.h>

#include <string>

#include "comments/logic/virtual_tree_model.h"

namespace {

using comments::VirtualTreeModel;

VirtualTreeModel big_tree(int top, bool expand_every_tenth) {
  VirtualTreeModel m;
  for (int i = 0; i < top; ++i) {
    auto id = m.append(VirtualTreeModel::kRoot,
                       "amber_owl - Comment number " + std::to_string(i) + " says something.");
    m.append(id, "basil_fox - A reply to comment " + std::to_string(i) + ".");
    if (expand_every_tenth && i % 10 == 0) m.set_expanded(id, true);
  }
  return m;
}

void BM_DownKey(benchmark::State& state) {
  VirtualTreeModel m = big_tree(static_cast<int>(state.range(0)), true);
  std::optional<int> level;
  m.select(m.visible().front());
  for (auto _ : state) {
    auto act = m.key_action(VirtualTreeModel::Key::Down);
    if (!m.select(act.item)) m.select(m.visible().front());  // from the top again at the end
    benchmark::DoNotOptimize(m.announcement(level));
  }
}
BENCHMARK(BM_DownKey)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
