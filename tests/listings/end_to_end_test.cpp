// The program itself against the stand-in: the searches, the subscriptions, the lookup menu and
// a subreddit's rules, reached over the accessibility bus as a screen reader user reaches them.
#include "harness/driven.h"

namespace {

using testing::HasSubstr;
using testing::Not;

// A listing's search dialog: "Search." under "r/all" opens it, and its search lists what the
// whole site holds.
TEST_F(Driven, SearchingAllThroughTheSearchDialog) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  ASSERT_TRUE(sign_in_with_home({"r/all", "Logout."}));
  act({"activate", "r/all"});
  act({"wait", "All.", "focusable"});
  act({"press", "Search."});

  const std::string field = "What would you like to search for?";
  act({"wait", field, "editable"});
  act({"wait", "Cancel.", "showing", "role:push button"});
  expect_on_screen("the search dialog");
  const std::string tree = dump();
  EXPECT_THAT(tree, HasSubstr("\"" + field + "\""));
  for (const char* list : {"Options.", "Additional Filters.", "Sort.", "Time filter."})
    EXPECT_THAT(tree, HasSubstr("table \"" + std::string(list) + "\"")) << list;

  act({"settext", field, "orca"});
  act({"press", "--last", "Search."});
  act({"wait", "Question Orca keeps reading the wrong line by friendly_fern"});
  const auto asked = server->requests_to("GET", "r/all/search");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].query_value("q"), "orca");
  EXPECT_EQ(asked[0].query_value("restrict_sr"), "false");
  EXPECT_THAT(dump(), Not(HasSubstr("\"" + field + "\""))) << "the dialog is gone";
}

// The subscriptions list and the lookup menu, reached from the home list by rows alone.
TEST_F(Driven, SubscriptionsThenTheLookupMenu) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  ASSERT_TRUE(sign_in_with_home({"My Subscriptions.", "Subreddits.", "Logout."}));

  act({"activate", "My Subscriptions."});
  EXPECT_THAT(act({"wait", "Subreddits.", "focused"}), HasSubstr("table \"Subreddits.\""));
  std::string tree = dump();
  for (const char* row : {"Front Page.", "Blind", "python", "screenreaders", "Back."})
    EXPECT_THAT(tree, HasSubstr("table cell \"" + std::string(row) + "\"")) << row;
  EXPECT_THAT(tree, HasSubstr("push button \"Unsubscribe from all.\""));

  act({"activate", "Back."});
  act({"wait", "Home.", "focused"});
  act({"activate", "Subreddits."});
  EXPECT_THAT(act({"wait", "Subreddit lookup options.", "focused"}),
              HasSubstr("table \"Subreddit lookup options.\""));
  tree = dump();
  for (const char* row : {"Default", "Popular", "Premium", "Recommended", "Search", "Random.",
                          "Moderated by you.", "New subreddit.", "a specific subreddit.", "Back."})
    EXPECT_THAT(tree, HasSubstr("table cell \"" + std::string(row) + "\"")) << row;
  EXPECT_THAT(tree, Not(HasSubstr("table \"Subreddits.\""))) << "the list is gone";
}

// The free-text prompt: "Global Search." asks what to search for, and its answer, typed and
// confirmed over the bus, is what r/all is searched for.
TEST_F(Driven, GlobalSearchAsksThroughTheTextPrompt) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  ASSERT_TRUE(sign_in_with_home({"Global Search.", "Logout."}));
  act({"activate", "Global Search."});

  const std::string field = "Please enter something to search for.";
  EXPECT_THAT(act({"wait", field, "editable"}), HasSubstr("text \"" + field + "\""));
  EXPECT_THAT(dump(), testing::ContainsRegex("text \"" + field + "\" [^\n]*editable"));

  act({"settext", field, "orca"});
  act({"do", "push button", "OK", "click"});
  EXPECT_TRUE(harness::wait_until(
      [&] { return !server->requests_to("GET", "r/all/search").empty(); }, 10000))
      << output();
  const auto asked = server->requests_to("GET", "r/all/search");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].query_value("q"), "orca");
}

// A subreddit's rules, reached from "My Subscriptions." through its listing, and back.
TEST_F(Driven, ASubredditsRulesFromItsListing) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  ASSERT_TRUE(sign_in_with_home({"My Subscriptions.", "Logout."}));
  open_listing("Blind");
  act({"press", "Rules."});
  EXPECT_THAT(act({"wait", "Rules.", "focused"}), HasSubstr("text \"Rules.\""));
  const std::string tree = dump();
  EXPECT_THAT(tree, testing::ContainsRegex("text \"Rules.\" .*text='.*Heading Level 2 Be nice"))
      << tree;
  act({"press", "Close."});
  EXPECT_THAT(act({"wait", "Blind and visually impaired", "focused"}), HasSubstr("table"));
  EXPECT_THAT(dump(), Not(HasSubstr("text \"Rules.\"")));
}

}  // namespace
