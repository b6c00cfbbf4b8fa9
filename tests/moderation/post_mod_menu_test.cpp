// The post screen's "Moderator Actions." menu: its rows follow the post, each runs its own
// action once, and the marks are confirmed or explained.
#include <wx/button.h>
#include <wx/menu.h>

#include "core/ui/popup_menu.h"
#include "harness/menus.h"
#include "moderation/screens/ban_dialog.h"
#include "moderation/screens/list_dialog.h"
#include "moderation/screens/note_dialog.h"
#include "moderation/screens/remove_dialog.h"
#include "post/post_fixture.h"

namespace {

using nlohmann::json;
using testing::ElementsAre;

// `choice` is the row that the next menu answers with, and `menus` keeps the rows of each menu
// opened, oldest first. Tests go through open_post, then press, then look at posts().
class PostModMenu : public harness::AnsweredMenus<PostTest> {
 protected:
  // A post of the moderated subreddit, opened on the post screen.
  void open_post(json fields = json::object()) {
    // The id and the subreddit are overwritten, since later steps count on them. The author is
    // only filled in when missing, so a test can pass "[deleted]" and keep it.
    fields["id"] = "abc";
    fields["subreddit"] = "olvo4reddit";
    fields.emplace("author", "friendly_fern");
    server->with_world([&](standin::World& w) { return w.add_post(fields); });
    // The post must be in the world before it is fetched. Requests made while opening are then
    // cleared, so posts() holds only what the test itself causes.
    open(fetch("abc"));
    server->clear_requests();
  }
  // Presses "Moderator Actions." and chooses `row` (none: the menu is closed).
  void press(const std::string& row = "") {
    // The choice is set before the click, because the menu opens and is answered while the click
    // is handled.
    choice = row;
    wxButton* button = find_button(w->postpanel);
    ASSERT_TRUE(button) << "no moderator button";
    harness::click(button);
  }
  // The search goes depth first through all nested children and matches on the label, so the
  // button may sit at any depth. Null means that no such button exists, which press reports as a
  // failure.
  static wxButton* find_button(wxWindow* parent) {
    for (wxWindow* child : parent->GetChildren()) {
      if (auto* b = dynamic_cast<wxButton*>(child); b && b->GetLabel() == "Moderator Actions.")
        return b;
      if (wxButton* found = find_button(child)) return found;
    }
    return nullptr;
  }
  std::vector<standin::Recorded> posts() const {
    std::vector<standin::Recorded> out;
    for (const auto& r : server->requests())
      if (r.api && r.method == "POST") out.push_back(r);
    return out;
  }
};

// The row is pressed twice: first with a working server, then with a failing one.
TEST_F(PostModMenu, MarkingAsOriginalSendsTheFormAndIsConfirmed) {
  open_post();
  {
    harness::Dialogs d;
    d.message(wxOK, "The post is now shown as being original.");
    press("Mark as being original.");
  }
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_THAT(menus[0], ElementsAre("Remove.", "Ban author.", "Create note.", "Suggest sort mode.",
                                    "Add moderator distinction.", "Mark as Not Safe for Work.",
                                    "Mark as containing spoilers.", "Mark as being original."));
  EXPECT_EQ(harness::shown_dialogs().back().title, "All done.");
  auto sent = posts();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].path, "api/set_original_content");
  EXPECT_EQ(sent[0].form_value("id"), "abc");
  EXPECT_EQ(sent[0].form_value("fullname"), "t3_abc");
  EXPECT_EQ(sent[0].form_value("should_set_oc"), "true");
  EXPECT_EQ(sent[0].form_value("executed"), "false");
  EXPECT_EQ(sent[0].form_value("r"), "olvo4reddit");

  // The failure is set only now, since the first press had to succeed. The message is compared by
  // its beginning, as more text may follow the sentence.
  server->fail("POST", "api/set_original_content", {.status = 500});
  harness::Dialogs d;
  d.message(wxOK, "An error cropped up while marking the post.");
  press("Mark as being original.");
  EXPECT_THAT(harness::shown_dialogs().back().message.utf8_string(),
              testing::StartsWith("An error cropped up while marking the post."));
}

