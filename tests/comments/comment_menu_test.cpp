// The context menu of a comment: its rows by the comment and the user, its target, and the
// author, edit, award, report and inbox rows.
#include <wx/menu.h>

#include "comment_fixture.h"
#include "comments/logic/comment_view.h"
#include "compose/screens/ask.h"
#include "compose/screens/award_dlg.h"
#include "core/logic/sources.h"
#include "core/ui/popup_menu.h"
#include "harness/menus.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Runs the real menu code with no one at the screen: a chooser set in advance reads the rows and
// picks one when commentcontext() shows the menu.
class CommentMenu : public CommentTest {
 protected:
  void SetUp() override {
    CommentTest::SetUp();
    // The single award the picker can offer. Its id, gid_2, is what the gild request must later
    // carry as gild_type.
    g.table = nlohmann::json::parse(R"([["Gold", "gid_2", "A gold award.", "500"]])");
  }
  // The chooser set by menu() refers to locals of a call that has ended, so it is taken out before
  // the base class closes the screen.
  void TearDown() override {
    ui::set_menu_chooser({});
    CommentTest::TearDown();
  }
  // Opens the menu on the selected row; chooses the row labelled `choose` (none: closes it).
  // Answers the labels shown, or nothing when no menu came.
  std::optional<std::vector<std::string>> menu(const std::string& choose = "") {
    std::optional<std::vector<std::string>> labels;
    // The labels are created only when the chooser runs. A menu that never came therefore leaves
    // nullopt, which differs from a menu with no rows. The lambda holds references to `labels` and
    // `choose`, so it must run before this function returns.
    ui::set_menu_chooser(
        [&](wxMenu& m) { return harness::read_menu(m, choose, labels.emplace()); });
    w->commentcontext();
    return labels;
  }
  void on_a_subreddit_listing(bool moderator) {
    if (moderator)
      server->with_world([](standin::World& world) {
        world.add_to_list("moderator", "Blind");
        return 0;
      });
    g.subr = std::make_shared<listings::SubredditSource>(g.reddit, "Blind");
  }
};

