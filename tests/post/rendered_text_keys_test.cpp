// The single keys of a rendered text: jumps by link, heading, list and quote, the answers when
// there is nothing more, and Enter on a link; other keys reach the control and the screen.
#include "post_fixture.h"

namespace {

class RenderedTextKeys : public PostTest, public testing::WithParamInterface<bool> {
 protected:
  void TearDown() override {
    g.mode = false;
    PostTest::TearDown();
  }
  // A post whose text holds a level-1 heading, two links, a list and a quote.
  void open_text() {
    nlohmann::json data = fetch("p2orca").data();
    data["selftext_html"] =
        "<div class=\"md\"><h1>Start here</h1><p>Read <a href=\"https://example.com/one\">the "
        "first guide</a> and <a href=\"/r/example\">the second one</a>.</p><ul><li>an item</li>"
        "</ul><blockquote><p>quoted words</p></blockquote></div>";
    open(reddit::Post(reddit::Thing(nlohmann::json{{"kind", "t3"}, {"data", data}})));
    ASSERT_TRUE(w->tt1);
    w->tt1->SetFocus();
    ASSERT_TRUE(harness::wait_until([&] { return focused_in(w, w->tt1); }));
    w->tt1->SetInsertionPoint(0);
  }
  std::string last_spoken() {
    auto said = harness::spoken();
    return said.empty() ? "" : said.back();
  }
  void key(guint keyval, GdkModifierType state = GdkModifierType(0)) {
    press_real_key(w, keyval, state);
    harness::pump();
  }
  // The link under the caret, by its address.
  std::string link_here() {
    const webhandler::hlink* link = w->tt1->link_at_caret();
    return link ? link->target : "";
  }
};

TEST_P(RenderedTextKeys, LinksAreReachedInTheirMiddleAndTheEndIsSaid) {
  g.mode = GetParam();
  open_text();
  key(GDK_KEY_k);
  EXPECT_EQ(link_here(), "https://example.com/one");
  EXPECT_EQ(last_spoken(), "Link(the first guide)");
  const long first = w->tt1->GetInsertionPoint();
  const wxString shown = w->tt1->GetValue();
  // Past the link's first character (and still on the link, above): its middle.
  EXPECT_GT(first, static_cast<long>(shown.find("the first guide")));
  key(GDK_KEY_k);
  EXPECT_EQ(link_here(), "/r/example");
  key(GDK_KEY_k);
  EXPECT_EQ(last_spoken(), "No next link");
  // Backwards from where the jump left the caret: the link before, not the one just read.
  key(GDK_KEY_K, GDK_SHIFT_MASK);
  EXPECT_EQ(link_here(), "https://example.com/one");
  key(GDK_KEY_K, GDK_SHIFT_MASK);
  EXPECT_EQ(last_spoken(), "No previous link");
  // From the end of the text, Shift finds the last link first.
  w->tt1->SetInsertionPointEnd();
  key(GDK_KEY_K, GDK_SHIFT_MASK);
  EXPECT_EQ(link_here(), "/r/example");
}

TEST_P(RenderedTextKeys, EveryKindHasItsKeyAndShiftSearchesBackwards) {
  g.mode = GetParam();
  open_text();
  struct Step {
    guint keyval;
    GdkModifierType state;
    const char* said_part;
  };
  const std::vector<Step> steps = {
      {GDK_KEY_l, GdkModifierType(0), "an item"},
      {GDK_KEY_q, GdkModifierType(0), "quoted words"},
      {GDK_KEY_l, GdkModifierType(0), "No next list"},
      {GDK_KEY_H, GDK_SHIFT_MASK, "Start here"},
      {GDK_KEY_numbersign, GDK_SHIFT_MASK, "No previous heading at level 3"},
      {GDK_KEY_7, GdkModifierType(0), "No next heading at level 7"},
      {GDK_KEY_Q, GDK_SHIFT_MASK, "No previous block quote"},
      {GDK_KEY_1, GdkModifierType(0), "No next heading at level 1"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.said_part);
    key(step.keyval, step.state);
    EXPECT_THAT(last_spoken(), testing::HasSubstr(step.said_part));
  }
}

TEST_F(RenderedTextKeys, EnterFollowsOnlyALinkAndOtherKeysPassThrough) {
  open_text();
  std::vector<std::pair<std::string, std::string>> followed;
  w->tt1->on_link = [&](const std::string& target, const std::string& source) {
    followed.emplace_back(target, source);
  };
  key(GDK_KEY_Return);
  EXPECT_TRUE(followed.empty());
  key(GDK_KEY_k);
  key(GDK_KEY_k);
  key(GDK_KEY_Return);
  ASSERT_EQ(followed.size(), 1u);
  EXPECT_EQ(followed[0], std::make_pair(std::string("/r/example"), std::string("post")));
  // With Ctrl the letter is the screen's, and the caret stays.
  const long caret = w->tt1->GetInsertionPoint();
  const size_t said = harness::spoken().size();
  key(GDK_KEY_k, GDK_CONTROL_MASK);
  EXPECT_EQ(w->tt1->GetInsertionPoint(), caret);
  EXPECT_EQ(harness::spoken().size(), said);
  // A text without its document lets every key through.
  w->tt1->web_parser.reset();
  key(GDK_KEY_k);
  EXPECT_EQ(w->tt1->GetInsertionPoint(), caret);
  EXPECT_EQ(harness::spoken().size(), said);
}

INSTANTIATE_TEST_SUITE_P(BothRenderings, RenderedTextKeys, testing::Bool(),
                         [](const auto& info) { return info.param ? "Spoken" : "Markdown"; });

}  // namespace