// The post starts with all three marks set, so the menu offers to take each one off.
TEST_F(PostModMenu, MarksKeepTheirWordingUntilThePostIsReadAgain) {
  open_post({{"distinguished", "moderator"}, {"over_18", true}, {"spoiler", true}});
  struct Case {
    const char* row;
    const char* path;
    const char* confirmation;
  };
  for (const Case& c :
       {Case{"Remove moderator distinction.", "api/distinguish",
             "This post no longer has the moderator distinction."},
        Case{"Mark as Safe for Work.", "api/unmarknsfw", "The post is now safe for work."},
        Case{"Mark as not containing spoilers.", "api/unspoiler",
             "The post is now no longer shown as containing spoilers"}}) {
    SCOPED_TRACE(c.row);
    // Clearing on each pass keeps the count at one. After the loop only the last pass is left,
    // which is why posts()[0] is the unspoiler request and no distinguish request is found.
    server->clear_requests();
    harness::Dialogs d;
    d.message(wxOK, c.confirmation);
    press(c.row);
    auto sent = posts();
    ASSERT_EQ(sent.size(), 1u) << "one row, one action, however often the menu opened";
    EXPECT_EQ(sent[0].path, c.path);
    EXPECT_EQ(sent[0].form_value("id"), "t3_abc");
  }
  EXPECT_EQ(posts()[0].path, "api/unspoiler");
  // This is the menu of the third pass. Rows 4 and 5 had been carried out in the first two passes,
  // yet they read as before because the screen still holds the post as first fetched.
  EXPECT_EQ(menus.back()[4], "Remove moderator distinction.");
  EXPECT_EQ(menus.back()[5], "Mark as Safe for Work.");
  EXPECT_EQ(server->requests_to("POST", "api/distinguish").size(), 0u);
}

TEST_F(PostModMenu, DismissedMenuSendsNothing) {
  open_post();
  press();
  EXPECT_EQ(menus.size(), 1u);
  EXPECT_TRUE(posts().empty());
  EXPECT_TRUE(harness::shown_dialogs().empty());
}

TEST_F(PostModMenu, DialogRowsOpenTheirDialogsForTheOpenPost) {
  open_post();
  // Here `fail` gives a canned reply that succeeds: status 200 with no removal reasons.
  server->fail("GET", "api/v1/olvo4reddit/removal_reasons",
               {.status = 200, .body = R"({"data": {}, "order": []})"});
  harness::Dialogs d;
  // Every handler cancels, so the dialogs open with the right post or author but nothing may be
  // posted. They are queued in the order in which the rows are pressed below.
  d.dialog<removeit>([](removeit&) { return int(wxID_CANCEL); });
  d.dialog<banscreen>([](banscreen& dlg) {
    EXPECT_EQ(dlg.t1->GetValue(), "friendly_fern");
    return int(wxID_CANCEL);
  });
  d.dialog<moddialog>([](moddialog& dlg) {
    EXPECT_EQ(dlg.info.item.fullname(), "t3_abc");
    EXPECT_EQ(dlg.info.post.fullname(), "t3_abc");
    EXPECT_FALSE(dlg.mod1);
    return int(wxID_CANCEL);
  });
  d.dialog<listdialog>([](listdialog& dlg) {
    // The picker opens with "blank" focused for a post without a suggested sort.
    EXPECT_EQ(dlg.idlist->GetItemText(dlg.idlist->GetFocusedItem()), "blank");
    return int(wxID_CANCEL);
  });
  for (const char* row : {"Remove.", "Ban author.", "Create note.", "Suggest sort mode."})
    press(row);
  EXPECT_TRUE(posts().empty());
}

// "[deleted]" is no name that can be banned, so the field starts empty instead of being filled
// with the author.
TEST_F(PostModMenu, BanningTheDeletedAuthorLeavesThePersonToType) {
  open_post({{"author", "[deleted]"}});
  harness::Dialogs d;
  d.dialog<banscreen>([](banscreen& dlg) {
    EXPECT_EQ(dlg.t1->GetValue(), "");
    dlg.t1->ChangeValue("quiet_heron");
    // The dialog's own closing code is run, so the value passed on is the one it set itself and
    // not one made up by the test.
    dlg.end1();
    return dlg.GetReturnCode();
  });
  d.message(wxOK, "The selected person, quiet_heron has been banned!");
  press("Ban author.");
  ASSERT_EQ(server->requests_to("POST", "r/olvo4reddit/api/friend").size(), 1u);
}

}  // namespace
