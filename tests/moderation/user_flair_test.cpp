// User flair from the post information menu and the comment menu: the dialog's subreddits and
// templates, assigning, and deleting in the item's own subreddit.
#include <wx/menu.h>

#include "comments/comment_fixture.h"
#include "core/logic/sources.h"
#include "core/ui/popup_menu.h"
#include "harness/controls.h"
#include "moderation/screens/user_flair_dlg.h"

namespace {

using nlohmann::json;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

// Moderated subscriptions "Beta" and "alpha", the moderated r/cats with two user flair
// templates, and r/dogs; g.subr is r/cats.
class UserFlair : public CommentTest {
 protected:
  void SetUp() override {
    CommentTest::SetUp();
    // With msp on, a wxOK box with the information icon is spoken and never shown. It has to be
    // off here, so that the boxes the tests script through harness::Dialogs really come up.
    g.msp = false;
    server->with_world([](standin::World& w) {
      // "Beta" goes in first and the cases are mixed, so the expected rows "alpha", "Beta" match
      // neither the order of adding nor a comparison by bytes, where B (66) comes before a (97).
      for (const char* name : {"Beta", "alpha"}) {
        w.set_moderation(name, json::object());
        w.add_to_list("moderator", name);
        w.subscribe(name, true);
      }
      // r/cats is moderated but not subscribed to here, unlike the two above, so its row in the
      // dialog tests that the item's own subreddit is added to the subscriptions.
      w.set_moderation("cats", {{"user_flair", {{{"text", "Cat person"}}, {{"text", "Kitten"}}}}});
      w.add_to_list("moderator", "cats");
      w.add_subreddit({{"display_name", "dogs"}});
      w.add_post({{"id", "cat1"}, {"subreddit", "cats"}, {"author", "friendly_fern"}});
      w.add_post({{"id", "dog1"},
                  {"subreddit", "dogs"},
                  {"author", "quiet_heron"},
                  {"author_flair_text", "Good boy"}});
      // The comment's author differs from the author of its post, friendly_fern, so a test can
      // tell whose name a request carries.
      w.add_comment("t3_cat1", {{"id", "k1"}, {"author", "quiet_heron"}, {"body", "Meow."}});
      return 0;
    });
    g.subr = std::make_shared<listings::SubredditSource>(g.reddit, "cats");
  }
  void TearDown() override {
    // The chooser is installed through a free function and would outlive the test, so an empty one
    // replaces it.
    ui::set_menu_chooser({});
    CommentTest::TearDown();
  }
  // Enter on "Post Information." and the menu row `choose`.
  void information_menu(const std::string& choose) {
    // The text is captured by value because the chooser stays installed after this method returns.
    // GetItemLabelText leaves out mnemonics and accelerators, so the plain words of the row are
    // enough. Any scripted dialogs have to be set up before this method is called.
    ui::set_menu_chooser([choose](wxMenu& menu) {
      for (const wxMenuItem* item : menu.GetMenuItems())
        if (item->GetItemLabelText().utf8_string() == choose) return item->GetId();
      // ADD_FAILURE records the failure and goes on; an ASSERT macro returns void and would not
      // compile in a lambda that returns an id.
      ADD_FAILURE() << "no row " << choose;
      return int(wxID_NONE);
    });
    w->run_red();
    harness::pump();
  }
};

TEST_F(UserFlair, AssigningOffersTheModeratedSubscriptionsAndThePostsSubreddit) {
  open(fetch("cat1"));
  // Drops the requests made while the post was opened, so those counted below belong to the flair
  // command.
  server->clear_requests();
  {
    harness::Dialogs d;
    d.dialog<userflair_dlg>([](userflair_dlg& dlg) {
       EXPECT_EQ(dlg.GetTitle(), "User Flair");
       EXPECT_EQ(dlg.bmenu->GetColumnTitle(), "Reddits.");
       EXPECT_THAT(harness::list_rows(dlg.bmenu), ElementsAre("alpha", "Beta", "cats"));
       // The post's subreddit is selected on opening, although it is the last row and not the
       // first.
       EXPECT_EQ(dlg.bmenu->GetFocusedItem(), 2);
       EXPECT_TRUE(dlg.bmenu->IsSelected(2));
       EXPECT_EQ(dlg.flairs->GetColumnTitle(), "Flairs.");
       EXPECT_THAT(harness::list_rows(dlg.flairs), ElementsAre("Cat person", "Kitten"));
       EXPECT_EQ(dlg.flairs->GetFocusedItem(), 0);
       // Moves off the preselected "Cat person", so that "Kitten" in the request proves the list's
       // current row is what gets sent.
       dlg.flairs->SetCurrent(1);
       harness::click_button(&dlg, "Assign.");
       return dlg.GetReturnCode();
     }).message(wxOK, "Flair assigned!");
    information_menu("Assign user flair.");
  }
  EXPECT_EQ(harness::shown_dialogs().back().title, "Great!");
  const auto sent = server->requests_to("POST", "r/cats/api/selectflair");
  // Stops the test here when nothing was sent, since sent[0] would then read past the end.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].form_value("name"), "friendly_fern");
  EXPECT_EQ(sent[0].form_value("text"), "Kitten");
  EXPECT_EQ(sent[0].form_value("flair_template_id"), "user_flair-2");
  // User flair is addressed by the user's name. A link in the same call would address the flair of
  // a post instead.
  EXPECT_EQ(sent[0].form_value("link"), "");
  // at(0) throws if the subscriptions were never requested, which fails the test, where [0] would
  // be undefined.
  EXPECT_EQ(
      server->requests_to("GET", "subreddits/mine/subscriber").at(0).query_value("limit"), "1024");
  // Reddit reads the flair back with the post.
  EXPECT_EQ(fetch("cat1").str("author_flair_text"), "Kitten");
}

TEST_F(UserFlair, ASubredditWithoutTemplatesRefusesAndTheDialogStays) {
  open(fetch("cat1"));
  harness::Dialogs d;
  d.dialog<userflair_dlg>([](userflair_dlg& dlg) {
     // r/alpha was set up with an empty moderation object, so selecting it has to clear the two
     // flairs that "cats" had filled in.
     harness::on_row(dlg.bmenu, wxEVT_LIST_ITEM_SELECTED, 0);  // "alpha"
     EXPECT_THAT(harness::list_rows(dlg.flairs), IsEmpty());
     harness::click_button(&dlg, "Assign.");
     // A wxDialog's return code stays 0 until EndModal sets another, so 0 after the click means
     // that the refusal closed nothing.
     EXPECT_EQ(dlg.GetReturnCode(), 0) << "still open";
     // Back to "cats": its templates again.
     harness::on_row(dlg.bmenu, wxEVT_LIST_ITEM_SELECTED, 2);
     EXPECT_THAT(harness::list_rows(dlg.flairs), ElementsAre("Cat person", "Kitten"));
     harness::click_button(&dlg, "Cancel.");
     return dlg.GetReturnCode();
   }).message(wxOK, "A flair has not been selected.");
  information_menu("Assign user flair.");
  EXPECT_EQ(harness::shown_dialogs().back().title, "Oops.");
  // The refusal has to come before any request is sent, not as an answer from the server.
  EXPECT_THAT(server->requests_to("POST", "r/alpha/api/selectflair"), IsEmpty());
}

TEST_F(UserFlair, AFailedAssignmentIsExplainedAndTheDialogStays) {
  open(fetch("cat1"));
  // Only the first POST gets the 500; the second reaches the normal handler. That is why two
  // requests are counted at the end, for one error box and one success box.
  server->fail("POST", "r/cats/api/selectflair", {.status = 500, .times = 1});
  harness::Dialogs d;
  d.dialog<userflair_dlg>([](userflair_dlg& dlg) {
     // No row is picked by hand: the rows selected on opening, "cats" and "Cat person", are enough
     // for assign().
     dlg.assign();
     EXPECT_EQ(dlg.GetReturnCode(), 0);
     dlg.assign();  // tried again with the same rows
     return dlg.GetReturnCode();
   })
      .message(wxOK, "I could not set this flair.")
      .message(wxOK, "Flair assigned!");
  information_menu("Assign user flair.");
  EXPECT_EQ(server->requests_to("POST", "r/cats/api/selectflair").size(), 2u);
}

// The command ends after two boxes, the error and then the empty result, and no userflair_dlg is
// scripted. The post's own subreddit is not offered by itself, even though the user moderates it.
TEST_F(UserFlair, SubscriptionsThatCannotBeReadLeaveNothingToOffer) {
  open(fetch("cat1"));
  server->fail("GET", "subreddits/mine/subscriber", {.status = 500});
  harness::Dialogs d;
  d.message(wxOK, "An error occurred while fetching your subscriptions.")
      .message(wxOK, "You have no subreddits that you are a mod of.");
  information_menu("Assign user flair.");
  EXPECT_EQ(harness::shown_dialogs().back().title, "Uh oh!");
}

TEST_F(UserFlair, TemplatesTheSubredditKeepsFromTheUserAreExplained) {
  // The user's own post in a subreddit the user does not moderate: offered, but Reddit keeps
  // its templates from the user.
  server->with_world([](standin::World& w) {
    return w.add_post({{"id", "own1"}, {"subreddit", "dogs"}, {"author", "olvo_tester"}});
  });
  g.subr = std::make_shared<listings::SubredditSource>(g.reddit, "dogs");
  open(fetch("own1"));
  harness::Dialogs d;
  // The order of the script matters: the box about the templates is expected before the dialog,
  // which still opens with an empty flair list.
  d.message(wxOK, "I could not fetch the user flairs of this subreddit.")
      .dialog<userflair_dlg>([](userflair_dlg& dlg) {
        EXPECT_THAT(harness::list_rows(dlg.bmenu), ElementsAre("alpha", "Beta", "dogs"));
        EXPECT_THAT(harness::list_rows(dlg.flairs), IsEmpty());
        dlg.cancel();
        return dlg.GetReturnCode();
      });
  information_menu("Assign user flair.");
}

// The listing in g.subr stays r/cats while the open post belongs to r/dogs, so a request built
// from the listing would go to the wrong subreddit.
TEST_F(UserFlair, DeletingActsInThePostsOwnSubreddit) {
  open(fetch("dog1"));
  server->with_world([](standin::World& w) {
    // The fixture leaves r/dogs unmoderated, so this test adds the user to its moderators before
    // deleting.
    w.add_to_list("moderator", "dogs");
    return 0;
  });
  {
    harness::Dialogs d;
    d.message(wxOK, "Flair removed. You may need to refresh the post to see this take affect.");
    information_menu("Delete user flair.");
  }
  EXPECT_EQ(harness::shown_dialogs().back().title, "Great!");
  ASSERT_EQ(server->requests_to("POST", "r/dogs/api/deleteflair").size(), 1u);
  EXPECT_EQ(server->requests_to("POST", "r/dogs/api/deleteflair")[0].form_value("name"),
            "quiet_heron");
  EXPECT_THAT(server->requests_to("POST", "r/cats/api/deleteflair"), IsEmpty());

  // The same command again, now refused. The earlier success does not matter, because the scripted
  // 403 answers the request.
  server->fail("POST", "r/dogs/api/deleteflair", {.status = 403});
  harness::Dialogs d;
  d.message(wxOK, "An error occurred and the flair was not removed.");
  information_menu("Delete user flair.");
  // Compares only the beginning, so the message may go on with details of the failure.
  EXPECT_THAT(harness::shown_dialogs().back().message.utf8_string(),
              StartsWith("An error occurred and the flair was not removed."));
}

TEST_F(UserFlair, TheCommentMenuActsForTheCommentsAuthor) {
  open(fetch("cat1"));
  ASSERT_TRUE(comments_loaded());
  tree = w->comments;
  ASSERT_TRUE(select("Meow.").IsOk());
  // information_menu would open the post's menu, so the row of the comment's menu is picked here
  // by its label, which FindItem turns into an id.
  ui::set_menu_chooser([](wxMenu& menu) { return menu.FindItem("Assign user flair."); });
  harness::Dialogs d;
  d.dialog<userflair_dlg>([](userflair_dlg& dlg) {
     // k1 was written by quiet_heron and its post by friendly_fern; the dialog must take the
     // comment's author.
     EXPECT_EQ(dlg.redditor, "quiet_heron");
     EXPECT_EQ(dlg.bmenu->GetFocusedItem(), 2);
     dlg.assign();
     return dlg.GetReturnCode();
   }).message(wxOK, "Flair assigned!");
  w->commentcontext();
  EXPECT_EQ(server->requests_to("POST", "r/cats/api/selectflair").at(0).form_value("name"),
            "quiet_heron");
}

}  // namespace

namespace {

TEST_F(UserFlair, TheUsersOwnPostOfTheFrontPageOffersAssigning) {
  // The front page mixes subreddits, so the third row, "screenreaders", has to come from the post
  // and not from the listing.
  g.subr = w->front_page();
  open(fetch("p3link"));
  harness::Dialogs d;
  d.message(wxOK, "I could not fetch the user flairs of this subreddit.")
      .dialog<userflair_dlg>([](userflair_dlg& dlg) {
        EXPECT_THAT(harness::list_rows(dlg.bmenu), ElementsAre("alpha", "Beta", "screenreaders"));
        EXPECT_EQ(dlg.bmenu->GetFocusedItem(), 2);
        return int(wxID_CANCEL);
      });
  information_menu("Assign user flair.");
}

}  // namespace
