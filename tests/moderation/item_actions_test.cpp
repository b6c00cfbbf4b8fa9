// The moderator's rows of the post list's and the comment tree's menus, and the author's own
// delete: what each sends, confirms, explains and changes on screen.
#include <wx/menu.h>

#include "comments/comment_fixture.h"
#include "compose/screens/ask.h"
#include "core/logic/sources.h"
#include "core/ui/popup_menu.h"
#include "harness/menus.h"
#include "listings/listing_fixture.h"
#include "moderation/screens/distinguish_dlg.h"

namespace {

using nlohmann::json;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;

// Tests count these to notice a request nobody expected, which asking for a single path would
// miss. The order is that of arrival: a removal with a reason gives "api/remove" first and its
// note second.
std::vector<standin::Recorded> posts_of(standin::Server& server) {
  std::vector<standin::Recorded> out;
  // A listing's load asks for its flair choices by POST too: that is no action's request.
  for (const auto& r : server.requests())
    if (r.api && r.method == "POST" && !r.path.ends_with("/api/flairselector")) out.push_back(r);
  return out;
}

// Answers the reason prompt with `reason`, or cancels it.
harness::Dialogs& reason(harness::Dialogs& d, std::optional<std::string> text) {
  // No value cancels the prompt, while an empty string is an OK with nothing typed; the removal
  // treats the two differently. The text is copied into the handler, which runs only when the
  // prompt opens. Returning `d` lets the caller chain the message that follows.
  return d.dialog<mkm>([text](mkm& prompt) {
    EXPECT_EQ(prompt.GetTitle(), "Please enter the reason this item is being removed.");
    if (!text) return int(wxID_CANCEL);
    prompt.SetValue(wxString::FromUTF8(*text));
    return int(wxID_OK);
  });
}

// r/olvo4reddit, which the user moderates, with another's post "abc" and the user's own.
class PostListModeration : public ListingTest {
 protected:
  void SetUp() override {
    ListingTest::SetUp();
    g.msp = false;
    // The posts must be in the world before open_subreddit() loads the listing below.
    server->with_world([](standin::World& w) {
      w.add_post({{"id", "abc"},
                  {"subreddit", "olvo4reddit"},
                  {"author", "friendly_fern"},
                  {"title", "Another's post"}});
      // Two posts of the user's own: one is deleted, the other is left for the deletion that
      // fails.
      for (const char* id : {"mine", "mine2"})
        w.add_post({{"id", id},
                    {"subreddit", "olvo4reddit"},
                    {"author", "olvo_tester"},
                    {"title", "My own post"}});
      return 0;
    });
    open_subreddit("olvo4reddit");
    // The flair request comes late in the listing's load. Waiting for it, then for quiet, and only
    // then clearing keeps it out of the tests' counts.
    harness::wait_until(
        [&] { return !server->requests_to("POST", "r/olvo4reddit/api/flairselector").empty(); });
    // The listing's own requests must not be counted among the actions' ones.
    ASSERT_TRUE(harness::settle());
    server->clear_requests();
  }
  void TearDown() override {
    // The chooser refers to this fixture and to the arguments of a choose() that has returned, so
    // it is taken out before the rest is torn down.
    ui::set_menu_chooser({});
    ListingTest::TearDown();
  }
  // The menu on post `id`, its row `label` (with its mnemonic) chosen.
  void choose(const std::string& id, const std::string& label) {
    // Finds the row by the post's id, as the list shows g.subrc in the same order; the menu is
    // then opened for the current row.
    for (size_t i = 0; i < g.subrc.size(); ++i)
      if (g.subrc[i].id() == id) w->creddit->SetCurrent(static_cast<long>(i));
    // Takes the user's place at the menu: it gets the menu built for the row and returns the id of
    // the item to run. A label that is not there fails the test and chooses nothing.
    ui::set_menu_chooser([&](wxMenu& menu) {
      labels.clear();
      const int chosen = harness::read_menu(menu, label, labels, true);
      if (chosen == wxID_NONE) ADD_FAILURE() << "no row " << label;
      return chosen;
    });
    // wxDefaultPosition is how wxWidgets marks a context menu asked for by keyboard, so this is
    // the menu key and not a right click.
    wxContextMenuEvent key(wxEVT_CONTEXT_MENU, w->creddit->GetId(), wxDefaultPosition);
    key.SetEventObject(w->creddit.get());
    w->creddit->HandleWindowEvent(key);
    // Lets events still queued run, so that the caller sees the finished state.
    harness::pump();
  }
  std::vector<standin::Recorded> posts() { return posts_of(*server); }
  std::string last_title() const { return harness::shown_dialogs().back().title.utf8_string(); }

