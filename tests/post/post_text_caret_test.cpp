// The post text field and its document agree on every position: the caret on any character of
// a link, read back through the field, finds that link.
#include <algorithm>

#include "post_fixture.h"
#include "text/webhandler.h"

namespace {

struct CaretCase {
  const char* what;
  bool spoken;      // g.mode: the spoken style, else the markdown style
  const char* eol;  // the line ends of the post's HTML
};

class PostTextCaret : public PostTest, public testing::WithParamInterface<CaretCase> {
 protected:
  void TearDown() override {
    g.mode = false;
    PostTest::TearDown();
  }

  // Twelve paragraphs, some with a line break inside, before links in a paragraph, a list and
  // a quote.
  static std::string body(const std::string& eol) {
    std::string html = "<div class=\"md\">";
    for (int i = 1; i <= 12; ++i) {
      html += "<p>Paragraph " + std::to_string(i) + " says something.";
      if (i % 3 == 0) html += "<br/>" + eol + "A second line of it.";
      html += "</p>" + eol;
    }
    html += "<p>See <a href=\"https://example.com/guide\">the guide</a> and " + eol +
            "<a href=\"https://example.com/faq\">the FAQ</a>.</p>" + eol;
    html += "<ul>" + eol + "<li><a href=\"https://example.com/one\">first item</a></li>" + eol +
            "<li>second <a href=\"https://example.com/two\">item link</a></li>" + eol + "</ul>" +
            eol;
    html += "<blockquote>" + eol + "<p>Quoted <a href=\"/r/blind\">r/blind</a> here.</p>" + eol +
            "</blockquote>" + eol + "<p>The end.</p>" + eol + "</div>";
    return html;
  }
};

TEST_P(PostTextCaret, EveryLinkIsFoundFromItsFirstAndLastCharacter) {
  const CaretCase& c = GetParam();
  g.mode = c.spoken;
  nlohmann::json data = fetch("p2orca").data();
  data["selftext_html"] = body(c.eol);
  open(reddit::Post(reddit::Thing(nlohmann::json{{"kind", "t3"}, {"data", data}})));
  ASSERT_TRUE(w->tt1);
  RenderedText& field = *w->tt1;
  ASSERT_TRUE(field.web_parser);
  const webhandler::parser& doc = *field.web_parser;
  const std::string mode = c.spoken ? "modified" : "markdown";
  const wxString document = wxString::FromUTF8(doc.text(mode));
  const wxString shown = field.GetValue();

  std::vector<const webhandler::hobject*> links;
  for (const auto& obj : doc.objects())
    if (obj->type == "a" && doc.is_shown(*obj, mode)) links.push_back(obj.get());
  std::sort(links.begin(), links.end(), [&](auto* a, auto* b) {
    return doc.rendered_span(*a, mode).start < doc.rendered_span(*b, mode).start;
  });
  ASSERT_EQ(links.size(), 5u);

  // Each link's text, found in the field in document order, is where the caret goes.
  size_t from = 0;
  for (const webhandler::hobject* link : links) {
    const webhandler::Span span = doc.rendered_span(*link, mode);
    const wxString text = document.Mid(span.start, span.end - span.start);
    SCOPED_TRACE(text.utf8_string());
    ASSERT_FALSE(text.empty());
    const size_t at = shown.find(text, from);
    ASSERT_NE(at, wxString::npos);
    from = at + text.length();
    for (long control : {static_cast<long>(at), static_cast<long>(at + text.length() - 1)}) {
      field.SetInsertionPoint(control);
      const long caret = field.GetDocumentCaret();
      EXPECT_EQ(doc.link_at(caret, mode), link)
          << "control position " << control << " became document position " << caret
          << " for a link at " << span.start << "-" << span.end;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Styles, PostTextCaret,
                         testing::Values(CaretCase{"MarkdownLf", false, "\n"},
                                         CaretCase{"MarkdownCrLf", false, "\r\n"},
                                         CaretCase{"SpokenLf", true, "\n"},
                                         CaretCase{"SpokenCrLf", true, "\r\n"}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
