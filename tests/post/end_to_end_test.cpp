// The program itself against the stand-in: the post screen's keys, buttons, menus, picture and
// comments, reached from the front page over the accessibility bus.
#include "harness/driven.h"
#include "standin/webservice_standin.h"

namespace {

using testing::HasSubstr;
using testing::Not;

// The post screen's keys as the keyboard sends them: Right opens a comment of the toolkit's
// tree, Ctrl+S saves the post.
TEST_F(Driven, ThePostScreensKeysOpenACommentAndSaveThePost) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  ASSERT_TRUE(sign_in());
  open_comment_tree("Orca keeps reading the wrong line", "quiet_heron - Try restarting Orca.");
  act({"keys", "Right"});
  EXPECT_THAT(act({"wait", "friendly_fern - That did it, thanks!"}),
              HasSubstr("That did it, thanks!"));
  const std::string tree = dump();
  EXPECT_THAT(tree,
              testing::ContainsRegex("\"quiet_heron - Try restarting Orca.\" \\[[^]]*'expanded'"))
      << tree;

  act({"keys", "ctrl+s"});
  EXPECT_THAT(act({"wait", "You got it!", "role:alert"}), HasSubstr("You got it!"));
  const auto saved = server->requests_to("POST", "api/save");
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].form_value("id"), "t3_p2orca");
}

// A post's picture: its media row opens the viewer, whose text, picture and button the screen
// reader finds.
TEST_F(Driven, APostsPictureOpensInTheViewer) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  standin::WebService pictures;
  pictures.answer("/i/display.png",
                  harness::read_file(OLVO_FIXTURES_DIR "/images/gradient-20x10.png"));
  server->with_world([&](standin::World& w) {
    w.add_post({{"subreddit", "Blind"},
                {"title", "A photo of my new braille display"},
                {"url", pictures.root() + "/i/display.png"},
                {"score", 40},
                {"created_utc", 1700000500}});
    return 0;
  });
  ASSERT_TRUE(sign_in());
  open_front_page();
  open_post("A photo of my new braille display");
  act({"activate", "--containing", "Direct image"});
  EXPECT_THAT(act({"wait", "Image information."}), HasSubstr("Image information."));
  const std::string tree = dump();
  EXPECT_THAT(tree, HasSubstr("text \"Image information.\" ['focusable']")) << tree;
  // Read-only: the toolkit leaves the text's "editable" state off.
  EXPECT_THAT(tree, Not(testing::ContainsRegex("\"Image information.\" \\[[^]]*'editable'")))
      << tree;
  EXPECT_THAT(tree, testing::ContainsRegex("\"Image.\" \\[[^]]*'focusable'")) << tree;
  EXPECT_THAT(tree, HasSubstr("push button \"OK\"")) << tree;
  EXPECT_EQ(pictures.requests().size(), 1u);
  act({"press", "OK"});
  act({"wait", "Post Information."});
  EXPECT_THAT(dump(), Not(HasSubstr("\"Image information.\"")));
}

// The post screen's "Refresh." over the bus: the post is read again and its screen refilled in
// place, with the shorter information list and the same text field.
TEST_F(Driven, ThePostScreensRefreshButtonReadsThePostAgain) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  ASSERT_TRUE(sign_in_with_home({"Front Page.", "Logout."}));
  open_front_page();
  open_post("Welcome to r/Blind: read the rules");
  auto fetches = [&] { return server->requests_to("GET", "comments/p1rule").size(); };
  ASSERT_TRUE(harness::wait_until([&] { return fetches() == 1; }, 10000)) << output();
  EXPECT_THAT(dump(), HasSubstr("Short link: "));

  act({"press", "Refresh."});
  ASSERT_TRUE(harness::wait_until([&] { return fetches() >= 2; }, 10000)) << output();
  std::string tree;
  ASSERT_TRUE(harness::wait_until(
      [&] { return (tree = dump()).find("Short link: ") == std::string::npos; }, 10000))
      << tree;
  EXPECT_THAT(tree, HasSubstr("\"Post Information.\""));
  for (const char* row :
       {"Author: ", "Posted on: ", "Comments: ", "Permanent link: /r/Blind/",
        "Upvotes: ", "Downvotes: ", "Title: Welcome to r/Blind", "Subreddit: Blind"})
    EXPECT_THAT(tree, HasSubstr("table cell \"" + std::string(row))) << row;
  EXPECT_THAT(tree, HasSubstr("text \"Welcome to r/Blind: read the rules\""));

  // The text's own menu shows the post's markdown source in its place.
  EXPECT_TRUE(wait_focus_on("text \"Welcome to r/Blind"));
  act({"keys", "shift+F10"});
  act({"do", "menu item", "Refresh in other view.", "click"});
  EXPECT_TRUE(harness::wait_until(
      [&] { return dump().find("text='Be kind.\\n\\nNo spam.'") != std::string::npos; }, 10000))
      << dump();
}