  std::vector<std::string> labels;
};

TEST_F(PostListModeration, LockIsSentConfirmedAndRefusedForNoModerator) {
  // The second round finds "Lock." again, because choose() fails the test when the row is missing.
  for (int time = 0; time < 2; ++time) {
    harness::Dialogs d;
    d.message(wxOK, "The selected item has been locked.");
    choose("abc", "Lock.");
    EXPECT_EQ(last_title(), "Okay!");
  }
  // The listing's record is what the menu reads: locked again, not unlocked.
  auto sent = server->requests_to("POST", "api/lock");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].form_value("id"), "t3_abc");
  EXPECT_EQ(posts().size(), 2u);
  EXPECT_TRUE(w->app_post.moderation);

  // A 403 gets its own explanation, different from that of other failures.
  server->fail("POST", "api/lock", {.status = 403});
  harness::Dialogs d;
  d.message(wxOK, "I can't edit this for some reason. Are you actually a moderator?");
  choose("abc", "Lock.");
  // Only the start is compared, so the message may go on after the question.
  EXPECT_THAT(harness::shown_dialogs().back().message.utf8_string(),
              StartsWith("I can't edit this for some reason. Are you actually a moderator?"));
}

TEST_F(PostListModeration, EachMarkSendsItsRequestAndConfirms) {
  // `field` and `value` name the one form field that shows the mark's effect: the post's id for
  // some, the state asked for in others, such as should_set_oc=true.
  struct Case {
    const char* row;
    const char* path;
    const char* field;
    const char* value;
    const char* confirmation;
    const char* title;
  } const cases[] = {
      {"Mark as N&SFW.", "api/marknsfw", "id", "t3_abc",
       "The selected item has been marked as not safe for work.", "Okay!"},
      {"S&poiler.", "api/spoiler", "id", "t3_abc",
       "The selected item has been marked as containing spoilers.", "Okay!"},
      {"Mark as &original.", "api/set_original_content", "should_set_oc", "true",
       "The selected item has been marked as original content.", "Okay!"},
      {"S&ticky.", "api/set_subreddit_sticky", "state", "true",
       "The selected item has been marked as being sticky.", "Okay!"},
      {"Ignore reports.", "api/ignore_reports", "id", "t3_abc", "Report are now being ignored.",
       "you got it!"},
      {"Unignore reports.", "api/unignore_reports", "id", "t3_abc",
       "Reports on this item are no longer ignored.", "you got it!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // Without this the requests would add up over the cases, and the count of one below would fail
    // from the second case on.
    server->clear_requests();
    harness::Dialogs d;
    d.message(wxOK, c.confirmation);
    choose("abc", c.row);
    const auto sent = posts();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].path, c.path);
    EXPECT_EQ(sent[0].form_value(c.field), c.value);
    // Searches the raw body, so that a "num" field sent with no value would be found too.
    EXPECT_EQ(sent[0].body.find("num="), std::string::npos);
    EXPECT_EQ(last_title(), c.title);
  }
  // Reddit's 409 for a post that is sticky already: the state asked for.
  server->fail("POST", "api/set_subreddit_sticky", {.status = 409});
  // The refusal is told as a success, since the post already is what the user wanted.
  harness::Dialogs d;
  d.message(wxOK, "The selected item has been marked as being sticky.");
  choose("abc", "S&ticky.");
}

