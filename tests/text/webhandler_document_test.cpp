// Whole documents built from HTML: both texts and every element with its three spans.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/webhandler.h"

namespace {

using webhandler::parser;

// Parses small HTML documents and compares both rendered texts and the list of elements with exact
// expected values. Elements are flattened into plain records, so a whole document compares with
// one ==. Source spans index the cleaned markup, without comments, ids and classes, and count an
// emoji as one; the two rendered spans count UTF-16 units, where it is two. The single tests at
// the end cover the conversion of rendered spans to code points, the cleaned markup and a link's
// own fields.
struct Element {
  std::string type;
  // False for an element nested in an emitted one, such as a link in a list item. Its rendered
  // spans begin where the enclosing element begins, and only their length is its own: in
  // reddit_body the link l2 is stored as [51,58) because the list starts at 51, though its text
  // stands at 64. rendered_span gives the real place.
  bool emit;
  long start, end;      // source
  long mstart, mend;    // stored, markdown style
  long mostart, moend;  // stored, spoken style
  friend bool operator==(const Element&, const Element&) = default;
};

void PrintTo(const Element& e, std::ostream* os) {
  *os << "{" << e.type << (e.emit ? "" : " hidden") << " src[" << e.start << "," << e.end << ") m["
      << e.mstart << "," << e.mend << ") mo[" << e.mostart << "," << e.moend << ")}";
}

// Keeps the order of objects(), where a hidden element follows the one that contains it; the
// comparison depends on that order.
std::vector<Element> elements(const parser& doc) {
  std::vector<Element> out;
  for (const auto& o : doc.objects()) {
    out.push_back({o->type, o->emit, o->start, o->end, o->mstart, o->mend, o->mostart, o->moend});
  }
  return out;
}

struct DocumentCase {
  const char* name;
  std::string html;
  std::string markdown;
  std::string modified;
  std::vector<Element> elements;
};

// Emitted elements tile both rendered texts: each starts where the one before it ended, while
// source spans may leave gaps for tags such as p. In self_closed_break the break is [1,6) in the
// source because it is cleaned to five characters, [1,3) in Markdown for CR LF and [1,2) in the
// spoken text for a lone line feed, so y starts at 6, 3 and 2.
const DocumentCase kDocuments[] = {
    {"reddit_body",
     "<!-- SC_OFF --><div class=\"md\"><h1>Title</h1>\n<p>Hello <strong>world</strong> and "
     "<a href=\"https://x.y\">link</a>.</p>\n<ul>\n<li>one</li>\n<li>two <a "
     "href=\"u\">l2</a></li>\n</ul>\n</div><!-- SC_ON -->",
     "# Title\r\nHello **world** and [link](https://x.y).\r\n- one\r\n- two [l2](u)\r\n",
     "\r\nHeading Level 1 Title\r\n\nHello Strong(world) and Link(link).\n\r\nList with 2 "
     "items:\r\n\xE2\x80\xA2 one\r\n\xE2\x80\xA2 two Link(l2)\r\nEnd of list.\r\n\n",
     {{"h1", true, 5, 19, 0, 7, 0, 25},
      {"text", true, 19, 20, 7, 9, 25, 26},
      {"text", true, 23, 29, 9, 15, 26, 32},
      {"strong", true, 29, 51, 15, 24, 32, 45},
      {"text", true, 51, 56, 24, 29, 45, 50},
      {"a", true, 56, 86, 29, 48, 50, 60},
      {"text", true, 86, 87, 48, 49, 60, 61},
      {"text", true, 91, 92, 49, 51, 61, 62},
      {"ul", true, 92, 147, 51, 71, 62, 121},
      {"a", false, 118, 136, 51, 58, 62, 70},
      {"text", true, 147, 148, 71, 73, 121, 122}}},
    {"bare_list",
     "<ul>\n<li>one</li>\n<li>two</li>\n</ul>",
     "- one\r\n- two",
     "\r\nList with 2 items:\r\n\xE2\x80\xA2 one\r\n\xE2\x80\xA2 two\r\nEnd of list.\r\n",
     {{"ul", true, 0, 36, 0, 12, 0, 50}}},
    {"self_closed_break",
     "x<br />y",
     "x\r\ny",
     "x\ny",
     {{"text", true, 0, 1, 0, 1, 0, 1},
      {"text", true, 1, 6, 1, 3, 1, 2},
      {"text", true, 6, 7, 3, 4, 2, 3}}},
    {"emoji_before_link",
     "<p>emoji \xF0\x9F\x98\x80 <a href=\"u\">x</a></p>",
     "emoji \xF0\x9F\x98\x80 [x](u)",
     "emoji \xF0\x9F\x98\x80 Link(x)",
     {{"text", true, 3, 11, 0, 9, 0, 9}, {"a", true, 11, 28, 9, 15, 9, 16}}},
    // Escaped characters in top-level text stay single in both styles.
    {"escaped_top_level_text",
     "a &amp; b &lt;c&gt;",
     "a & b <c>",
     "a & b <c>",
     {{"text", true, 0, 19, 0, 9, 0, 9}}},
    {"empty", "", "", "", {}},
    {"comments_only", "<!-- a --><!-- b -->", "", "", {}},
    {"plain_words", "hello", "hello", "hello", {{"text", true, 0, 5, 0, 5, 0, 5}}},
    // A bold run holding a link is looked through; the link becomes the element.
    {"strong_around_link",
     "<strong>see <a href=\"u\">x</a></strong>",
     "see [x](u)",
     "see Link(x)",
     {{"text", true, 8, 12, 0, 4, 0, 4}, {"a", true, 12, 29, 4, 10, 4, 11}}},
    // A link around a bold run: the link's markdown shows its plain label, its spoken text
    // the formatting, and the bold run follows as a hidden element.
    {"link_around_strong",
     "<a href=\"u\"><strong>w</strong></a>!",
     "[w](u)!",
     "Link(Strong(w))!",
     {{"a", true, 0, 34, 0, 6, 0, 15},
      {"strong", false, 12, 30, 0, 5, 0, 9},
      {"text", true, 34, 35, 6, 7, 15, 16}}},
    {"quote_with_nested_inline",
     "<blockquote>\n<p>a <em>e</em> <a href=\"u\">l</a></p>\n</blockquote>",
     "> a *e* [l](u)",
     "\r\nBlock Quote Starts:\r\na Emphasis(e) Link(l)\r\nEnd of Block Quote.\r\n",
     {{"blockquote", true, 0, 64, 0, 14, 0, 67},
      {"em", false, 18, 28, 0, 3, 0, 11},
      {"a", false, 29, 46, 0, 6, 0, 7}}},
    // The ids and classes are gone from the markup and from the link's source.
    {"id_and_class_removed",
     "<a id=\"i\" class=\"c\" href=\"u\" title=\"t\">x</a>",
     "[x](u)",
     "Link(x)",
     {{"a", true, 0, 27, 0, 6, 0, 7}}},
    {"ordered_list_ignores_start",
     "<ol start=\"5\"><li>a</li><li>b</li></ol>",
     "1. a\r\n2. b",
     "\r\nList with 2 items:\r\n1. a\r\n2. b\r\nEnd of list.\r\n",
     {{"ol", true, 0, 39, 0, 10, 0, 48}}},
    {"heading_trimmed_and_rule",
     "<h2>  Title \n</h2><hr/>",
     "## Title------------",
     "\r\nHeading Level 2 Title\r\n\r\n------------\r\n",
     {{"h2", true, 0, 18, 0, 8, 0, 25}, {"hr", true, 18, 23, 8, 20, 25, 41}}},
    // An item outside a list is an element of its own.
    {"item_outside_list",
     "<div><li> x </li></div>",
     "- x",
     " x ",
     {{"li", true, 5, 17, 0, 3, 0, 3}}},
};

void PrintTo(const DocumentCase& c, std::ostream* os) { *os << c.name; }

// The table cases run as Html/DocumentTest, so the plain tests below, which share the name, form a
// separate suite without this fixture.
class DocumentTest : public testing::TestWithParam<DocumentCase> {};

TEST_P(DocumentTest, RendersBothStylesAndPlacesEveryElement) {
  const DocumentCase& c = GetParam();
  const parser doc(c.html);
  EXPECT_EQ(doc.markdown(), c.markdown);
  EXPECT_EQ(doc.modified(), c.modified);
  EXPECT_EQ(elements(doc), c.elements);
}

INSTANTIATE_TEST_SUITE_P(Html, DocumentTest, testing::ValuesIn(kDocuments),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DocumentTest, RenderedSpansCountCodePoints) {
  const parser doc("<p>emoji \xF0\x9F\x98\x80 <a href=\"u\">x</a></p>");
  const auto& link = *doc.objects().at(1);
  // The stored start counts the emoji as two units, 6 + 2 + 1 = 9; rendered_span counts it as one
  // and gives 8. The link then adds 6 characters as [x](u) and 7 as Link(x).
  EXPECT_EQ(link.mstart, 9);
  EXPECT_EQ(doc.rendered_span(link, "markdown"), (webhandler::Span{8, 14}));
  EXPECT_EQ(doc.rendered_span(link, "modified"), (webhandler::Span{8, 15}));
  EXPECT_EQ(doc.find_next("a", 0), &link);
}

TEST(DocumentTest, CleanedMarkupIsTheSerialisedTree) {
  // Serialising lower-cases tag and attribute names, drops the comment and the class, puts values
  // in double quotes with inner ones escaped, and closes br and img with a slash; the empty alt
  // stays.
  const parser doc(
      "<!-- c --><P CLASS=\"md\" Data-X='1 \"2\"'>a &amp; b<br>c<BR />"
      "<img src=\"i\" alt=\"\"></P>");
  EXPECT_EQ(doc.original(),
            "<p data-x=\"1 &quot;2&quot;\">a &amp; b<br/>c<br/><img src=\"i\" alt=\"\"/></p>");
}

TEST(DocumentTest, LinkKeepsItsAddressAndMarkup) {
  const parser doc("<p><a href=\"/r/x?a=1&amp;b=2\" class=\"c\">x &lt;y</a></p>");
  const auto* link = webhandler::as_link(doc.objects().at(0).get());
  ASSERT_NE(link, nullptr);
  // The address is stored with its character references decoded, while text2 keeps them escaped as
  // markup.
  EXPECT_EQ(link->target, "/r/x?a=1&b=2");
  EXPECT_EQ(link->text2, "<a href=\"/r/x?a=1&amp;b=2\">x &lt;y</a>");
  // The label is the text the reader sees, not that text read as markup again.
  EXPECT_EQ(link->text, "x <y");
  EXPECT_EQ(doc.markdown(), "[x <y](/r/x?a=1&b=2)");
}

}  // namespace
