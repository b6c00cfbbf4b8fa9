// Enter on a comment of the post screen's tree: the comment screen with its information, its
// text, its keys and its save button, and the way back to the post screen as it was.
#include "comment_fixture.h"
#include "comments/screens/comment_screen.h"
#include "core/ui/rendered_text.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

// The parameter picks which of the two comment trees the post screen uses. The expectations are
// the same for both, so a difference between the trees shows up as a failure of one variant.
class CommentScreenTest : public CommentTest, public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    CommentTest::SetUp();
    // Has to be set before open_orca(), so that the post screen opens with the chosen tree.
    g.virtual_comment_tree = GetParam();
  }
  // Enter on the row whose text holds `part`, as the keyboard sends it.
  void enter_on(const std::string& part) {
    // A failed ASSERT leaves only this helper, not the test that called it, so the test's next
    // checks would still run and may fail as a result.
    ASSERT_TRUE(select(part).IsOk());
    press_real_key(w, GDK_KEY_Return, GdkModifierType(0));
    // The key travels through the window system's event queue, so the screen appears some time
    // after the press and has to be waited for.
    ASSERT_TRUE(harness::wait_until([&] { return w->tpanel && w->tpanel->IsShown(); }));
  }
};

TEST_P(CommentScreenTest, EnterShowsTheCommentAndEscapeTheUntouchedPostScreen) {
  open_orca();
  // Taken before the comment screen opens. The comparison after Escape then shows that the
  // selection is still on the same item.
  const wxDataViewItem c1 = row_with(*tree, "Try restarting Orca.");
  enter_on("Try restarting Orca.");
  EXPECT_FALSE(w->postpanel->IsShown());
  const std::vector<std::string> rows = info_rows();
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[0], "Author: quiet_heron");
  EXPECT_THAT(rows[1], StartsWith("Posted on: "));
  EXPECT_EQ(rows[2], "Replies: 1");
  EXPECT_THAT(rows[3], testing::MatchesRegex("Permanent link: /r/Blind/comments/p2orca/.*c1/"));
  EXPECT_EQ(rows[4], "Upvotes: 1");
  EXPECT_EQ(rows[5], "Downvotes: 0");
  EXPECT_EQ(rows[6], "Subreddit: Blind");
  EXPECT_EQ(rows[7], "Edited since creation: no");
  EXPECT_EQ(rows[8], "Stickied: no");
  EXPECT_EQ(w->commentinfo->GetColumnTitle(), "Post Information.");
  EXPECT_EQ(w->commentinfo->GetFocusedItem(), 0);

  const std::string text = comment_text();
  EXPECT_THAT(text, StartsWith("quiet_heron:"));
  for (const char* part : {"Try restarting Orca.", "------------", "Upvotes: 1", "Downvotes: 0"})
    EXPECT_THAT(text, HasSubstr(part));
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, w->t1.get()); }));
  EXPECT_EQ(w->savedbutton->GetLabel(), "Unsave.") << "c1 is among the saved items";

  // While the comment screen is open the number keys tell about the comment: Ctrl+4 gives the
  // title of its submission. On the post screen the same key says whether the post is safe for
  // work, as the next test checks.
  press(w, wxACCEL_CTRL, '4');
  EXPECT_EQ(last_spoken(), "Submission: Orca keeps reading the wrong line");
  press(w, wxACCEL_CTRL, '7');
  EXPECT_EQ(last_spoken(), "1 replies.");

  press(w, wxACCEL_NORMAL, WXK_ESCAPE);
  EXPECT_FALSE(w->tpanel);
  EXPECT_TRUE(w->postpanel->IsShown());
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, tree->GetWindow()); }));
  EXPECT_EQ(tree->GetSelection(), c1);
  // While the comment was open, t1 was its text box. It must be tt1 again afterwards, or code that
  // goes through t1 would reach for a box that has closed.
  EXPECT_EQ(w->t1.get(), w->tt1.get());
  EXPECT_TRUE(w->post.id() == "p2orca");
  press(w, wxACCEL_CTRL, '1');
  EXPECT_EQ(last_spoken(), "Author: friendly_fern");
}