TEST_F(PostListModeration, ThePickerGivesTheDistinctionTakenAndEscapeSendsNothing) {
  {
    harness::Dialogs d;
    d.dialog<distinguish>([](distinguish& picker) {
       EXPECT_EQ(picker.bmenu->GetColumnTitle(), "Distinguish options.?");
       EXPECT_THAT(harness::list_rows(picker.bmenu), ElementsAre("yes", "admin", "special"));
       EXPECT_EQ(picker.bmenu->GetFocusedItem(), 0);
       // Row 2 of "yes", "admin", "special". The picker ends itself on the activation, so its own
       // return code is handed back.
       harness::on_row(picker.bmenu, wxEVT_LIST_ITEM_ACTIVATED, 2);  // Enter on "special"
       return picker.GetReturnCode();
     }).message(wxOK, "Distinction given!");
    choose("abc", "Distinguish.");
  }
  ASSERT_EQ(server->requests_to("POST", "api/distinguish").size(), 1u);
  const auto sent = server->requests_to("POST", "api/distinguish")[0];
  EXPECT_EQ(sent.form_value("how"), "special");
  EXPECT_EQ(sent.form_value("id"), "t3_abc");
  // The request for a post must not carry the sticky field.
  EXPECT_EQ(sent.body.find("sticky"), std::string::npos);
  EXPECT_EQ(last_title(), "Okay!");

  server->clear_requests();
  {
    harness::Dialogs d;
    d.dialog<distinguish>([](distinguish&) { return int(wxID_CANCEL); });
    choose("abc", "Distinguish.");
  }
  EXPECT_THAT(posts(), IsEmpty());
  {
    harness::Dialogs d;
    // OK without moving: the picker starts on row 0, so "yes" is sent.
    d.dialog<distinguish>([](distinguish&) { return int(wxID_OK); })
        .message(wxOK, "Distinction given!");
    choose("abc", "Distinguish.");
  }
  // The requests were cleared before the cancelled try, which sent none, so the first one is this
  // choice's. at() throws if there is none, which fails the test.
  EXPECT_EQ(server->requests_to("POST", "api/distinguish").at(0).form_value("how"), "yes");
}

TEST_F(PostListModeration, AnUndistinguishedPostAsksNothing) {
  server->with_world([](standin::World& w) {
    // Changed after the listing was loaded, so its records do not know of it yet; the load below
    // brings it in, and with it the "Undistinguish." row.
    w.set_mod_field("t3_abc", "distinguished", "moderator");
    return 0;
  });
  w->fill_creddit(w->callstr());
  ASSERT_TRUE(wait_for_page());
  server->clear_requests();
  harness::Dialogs d;
  // Only the confirmation is scripted: no picker comes up, and the value sent is "no".
  d.message(wxOK, "Distinction removed!");
  choose("abc", "Undistinguish.");
  EXPECT_EQ(server->requests_to("POST", "api/distinguish").at(0).form_value("how"), "no");
  EXPECT_EQ(last_title(), "Okay!");
}

// A reason makes two requests, the removal and then its note, and the listing is read again after
// the confirmation.
TEST_F(PostListModeration, RemovingAPostLoadsTheListingAgain) {
  {
    harness::Dialogs d;
    reason(d, std::nullopt);
    choose("abc", "Remove.");
  }
  EXPECT_THAT(posts(), IsEmpty()) << "a cancelled reason removes nothing";
  {
    harness::Dialogs d;
    reason(d, "Off topic").message(wxOK, "The selected item has been deleted.");
    choose("abc", "Remove.");
  }
  EXPECT_EQ(last_title(), "Okay!");
  const auto sent = posts();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].path, "api/remove");
  EXPECT_EQ(sent[0].form_value("spam"), "false");
  // Compared as parsed JSON, so key order and spacing do not matter. The reason was typed, so it
  // goes in mod_note and reason_id is null.
  EXPECT_EQ(json::parse(sent[1].form_value("json")),
            json::parse(R"({"item_ids":["t3_abc"],"mod_note":"Off topic","reason_id":null})"));
  // The load comes after choose() has returned, so it is waited for. The first load's request was
  // cleared in SetUp() and cannot be taken for it.
  EXPECT_TRUE(harness::wait_until(
      [&] { return !server->requests_to("GET", "r/olvo4reddit/new").empty(); }));
  EXPECT_TRUE(wait_for_page());
}

TEST_F(PostListModeration, DeletingTheUsersOwnPostLoadsTheListingFromItsFirstPage) {
  {
    harness::Dialogs d;
    d.message(wxOK, "The selected item has been deleted.");
    choose("mine", "Delete post.");
  }
  ASSERT_EQ(server->requests_to("POST", "api/del").size(), 1u);
  EXPECT_EQ(server->requests_to("POST", "api/del")[0].form_value("id"), "t3_mine");
  ASSERT_TRUE(harness::wait_until(
      [&] { return !server->requests_to("GET", "r/olvo4reddit/new").empty(); }));
  // An empty "after" means that no page position was carried over from the list as it stood.
  EXPECT_EQ(server->requests_to("GET", "r/olvo4reddit/new")[0].query_value("after"), "");
  EXPECT_TRUE(wait_for_page());

  server->fail("POST", "api/del", {.status = 500});
  // The second own post is used, as the first is deleted by now.
  harness::Dialogs d;
  d.message(wxOK, "I couldn't delete the item.");
  choose("mine2", "Delete post.");
}

