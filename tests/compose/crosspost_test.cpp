// The crosspost dialog against the stand-in: the targets it lists, the flair it offers, what it
// sends, and what it refuses or leaves without sending.
#include <wx/button.h>
#include <wx/textctrl.h>

#include "compose/screens/crosspost_dlg.h"
#include "compose_fixture.h"
#include "core/key_press.h"
#include "core/ui/accessible.h"
#include "errors/error_log.h"
#include "harness/controls.h"
#include "reddit/api.h"
#include "standin/client_config.h"

namespace {

using testing::ElementsAre;
using testing::StartsWith;

class Crosspost : public OnlineComposeTest {
 protected:
  void SetUp() override {
    OnlineComposeTest::SetUp();
    source = reddit::Post(reddit::info(*g.reddit, {"t3_p4py"}).at(0));  // in r/python
    // Drops the lookup of the post itself, which would otherwise be counted in the tests that
    // check how many requests the dialog made.
    server->clear_requests();
  }

  // The subscriptions, in the order Reddit answers them.
  void subscribe_only(const std::vector<std::string>& names) {
    server->with_world([&](standin::World& w) {
      // Everything is unsubscribed first, so that `names` is the whole list afterwards and an
      // empty `names` leaves no subscription at all.
      for (const auto& sr : w.subscriptions()) w.subscribe(sr, false);
      for (const auto& sr : names) w.subscribe(sr, true);
      return 0;
    });
  }

  std::vector<standin::Recorded> submitted() const {
    return server->requests_to("POST", "api/submit");
  }
  // The subreddit is part of the path, so the count tells which row's flair was asked for and how
  // often.
  std::vector<standin::Recorded> flair_asked(const std::string& sr) const {
    return server->requests_to("POST", "r/" + sr + "/api/flairselector");
  }