// Enter on the first comment of a post opens it on a screen of its own; Escape goes back to
// the tree.
TEST_F(Driven, EnterOnACommentOpensItsScreen) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  ASSERT_TRUE(sign_in());
  open_comment_tree("Orca keeps reading the wrong line", "quiet_heron - Try restarting Orca.");
  act({"keys", "Return"});
  act({"wait", "Comment Information."});
  const std::string screen = dump();
  EXPECT_THAT(screen, HasSubstr("table \"Comment Information.\"")) << screen;
  EXPECT_THAT(screen, HasSubstr("table cell \"Author: quiet_heron\"")) << screen;
  EXPECT_THAT(screen, testing::ContainsRegex("text \"Comment.\" \\[[^]]*'focused'")) << screen;
  EXPECT_THAT(screen, HasSubstr("push button \"Unsave.\"")) << screen;
  act({"keys", "Escape"});
  EXPECT_TRUE(wait_focus_on("tree table \"Comments.\""));
  EXPECT_THAT(dump(), Not(HasSubstr("\"Comment Information.\"")));
}

// Comments that come after the post's text has taken the focus are selected in their tree, and
// no control but the text claims the focus meanwhile: the screen reader stays on the text and
// says it. Tab then reaches the tree on its first comment.
TEST_F(Driven, CommentsArrivingLaterLeaveTheFocusOnThePostsText) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  ASSERT_TRUE(sign_in());
  open_front_page();
  server->fail("GET", "comments/p2orca", {.delay_ms = 1500, .times = 1});
  const std::string claims = act({"claims", "Orca keeps reading the wrong line",
                                  "quiet_heron - Try restarting Orca.", "selected"});
  EXPECT_THAT(claims,
              HasSubstr("object:state-changed:focused text \"Orca keeps reading the wrong line\""));
  for (const char* other : {"table", "tree", "cell"})
    EXPECT_THAT(claims, Not(HasSubstr(other))) << claims;

  act({"keys", "Tab"});
  EXPECT_TRUE(wait_focus_on("table cell \"quiet_heron - Try restarting Orca.\""))
      << act({"focused"});
}

// Enter on a post's "Post Information." opens the menu of the post's and its author's actions.
TEST_F(Driven, ThePostInformationMenuFromAFrontPagePost) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  ASSERT_TRUE(sign_in_with_home({"Front Page.", "Logout."}));

  open_front_page();
  open_post("Orca keeps reading the wrong line");
  act({"activate", "--containing", "Author: "});
  EXPECT_THAT(act({"wait", "Launch in browser.", "role:menu item"}),
              HasSubstr("Launch in browser."));
  const std::string tree = dump();
  size_t at = 0;
  for (const char* row :
       {"Copy.", "View Author Profile.", "Message author.", "View author submissions.",
        "View subreddit.", "Copy post link.", "Launch in browser."}) {
    at = tree.find("menu item \"" + std::string(row) + "\"", at);
    ASSERT_NE(at, std::string::npos) << row << " in order\n" << tree;
  }
  act({"keys", "Escape"});
  EXPECT_TRUE(wait_gone("\"Launch in browser.\""));
}

}  // namespace