// The post "abc" of r/olvo4reddit open from its listing, with another's comment "x" and the
// user's own comment "y".
class CommentModeration : public CommentTest {
 protected:
  void SetUp() override {
    CommentTest::SetUp();
    g.msp = false;
    // "x" has the reply "z", so that a removal has children to take away; "v" is kept for the
    // removal that fails. Parents are given by full name: t3_ for a post, t1_ for a comment.
    server->with_world([](standin::World& w) {
      w.add_post({{"id", "abc"}, {"subreddit", "olvo4reddit"}, {"author", "friendly_fern"}});
      w.add_comment("t3_abc", {{"id", "x"}, {"author", "quiet_heron"}, {"body", "Rude words."}});
      w.add_comment("t3_abc", {{"id", "y"}, {"author", "olvo_tester"}, {"body", "My words."}});
      w.add_comment("t1_x", {{"id", "z"}, {"author", "friendly_fern"}, {"body", "A reply."}});
      w.add_comment("t3_abc", {{"id", "v"}, {"author", "friendly_fern"}, {"body", "Kind words."}});
      return 0;
    });
    // Set before the post is opened, to be the listing it came from.
    g.subr = std::make_shared<listings::SubredditSource>(g.reddit, "olvo4reddit");
    open(fetch("abc"), PostScreens::kToPostList);
    ASSERT_TRUE(comments_loaded());
    // Taken only once the comments are loaded, then used by the tests to read the rows.
    tree = w->comments;
    server->clear_requests();
  }
  void TearDown() override {
    // The chooser refers to the locals of a menu() call that has ended, so it must not outlive the
    // test.
    ui::set_menu_chooser({});
    CommentTest::TearDown();
  }
  // The menu on the selected comment: its labels, `choose` chosen.
  std::vector<std::string> menu(const std::string& choose = "") {
    // The chooser fills this while commentcontext() runs, so it is complete on return. Tests call
    // menu() without an argument to read what is offered.
    std::vector<std::string> labels;
    ui::set_menu_chooser([&](wxMenu& m) {
      int chosen = wxID_NONE;
      for (const wxMenuItem* item : m.GetMenuItems()) {
        // GetItemLabelText() drops the mnemonic's "&", so tests name these rows in plain text,
        // unlike those passed to choose().
        labels.push_back(item->GetItemLabelText().utf8_string());
        if (labels.back() == choose) chosen = item->GetId();
      }
      return chosen;
    });
    w->commentcontext();
    harness::pump();
    return labels;
  }
  std::vector<standin::Recorded> posts() { return posts_of(*server); }
};

TEST_F(CommentModeration, RemovingWithAReasonSendsTheNoteAndMarksTheRow) {
  // The item is kept because the row's text changes with the removal, and it could not be found by
  // its words afterwards.
  const wxDataViewItem row = select("Rude words.");
  ASSERT_TRUE(row.IsOk());
  {
    harness::Dialogs d;
    reason(d, "rude").message(wxOK, "The selected item has been deleted.");
    menu("Remove.");
  }
  const auto sent = posts();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].path, "api/remove");
  EXPECT_EQ(sent[0].form_value("id"), "t1_x");
  EXPECT_EQ(sent[0].form_value("spam"), "false");
  EXPECT_EQ(sent[1].path, "api/v1/modactions/removal_reasons");
  EXPECT_EQ(json::parse(sent[1].form_value("json")),
            json::parse(R"({"item_ids":["t1_x"],"mod_note":"rude","reason_id":null})"));
  EXPECT_EQ(tree->GetItemText(row), "deleted.");
  // The reply "z" goes from the tree with its parent, while the parent's row stays and reads
  // "deleted.".
  EXPECT_FALSE(tree->ItemHasChildren(row));
  EXPECT_EQ(harness::shown_dialogs().back().title, "Okay!");

  // An empty reason removes without a note.
  server->clear_requests();
  select("My words.");
  {
    harness::Dialogs d;
    reason(d, "").message(wxOK, "The selected item has been deleted.");
    menu("Remove.");
  }
  // Exactly one request: with nothing typed, the second one, for the note, is left out.
  ASSERT_EQ(posts().size(), 1u);
  EXPECT_EQ(posts()[0].path, "api/remove");

  server->fail("POST", "api/remove", {.status = 500});
  const wxDataViewItem kind = select("Kind words.");
  harness::Dialogs d;
  reason(d, "spam").message(wxOK, "I couldn't delete the item.");
  menu("Remove.");
  // After a failure the row must keep its words; a part is compared, since the row's text holds
  // more than the body.
  EXPECT_THAT(tree->GetItemText(kind).utf8_string(), testing::HasSubstr("Kind words."));
}

