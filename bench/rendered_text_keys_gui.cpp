// Quick navigation in a long post: the work of one "k" in a post text of about 300 KB shown in
// the real text control (finding the next link after the caret, moving the caret into its
// middle and asking for it to be spoken). A key must answer at once, so the budget is 5 ms.
// Needs a display: run it under xvfb-run (scripts/bench does).
#include <benchmark/benchmark.h>
#include <wx/sizer.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/mywin.h"
#include "core/g.h"
#include "core/output.h"
#include "core/screen.h"
#include "core/ui/rendered_text.h"
#include "gui_bench.h"
#include "standin/server.h"
#include "text/strings.h"
#include "text/webhandler.h"

namespace {

RenderedText* view = nullptr;
long last_link = 0;

// The stand-in world's post and comment texts as paragraphs, each with a link to a post and
// every twentieth with a heading, until the rendered text is about 300,000 characters.
std::string post_html() {
  nlohmann::json world;
  std::ifstream(standin::Server::default_world_file()) >> world;
  std::vector<std::string> texts;
  for (const auto& list : {world.value("posts", nlohmann::json::array()),
                           world.value("comments", nlohmann::json::array())})
    for (const auto& item : list) {
      const std::string text = item.value("selftext", item.value("body", std::string()));
      if (!text.empty()) texts.push_back(text::escape_html(text));
    }
  std::string html = "<div class=\"md\">";
  for (size_t n = 0; html.size() < 440000; ++n) {
    if (n % 20 == 0) html += "<h2>Part " + std::to_string(n / 20) + "</h2>";
    html += "<p>" + texts[n % texts.size()] + " See <a href=\"/r/Blind/comments/p" +
            std::to_string(n) + "/x\">post number " + std::to_string(n) + "</a> for more. " +
            texts[(n + 7) % texts.size()] + "</p>";
  }
  return html + "</div>";
}

void BM_NextLinkKey(benchmark::State& state) {
  view->SetDocumentCaret(0);
  wxKeyEvent key(wxEVT_CHAR_HOOK);
  key.m_keyCode = 'K';
  key.m_uniChar = 'k';
  key.SetEventObject(view);
  {
    wxKeyEvent first(key);
    view->HandleWindowEvent(first);
    if (view->GetDocumentCaret() == 0) state.SkipWithError("the key did not move the caret");
  }
  for (auto _ : state) {
    // At the last link the walk starts again from the top, outside the timing.
    if (view->GetDocumentCaret() >= last_link) {
      state.PauseTiming();
      view->SetDocumentCaret(0);
      state.ResumeTiming();
    }
    wxKeyEvent press(key);
    view->HandleWindowEvent(press);
  }
  state.counters["characters"] = static_cast<double>(view->GetLastPosition());
}
BENCHMARK(BM_NextLinkKey)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const auto home = gui_bench::start(argv, "olvo-bench-rendered-text");
  if (home.empty()) return 1;
  g.mode = true;
  auto* window = new Mywin(nullptr, "Olvo For Reddit");
  g.cl = window;
  auto* screen = new Screen(window);
  auto document = std::make_shared<webhandler::parser>(post_html());
  view = new RenderedText(screen, "A long post", document->text("modified"));
  view->web_parser = document;
  view->web_source = "post";
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(view, 1, wxEXPAND);
  screen->SetSizer(column);
  view->SetMinSize(wxSize(700, 700));
  window->showpanel(screen);
  view->SetFocus();
  gui_bench::pump();
  const webhandler::hobject* last =
      document->find_prev("a", document->text("modified").size(), "modified");
  if (last) last_link = document->rendered_span(*last, "modified").start;

  gui_bench::run_benchmarks(argc, argv);

  window->Destroy();
  gui_bench::pump();
  wxEntryCleanup();
  std::filesystem::remove_all(home);
  return 0;
}
