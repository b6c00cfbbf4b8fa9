// Check-as-you-type in a long body: the work of one Space typed at the end of a 40,000-character
// body (reading the text, finding its last word, asking the checker and, for an unknown word,
// starting the warning sound), with the word known and unknown. Typing must never lag, so the
// budget is well under 5 ms.
// Needs a display: run it under xvfb-run (scripts/bench does).
#include <benchmark/benchmark.h>
#include <wx/textctrl.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/mywin.h"
#include "compose/screens/ask.h"
#include "compose/spell_checker.h"
#include "core/g.h"
#include "core/output.h"
#include "gui_bench.h"
#include "standin/server.h"

namespace {

mkm* prompt = nullptr;
wxString long_text;

// The stand-in world's post and comment texts, one after another, to 40,000 characters.
wxString body_from_world() {
  nlohmann::json world;
  std::ifstream(standin::Server::default_world_file()) >> world;
  wxString texts;
  for (const auto& list : {world.value("posts", nlohmann::json::array()),
                           world.value("comments", nlohmann::json::array())}) {
    for (const auto& item : list) {
      texts += wxString::FromUTF8(item.value("selftext", item.value("body", std::string())));
      texts += "\n";
    }
  }
  wxString body;
  while (body.length() < 40000) body += texts;
  return body.Left(40000);
}

void BM_SpaceAfterALastWord(benchmark::State& state) {
  const wxString last = state.range(0) ? "helo" : "hello";
  prompt->SetValue(long_text.Left(40000 - last.length() - 1) + " " + last);
  prompt->body->SetInsertionPointEnd();
  for (auto _ : state) {
    wxKeyEvent space(wxEVT_KEY_DOWN);
    space.m_keyCode = WXK_SPACE;
    space.SetEventObject(prompt->body);
    prompt->body->HandleWindowEvent(space);
  }
  state.counters["characters"] = static_cast<double>(prompt->body->GetLastPosition());
  state.SetLabel(state.range(0) ? "unknown word" : "known word");
}
BENCHMARK(BM_SpaceAfterALastWord)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const auto home = gui_bench::start(argv, "olvo-bench-editor");
  if (home.empty()) return 1;
  g.dict = "en";
  g.spc = true;
  g.spellchecker = SpellChecker::with_words(g.dict, {});
  share_output_settings();
  long_text = body_from_world();

  auto* window = new Mywin(nullptr, "Olvo For Reddit");
  g.cl = window;
  prompt = new mkm(window, "What is your comment?", "", true);
  prompt->Show();
  gui_bench::pump();

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  prompt->Destroy();
  window->Destroy();
  gui_bench::pump();
  wxEntryCleanup();
  std::filesystem::remove_all(home);
  return 0;
}
