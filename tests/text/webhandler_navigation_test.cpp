// Quick navigation and link look-up in rendered documents, as the text views use them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/control_offsets.h"
#include "text/webhandler.h"
#include "text/webhandler_checks.h"

namespace {

using webhandler::hobject;
using webhandler::parser;
using webhandler::Span;

constexpr const char* kStyles[] = {"markdown", "modified"};

using webhandler_checks::characters;
using webhandler_checks::enter;

TEST(NavigationTest, EmptyDocumentFindsNothing) {
  parser doc("");
  for (const char* style : kStyles) {
    doc.navigation_mode = style;
    EXPECT_EQ(doc.text(), "");
    EXPECT_EQ(doc.find_next("a", 0), nullptr);
    EXPECT_EQ(doc.find_prev("a", 0), nullptr);
  }
  EXPECT_TRUE(doc.get_position(0).empty());
  EXPECT_TRUE(doc.get_current(0).empty());
  EXPECT_EQ(doc.link_at(0, "modified"), nullptr);
}

TEST(NavigationTest, SearchIsStrictlyAfterOrBeforeTheCaret) {
  parser doc("<h1>One</h1><p>text</p><h2>Two</h2><h3>Three</h3>");
  const auto& o = doc.objects();
  const hobject* h1 = o.at(0).get();
  const hobject* h2 = o.at(2).get();
  const hobject* h3 = o.at(3).get();
  for (const char* style : kStyles) {
    doc.navigation_mode = style;
    const long at_h2 = doc.rendered_span(*h2).start;
    EXPECT_EQ(doc.find_next("heading", at_h2), h3) << style;
    EXPECT_EQ(doc.find_prev("heading", at_h2), h1) << style;
    EXPECT_EQ(doc.find_next("h3", 0), h3) << style;
    EXPECT_EQ(doc.find_next("h1", -1), h1) << style;
    EXPECT_EQ(doc.find_next("h1", 0), nullptr) << style;
    EXPECT_EQ(doc.find_next("h7", -1), nullptr) << style;
  }
}

TEST(NavigationTest, CaretZeroSkipsALinkThatStartsTheText) {
  parser doc("<a href=\"1\">one</a> and <a href=\"2\">two</a>");
  for (const char* style : kStyles) {
    doc.navigation_mode = style;
    EXPECT_EQ(doc.find_next("a", 0), doc.objects().at(2).get()) << style;
  }
}

TEST(NavigationTest, ListKindFindsListsNeverItems) {
  parser doc("<ol><li>a</li></ol><div><li>loose</li></div><ul><li>b</li></ul>");
  for (const char* style : kStyles) {
    doc.navigation_mode = style;
    long caret = -1;
    std::vector<std::string> found;
    while (const hobject* e = doc.find_next("list", caret)) {
      found.push_back(e->type);
      caret = doc.rendered_span(*e).start;
    }
    EXPECT_EQ(found, (std::vector<std::string>{"ol", "ul"})) << style;
    const long end = static_cast<long>(doc.text().size());
    EXPECT_EQ(doc.find_prev("list", end)->type, "ul") << style;
  }
}

TEST(NavigationTest, EqualStartsChooseTheShorterSpan) {
  // An anchor without address or text renders nothing in the markdown style, so both links
  // start at 0 there.
  parser doc("<a></a><a href=\"v\">x</a>");
  doc.navigation_mode = "markdown";
  const hobject* empty = doc.objects().at(0).get();
  EXPECT_EQ(doc.find_next("a", -1), empty);
  EXPECT_EQ(doc.find_prev("a", 1), empty);
}

// A link inside an item, with the same label and address as a link just before the list:
// a search of the text for its rendering would find that other link.
TEST(NavigationTest, NestedLinkSpansAreExact) {
  parser doc(
      "<p>see <a href=\"u\">x</a></p><ul><li>some words first, then <a href=\"u\">x</a> "
      "and <strong>bold</strong></li></ul>");
  const auto& o = doc.objects();
  const hobject* outer = o.at(1).get();
  const hobject* nested = o.at(3).get();
  const hobject* bold = o.at(4).get();
  ASSERT_FALSE(nested->emit);
  ASSERT_EQ(bold->type, "strong");
  struct Case {
    const char* style;
    std::string link_text, bold_text;
  };
  const Case cases[] = {{"markdown", "[x](u)", "**bold**"},
                        {"modified", "Link(x)", "Strong(bold)"}};
  for (const Case& c : cases) {
    doc.navigation_mode = c.style;
    const std::string& text = doc.text();
    const Span link = doc.rendered_span(*nested);
    const Span strong = doc.rendered_span(*bold);
    EXPECT_EQ(characters(text, link), c.link_text) << c.style;
    EXPECT_EQ(characters(text, strong), c.bold_text) << c.style;
    EXPECT_GT(link.start, doc.rendered_span(*o.at(2)).start) << c.style;
    EXPECT_EQ(doc.find_next("a", doc.rendered_span(*outer).start), nested) << c.style;
    EXPECT_EQ(enter(doc, c.style, link.start + 2), nested) << c.style;
    EXPECT_EQ(enter(doc, c.style, link.start - 2), nullptr) << c.style;
  }
}

TEST(NavigationTest, EnterOnBoldTextInsideALinkOpensTheLink) {
  const parser doc("<p><a href=\"u\">a <strong>bold</strong> label</a></p>");
  const hobject* link = doc.objects().at(0).get();
  const hobject* bold = doc.objects().at(1).get();
  const Span s = doc.rendered_span(*bold, "modified");
  const auto found = doc.get_position(s.start + 3);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0], bold);
  EXPECT_EQ(found[1], link);
  const Span m = doc.rendered_span(*bold, "markdown");
  EXPECT_EQ(characters(doc.markdown(), m), "bold");
  EXPECT_EQ(enter(doc, "markdown", m.start + 1), link);
}

