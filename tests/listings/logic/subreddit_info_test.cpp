// The subreddit menu's rows, the description and rules documents, and the widget rows, on
// replies shaped as Reddit's.
#include "listings/logic/subreddit_info.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "olvo_paths.h"

namespace {

using json = nlohmann::json;
using listings::WidgetRow;
using testing::ElementsAre;

// These rows keep their label as a plain field; the overload below is for rows that work theirs
// out when asked.
std::vector<std::string> labels(const std::vector<listings::SubredditMenuRow>& rows) {
  std::vector<std::string> out;
  for (const auto& row : rows) out.push_back(row.label);
  return out;
}

// A widget row's label joins its kind and its name, as in "button, A", so comparing labels checks
// both.
std::vector<std::string> labels(const std::vector<WidgetRow>& rows) {
  std::vector<std::string> out;
  for (const auto& row : rows) out.push_back(row.label());
  return out;
}

// The flag says whether the user is subscribed, and the first row offers the opposite action.
TEST(SubredditMenu, TheSubscriptionRowFollowsTheRecord) {
  EXPECT_THAT(labels(listings::subreddit_menu(false)),
              ElementsAre("Subscribe.", "Description.", "List The Moderators.",
                          "Send a message to The Moderators.", "View Wiki.",
                          "Subreddit specific format options."));
  EXPECT_EQ(listings::subreddit_menu(true).front().label, "Unsubscribe.");
}

TEST(SubredditDescription, AnythingButAnHtmlTextGivesTheNotice) {
  // Beside the one usable text stand an empty string, a JSON null and a number. The loop adds a
  // null pointer, for a record without the field.
  const json present = "<p>Hi</p>", empty = "", null = nullptr, number = 3;
  EXPECT_EQ(listings::description_document(&present), "<p>Hi</p>");
  // The cast is needed because a bare nullptr has a type of its own, and the elements of the list
  // must share one for the loop to compile.
  for (const json* value : {&empty, &null, &number, static_cast<const json*>(nullptr)})
    EXPECT_EQ(listings::description_document(value), "Unable to retrieve description.");
}

// The name is escaped because it is plain text, while the description is HTML already and goes in
// unchanged. A null description and a missing one both leave nothing between the two breaks, so
// "No spam" gives its heading and then <br><br>. The site_rules entry adds nothing.
TEST(SubredditRules, EachRuleIsAnEscapedLevelTwoHeadingThenItsDescription) {
  const json reply = {{"rules",
                       {{{"short_name", "Be nice"}, {"description_html", "<p>Rule one.</p>"}},
                        {{"short_name", "Q&A <now>"}, {"description_html", nullptr}},
                        {{"short_name", "No spam"}}}},
                      {"site_rules", {"Spam"}}};
  EXPECT_EQ(listings::rules_document(reply),
            "<h2>  Be nice</h2><br><p>Rule one.</p><br>"
            "<h2>  Q&amp;A &lt;now&gt;</h2><br><br>"
            "<h2>  No spam</h2><br><br>");
  // No rules is a proper reply and gives an empty document, unlike a reply without a rules list,
  // which throws.
  EXPECT_EQ(listings::rules_document({{"rules", json::array()}}), "");
}

// The searched piece spans two rules, so it shows both the empty description of the first and that
// the next heading follows directly after its breaks.
TEST(SubredditRules, ARealReplyReadsWhole) {
  std::ifstream in(std::string(OLVO_SOURCE_DIR) +
                   "/tests/fixtures/reddit-corpus/subreddit__about_rules.json");
  const std::string html = listings::rules_document(json::parse(in));
  // Reddit leaves the description out of a rule whose description is empty.
  EXPECT_NE(html.find("<h2>  sdf</h2><br><br><h2>  PRAW Test</h2>"), std::string::npos) << html;
}

// A rule must have a text as its short_name. Its description may be missing or null, but a number
// there is refused.
TEST(SubredditRules, RepliesOfAnotherShapeAreRefused) {
  for (const char* odd :
       {R"([])", R"({})", R"({"rules": {}})", R"({"rules": [3]})",
        R"({"rules": [{"description_html": "<p>x</p>"}]})", R"({"rules": [{"short_name": 5}]})",
        R"({"rules": [{"short_name": "x", "description_html": 5}]})"}) {
    // The JSON library's own exceptions do not derive from std::runtime_error, so a type error let
    // through from it would fail this check. The shape has to be tested before a value is read.
    EXPECT_THROW(listings::rules_document(json::parse(odd)), std::runtime_error) << odd;
  }
}

// The top bar comes before the side bar. The button widget gives a row for each text button and
// none for the image, and its own name "Links" does not appear. The menu and the id card give no
// rows, and "w_gone", which has no item, is passed over.
TEST(WidgetRows, BarsInLayoutOrderTextButtonsAndRulesOnly) {
  // The items map is listed in another order than the bars: the layout decides.
  const json reply = json::parse(R"J({
    "items": {
      "w_a_rules": {"kind": "subreddit-rules", "shortName": "Rules", "data": []},
      "w_b_buttons": {"kind": "button", "shortName": "Links", "buttons": [
        {"kind": "text", "text": "A", "url": "https://www.reddit.com/r/Blind/wiki/faq"},
        {"kind": "image", "text": "Banner", "url": "https://i.example/b.png"},
        {"kind": "text", "text": "B", "url": "https://example.org/x"},
        {"kind": "text", "text": "C", "url": "javascript:x"}]},
      "w_c_menu": {"kind": "menu", "data": [{"text": "PRAW", "url": "https://x"}]},
      "w_d_welcome": {"kind": "textarea", "shortName": "Welcome", "text": "**Hi** [a](/b)"},
      "w_e_card": {"kind": "id-card", "shortName": "Card"}
    },
    "layout": {"idCardWidget": "w_e_card",
               "topbar": {"order": ["w_d_welcome"]},
               "sidebar": {"order": ["w_c_menu", "w_b_buttons", "w_gone", "w_a_rules"]}}})J");
  const std::vector<WidgetRow> rows = listings::widget_rows(reply);
  EXPECT_THAT(labels(rows), ElementsAre("text, Welcome", "button, A", "button, B", "button, C",
                                        "subreddit-rules, Rules"));
  EXPECT_EQ(rows[0].text, "**Hi** [a](/b)");
  EXPECT_EQ(rows[1].url, "https://www.reddit.com/r/Blind/wiki/faq");
  EXPECT_EQ(listings::widget_rows(reply).size(), rows.size()) << "the reply is left as it was";
  // Unlike the rules document, a reply of another shape gives an empty list here and no exception.
  for (const char* odd : {"[]", "{}", R"({"items": [], "layout": {}})",
                          R"({"items": {}, "layout": {"topbar": {"order": {}}}})"})
    EXPECT_TRUE(listings::widget_rows(json::parse(odd)).empty()) << odd;
}