TEST_P(CommentScreenTest, TheCloseButtonClosesAsEscapeDoes) {
  open_orca();
  enter_on("Same here since Tuesday.");
  press(w, wxACCEL_CTRL, '7');
  EXPECT_EQ(last_spoken(), "0 replies.");
  // The close button is a member of CommentScreen, so the panel has to be cast first. The pointer
  // is not used after the click, because the click closes that screen.
  auto* screen = dynamic_cast<CommentScreen*>(w->tpanel.get());
  ASSERT_NE(screen, nullptr);
  harness::click(screen->close);
  EXPECT_FALSE(w->tpanel);
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, tree->GetWindow()); }));
  press(w, wxACCEL_CTRL, '4');
  EXPECT_EQ(last_spoken(), "safe for work.") << "the keys tell about the post again";
}

// Bool() gives false and then true. The last argument turns these into readable test names, so a
// failure says which tree it came from.
INSTANTIATE_TEST_SUITE_P(BothTrees, CommentScreenTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "SelfVoicing" : "Toolkit"; });

// What the screen shows of flair, awards, a deleted author and the markdown rendering.
TEST_F(CommentTest, FlairAwardsAndAGoneAuthorShowOnTheScreen) {
  // Gives gid_2 the name Gold. The comment below also has an award, gid_unknown, that this table
  // lacks.
  g.table = nlohmann::json::parse(R"([["Gold", "gid_2", "A gold award.", "500"]])");
  server->with_world([](standin::World& world) {
    // The edit time is a number here, and the information list must turn it into a plain "yes".
    world.add_comment("t3_p2orca", {{"author", "quiet_heron"},
                                    {"body", "Flair and awards."},
                                    {"author_flair_text", "Screen <reader> user"},
                                    {"gildings", {{"gid_2", 2}, {"gid_unknown", 1}}},
                                    {"edited", 1700000000.0},
                                    {"score", 100}});
    world.add_comment("t3_p2orca", {{"author", "[deleted]"}, {"body", "Gone."}, {"score", 50}});
    return 0;
  });
  open_orca();
  ASSERT_TRUE(select("Flair and awards.").IsOk());
  w->show_text(tree->GetSelection());
  const std::vector<std::string> rows = info_rows();
  // The nine usual rows plus the flair, which goes in second and moves the later ones down: the
  // edited row is at index 8 here and at 7 for a comment without flair.
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows[1], "Author flair: Screen <reader> user");
  EXPECT_EQ(rows[8], "Edited since creation: yes");
  // The full stop right after "2 Gold" shows that the award missing from the table isn't added to
  // the list.
  EXPECT_THAT(comment_text(), StartsWith("Awarded: 2 Gold."));
  EXPECT_THAT(comment_text(), HasSubstr("quiet_heron, Screen <reader> user:"));
  EXPECT_EQ(w->savedbutton->GetLabel(), "Save.");
  w->closetext();

  // With the mode off, the box shows the markdown form of the text. It is switched between two
  // openings, so that the second comment is opened in the new mode.
  g.mode = false;
  ASSERT_TRUE(select("Gone.").IsOk());
  w->show_text(tree->GetSelection());
  EXPECT_EQ(info_rows()[0], "Author: Deleted.");
  // "Deleted." brings its own full stop, and the colon after the author's name follows it.
  EXPECT_THAT(comment_text(), HasSubstr("Deleted.:"));
  auto* text = dynamic_cast<RenderedText*>(w->t1.get());
  ASSERT_NE(text, nullptr);
  wxString markdown = wxString::FromUTF8(text->web_parser->text("markdown"));
  // The box's value has plain newlines, so "\r\n" is brought to the same form; otherwise equal
  // texts would differ in their line ends.
  markdown.Replace("\r\n", "\n");
  EXPECT_EQ(comment_text(), markdown.utf8_string());
}

