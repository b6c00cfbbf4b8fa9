// Text utilities, document elements and the tree renderers of rendered documents.
#include <gtest/gtest.h>

#include <string>

#include "text/webhandler.h"
#include "text/webhandler_html.h"
#include "text/webhandler_render.h"

namespace {

using webhandler::hlink;
using webhandler::hobject;

// Checks the parts a rendered document is made of: the text helpers, elements built directly, and
// the three renderers on a parsed fragment. An element given a Markdown rendering stores it
// unchanged; one given none works it out from its markup. The spoken form is derived unless it is
// passed in, and the ends of the rendered spans follow from the measured length. The renderers
// break lines with a bare line feed, whereas the Markdown that elements derive uses CR LF.
TEST(TextUtilitiesTest, MeasuresUtf16Units) {
  EXPECT_EQ(webhandler::_utf16_len(""), 0);
  EXPECT_EQ(webhandler::_utf16_len("a\xF0\x9F\x98\x80"), 3);
  // Both characters lie below U+10000, so five bytes make two units. In the last check the encoded
  // surrogate ED A0 80 is not valid UTF-8 and counts as three stray bytes: 1 + 1 + 1 + 3 = 6.
  EXPECT_EQ(webhandler::_utf16_len("\xC3\xA9\xE2\x80\xA2"), 2);
  // A stray byte counts one and does not stop the count.
  EXPECT_EQ(webhandler::_utf16_len("a\xFF"
                                   "b\xED\xA0\x80"),
            6);
}

TEST(TextUtilitiesTest, NormalisesEveryBreakToCrLf) {
  EXPECT_EQ(webhandler::_normalise_breaks("a\rb\nc\r\nd"), "a\r\nb\r\nc\r\nd");
  // The CR LF pair must be taken as one break: counted apart, the three characters would give
  // three breaks, not two.
  EXPECT_EQ(webhandler::_normalise_breaks("a\r\r\nb"), "a\r\n\r\nb");
}

TEST(TextUtilitiesTest, PlainTextOfMarkup) {
  EXPECT_EQ(webhandler::_plain_text_from_html("x<br>y"), "x\r\ny");
  EXPECT_EQ(webhandler::_plain_text_from_html("x<br/>y<br />z"), "x\r\ny\r\nz");
  EXPECT_EQ(webhandler::_plain_text_from_html("x<BR>y"), "xy");
  EXPECT_EQ(webhandler::_plain_text_from_html("a &amp; b"), "a & b");
  EXPECT_EQ(webhandler::_plain_text_from_html("<p>a<!-- c -->b</p>"), "ab");
}

// Text without markup skips the parser; it must come out exactly as the parser gives it.
TEST(TextUtilitiesTest, PlainTextWithoutMarkupMatchesTheParser) {
  std::string text;
  for (int c = 1; c < 0x80; ++c) {
    // Either character can start markup and send the text through the parser, and the shortcut
    // would go untested.
    if (c != '<' && c != '&') text += static_cast<char>(c);
  }
  text += "\r\n\r\xEF\xBB\xBF\xEF\xBF\xBE\xC2\x80\xC2\x9F\xC2\xA0\xEF\xB7\x90\xEF\xB7\xB0";
  text += "\xF0\x9F\xBF\xBF\xF0\x9F\x98\x80\xE2\x80\xA8\xF4\x8F\xBF\xBD end";
  // The empty span adds no text but is markup, so the right side goes through the parser.
  EXPECT_EQ(webhandler::_plain_text_from_html(text),
            webhandler::_plain_text_from_html("<span></span>" + text));
}

TEST(ElementTest, DerivesSpokenFormsByType) {
  struct Case {
    std::string type, text, spoken;
  };
  const Case cases[] = {
      {"h2", "Title", "\nHeading Level 2 Title"},
      {"h7", "T", "\nHeading Level 7 T"},
      {"li", "item", "\n\xE2\x80\xA2item"},
      {"b", "item", "Bold(item)"},
      {"strong", "item", "Strong(item)"},
      {"i", "item", "Italic(item)"},
      {"em", "item", "Emphasis(item)"},
      {"a", "item", "Link(item)"},
      {"hr", "", "------------"},
      {"blockquote", "q", "\nBlock Quote Starts:\nq\nEnd of Block Quote.\n"},
      {"ul", "a\r\n\r\nb", "a\nb"},
  };
  for (const Case& c : cases) {
    // None of the expected forms contains md: for these types the spoken form is built from the
    // text, not from the Markdown.
    const hobject e(c.type, c.text, 0, 0, 4, 10, std::string_view("md"));
    EXPECT_EQ(e.markdownform(), c.spoken) << c.type;
    EXPECT_EQ(e.moend - e.mostart, webhandler::_utf16_len(c.spoken)) << c.type;
  }
}

TEST(ElementTest, MeasuresRenderingsWhenBuilt) {
  const hobject t("text", "x", 0, 1, 5, 7, std::string_view("a\r\n\r\n\r\nb"));
  EXPECT_EQ(t.markdown(), "a\r\n\r\n\r\nb");
  EXPECT_EQ(t.mend - t.mstart, 8);
  // For type text the spoken form comes from the Markdown instead, so x does not appear, and the
  // run of breaks shrinks to one line feed: 8 units become 3.
  EXPECT_EQ(t.markdownform(), "a\nb");
  EXPECT_EQ(t.moend - t.mostart, 3);

  const hobject stored("p", "x", 0, 1, 0, 0, std::string_view("x"),
                       std::string_view("\r\nx\r\n\r\n"));
  EXPECT_EQ(stored.markdownform(), "\r\nx\r\n\r\n");

  const hobject emoji("text", "\xF0\x9F\x98\x80", 0, 1, 0, 0, std::string_view("\xF0\x9F\x98\x80"));
  EXPECT_EQ(emoji.mend, 2);
}

TEST(ElementTest, DerivesMarkdownFromMarkup) {
  struct Case {
    std::string markup, markdown, text;
  };
  // Markup that starts with an element is rendered from that element alone, so " tail" is lost;
  // markup that starts with text or a comment gives the plain text of the whole. These forms
  // differ from the tree renderers below: a lone item starts with a break here, and the blanks in
  // "2.  b " are kept where the renderers trim them.
  const Case cases[] = {
      {"<b>bold</b> tail", "**bold**", "bold"},
      {"lead <b>bold</b>", "lead bold", "lead bold"},
      {"", "", ""},
      {"<!-- c --><b>x</b>", "x", "x"},
      {"<h3>T</h3>", "### T", "T"},
      {"<h7>T</h7>", "T", "T"},
      {"<blockquote>a<br>b</blockquote>", "> a\r\n> b", "a\r\nb"},
      {"<em>e</em>", "*e*", "e"},
      {"<a href=\"u\">l</a>", "[l](u)", "l"},
      {"<a>l</a>", "l", "l"},
      {"<li>i</li>", "\r\n- i", "i"},
      {"<hr>", "------------", ""},
      {"<ol><li>a</li><li> b </li></ol>", "1. a\r\n2.  b ", "a b "},
      {"<ul></ul>", "", ""},
  };
  for (const Case& c : cases) {
    const hobject e("x", c.markup, 0, 0, 0, 0);
    EXPECT_EQ(e.markdown(), c.markdown) << c.markup;
    EXPECT_EQ(e.text, c.text) << c.markup;
  }
}

TEST(ElementTest, LinkMakesItsOwnRenderings) {
  const hlink link("<b>x</b>", "u", 1, 2, 3, std::nullopt, 4);
  EXPECT_EQ(link.type, "a");
  EXPECT_EQ(link.text, "x");
  EXPECT_EQ(link.markdown(), "[x](u)");
  EXPECT_EQ(link.target, "u");
  EXPECT_EQ(link.text2, "<b>x</b>");
  EXPECT_EQ(link.markdownform(), "Link(x)");
  // Each end is its start plus the measured length: 3 + 6 for [x](u) and 4 + 7 for Link(x).
  EXPECT_EQ(link.mend, 9);
  EXPECT_EQ(link.moend, 11);

  // An empty address leaves just the label, without brackets. Markup passed in becomes text2; the
  // link above had none and fell back to its label's markup.
  const hlink bare("x", "", 0, 0, 0, std::string_view("<a>x</a>"));
  EXPECT_EQ(bare.markdown(), "x");
  EXPECT_EQ(bare.target, "");
  EXPECT_EQ(bare.text2, "<a>x</a>");
}

// The three tree renderers on the first node of a fragment.
struct RenderCase {
  const char* name;
  std::string html;
  std::string plain, markdown, spoken;
};

void PrintTo(const RenderCase& c, std::ostream* os) { *os << c.name; }

// Plain text keeps blanks and stray text that the other two styles trim or drop: in no_items only
// the plain form still has "stray b". A list counts just its own items, so nested_list announces 1
// and then 1, not 2. Heading trimming also covers Unicode spaces, not only ASCII blanks.
const RenderCase kRenderCases[] = {
    {"list", "<ul>\n<li>one</li>\n<li>two</li>\n</ul>", "\none\ntwo\n", "- one\n- two",
     "\nList with 2 items:\n\xE2\x80\xA2 one\n\xE2\x80\xA2 two\nEnd of list.\n"},
    {"ordered_list", "<ol start=\"5\"><li>one</li><li>two</li></ol>", "onetwo", "1. one\n2. two",
     "\nList with 2 items:\n1. one\n2. two\nEnd of list.\n"},
    {"one_item", "<ul><li> x </li></ul>", " x ", "- x",
     "\nList with 1 items:\n\xE2\x80\xA2 x\nEnd of list.\n"},
    {"no_items", "<ul> stray <b>b</b></ul>", " stray b", "",
     "\nList with 0 items:\n\nEnd of list.\n"},
    {"nested_list", "<ul><li>a<ul><li>b</li></ul></li></ul>", "ab", "- a- b",
     "\nList with 1 items:\n\xE2\x80\xA2 a\nList with 1 items:\n\xE2\x80\xA2 b\nEnd of "
     "list.\nEnd of list.\n"},
    {"empty_anchor", "<a href=\"u\"></a>", "", "[](u)", "Link()"},
    {"anchor_without_href", "<a> l </a>", " l ", " l ", "Link( l )"},
    {"anchor_of_an_image", "<a href=\"u\"><img src=\"i\"></a>", "", "[](u)", "Link()"},
    {"bold_in_link", "<a href=\"u\"><strong>word</strong></a>", "word", "[**word**](u)",
     "Link(Strong(word))"},
    {"quote", "<blockquote>\n<p>a</p>\n<p>b</p>\n</blockquote>", "\na\nb\n", "> a\n> b",
     "\nBlock Quote Starts:\na\nb\nEnd of Block Quote.\n"},
    {"heading", "<h1>  Title \n</h1>", "  Title \n", "# Title", "\nHeading Level 1 Title\n"},
    {"level_7_heading", "<h7> T </h7>", " T ", " T ", "\nHeading Level 7 T\n"},
    {"rule", "<hr>", "", "------------", "\n------------\n"},
    {"item", "<li> i </li>", " i ", "- i", " i "},
    {"emphasis", "<i>x</i>", "x", "*x*", "Emphasis(x)"},
    {"break", "<br>", "\n", "\n", "\n"},
    {"other_tags", "<p><span>a</span><code>&lt;b&gt;</code></p>", "a<b>", "a<b>", "a<b>"},
    {"no_break_space_trimmed", "<h2>\xC2\xA0T\xE2\x80\x83</h2>", "\xC2\xA0T\xE2\x80\x83", "## T",
     "\nHeading Level 2 T\n"},
};

class RenderTest : public testing::TestWithParam<RenderCase> {};

TEST_P(RenderTest, RendersTheNodeInThreeStyles) {
  const RenderCase& c = GetParam();
  const auto tree = webhandler::html::parse_fragment(c.html);
  // front() on an empty vector is undefined. Only the first node is rendered, so a case must begin
  // with the node it tests.
  ASSERT_FALSE(tree.top.empty());
  const auto node = tree.top.front();
  EXPECT_EQ(webhandler::render::plain_text(tree, node), c.plain);
  EXPECT_EQ(webhandler::render::markdown(tree, node), c.markdown);
  EXPECT_EQ(webhandler::render::modified(tree, node), c.spoken);
}

INSTANTIATE_TEST_SUITE_P(Nodes, RenderTest, testing::ValuesIn(kRenderCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
