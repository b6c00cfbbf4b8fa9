// A wiki page of about 300 KB: from "Wiki." on the listing screen to the page shown in the real
// text control with the caret at its start (the page and the subreddit asked of the stand-in,
// the document built, the screen built and shown), against a budget of 500 ms; beside it, the
// document build alone. Needs a display (scripts/bench gives it one).
#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/mywin.h"
#include "core/g.h"
#include "core/logic/sources.h"
#include "core/ui/rendered_text.h"
#include "gui_bench.h"
#include "reddit/api.h"
#include "standin/server.h"
#include "text/strings.h"
#include "text/webhandler.h"
#include "wiki/screens/wiki_page_screen.h"

namespace {

using gui_bench::Clock;
using gui_bench::pump;

Mywin* window = nullptr;
std::string page_html;

// The stand-in world's post and comment texts as paragraphs, with a link to another page in
// each and a heading every twentieth, until the page's HTML is about 300,000 bytes.
std::string big_page() {
  nlohmann::json world;
  std::ifstream(standin::Server::default_world_file()) >> world;
  std::vector<std::string> texts;
  for (const auto& list : {world.value("posts", nlohmann::json::array()),
                           world.value("comments", nlohmann::json::array())})
    for (const auto& item : list) {
      const std::string text = item.value("selftext", item.value("body", std::string()));
      if (!text.empty()) texts.push_back(text::escape_html(text));
    }
  std::string html = "<!-- SC_OFF --><div class=\"md wiki\">";
  for (size_t n = 0; html.size() < 300000; ++n) {
    if (n % 20 == 0) html += "<h2>Part " + std::to_string(n / 20) + "</h2>\n";
    html += "<p>" + texts[n % texts.size()] + " See <a href=\"/r/bigwiki/wiki/page" +
            std::to_string(n) + "\">page " + std::to_string(n) + "</a>. " +
            texts[(n + 7) % texts.size()] + "</p>\n";
  }
  return html + "</div><!-- SC_ON -->";
}

void BM_WikiButtonToPageShown(benchmark::State& state) {
  for (auto _ : state) {
    g.subr = std::make_shared<listings::SubredditSource>(
        g.reddit, reddit::subreddit_about(*g.reddit, "bigwiki"));
    const auto start = Clock::now();
    window->view_wiki2();
    auto* screen = dynamic_cast<WikiPageScreen*>(window->wppanel.get());
    if (!screen || screen->text->GetLastPosition() < 100000 ||
        screen->text->GetInsertionPoint() != 0) {
      state.SkipWithError("the page was not shown");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    window->backwiki();
    pump();
  }
  state.counters["html_bytes"] = static_cast<double>(page_html.size());
}
BENCHMARK(BM_WikiButtonToPageShown)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DocumentBuildAlone(benchmark::State& state) {
  for (auto _ : state) {
    webhandler::parser document(page_html);
    benchmark::DoNotOptimize(document.text(RenderedText::shown_mode()));
  }
}
BENCHMARK(BM_DocumentBuildAlone)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const auto home = gui_bench::start(argv, "olvo-bench-wiki");
  if (home.empty()) return 1;
  standin::Server stand_in;
  page_html = big_page();
  stand_in.with_world([](standin::World& world) {
    world.add_subreddit({{"display_name", "bigwiki"}});
    return world.set_wiki_page("bigwiki", "index", {{"content_html", page_html}});
  });
  g.reddit = std::make_shared<reddit::Client>(gui_bench::standin_config(stand_in),
                                              stand_in.issue_refresh_token());
  g.mode = true;
  window = gui_bench::home_window();
  window->homepanel->Hide();
  gui_bench::run_benchmarks(argc, argv);
  gui_bench::finish(window, home);
  return 0;
}