TEST(NavigationTest, LookupsAtSpanEnds) {
  // "ab" then a link: the caret at 2 is at the end of the text and the start of the link.
  const parser doc("ab<a href=\"u\">cd</a>ef");
  const hobject* text = doc.objects().at(0).get();
  const hobject* link = doc.objects().at(1).get();
  // The spoken look-up takes the match with the smallest source span; the link at the caret
  // follows it.
  EXPECT_EQ(doc.get_position(2), (std::vector<const hobject*>{text, link}));
  EXPECT_EQ(doc.get_current(2), (std::vector<const hobject*>{text, link}));
  // The link is [2, 9); its end still counts as on it.
  EXPECT_EQ(doc.link_at(9, "markdown"), link);
  EXPECT_EQ(doc.link_at(10, "markdown"), nullptr);
  // get_current stops at the first element that lies wholly after the caret.
  EXPECT_EQ(doc.get_current(0), (std::vector<const hobject*>{text}));
}

TEST(NavigationTest, AdjacentLinksTheCaretStartsOneOf) {
  const parser doc("<a href=\"1\">x</a><a href=\"2\">y</a>");
  const auto* second = webhandler::as_link(doc.objects().at(1).get());
  EXPECT_EQ(doc.link_at(6, "markdown"), second);
  EXPECT_EQ(doc.link_at(7, "modified"), second);
}

TEST(NavigationTest, CharactersBeyondUtf16DoNotMoveLinks) {
  const parser doc("<p>\xF0\x9F\x98\x80\xF0\x9F\x98\x80 <a href=\"u\">x</a> end</p>");
  const hobject* link = doc.objects().at(1).get();
  // Stored spans count two units per emoji; the caret counts one.
  EXPECT_EQ(link->mstart, 5);
  const Span m = doc.rendered_span(*link, "markdown");
  EXPECT_EQ(m, (Span{3, 9}));
  EXPECT_EQ(enter(doc, "markdown", 3), link);
  EXPECT_EQ(enter(doc, "markdown", 9), link);
  EXPECT_EQ(enter(doc, "markdown", 10), nullptr);
  const Span s = doc.rendered_span(*link, "modified");
  EXPECT_EQ(enter(doc, "modified", s.end), link);
  EXPECT_EQ(enter(doc, "modified", s.end + 1), nullptr);
}

// The text view's k and Enter keys through a "\n"-only control, over links in items, quotes,
// headings and around bold text, in both styles.
TEST(NavigationTest, EveryLinkCanBeReachedAndOpened) {
  parser doc(
      "<div class=\"md\"><h2>Guide to <a href=\"/r/a\">r/a</a></h2>\n"
      "<p><a href=\"https://b\"><strong>B</strong></a> and <strong><a "
      "href=\"https://c\">c</a></strong></p>\n"
      "<ul>\n<li>one <a href=\"https://d\">d</a>\n<ul>\n<li><a href=\"https://e\">e "
      "<em>i</em></a></li>\n</ul></li>\n<li>\xF0\x9F\x98\x80 <a href=\"https://d2\">d</a></li>\n"
      "</ul>\n<blockquote>\n<p>quoted <a href=\"https://f\">f</a></p>\n<ol>\n<li><a "
      "href=\"https://g\">g</a></li>\n</ol>\n</blockquote>\n"
      "<p><a href=\"https://h\">r/a</a></p></div>");
  const std::vector<std::string> expected = {"/r/a",      "https://b", "https://c",
                                             "https://d", "https://e", "https://d2",
                                             "https://f", "https://g", "https://h"};
  for (const char* style : kStyles) {
    doc.navigation_mode = style;
    const text::ControlOffsets control(doc.text());
    std::vector<std::string> opened;
    long position = 0;  // the control's caret
    while (const hobject* e = doc.find_next("a", control.document_offset(position))) {
      const Span s = doc.rendered_span(*e, style);
      position = control.control_position(s.start + (s.end - s.start) / 2);
      const long caret = control.document_offset(position);
      const hobject* link = enter(doc, style, caret);
      ASSERT_EQ(link, e) << style << " at " << caret;
      EXPECT_EQ(doc.link_at(caret, style), link) << style;
      opened.push_back(webhandler::as_link(link)->target);
    }
    EXPECT_EQ(opened, expected) << style;
  }
}

}  // namespace