TEST_F(CommentTest, SavingFollowsTheCommentAndRelabelsOnlyWhenReddit) {
  open_orca();
  ASSERT_TRUE(select("Try restarting Orca.").IsOk());
  w->show_text(tree->GetSelection());
  // The comment starts out saved, so the first toggle must send an unsave and the second a save.
  // The label changes after each one that succeeds.
  ASSERT_EQ(w->savedbutton->GetLabel(), "Unsave.");
  w->togglecommentsave();
  ASSERT_EQ(sent("api/unsave").size(), 1u);
  EXPECT_EQ(sent("api/unsave")[0].form_value("id"), "t1_c1");
  EXPECT_EQ(w->savedbutton->GetLabel(), "Save.");
  w->togglecommentsave();
  ASSERT_EQ(sent("api/save").size(), 1u);
  EXPECT_EQ(w->savedbutton->GetLabel(), "Unsave.");

  // The label may change only once the server has agreed: after this refusal it must still read
  // "Unsave.", because the comment is still saved.
  server->fail("POST", "api/unsave", {.status = 500});
  {
    harness::Dialogs d;
    d.message(wxOK, "I couldn't unsave the comment.");
    w->togglecommentsave();
  }
  EXPECT_EQ(w->savedbutton->GetLabel(), "Unsave.");
  // The comment opened again says what Reddit has.
  server->clear_failures();
  // This unsave goes through. Reopening the comment must then give "Save.", which a label kept
  // from the failed try would not.
  w->togglecommentsave();
  w->closetext();
  w->show_text(tree->GetSelection());
  EXPECT_EQ(w->savedbutton->GetLabel(), "Save.");
}

TEST_F(CommentTest, APostLinkedFromTheCommentTakesThePostScreensPlace) {
  open_orca();
  ASSERT_TRUE(select("Try restarting Orca.").IsOk());
  w->show_text(tree->GetSelection());
  auto* text = dynamic_cast<RenderedText*>(w->t1.get());
  ASSERT_NE(text, nullptr);
  ASSERT_TRUE(text->on_link);
  // Calls the text box's link handler directly, with the source the box holds. The pump then lets
  // queued events run before the screens are looked at.
  text->on_link("/r/Blind/comments/p1rule/y", text->web_source);
  harness::pump();
  EXPECT_FALSE(w->tpanel);
  EXPECT_EQ(w->post.id(), "p1rule");
  ASSERT_TRUE(w->postpanel && w->postpanel->IsShown());
  // Its Close comes back to the post the comment belongs to.
  w->endpost();
  harness::pump();
  EXPECT_EQ(w->post.id(), "p2orca");
  EXPECT_TRUE(w->postpanel && w->postpanel->IsShown());

  // A link to a post that cannot be had leaves the post screen.
  ASSERT_TRUE(comments_loaded());
  // The post screen was opened anew, so the pointer open_orca() stored belongs to the earlier
  // tree. It has to be taken again, and so does the text box of the new comment screen.
  tree = w->comments;
  ASSERT_TRUE(select("Try restarting Orca.").IsOk());
  w->show_text(tree->GetSelection());
  text = dynamic_cast<RenderedText*>(w->t1.get());
  harness::Dialogs d;
  d.message(wxOK, "I could not open that Reddit post.");
  // Even when the link fails the comment screen closes, and the user is left on the post they came
  // from, with one message.
  text->on_link("/r/Blind/s/Unknown", "");
  EXPECT_FALSE(w->tpanel);
  EXPECT_TRUE(w->postpanel && w->postpanel->IsShown());
  EXPECT_EQ(w->post.id(), "p2orca");
}

TEST_F(CommentTest, TheAccessibilityLayerReadsTheCommentScreen) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  open_orca();
  ASSERT_TRUE(select("Try restarting Orca.").IsOk());
  w->show_text(tree->GetSelection());
  // Gives the accessibility layer time to take in the new screen before it is read.
  harness::pump(200);
  const std::string dump = harness::accessibility_dump();
  SCOPED_TRACE(dump);
  EXPECT_THAT(dump, HasSubstr("table \"Comment Information.\""));
  EXPECT_THAT(dump, HasSubstr("table cell \"Author: quiet_heron\""));
  EXPECT_THAT(dump, HasSubstr("table cell \"Stickied: no\""));
  // The name and the content of the text box are matched with a gap between them, so other
  // attributes in the dump don't matter.
  EXPECT_THAT(dump, testing::ContainsRegex("text \"Comment.\" .*text='quiet_heron:"));
  EXPECT_THAT(dump, HasSubstr("push button \"Unsave.\""));
  EXPECT_THAT(dump, HasSubstr("push button \"Close.\""));
}

}  // namespace