  reddit::Post source;
};

TEST_F(Crosspost, ListsEverySubscriptionByNameWithTheFirstChosenAndThePostsTitleToEdit) {
  // Out of order and in mixed case on purpose: the dialog must show apple, Banana, cherry, while a
  // plain byte comparison would put "Banana" first.
  std::vector<std::string> subscriptions = {"cherry", "Banana", "apple"};
  // Adds zz100 to zz219, which sort after the three names above. With 3 + 120 = 123 rows, one page
  // of the subscriptions is not enough.
  for (int i = 0; i < 120; ++i) subscriptions.push_back("zz" + std::to_string(100 + i));
  subscribe_only(subscriptions);
  harness::Dialogs d;
  d.dialog<crosspost_dlg>([&](crosspost_dlg& dlg) {
    EXPECT_EQ(dlg.GetTitle(), "Crossposting.");
    EXPECT_EQ(dlg.bmenu->GetColumnTitle(), "Reddits.");
    EXPECT_EQ(ui::accessible_name(dlg.bmenu), "Subreddits.");
    EXPECT_EQ(dlg.bmenu->GetItemCount(), 123) << "every page of the subscriptions";
    EXPECT_EQ(harness::list_rows(dlg.bmenu).front(), "apple");
    EXPECT_EQ(harness::list_rows(dlg.bmenu)[1], "Banana");
    EXPECT_EQ(harness::list_rows(dlg.bmenu)[2], "cherry");
    EXPECT_EQ(dlg.bmenu->GetFocusedItem(), 0);
    EXPECT_TRUE(dlg.bmenu->IsSelected(0));
    EXPECT_EQ(dlg.subject->GetValue(), "Accessible GUIs in Python?");
    EXPECT_EQ(ui::accessible_name(dlg.subject), "Subject.");
    EXPECT_EQ(ui::accessible_name(dlg.flairs), "Flairs.");
    return wxID_CANCEL;
  });
  crosspost(source);
  // The first row's flair is asked for once, not again for its selection.
  EXPECT_EQ(flair_asked("apple").size(), 1u);
  EXPECT_EQ(flair_asked("apple")[0].form_value("is_newlink"), "true");
  // One flair request and two pages make three in all, so this also shows that cancelling
  // submitted nothing.
  EXPECT_EQ(server->requests().size(), flair_asked("apple").size() + 2) << "two pages, one flair";
}

TEST_F(Crosspost, TheKeyboardStartsInTheSubject) {
  // Built and shown without crosspost(), so the test itself keeps control and can poll for the
  // focus, which may arrive only after Show() returns.
  crosspost_dlg dlg(source);
  dlg.Show();
  EXPECT_TRUE(harness::wait_until([&] { return wxWindow::FindFocus() == dlg.subject; }));
}

TEST_F(Crosspost, NoSubscriptionsAndThePostsOwnSubredditAreRefusedAndTheDialogStays) {
  subscribe_only({});
  harness::Dialogs d;
  d.dialog<crosspost_dlg>([&](crosspost_dlg& dlg) {
    EXPECT_EQ(dlg.bmenu->GetItemCount(), 0);
    EXPECT_EQ(dlg.flairs->GetItemCount(), 0);
    {
      // The inner Dialogs covers just the box this click raises; the outer one is still serving
      // the crosspost dialog.
      harness::Dialogs box;
      box.message(wxOK, "You have no subscribed subreddits to post to.");
      harness::click_button(&dlg, "Post.");
    }
    EXPECT_EQ(harness::shown_dialogs().back().title, "Aw, Snap!");
    // A wxDialog's return code stays 0 until something ends it, so 0 here means that the refusal
    // did not close the dialog.
    EXPECT_EQ(dlg.GetReturnCode(), 0) << "still open";
    return wxID_CANCEL;
  });
  crosspost(source);

  // "Blind" sorts first and is chosen at the start, so picking "python" below is a real change of
  // selection and asks for that row's flair.
  subscribe_only({"Blind", "python"});
  harness::Dialogs again;
  again.dialog<crosspost_dlg>([&](crosspost_dlg& dlg) {
    harness::choose_row(dlg.bmenu, "python");
    {
      harness::Dialogs box;
      box.message(wxOK,
                  "The subreddit you are trying to crosspost to is actually the same as the one "
                  "the post originates in.");
      harness::click_button(&dlg, "Post.");
    }
    EXPECT_EQ(harness::shown_dialogs().back().title, "Aw, Snap!");
    EXPECT_EQ(dlg.GetReturnCode(), 0) << "still open";
    return wxID_CANCEL;
  });
  crosspost(source);
  // The record was not cleared between the two halves, so this covers both refused clicks.
  EXPECT_TRUE(submitted().empty());
  EXPECT_EQ(flair_asked("python").size(), 1u) << "each selection asks for its flair";
}

// One crosspost per case: the target, the flair row focused, the subject as left.
struct Case {
  const char* target;
  std::vector<std::string> flair_rows;
  // The row made current before posting; -1 where the target has no flair rows, in which case it
  // is not used.
  long flair_row;
  // Null leaves the title the dialog filled in, while "" empties the field.
  const char* subject;
  const char* title_sent;
  const char* flair_sent;  // null: no flair_id at all
};

TEST_F(Crosspost, SendsTheTargetTheTitleAndOnlyAChosenFlair) {
  // Row 0 is "No Flair", so the flairs proper start at row 1: focusing row 1, "Question", must
  // send flair-1.
  const std::vector<std::string> blind = {"No Flair", "Question", "Discussion", "Technology"};
  // A chosen flair with the title untouched, "No Flair" with a new title, and a target without
  // flair whose emptied subject falls back to the post's own title.
  const Case cases[] = {
      {"Blind", blind, 1, nullptr, "Accessible GUIs in Python?", "flair-1"},
      {"Blind", blind, 0, "Python GUIs for Orca", "Python GUIs for Orca", nullptr},
      {"screenreaders", {}, -1, "", "Accessible GUIs in Python?", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    // Each case expects exactly one submission, so those of the case before must go.
    server->clear_requests();
    harness::Dialogs d;
    d.dialog<crosspost_dlg>([&](crosspost_dlg& dlg) {
      harness::choose_row(dlg.bmenu, c.target);
      EXPECT_EQ(harness::list_rows(dlg.flairs), c.flair_rows);
      if (!c.flair_rows.empty()) {
        EXPECT_EQ(dlg.flairs->GetFocusedItem(), 0) << "No Flair first";
        EXPECT_TRUE(dlg.flairs->IsSelected(0));
        dlg.flairs->SetCurrent(c.flair_row);
      }
      if (c.subject) dlg.subject->SetValue(c.subject);
      harness::Dialogs box;
      box.message(wxOK, "Your post was submitted!");
      harness::click_button(&dlg, "Post.");
      EXPECT_EQ(harness::shown_dialogs().back().title, "Nice!");
      return dlg.GetReturnCode();
    });
    crosspost(source);
    // Stops the test here if nothing was sent, since the next line reads the first element.
    ASSERT_EQ(submitted().size(), 1u);
    const standin::Recorded sent = submitted()[0];
    EXPECT_EQ(sent.form_value("kind"), "crosspost");
    EXPECT_EQ(sent.form_value("crosspost_fullname"), "t3_p4py");
    EXPECT_EQ(sent.form_value("sr"), c.target);
    EXPECT_EQ(sent.form_value("title"), c.title_sent);
    if (c.flair_sent) {
      EXPECT_EQ(sent.form_value("flair_id"), c.flair_sent);
    } else {
      // Searches the raw body, so that a flair_id field sent with an empty value fails too.
      EXPECT_EQ(sent.body.find("flair_id"), std::string::npos) << sent.body;
    }
  }
  // Each crosspost shows up in its target.
  const auto listed = reddit::subreddit_listing(*g.reddit, "Blind", "new").next().items;
  // Newest first: the second case is at 0 and the first, with its flair, at 1. The third went to
  // another subreddit.
  ASSERT_GE(listed.size(), 2u);
  EXPECT_EQ(reddit::Post(listed[0]).title(), "Python GUIs for Orca");
  EXPECT_EQ(reddit::Post(listed[1]).link_flair_text(), "Question");
}

TEST_F(Crosspost, ARefusalIsExplainedAndTheDialogKeepsEveryChoice) {
  // Fails one submission only, so the second click in the same dialog gets through.
  server->fail("POST", "api/submit",
               {.api_errors = {{"SUBREDDIT_NOTALLOWED", "you aren't allowed to post there.", "sr"}},
                .times = 1});
  harness::Dialogs d;
  d.dialog<crosspost_dlg>([&](crosspost_dlg& dlg) {
    harness::choose_row(dlg.bmenu, "Blind");
    dlg.flairs->SetCurrent(2);
    dlg.subject->SetValue("My own title");
    {
      harness::Dialogs box;
      box.message(wxOK, "Your post failed to be submitted! Extra information: ");
      harness::click_button(&dlg, "Post.");
    }
    // Only the fixed beginning of the message is pinned down; what follows it is left open.
    EXPECT_THAT(harness::shown_dialogs().back().message.utf8_string(),
                StartsWith("Your post failed to be submitted! Extra information: "));
    EXPECT_EQ(dlg.GetReturnCode(), 0) << "still open";
    EXPECT_EQ(dlg.bmenu->GetItemText(dlg.bmenu->GetFocusedItem()), "Blind");
    EXPECT_EQ(dlg.flairs->GetFocusedItem(), 2);
    EXPECT_EQ(dlg.subject->GetValue(), "My own title");
    // Posting again sends the same choices.
    harness::Dialogs box;
    box.message(wxOK, "Your post was submitted!");
    harness::click_button(&dlg, "Post.");
    return dlg.GetReturnCode();
  });
  crosspost(source);
  // The refused attempt is recorded as well, hence two, and the loop can compare both.
  ASSERT_EQ(submitted().size(), 2u);
  for (const auto& sent : submitted()) {
    EXPECT_EQ(sent.form_value("sr"), "Blind");
    EXPECT_EQ(sent.form_value("title"), "My own title");
    EXPECT_EQ(sent.form_value("flair_id"), "flair-2");
  }
}

TEST_F(Crosspost, AFailedReadLeavesTheDialogUnshownOrItsFlairListEmpty) {
  server->fail("GET", "subreddits/mine/subscriber", {.status = 503, .times = 1});
  {
    harness::Dialogs none;  // the dialog never shows
    EXPECT_THROW(crosspost(source), reddit::ApiError);
  }

  // The failure above was for one request, so this dialog loads normally. It is built directly so
  // that the exception from fillflairs reaches EXPECT_THROW.
  crosspost_dlg dlg(source);
  // Shows that the list was filled beforehand, so the count of 0 below means that the failed read
  // emptied it.
  ASSERT_EQ(dlg.flairs->GetItemCount(), 4);
  server->fail("POST", "r/screenreaders/api/flairselector", {.status = 500, .times = 1});
  EXPECT_THROW(dlg.fillflairs(dlg.bmenu->FindItem(0, "screenreaders")), reddit::ApiError);
  EXPECT_EQ(dlg.flairs->GetItemCount(), 0);
  EXPECT_TRUE(dlg.s.empty());
  EXPECT_EQ(dlg.subject->GetValue(), "Accessible GUIs in Python?");
  // Posting still works, and with the list empty it sends no flair.
  harness::Dialogs box;
  box.message(wxOK, "Your post was submitted!");
  dlg.post();
  ASSERT_EQ(submitted().size(), 1u);
  EXPECT_EQ(submitted()[0].body.find("flair_id"), std::string::npos);
}

TEST_F(Crosspost, EscapeCancelAndTheCloseBoxSendNothing) {
  for (const char* way : {"Escape", "Cancel.", "close box"}) {
    SCOPED_TRACE(way);
    harness::Dialogs d;
    // The return type is spelled out because the branches return a wxWidgets enumerator and an
    // int, from which a lambda cannot deduce one type.
    d.dialog<crosspost_dlg>([&](crosspost_dlg& dlg) -> int {
      harness::choose_row(dlg.bmenu, "Blind");
      // The close box is played by answering wxID_CANCEL from the handler, without touching the
      // dialog's own controls.
      if (std::string(way) == "close box") return wxID_CANCEL;
      if (std::string(way) == "Escape") {
        EXPECT_TRUE(press(&dlg, wxACCEL_NORMAL, WXK_ESCAPE));
      } else {
        harness::click_button(&dlg, way);
      }
      // Escape and the button end the dialog with its own code 1, which differs from 0 for still
      // open.
      EXPECT_EQ(dlg.GetReturnCode(), 1);
      return dlg.GetReturnCode();
    });
    crosspost(source);
  }
  // Nothing clears the record inside the loop, so one check covers all three ways out.
  EXPECT_TRUE(submitted().empty());
}

}  // namespace
