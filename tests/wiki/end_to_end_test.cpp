// The program itself against the stand-in: a subreddit's wiki, a moderator's page editor and a
// page's revisions, reached over the accessibility bus through a listing's "Wiki.".
#include "harness/driven.h"

namespace {

using testing::HasSubstr;
using testing::Not;

// A subreddit's wiki, reached from "My Subscriptions." through its listing's "Wiki.", and back.
TEST_F(Driven, ASubredditsWikiFromItsListing) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  ASSERT_TRUE(sign_in_with_home({"My Subscriptions.", "Logout."}));
  EXPECT_THAT(open_wiki("Blind"), HasSubstr("text \"index\""));
  expect_on_screen("the wiki page");
  expect_focus_named("the wiki page");
  const std::string tree = dump();
  EXPECT_THAT(tree, testing::ContainsRegex("text \"index\" [^\n]*text='[^']*Heading Level 1 "
                                           "Welcome to the r/Blind wiki"))
      << tree;
  EXPECT_THAT(tree, Not(testing::ContainsRegex("text \"index\" \\[[^]]*editable")));
  EXPECT_THAT(tree, HasSubstr("push button \"Page list.\""));
  act({"press", "Close."});
  EXPECT_THAT(act({"wait", "Blind and visually impaired", "focused"}), HasSubstr("table"));
  EXPECT_THAT(dump(), Not(HasSubstr("text \"index\"")));
}

// A moderator's wiki page editor, reached through the subscriptions, the listing's "Wiki." and
// "Edit.", and left by "Cancel.".
TEST_F(Driven, AModeratorsWikiPageEditor) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  subscribe("olvo4reddit");
  ASSERT_TRUE(sign_in_with_home({"My Subscriptions.", "Logout."}));
  open_wiki("olvo4reddit");
  act({"press", "Edit."});
  EXPECT_THAT(act({"wait", "Page Editor.", "focused"}), HasSubstr("text \"Page Editor.\""));
  const std::string tree = dump();
  EXPECT_THAT(tree, testing::ContainsRegex("text \"Page Editor.\" \\[[^]]*editable[^]]*\\] "
                                           "text='# Olvo For Reddit\\\\n\\\\nSee \\[the keys\\]"))
      << tree;
  // A multi-line field: GTK puts it in a scroll pane of its own.
  EXPECT_THAT(tree, HasSubstr("scroll pane \"Page Editor.\""));
  EXPECT_THAT(tree, HasSubstr("push button \"Save.\""));
  EXPECT_THAT(tree, HasSubstr("push button \"Cancel.\""));
  act({"press", "Cancel."});
  EXPECT_THAT(act({"wait", "index", "focused"}), HasSubstr("text \"index\""));
  EXPECT_TRUE(server->requests_to("POST", "r/olvo4reddit/api/wiki/edit").empty());
}

// A moderator's revisions of a wiki page, reached through the subscriptions, the listing's
// "Wiki.", the page list and the context-menu key on the page's row.
TEST_F(Driven, AModeratorsWikiPageRevisions) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  subscribe("olvo4reddit");
  ASSERT_TRUE(sign_in_with_home({"My Subscriptions.", "Logout."}));
  open_wiki("olvo4reddit");
  act({"press", "Page list."});
  act({"wait", "Pages.", "focused"});
  act({"keys", "Down", "Down"});
  EXPECT_TRUE(wait_focus_on("table cell \"faq\""));
  act({"keys", "Menu"});
  act({"do", "menu item", "Revisions.", "click"});
  EXPECT_THAT(act({"wait", "Revisions.", "focused"}), HasSubstr("table \"Revisions.\""));
  const std::string tree = dump();
  EXPECT_THAT(tree, HasSubstr("table \"Revisions.\"")) << tree;
  EXPECT_THAT(tree, testing::ContainsRegex("table cell \"fix Created on [^\"]* by friendly_fern\""))
      << tree;
  EXPECT_THAT(tree, testing::ContainsRegex("table cell \"Original. Created on [^\"]* by "
                                           "quiet_heron\""))
      << tree;
  EXPECT_THAT(tree, testing::ContainsRegex("table cell \"tidy Created on [^\"]* by Deleted.\""))
      << tree;
  EXPECT_THAT(tree, HasSubstr("table cell \"Back.\"")) << tree;
  EXPECT_TRUE(server->requests_to("POST", "r/olvo4reddit/wiki/settings/faq").empty());
}

}  // namespace
