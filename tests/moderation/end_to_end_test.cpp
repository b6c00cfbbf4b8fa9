// The program itself against the stand-in: a moderator's screens, reached over the
// accessibility bus through the subscriptions, a listing's "Moderation." and a post's menus.
#include "harness/driven.h"

namespace {

using testing::HasSubstr;
using testing::Not;

// A moderator's post: "Moderator Actions." on the post screen pops up the menu of the post's
// moderator actions, read by the screen reader row by row.
TEST_F(Driven, AModeratedPostOffersItsModeratorActions) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  server->with_world([](standin::World& w) {
    w.subscribe("olvo4reddit", true);
    return w.add_post({{"subreddit", "olvo4reddit"},
                       {"title", "Moderating with Orca"},
                       {"author", "friendly_fern"}});
  });
  ASSERT_TRUE(sign_in_with_home({"Front Page.", "Logout."}));
  open_front_page();
  // The stream shows the post too: Enter on the list's current row, the newest post, opens it.
  EXPECT_TRUE(wait_focus_on("Moderating with Orca"));
  act({"keys", "Return"});
  act({"wait", "Moderator Actions."});
  act({"press", "Moderator Actions."});
  EXPECT_THAT(act({"wait", "Mark as being original."}), HasSubstr("Mark as being original."));
  const std::string menu = dump();
  for (const char* row : {"Remove.", "Ban author.", "Create note.", "Suggest sort mode.",
                          "Add moderator distinction.", "Mark as Not Safe for Work.",
                          "Mark as containing spoilers.", "Mark as being original."})
    EXPECT_THAT(menu, HasSubstr(std::string("menu item \"") + row + "\"")) << menu;
  act({"keys", "Escape"});
  EXPECT_TRUE(server->requests_to("POST", "api/set_original_content").empty());
}

// The moderator screen of a subscribed subreddit the user moderates, reached from
// "My Subscriptions." through its listing's "Moderation.", and left with "Close.".
TEST_F(Driven, TheModeratorScreenFromASubredditsListing) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  subscribe("olvo4reddit");
  ASSERT_TRUE(sign_in_with_home({"My Subscriptions.", "Logout."}));
  EXPECT_THAT(open_moderator_screen("olvo4reddit"), HasSubstr("table \"Categories.\""));
  EXPECT_THAT(act({"wait", "Why was my post removed?"}), HasSubstr("Why was my post removed?"));
  expect_on_screen("the moderator screen");
  const std::string tree = dump();
  EXPECT_THAT(tree, HasSubstr("table \"Categories.\"")) << tree;
  for (const char* row : {"Conversations.", "Bans", "Moderators, including invites.", "Settings."})
    EXPECT_THAT(tree, HasSubstr("table cell \"" + std::string(row) + "\"")) << row;
  EXPECT_THAT(tree, HasSubstr("table \"Items.\"")) << tree;
  act({"press", "Close."});
  EXPECT_THAT(act({"wait", "Olvo For Reddit", "focused"}), HasSubstr("table"));
  EXPECT_THAT(dump(), Not(HasSubstr("table \"Categories.\"")));
}

// A subreddit's removal reasons on the moderator screen, reached through the subscriptions and
// the listing's "Moderation.", and a new reason made from "Add.".
TEST_F(Driven, TheRemovalReasonsOfAModeratedSubreddit) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  subscribe("olvo4reddit");
  ASSERT_TRUE(sign_in_with_home({"My Subscriptions.", "Logout."}));
  open_moderator_screen("olvo4reddit");
  act({"wait", "Why was my post removed?"});
  // "Removal Reasons" is the row above the last one.
  act({"keys", "End", "Up"});
  EXPECT_THAT(act({"wait", "Removal Reasons", "role:table"}),
              HasSubstr("table \"Removal Reasons\""));
  act({"wait", "Off topic"});
  std::string tree = dump();
  for (const char* row : {"Spam", "Off topic", "Add."})
    EXPECT_THAT(tree, HasSubstr("table cell \"" + std::string(row) + "\"")) << row << tree;

  act({"activate", "Add."});
  act({"wait", "Title", "editable"});
  act({"settext", "Title", "Duplicate"});
  act({"settext", "MEssage", "Already posted."});
  act({"press", "Save."});
  act({"wait", "Duplicate"});
  tree = dump();
  EXPECT_THAT(tree, HasSubstr("table cell \"Duplicate\"")) << tree;
  const auto made = server->requests_to("POST", "api/v1/olvo4reddit/removal_reasons");
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].form_value("message"), "Already posted.");
}