TEST_F(CommentMenu, TheRowsFollowTheAuthorAndTheModerator) {
  // Added before the post is opened, because the tree is filled from what the server holds at that
  // time.
  server->with_world([](standin::World& world) {
    world.add_comment("t3_p2orca", {{"author", "[deleted]"}, {"body", "Gone."}});
    return 0;
  });
  open_orca();
  // The user's own comment has flair and delete rows but no award. Another person's has the award
  // instead, and a deleted author's has no author row and spells the award with a small c. "Edit
  // comment." is there for all three, as the refusal comes only after it is chosen.
  struct Case {
    const char* row;
    bool moderator;
    std::vector<std::string> labels;
  } const cases[] = {
      {"Same here since Tuesday.", false,
       {"View Comment Author.", "Assign user flair.", "Edit comment.", "Delete comment.",
        "Report Comment.", "Enable inbox notifications.", "Disable inbox notifications."}},
      {"Try restarting Orca.", false,
       {"View Comment Author.", "Edit comment.", "Award Comment.", "Report Comment.",
        "Enable inbox notifications.", "Disable inbox notifications."}},
      {"Gone.", false,
       {"Edit comment.", "Award comment.", "Report Comment.", "Enable inbox notifications.",
        "Disable inbox notifications."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    ASSERT_TRUE(select(c.row).IsOk());
    EXPECT_EQ(menu(), c.labels);
    // Opening the menu already sets the target, even though nothing is chosen. Comparing it with
    // the selected row catches a target left over from the case before.
    EXPECT_EQ(w->app_post.item.fullname(), reddit::Comment(tree->RowData(tree->GetSelection())
                                                               ->comment())
                                               .fullname());
    EXPECT_FALSE(w->app_post.moderation);
  }

  // The same comments are now seen by a moderator. Another person's comment gains the flair row
  // and five rows at the end, going from 6 to 12.
  on_a_subreddit_listing(true);
  ASSERT_TRUE(select("Try restarting Orca.").IsOk());
  EXPECT_THAT(*menu(), ElementsAre("View Comment Author.", "Assign user flair.", "Edit comment.",
                                   "Award Comment.", "Report Comment.",
                                   "Enable inbox notifications.", "Disable inbox notifications.",
                                   "Distinguish.", "Ignore reports.", "Unignore reports.",
                                   "Lock.", "Remove."));
  EXPECT_TRUE(w->app_post.moderation);
  EXPECT_EQ(w->app_post.item.fullname(), "t1_c1");
  ASSERT_TRUE(select("Gone.").IsOk());
  // Five rows plus the five for moderators. There is no flair row, since a deleted author has no
  // account to give it to.
  EXPECT_EQ(menu()->size(), 10u);
}

TEST_F(CommentMenu, NoCommentRowNoMenu) {
  // The post's only reply is a "more" entry, so the tree's first row stands for comments still to
  // be loaded and holds none itself.
  serve("p2orca", nlohmann::json::parse(R"([
    {"kind": "Listing", "data": {"children": [{"kind": "t3", "data": {"id": "p2orca",
      "name": "t3_p2orca", "title": "Orca keeps reading the wrong line", "subreddit": "Blind",
      "author": "friendly_fern"}}]}},
    {"kind": "Listing", "data": {"children": [{"kind": "more", "data": {"id": "x1",
      "name": "t1_x1", "parent_id": "t3_p2orca", "count": 1, "children": ["x1"]}}]}}])"));
  open_orca();
  tree->SelectItem(tree->GetChildren(w->root).front());
  EXPECT_FALSE(menu());
}

TEST_F(CommentMenu, EditingTakesOnlyTheUsersOwnCommentAndShowsTheTextAsTyped) {
  open_orca();
  ASSERT_TRUE(select("Try restarting Orca.").IsOk());
  {
    // Only the refusal is expected: the editor must not open first, and no edit may be sent.
    harness::Dialogs d;
    d.message(wxOK, "I can't edit this submission.");
    menu("Edit comment.");
  }
  EXPECT_EQ(last_title(), "Uh oh.");
  EXPECT_THAT(sent("api/editusertext"), IsEmpty());

  // The item is kept so that the checks after the edit look at this very row, which must be
  // updated in place.
  const wxDataViewItem own = select("Same here since Tuesday.");
  {
    harness::Dialogs d;
    // The dialogs are answered in the order they are listed: first the editor, which must start
    // with the present text, then the message.
    d.dialog<mkm>([](mkm& m) {
       EXPECT_EQ(m.GetTitle(), "Please enter the edit for this comment.");
       EXPECT_EQ(m.GetValue(), "Same here since Tuesday.");
       m.SetValue("Same here since *Monday*.");
       return wxID_OK;
     }).message(wxOK, "Body changed.");
    menu("Edit comment.");
  }
  EXPECT_EQ(last_title(), "Great!");
  const auto edits = sent("api/editusertext");
  ASSERT_EQ(edits.size(), 1u);
  EXPECT_EQ(edits[0].form_value("thing_id"), "t1_c3");
  EXPECT_EQ(edits[0].form_value("validate_on_submit"), "false");
  // The edit is followed by one read of that comment from the server, and the tree shows the
  // result.
  EXPECT_EQ(server->requests_to("GET", "comments/p2orca/_/c3").size(), 1u) << "read again";
  // The row's text and the comment behind it are checked separately, since one could change
  // without the other.
  EXPECT_EQ(tree->GetItemText(own), "Same here since *Monday*.");
  EXPECT_EQ(tree->RowData(own)->comment().body(), "Same here since *Monday*.");
}

TEST_F(CommentMenu, AnAwardAfterThePickerAndAYes) {
  open_orca();
  ASSERT_TRUE(select("Try restarting Orca.").IsOk());
  {
    harness::Dialogs d;
    // Cancelling the picker must end it there: no question is expected and nothing is sent. In the
    // second round the picker, the question and the result follow one another.
    d.dialog<award>([](award&) { return wxID_CANCEL; });
    menu("Award Comment.");
  }
  EXPECT_THAT(sent("api/v2/gold/gild"), IsEmpty());
  {
    harness::Dialogs d;
    d.dialog<award>([](award&) { return wxID_OK; })
        .message(wxYES, "Are you sure you wish to award this comment?")
        .message(wxOK, "Award given!");
    menu("Award Comment.");
  }
  EXPECT_EQ(last_title(), "Okay!");
  const auto gilded = sent("api/v2/gold/gild");
  ASSERT_EQ(gilded.size(), 1u);
  EXPECT_EQ(gilded[0].form_value("thing_id"), "t1_c1");
  EXPECT_EQ(gilded[0].form_value("gild_type"), "gid_2");
  EXPECT_EQ(gilded[0].form_value("is_anonymous"), "false");
  EXPECT_EQ(gilded[0].form_value("message"), "");
}

TEST_F(CommentMenu, ReportAndInboxRowsSayHowItWent) {
  open_orca();
  ASSERT_TRUE(select("Try restarting Orca.").IsOk());
  {
    harness::Dialogs d;
    d.dialog<mkm>([](mkm& m) {
       EXPECT_EQ(m.GetTitle(),
                 "Please enter a summary of what you want to report about this item.");
       m.SetValue("Spam.");
       return wxID_OK;
     }).message(wxOK, "Your report has been submitted.");
    menu("Report Comment.");
  }
  EXPECT_EQ(last_title(), "Right oh.");
  ASSERT_EQ(sent("api/report").size(), 1u);
  EXPECT_EQ(sent("api/report")[0].form_value("reason"), "Spam.");
  {
    harness::Dialogs d;
    d.message(wxOK, "All set.");
    menu("Enable inbox notifications.");
  }
  EXPECT_EQ(last_title(), "Okay!");
  ASSERT_EQ(sent("api/sendreplies").size(), 1u);
  EXPECT_EQ(sent("api/sendreplies")[0].form_value("state"), "true");
  EXPECT_EQ(sent("api/sendreplies")[0].form_value("id"), "t1_c1");
  // Both inbox rows post to this path, so one failure set here serves the two steps below. Their
  // messages differ in the case of the first letter, and the test holds each to its own.
  server->fail("POST", "api/sendreplies", {.status = 500});
  {
    harness::Dialogs d;
    d.message(wxOK, "Something went wrong. Isn't that helpful?");
    menu("Enable inbox notifications.");
  }
  {
    harness::Dialogs d;
    d.message(wxOK, "something went wrong. Isn't that helpful?");
    menu("Disable inbox notifications.");
  }
}

TEST_F(CommentMenu, TheAuthorFromTheCommentScreenClosesItAndComesBackToThePost) {
  open_orca();
  ASSERT_TRUE(select("Try restarting Orca.").IsOk());
  w->show_text(tree->GetSelection());
  // The information list's Enter opens the menu of the comment shown.
  ui::set_menu_chooser([](wxMenu& m) { return m.FindItem("View Comment Author."); });
  // The event is made by hand and processed at once, so its handler has finished by the time the
  // checks below run.
  wxListEvent activate(wxEVT_LIST_ITEM_ACTIVATED, w->commentinfo->GetId());
  activate.SetEventObject(w->commentinfo.get());
  w->commentinfo->GetEventHandler()->ProcessEvent(activate);
  // The comment screen is gone, while the post screen is only hidden and can be shown again when
  // the user screen ends.
  EXPECT_FALSE(w->tpanel);
  ASSERT_TRUE(w->userpanel);
  EXPECT_TRUE(w->userpanel->IsShown());
  EXPECT_FALSE(w->postpanel->IsShown());
  EXPECT_EQ(w->user, "quiet_heron");
  w->end_user();
  EXPECT_TRUE(w->postpanel->IsShown());
  // The answer must be the post's author, not quiet_heron from the comment, which shows that the
  // keys tell about the post again.
  press(w, wxACCEL_CTRL, '1');
  EXPECT_EQ(last_spoken(), "Author: friendly_fern");
}

}  // namespace

namespace {

// The menu's rows from the comment alone.
TEST(CommentMenuRows, CountsAsTheUserAndTheModeratorSee) {
  using comments::CommentMenuFacts;
  // Builds a comment from JSON alone, so these checks need neither a window nor a server.
  auto comment = [](nlohmann::json data) { return reddit::Thing(nlohmann::json{{"kind", "t1"}, {"data", data}}); };
  const reddit::Thing flaired = comment({{"author", "Olvo_Tester"}, {"author_flair_text", "Me"}});
  // The own test ignores case; the flair rows need the exact name.
  EXPECT_EQ(comments::comment_menu(flaired, {false, "olvo_tester"})[2].label, "Delete comment.");
  // With another letter case the comment still counts as the user's own, but the flair row is
  // missing: author, edit, delete, report and two inbox rows make 6. With the exact name that row
  // stands at index 1, and as the comment has flair it offers to delete it.
  EXPECT_EQ(comments::comment_menu(flaired, {false, "olvo_tester"}).size(), 6u);
  EXPECT_EQ(comments::comment_menu(flaired, {false, "Olvo_Tester"})[1].label,
            "Delete user flair.");
  // Without the user's name: an award, lower-case.
  EXPECT_EQ(comments::comment_menu(flaired, {false, std::nullopt})[2].label, "Award comment.");
  const reddit::Thing marked =
      comment({{"author", "someone"}, {"distinguished", "moderator"}, {"locked", true}});
  auto rows = comments::comment_menu(marked, {true, "olvo_tester"});
  // These are the same twelve places as in the moderator's menu above. The comment's state changes
  // only the wording: "Undistinguish." takes the place of "Distinguish." and "Unlock." that of
  // "Lock.".
  ASSERT_EQ(rows.size(), 12u);
  EXPECT_EQ(rows[7].label, "Undistinguish.");
  EXPECT_EQ(rows[10].label, "Unlock.");
}

}  // namespace
