// The post editor's statistics on every key: one update with a 40,000-character body (words and
// characters of the subject and the body, counted as the key goes down) must stay under 2 ms,
// or typing in a long post lags.
// Needs a display: run it under xvfb-run (scripts/bench does).
#include <benchmark/benchmark.h>
#include <wx/textctrl.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "compose/logic/pickers.h"
#include "compose/screens/post_dlg.h"
#include "core/g.h"
#include "gui_bench.h"
#include "reddit/api.h"
#include "standin/server.h"

namespace {

post_dlg* editor = nullptr;

// The stand-in world's post texts, one after another, cut at `length` characters.
wxString body_from_world(size_t length) {
  nlohmann::json world;
  std::ifstream(standin::Server::default_world_file()) >> world;
  wxString texts;
  for (const auto& post : world.value("posts", nlohmann::json::array()))
    texts += wxString::FromUTF8(post.value("selftext", std::string())) + "\n";
  wxString body;
  while (body.length() < length) body += texts.empty() ? wxString("word ") : texts;
  return body.Left(length);
}

void BM_StatisticsOnAKey(benchmark::State& state) {
  editor->body->SetValue(body_from_world(static_cast<size_t>(state.range(0))));
  editor->body->SetInsertionPointEnd();
  for (auto _ : state) {
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = 'a';
    key.SetEventObject(editor->body);
    editor->update_stats(key);
  }
  state.counters["body characters"] = static_cast<double>(editor->body->GetLastPosition());
}
BENCHMARK(BM_StatisticsOnAKey)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const auto home = gui_bench::start(argv, "olvo-bench-post-statistics");
  if (home.empty()) return 1;
  standin::Server server;
  g.reddit = std::make_shared<reddit::Client>(gui_bench::standin_config(server),
                                              server.issue_refresh_token());
  editor = new post_dlg(compose::subreddit_choices(reddit::subscribed(*g.reddit)), 0,
                        "A subject of some length", wxEmptyString, 0);
  editor->Show();
  gui_bench::pump();

  gui_bench::run_benchmarks(argc, argv);

  editor->Destroy();
  gui_bench::pump();
  g.reddit = nullptr;
  wxEntryCleanup();
  std::filesystem::remove_all(home);
  return 0;
}
