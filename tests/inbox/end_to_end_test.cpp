// The program itself against the stand-in: the friends, the profiles, the inbox and a message,
// reached from the home list over the accessibility bus as a screen reader user reaches them.
#include "harness/driven.h"

namespace {

using testing::HasSubstr;
using testing::Not;

// The friends list from the home list, a friend's profile from it and back, then the own
// profile, as a screen reader user reaches them.
TEST_F(Driven, FriendsAndProfilesFromTheHomeList) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  ASSERT_TRUE(sign_in_with_home({"My Profile.", "Friends.", "Logout."}));

  act({"activate", "Friends."});
  EXPECT_THAT(act({"wait", "Friends.", "focused"}), HasSubstr("table \"Friends.\""));
  std::string tree = dump();
  EXPECT_THAT(tree, HasSubstr("table cell \"friendly_fern\""));
  EXPECT_THAT(tree, HasSubstr("table cell \"Back.\""));

  act({"activate", "friendly_fern"});
  act({"wait", "Profile.", "focused"});
  tree = dump();
  EXPECT_THAT(tree, HasSubstr("Name: friendly_fern."));
  EXPECT_THAT(tree, HasSubstr("push button \"Unfriend.\""));
  act({"press", "Close."});
  act({"wait", "Friends.", "focused"});
  EXPECT_THAT(dump(), HasSubstr("table cell \"friendly_fern\""));

  act({"activate", "Back."});
  act({"wait", "Home.", "focused"});
  act({"activate", "My Profile."});
  act({"wait", "Your profile.", "focused"});
  tree = dump();
  EXPECT_THAT(tree, HasSubstr("text \"Your profile.\""));
  EXPECT_THAT(tree, HasSubstr("Title: Not set."));
  EXPECT_THAT(tree, HasSubstr("push button \"My saved posts.\""));
}

// The inbox from the home list over the bus: its categories, and the tree of the unread items.
TEST_F(Driven, TheInboxOpensOnItsUnreadItems) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  ASSERT_TRUE(sign_in_with_home({"Inbox.", "Logout."}));
  act({"activate", "--containing", "Inbox"});
  EXPECT_THAT(act({"wait", "Message options.", "focused"}),
              HasSubstr("table \"Message options.\""));
  act({"wait", "Load More."});
  const std::string tree = dump();
  EXPECT_THAT(tree, HasSubstr("tree table \"unread\"")) << tree;
  for (const char* row :
       {"Moderation, from quiet_heron",
        "comment reply to Accessible GUIs in Python?, from friendly_fern", "Load More."})
    EXPECT_THAT(tree, HasSubstr("\"" + std::string(row) + "\"")) << row;
  EXPECT_THAT(tree, HasSubstr("table cell \"submission replies\""));
  EXPECT_THAT(tree, HasSubstr("push button \"Mark all as read.\""));
}

// A message from the inbox over the bus: the reader's text and its options.
TEST_F(Driven, AMessageOpensFromTheInbox) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  ASSERT_TRUE(sign_in_with_home({"Inbox.", "Logout."}));
  act({"activate", "--containing", "Inbox"});
  act({"wait", "Load More."});
  act({"activate", "Moderation, from quiet_heron"});
  EXPECT_THAT(act({"wait", "Message.", "focused"}), HasSubstr("\"Message.\""));
  expect_on_screen("the message reader");
  expect_focus_named("the message reader");
  const std::string tree = dump();
  EXPECT_THAT(tree, testing::ContainsRegex("text \"Message.\" [^\n]*Thanks for reporting the spam"))
      << tree;
  EXPECT_THAT(tree, HasSubstr("table \"Message options.\""));
  for (const char* row : {"Reply.", "View sender.", "Block sender.", "Mark as unread."})
    EXPECT_THAT(tree, HasSubstr("table cell \"" + std::string(row) + "\"")) << row;
  EXPECT_EQ(server->requests_to("POST", "api/read_message").size(), 1u);
}

// Delete on a private message over the bus: once it is deleted, its row reads "Deleted." to the
// screen reader too, not its old subject.
TEST_F(Driven, ADeletedMessageIsReadAsDeleted) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  ASSERT_TRUE(sign_in_with_home({"Inbox.", "Logout."}));
  act({"activate", "--containing", "Inbox"});
  act({"wait", "Load More."});
  act({"keys", "Tab"});
  ASSERT_TRUE(wait_focus_on("table cell \"Moderation, from quiet_heron\"")) << act({"focused"});
  act({"keys", "Delete"});
  act({"press", "Yes"});
  act({"wait", "Okay!", "role:alert"});
  act({"press", "OK"});
  act({"wait", "unread", "focused"});
  ASSERT_EQ(server->requests_to("POST", "api/del_msg").size(), 1u);
  const std::string tree = dump();
  EXPECT_THAT(tree, HasSubstr("table cell \"Deleted.\"")) << tree;
  EXPECT_THAT(tree, Not(HasSubstr("Moderation, from quiet_heron"))) << tree;
}

}  // namespace