TEST_F(CommentModeration, RemovingFromTheCommentScreenBringsThePostScreenBack) {
  const wxDataViewItem row = select("Rude words.");
  // Opens the comment's own screen over the post's; the menu still acts on the same comment.
  w->show_text(row);
  ASSERT_TRUE(harness::wait_until([&] { return w->tpanel && w->tpanel->IsShown(); }));
  {
    harness::Dialogs d;
    reason(d, "rude").message(wxOK, "The selected item has been deleted.");
    menu("Remove.");
  }
  // The pointer itself must be empty, not just the panel hidden, and the row in the tree is marked
  // just as when removed from there.
  EXPECT_FALSE(w->tpanel);
  EXPECT_TRUE(w->postpanel->IsShown());
  // The focus moves by events that come later, so it is waited for and not read at once.
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, tree->GetWindow()); }));
  EXPECT_EQ(tree->GetItemText(row), "deleted.");
}

TEST_F(CommentModeration, LockingACommentReadsItAgainAndItsNextMenuOffersUnlock) {
  select("Rude words.");
  EXPECT_THAT(menu(), Contains("Lock."));
  {
    harness::Dialogs d;
    d.message(wxOK, "The selected item has been locked.");
    menu("Lock.");
  }
  EXPECT_EQ(server->requests_to("POST", "api/lock").at(0).form_value("id"), "t1_x");
  // The comment is fetched once after the lock, and the fresh record, now locked, gives the next
  // menu its "Unlock." row.
  EXPECT_EQ(server->requests_to("GET", "comments/abc/_/x").size(), 1u);
  EXPECT_TRUE(w->app_post.item.boolean("locked"));
  EXPECT_THAT(menu(), Contains("Unlock."));
  {
    harness::Dialogs d;
    d.message(wxOK, "The selected item has been unlocked.");
    menu("Unlock.");
  }
  EXPECT_EQ(server->requests_to("POST", "api/unlock").size(), 1u);
  // Nothing was cleared since the lock, so the count of one is still the lock's own read.
  EXPECT_EQ(server->requests_to("GET", "comments/abc/_/x").size(), 1u) << "an unlock reads nothing";
  EXPECT_THAT(menu(), Contains("Unlock."));
}

// Deleting one's own comment asks for no reason, unlike a moderator's "Remove.", and goes to
// another path, but the row ends up the same.
TEST_F(CommentModeration, TheUsersOwnCommentIsDeletedAndItsRowSaysSo) {
  const wxDataViewItem row = select("My words.");
  {
    harness::Dialogs d;
    d.message(wxOK, "The selected item has been deleted.");
    menu("Delete comment.");
  }
  ASSERT_EQ(server->requests_to("POST", "api/del").size(), 1u);
  EXPECT_EQ(server->requests_to("POST", "api/del")[0].form_value("id"), "t1_y");
  EXPECT_EQ(tree->GetItemText(row), "deleted.");
  EXPECT_EQ(harness::shown_dialogs().back().title, "Okay!");
}

// The same actions as on a post, but the id must be that of the selected comment, t1_x, and not of
// the post it belongs to.
TEST_F(CommentModeration, CommentRowsSendForTheComment) {
  select("Rude words.");
  struct Case {
    const char* row;
    const char* path;
    const char* confirmation;
  } const cases[] = {
      {"Ignore reports.", "api/ignore_reports", "Report are now being ignored."},
      {"Unignore reports.", "api/unignore_reports", "Reports on this item are no longer ignored."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    server->clear_requests();
    harness::Dialogs d;
    d.message(wxOK, c.confirmation);
    menu(c.row);
    ASSERT_EQ(posts().size(), 1u);
    EXPECT_EQ(posts()[0].path, c.path);
    EXPECT_EQ(posts()[0].form_value("id"), "t1_x");
  }
  server->clear_requests();
  harness::Dialogs d;
  // The picker is accepted as it opens; only the target of the request matters here.
  d.dialog<distinguish>([](distinguish&) { return int(wxID_OK); })
      .message(wxOK, "Distinction given!");
  menu("Distinguish.");
  EXPECT_EQ(server->requests_to("POST", "api/distinguish").at(0).form_value("id"), "t1_x");
}

}  // namespace
