// "New Post." of a listing and of the home list: which subreddits the editor offers, which one
// is chosen, who may post, and the listing reloaded after a post.
#include <wx/button.h>
#include <wx/textctrl.h>

#include "compose/screens/post_dlg.h"
#include "core/ui/report_list.h"
#include "listing_fixture.h"

namespace {

using testing::ElementsAre;

class NewPost : public ListingTest {
 protected:
  void subscribe_only(const std::vector<std::string>& names) {
    server->with_world([&](standin::World& world) {
      for (const auto& sr : world.subscriptions()) world.subscribe(sr, false);
      for (const auto& sr : names) world.subscribe(sr, true);
      return 0;
    });
  }

  // Expects the editor with the rows `rows` and row `chosen` focused; leaves it.
  void expect_editor(std::vector<std::string> rows, long chosen) {
    // Registers an answer for an editor that opens later, so this must be called before the action
    // that opens it. The lambda runs after this method has returned, which is why it holds copies
    // of both arguments.
    dialogs.dialog<post_dlg>([rows, chosen](post_dlg& dlg) {
      EXPECT_EQ(harness::list_rows(dlg.bmenu), rows);
      EXPECT_EQ(dlg.bmenu->GetFocusedItem(), chosen);
      return wxID_CANCEL;
    });
  }

  // Escape on the listing: back home.
  void pre_thread_back() {
    // The pump lets the window handle its waiting events before the test opens another listing.
    w->pre_thread(std::nullopt);
    harness::pump();
  }

  harness::Dialogs dialogs;
};

// The subreddits are added in reverse and with mixed case, so the expected order can only come
// from sorting that ignores case.
TEST_F(NewPost, TheHomeListOffersEverySubscriptionByNameAndChoosesTheFirst) {
  server->with_world([](standin::World& world) {
    world.add_subreddit({{"display_name", "cherry"}});
    world.add_subreddit({{"display_name", "Banana"}});
    world.add_subreddit({{"display_name", "apple"}});
    return 0;
  });
  subscribe_only({"cherry", "Banana", "apple"});
  expect_editor({"apple", "Banana", "cherry"}, 0);
  w->run_reddit("New Post.");
}

// Only a message is prepared and no editor.
TEST_F(NewPost, TheHomeListWithoutSubscriptionsOnlySaysSo) {
  subscribe_only({});
  dialogs.message(wxOK,
                  "You have no subscribed reddits. Please subscribe to one, or navigate to one "
                  "and click the new post button on that screen.");
  w->run_reddit("New Post.");
  EXPECT_EQ(harness::shown_dialogs().back().title, "Uh oh!");
}

// Screenreaders is not subscribed, so it is added as a third row and chosen at index 2. Python is
// in the list already, so no row is added and its own index, 1, is chosen. The two halves also
// cover both shortcuts, Alt+N and Ctrl+N.
TEST_F(NewPost, AListingChoosesItsSubredditAddingItWhenNotSubscribed) {
  subscribe_only({"python", "Blind"});
  open_subreddit("screenreaders");
  expect_editor({"Blind", "python", "screenreaders"}, 2);
  EXPECT_TRUE(press(w, wxACCEL_ALT, 'n'));

  pre_thread_back();
  open_subreddit("python");
  expect_editor({"Blind", "python"}, 1);
  EXPECT_TRUE(press(w, wxACCEL_CTRL, 'n'));
}

// Posting is refused when the subreddit is restricted and the record says that the user is no
// contributor; the message then comes in place of the editor.
TEST_F(NewPost, ARestrictedSubredditRefusesThoseWhoMayNotPost) {
  server->with_world([](standin::World& world) {
    world.add_subreddit({{"display_name", "closed"},
                         {"subreddit_type", "restricted"},
                         {"user_is_contributor", false}});
    world.add_subreddit({{"display_name", "friendsonly"}, {"subreddit_type", "private"}});
    return 0;
  });
  open_subreddit("closed");
  dialogs.message(wxOK,
                  "The posts for this subreddit are restricted to contributors only. Please "
                  "contact the moderator to gain permission to post.");
  w->new_post();
  EXPECT_EQ(harness::shown_dialogs().back().title, "Oops");

  // Without the contributor field nothing refuses.
  pre_thread_back();
  open_subreddit("friendsonly");
  // The added subreddit goes to the end and is not sorted in: "friendsonly" would otherwise stand
  // between "Blind" and "python".
  expect_editor({"Blind", "python", "screenreaders", "friendsonly"}, 3);
  w->new_post();
}

TEST_F(NewPost, APostReloadsTheListingAndACancelLeavesIt) {
  open_subreddit("Blind");
  // Opening the listing has made requests of its own, so the later checks compare against this
  // count and not against zero.
  const size_t first_loads = sent("r/Blind/new").size();
  dialogs.dialog<post_dlg>([](post_dlg&) { return wxID_CANCEL; });
  w->new_post();
  EXPECT_EQ(sent("r/Blind/new").size(), first_loads);

  // Fills in and sends the post from inside the open editor. The message about success appears
  // during post(), so its answer is prepared just before, and the editor's own return code is
  // handed back so that the listing sees a real submission.
  dialogs.dialog<post_dlg>([](post_dlg& dlg) {
    dlg.subject->SetValue("Fresh from the editor");
    dlg.body->SetValue("Hello.");
    harness::Dialogs box;
    box.message(wxOK, "Your post was submitted!");
    dlg.post();
    return dlg.GetReturnCode();
  });
  w->new_post();
  // The reloaded page has to arrive before the requests are counted and the rows read.
  ASSERT_TRUE(wait_for_page());
  EXPECT_EQ(sent("r/Blind/new").size(), first_loads + 1);
  const auto listed = rows();
  EXPECT_TRUE(std::any_of(listed.begin(), listed.end(), [](const std::string& row) {
    return row.find("Fresh from the editor") != std::string::npos;
  })) << testing::PrintToString(listed);
}

// The panel's button leads to the same editor as the shortcuts, with the listing's subreddit
// chosen, here the first row.
TEST_F(NewPost, TheListingButtonOpensTheEditor) {
  open_subreddit("Blind");
  expect_editor({"Blind", "python", "screenreaders"}, 0);
  harness::click_button(w->subredditpanel, "New Post.");
}

}  // namespace