// The user flair dialog for the signed-in user's own post, reached from "Front Page." through
// "Post Information." and its "Assign user flair.".
TEST_F(Driven, TheUserFlairDialogFromTheUsersOwnPost) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  server->with_world([](standin::World& w) {
    w.subscribe("olvo4reddit", true);
    w.add_post({{"subreddit", "screenreaders"},
                {"author", w.user()},
                {"title", "My notes on braille tables"},
                {"created_utc", 1700000600}});
    return 0;
  });
  ASSERT_TRUE(sign_in_with_home({"Front Page.", "Logout."}));
  open_front_page();
  open_post("My notes on braille tables");
  act({"activate", "--containing", "Author: "});
  act({"wait", "Assign user flair.", "role:menu item"});
  act({"do", "menu item", "Assign user flair.", "click"});
  // r/screenreaders keeps its user flairs from a user who does not moderate it: that is told
  // first, and the dialog comes all the same.
  act({"wait", "OK", "role:push button"});
  act({"press", "OK"});
  // Without a window manager the dialog is not made the active window: its focus is not asked.
  EXPECT_THAT(act({"wait", "Subreddits.", "role:table"}), HasSubstr("table \"Subreddits.\""));
  const std::string tree = dump();
  EXPECT_THAT(tree, HasSubstr("table \"Flairs.\"")) << tree;
  for (const char* row : {"olvo4reddit", "screenreaders"})
    EXPECT_THAT(tree, HasSubstr("table cell \"" + std::string(row) + "\"")) << row;
  EXPECT_THAT(tree, HasSubstr("push button \"Assign.\"")) << tree;
  act({"press", "Cancel."});
  EXPECT_TRUE(wait_gone("\"Flairs.\""));
  EXPECT_TRUE(server->requests_to("POST", "r/screenreaders/api/selectflair").empty());
}

// A modmail conversation, reached through the subscriptions, the listing's "Moderation." and
// the conversation's row, and left by "Close.".
TEST_F(Driven, AModmailConversationFromTheModeratorScreen) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  subscribe("olvo4reddit");
  ASSERT_TRUE(sign_in_with_home({"My Subscriptions.", "Logout."}));
  open_moderator_screen("olvo4reddit");
  act({"activate", "Why was my post removed?"});
  EXPECT_THAT(act({"wait", "Conversation.", "focused"}), HasSubstr("text \"Conversation.\""));
  const std::string tree = dump();
  EXPECT_THAT(tree, testing::ContainsRegex("text \"Conversation.\" [^\n]*text='Why was my post "
                                           "removed\\?\\\\nspam_bot_42:"))
      << tree;
  for (const char* button : {"Reply.", "Archive.", "Close."})
    EXPECT_THAT(tree, HasSubstr("push button \"" + std::string(button) + "\"")) << button;
  EXPECT_EQ(server->requests_to("POST", "api/mod/conversations/read").size(), 1u);
  // The moderator screen's own "Close." is still there, hidden underneath.
  act({"press", "--last", "Close."});
  EXPECT_THAT(act({"wait", "Items.", "focused"}), HasSubstr("table \"Items.\""));
  EXPECT_THAT(dump(), Not(HasSubstr("text \"Conversation.\"")));
}

// The rule editor of a moderated subreddit, reached through the subscriptions, the listing's
// "Moderation.", the category "Rules" and its "Add." row, and left by "Cancel.".
TEST_F(Driven, TheRuleEditorFromTheModeratorScreen) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  subscribe("olvo4reddit");
  ASSERT_TRUE(sign_in_with_home({"My Subscriptions.", "Logout."}));
  open_moderator_screen("olvo4reddit");
  act({"wait", "Why was my post removed?"});
  // "Rules" is the sixth category from the end; each row passed over is shown on the way.
  act({"keys", "End", "Up", "Up", "Up", "Up", "Up"});
  EXPECT_THAT(act({"wait", "Be kind"}), HasSubstr("table cell \"Be kind\""));
  act({"activate", "Add."});
  EXPECT_THAT(act({"wait", "Short Name.", "editable"}), HasSubstr("\"Short Name.\""));
  act({"wait", "Cancel.", "showing", "role:push button"});
  expect_on_screen("the rule editor");
  const std::string tree = dump();
  EXPECT_THAT(tree, testing::ContainsRegex("text \"Short Name.\" [^\n]*editable")) << tree;
  EXPECT_THAT(tree, HasSubstr("\"Rule Description.\""));
  EXPECT_THAT(tree, HasSubstr("table \"rule Type.\""));
  EXPECT_THAT(tree, HasSubstr("table cell \"all\""));
  EXPECT_THAT(tree, HasSubstr("table cell \"comment\""));
  EXPECT_THAT(tree, HasSubstr("push button \"Create.\""));
  act({"press", "Cancel."});
  EXPECT_TRUE(wait_gone("\"Short Name.\"")) << "the editor is gone";
  EXPECT_THAT(dump(), HasSubstr("table \"Rules\""));
  EXPECT_TRUE(server->requests_to("POST", "api/add_subreddit_rule").empty());
}

}  // namespace