TEST(WidgetRows, ARealReplyGivesItsTextAreaButtonsAndRules) {
  std::ifstream in(std::string(OLVO_SOURCE_DIR) +
                   "/tests/fixtures/reddit-corpus/subreddit__api_widgets.json");
  const std::vector<std::string> rows = labels(listings::widget_rows(json::parse(in)));
  // The list has to hold something before front() may be called on it.
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front(), "subreddit-rules, rulezz");
  EXPECT_THAT(rows, testing::Contains("text, Title of text area"));
  EXPECT_THAT(rows, testing::Contains("button, Reddit"));
}

// The page is the last piece after a closing slash is dropped, so ".../wiki/rules/" gives "rules"
// and ".../wiki/" gives "wiki". Without that slash, ".../wiki" is no wiki page. A query and
// fragment stay part of the name.
TEST(WidgetRows, AWikiLinkNamesItsLastPiece) {
  struct Case {
    const char* url;
    std::optional<std::string> page;
  };
  const Case cases[] = {
      {"https://www.reddit.com/r/Blind/wiki/faq", "faq"},
      {"https://www.reddit.com/r/Blind/wiki/", "wiki"},
      {"https://www.reddit.com/r/other/wiki/rules/", "rules"},
      {"/r/Blind/wiki/index", "index"},
      {"https://www.reddit.com/r/Blind/wiki/faq?v=2#top", "faq?v=2#top"},
      {"https://www.reddit.com/r/Blind/wiki", std::nullopt},
      {"https://example.org/x", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(listings::wiki_page_of(c.url), c.page) << c.url;
}

}  // namespace
