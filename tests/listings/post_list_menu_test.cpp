// The post list's context menu against the stand-in: its rows by listing, author and moderator,
// the rows that act on the focused post, and nothing on a command row.
#include <wx/menu.h>

#include "compose/screens/crosspost_dlg.h"
#include "core/ui/popup_menu.h"
#include "harness/menus.h"
#include "listing_fixture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Opens the context menu of the post list as the menu key does, with a chooser in place of the
// user. The chooser notes the labels and picks a row, so a test can check both what is offered and
// what a row does. The rows depend on the post under the focus, which is set first.
class PostListMenu : public ListingTest {
 protected:
  // The chooser set by menu_key refers to that call's own variables, so it is removed before the
  // window is taken down.
  void TearDown() override {
    ui::set_menu_chooser({});
    ListingTest::TearDown();
  }
  void focus(const std::string& id) {
    for (size_t i = 0; i < g.subrc.size(); ++i)
      if (g.subrc[i].id() == id) {
        w->creddit->SetCurrent(static_cast<long>(i));
        return;
      }
    // Marks the test as failed but doesn't end it; the focus stays where it was.
    ADD_FAILURE() << "no post " << id;
  }
  // The menu key on the post list: the menu's labels, and `choose` chosen (none: closed).
  std::vector<std::string> menu_key(const std::string& choose = "") {
    std::vector<std::string> labels;
    ui::set_menu_chooser(
        [&](wxMenu& menu) { return harness::read_menu(menu, choose, labels, true); });
    // wxDefaultPosition is what wxWidgets gives for a menu asked for by keyboard, where there is
    // no mouse position.
    wxContextMenuEvent key(wxEVT_CONTEXT_MENU, w->creddit->GetId(), wxDefaultPosition);
    key.SetEventObject(w->creddit.get());
    w->creddit->HandleWindowEvent(key);
    harness::pump();
    // Empty when no menu was opened, since the chooser was then not called.
    return labels;
  }
  std::string add_post(const nlohmann::json& data) {
    return server->with_world([&](standin::World& world) { return world.add_post(data); });
  }
};

TEST_F(PostListMenu, RowsByListingAuthorAndModerator) {
  open_subreddit("Blind");
  focus("p2orca");
  const auto blind = menu_key();
  // A subscribed subreddit and another's post: nine rows, with the subscription at index 3 and the
  // award after it.
  ASSERT_EQ(blind.size(), 9u);
  EXPECT_EQ(blind[0], "Crosspost to another subreddit");
  EXPECT_EQ(blind[3], "Unsubscribe from subreddit.");
  EXPECT_EQ(blind[4], "Award post.");
  // The menu records the row it was opened on, and this must be the focused one.
  EXPECT_EQ(w->sevent, w->creddit->GetFocusedItem());

  w->pre_thread({});
  w->run_reddit("Front Page.");
  ASSERT_TRUE(wait_for_page());
  focus("p3link");
  const auto front = menu_key();
  // The nine rows of r/Blind less the subscription make eight. This post is the user's own, so it
  // can be deleted but not awarded.
  EXPECT_EQ(front.size(), 8u) << "no subscription row on the front page";
  EXPECT_THAT(front, testing::Contains("Delete post."));
  EXPECT_THAT(front, testing::Not(testing::Contains("Award post.")));

  w->pre_thread({});
  // Added before the subreddit is opened, so that the listing loads it.
  add_post({{"subreddit", "olvo4reddit"},
            {"author", "friendly_fern"},
            {"title", "Moderated"},
            {"created_utc", 1700000600}});
  open_subreddit("olvo4reddit");
  w->creddit->SetCurrent(0);
  const auto moderator = menu_key();
  // Here the user moderates, which brings the menu to 19 rows, the last at index 18. Labels are
  // compared with their access key marks, hence the ampersand in "S&ticky.".
  ASSERT_EQ(moderator.size(), 19u);
  EXPECT_EQ(moderator[3], "Subscribe to Subreddit.");
  EXPECT_EQ(moderator[9], "Change flair.");
  EXPECT_EQ(moderator[18], "S&ticky.");
}

TEST_F(PostListMenu, NoRowSaysSoAndACommandRowOpensNothing) {
  open_subreddit("Blind");
  // Found by its label, as its index depends on the number of posts.
  w->creddit->SetCurrent(w->creddit->FindItem(0, listings::kLoadMore));
  EXPECT_THAT(menu_key(), IsEmpty());
  EXPECT_THAT(harness::shown_dialogs(), IsEmpty());
  // Rows and records are emptied together, because a row is matched to g.subrc by its index.
  w->creddit->DeleteAllItems();
  g.subrc.clear();
  harness::Dialogs d;
  d.message(wxOK, "No item was selected.");
  EXPECT_THAT(menu_key(), IsEmpty());
  EXPECT_EQ(harness::shown_dialogs().back().title, "Oops.");
}

TEST_F(PostListMenu, HidingRemovesTheRowAndItsEntryTogether) {
  open_subreddit("Blind");
  focus("p2orca");
  const long row = w->creddit->GetFocusedItem();
  const size_t posts = g.subrc.size();
  // The id of the post below, or empty when the hidden post is the last one and nothing moves up.
  const std::string next = row + 1 < static_cast<long>(posts) ? g.subrc[row + 1].id() : "";
  server->clear_requests();
  menu_key("Hide post.");
  const auto hidden = server->requests_to("POST", "api/hide");
  ASSERT_EQ(hidden.size(), 1u);
  EXPECT_EQ(hidden[0].form_value("id"), "t3_p2orca");
  ASSERT_EQ(g.subrc.size(), posts - 1);
  // One post fewer, plus the two command rows: from 5 posts and 7 rows to 4 posts and 6 rows.
  EXPECT_EQ(w->creddit->GetItemCount(), static_cast<int>(posts - 1 + 2));
  for (const auto& post : g.subrc) EXPECT_NE(post.id(), "p2orca");
  if (!next.empty()) {
    // The post below has moved into the freed index: with row 1 hidden, the former row 2 is now
    // found at 1.
    EXPECT_EQ(g.subrc[row].id(), next);
  }

  // A hidden post, as the hidden posts list has it, is unhidden.
  g.subrc[0].set("hidden", true);
  // Read before the menu is used, so the check doesn't depend on what unhiding does to the record.
  const std::string first = g.subrc[0].fullname();
  w->creddit->SetCurrent(0);
  EXPECT_THAT(menu_key("Unhide post."), testing::Contains("Unhide post."));
  const auto unhidden = server->requests_to("POST", "api/unhide");
  ASSERT_EQ(unhidden.size(), 1u);
  EXPECT_EQ(unhidden[0].form_value("id"), first);
}

TEST_F(PostListMenu, SaveAndCrosspostActOnTheMenusPost) {
  open_subreddit("Blind");
  focus("p2orca");
  {
    harness::Dialogs d;
    d.message(wxOK, "Post saved successfully!");
    menu_key("Save post.");
  }
  const auto saved = server->requests_to("POST", "api/save");
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].form_value("id"), "t3_p2orca");

  harness::Dialogs d;
  d.dialog<crosspost_dlg>([](crosspost_dlg& dialog) {
    // The dialog must have been given the post the menu was opened on. Cancelling ends the test
    // without a crosspost.
    EXPECT_EQ(dialog.origin.id(), "p2orca");
    return wxID_CANCEL;
  });
  menu_key("Crosspost to another subreddit");
}

}  // namespace
