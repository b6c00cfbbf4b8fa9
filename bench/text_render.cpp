// Building rendered documents from a large generated Reddit page, against the HTML parser
// alone, and quick navigation by links on the result. BM_BuildAgainstParse gives the build's
// time as a multiple of the parse alone (counter "times_anchor"), the two timed in turns in the
// same run; the build should stay within 1.3 times the parse.
#include <benchmark/benchmark.h>
#include <gumbo.h>

#include <string>

#include "paired.h"
#include "text/webhandler.h"

namespace {

// About 300 KB of Reddit-shaped HTML with 2,000 links: paragraphs, headings, lists and quotes
// with links in them, and bold text around and inside links.
std::string generated_page() {
  std::string html = "<!-- SC_OFF --><div class=\"md\">";
  int links = 0;
  auto link = [&](const std::string& label) {
    ++links;
    return "<a href=\"https://www.example.com/r/sub/comments/" + std::to_string(links) + "\">" +
           label + "</a>";
  };
  for (int section = 0; links < 2000; ++section) {
    html += "<h2>Section " + std::to_string(section) + " about " + link("a subject") + "</h2>\n";
    html +=
        "<p>Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor "
        "incididunt ut labore et dolore magna aliqua &amp; more. See " +
        link("this page") + " and <strong>" + link("that one") +
        "</strong>, then read the rest.</p>\n";
    html += "<ul>\n";
    for (int item = 0; item < 5; ++item) {
      html += "<li>Item " + std::to_string(item) + " with " + link("<strong>bold</strong> label") +
              " and some words after it &#39;quoted&#39;</li>\n";
    }
    html += "</ul>\n<blockquote>\n<p>Someone said something with " + link("a link") +
            " in it, and more words after that.</p>\n</blockquote>\n";
  }
  html += "</div><!-- SC_ON -->";
  return html;
}

const std::string& page() {
  static const std::string html = generated_page();
  return html;
}

void gumbo_parse_only() {
  GumboOptions options = kGumboDefaultOptions;
  options.fragment_context = GUMBO_TAG_DIV;
  options.max_errors = 0;
  GumboOutput* out = gumbo_parse_with_options(&options, page().data(), page().size());
  benchmark::DoNotOptimize(out);
  gumbo_destroy_output(&options, out);
}

void build_document() {
  webhandler::parser doc(page());
  benchmark::DoNotOptimize(doc.objects().data());
}

void BM_GumboParseOnly(benchmark::State& state) {
  for (auto _ : state) gumbo_parse_only();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page().size()));
}
BENCHMARK(BM_GumboParseOnly)->Unit(benchmark::kMillisecond);

void BM_BuildAgainstParse(benchmark::State& state) {
  bench::paired(state, "build", build_document, gumbo_parse_only);
}
BENCHMARK(BM_BuildAgainstParse)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3);

void BM_BuildDocument(benchmark::State& state) {
  for (auto _ : state) build_document();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page().size()));
  webhandler::parser doc(page());
  std::size_t links = 0;
  for (const auto& o : doc.objects()) links += o->type == "a";
  state.counters["page_kb"] = static_cast<double>(page().size()) / 1024;
  state.counters["links"] = static_cast<double>(links);
}
BENCHMARK(BM_BuildDocument)->Unit(benchmark::kMillisecond);

// 100 presses of the link key from the start, in the style given by the argument.
void BM_FindNextLink(benchmark::State& state) {
  webhandler::parser doc(page());
  doc.navigation_mode = state.range(0) != 0 ? "modified" : "markdown";
  for (auto _ : state) {
    long caret = 0;
    for (int press = 0; press < 100; ++press) {
      const webhandler::hobject* e = doc.find_next("a", caret);
      if (e == nullptr) break;
      const webhandler::Span s = doc.rendered_span(*e);
      caret = s.start + (s.end - s.start) / 2;
    }
    benchmark::DoNotOptimize(caret);
  }
  state.counters["per_find_next_us"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 100,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FindNextLink)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
