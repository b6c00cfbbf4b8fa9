// Broken, hostile and unusual HTML: the document is built without a crash and stays coherent.
#include <gtest/gtest.h>

#include <string>

#include "text/webhandler.h"
#include "text/webhandler_checks.h"

namespace {

using webhandler::parser;

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

struct MalformedCase {
  const char* name;
  std::string html;
  std::string markdown;  // empty: only coherence is checked
};

void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }

const MalformedCase kCases[] = {
    // A bold run that holds an italic one is looked through.
    {"unclosed_tags", "<p>a<b>b<i>c", "ab*c*"},
    // The italic run is reopened after the bold one closes.
    {"misnested_inline", "<b>1<i>2</b>3</i>", "1*2**3*"},
    {"stray_end_tags", "</div></a>x</span>", "x"},
    {"end_tag_break", "x</br>y", "x\r\ny"},
    // A link inside a link closes the outer one.
    {"nested_anchors", "<a href=\"u\">a<a href=\"v\">b</a>c</a>", "[a](u)[b](v)c"},
    // Text in a table outside a cell goes in front of the table.
    {"table_text_moved", "<table>t<tr><td><a href=\"u\">x</a></td></tr></table>", "t[x](u)"},
    {"broken_utf8_and_nul", std::string("a\xFF\0b <a href=\"u\">\xC3</a>", 18),
     "a\xEF\xBF\xBD"
     "b [\xEF\xBF\xBD](u)"},
    {"odd_references", "&#xD800;&#13;x&#0;&nbsp;&bogus;",
     "\xEF\xBF\xBD\r\nx\xEF\xBF\xBD\xC2\xA0&bogus;"},
    {"markup_written_as_text_in_a_label", "<a href=\"u\">&lt;b&gt;x&lt;/b&gt; &amp;amp;</a>",
     "[<b>x</b> &amp;](u)"},
    {"quotes_in_an_address", "<a href='x\"&lt;>'>q</a>", "[q](x\"<>)"},
    {"link_left_out_of_a_list", "<ul><a href=\"u\">gone</a><li>i <a href=\"v\">v</a></li></ul>",
     "- i [v](v)"},
    {"empty_label_in_a_list", "<ul><li><a href=\"u\"><img src=\"i\"></a></li></ul>", "- [](u)"},
    {"deep_quotes", repeat("<blockquote>", 3000) + "deep <a href=\"u\">x</a>", ""},
    {"deep_emphasis", repeat("<em>", 3000) + "deep <a href=\"u\">x</a>", ""},
    {"deep_lists", repeat("<ul><li>", 1500) + "deep <a href=\"u\">x</a>", ""},
};

class MalformedTest : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedTest, BuildsACoherentDocument) {
  const MalformedCase& c = GetParam();
  parser doc(c.html);
  if (!c.markdown.empty()) {
    EXPECT_EQ(doc.markdown(), c.markdown);
  }
  webhandler_checks::expect_well_formed(doc);
}

INSTANTIATE_TEST_SUITE_P(Html, MalformedTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Markup nested deeper than the renderers follow keeps its text.
TEST(MalformedTest, DeepNestingKeepsItsText) {
  const parser doc(repeat("<div>", 5000) + "deep words <a href=\"u\">x</a>");
  EXPECT_NE(doc.markdown().find("deep words x"), std::string::npos);
}

}  // namespace
