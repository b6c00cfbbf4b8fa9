// The post editor against the stand-in: what it shows when it opens, its statistics and keys,
// the checks before sending, and what a text or link post sends.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include "compose/screens/ask.h"
#include "compose/screens/post_dlg.h"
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

// Many of these tests count requests, so whatever the base fixture asked for while setting up is
// cleared before the test begins.
class PostEditor : public OnlineComposeTest {
 protected:
  void SetUp() override {
    OnlineComposeTest::SetUp();
    server->clear_requests();
  }

  // Call this before a post_dlg is built or new_post() runs, because the editor asks for the
  // requirements as it opens. The 0 is there only because the callback has to return a value.
  void requirements(const std::string& sr, const nlohmann::json& r) {
    server->with_world([&](standin::World& w) {
      w.set_post_requirements(sr, r);
      return 0;
    });
  }

  // Asked from the server and sorted like the real list: Blind is row 0, python row 1 and
  // screenreaders row 2. The row numbers passed to the editor below depend on that order.
  std::vector<compose::SubredditChoice> subscriptions() {
    return compose::subreddit_choices(reddit::subscribed(*g.reddit));
  }

  // Looks only at direct children and keeps their order, which is the order they were created in.
  // Check boxes are not wxButtons and so are left out.
  static std::vector<std::string> labels(wxWindow* dialog) {
    std::vector<std::string> out;
    for (wxWindow* child : dialog->GetChildren())
      if (auto* button = dynamic_cast<wxButton*>(child))
        out.push_back(button->GetLabel().utf8_string());
    return out;
  }

  std::vector<standin::Recorded> submitted() const {
    return server->requests_to("POST", "api/submit");
  }
};

TEST_F(PostEditor, OpensOnTheChosenSubredditWithItsRequirementsAndEveryField) {
  requirements(
      "Blind",
      {{"guidelines_text", "G"}, {"title_text_max_length", 300}, {"body_required_strings", {"S"}}});
  // The arguments after the list are the chosen row, the title, the body and a draft flag. With 0
  // the middle button offers to save a draft, and with 1, as in the next test, to delete it.
  post_dlg dlg(subscriptions(), 0, "A title", "A body", 0);
  EXPECT_EQ(dlg.GetTitle(), "New post.");
  EXPECT_THAT(harness::list_rows(dlg.bmenu), ElementsAre("Blind", "python", "screenreaders"));
  EXPECT_EQ(dlg.bmenu->GetColumnTitle(), "Reddits.");
  EXPECT_EQ(dlg.bmenu->GetFocusedItem(), 0);
  // The box exists only when the subreddit has requirements, so the pointer is tested before it is
  // used.
  ASSERT_NE(dlg.guidelines, nullptr);
  EXPECT_EQ(dlg.guidelines->GetValue(),
            "G\nTitle Max length: 300.\nStrings that are required in the body: S, \n");
  EXPECT_EQ(dlg.subject->GetValue(), "A title");
  EXPECT_EQ(dlg.body->GetValue(), "A body");
  EXPECT_EQ(dlg.stats->GetValue(), "No statistics yet! Write something.");
  EXPECT_THAT(harness::list_rows(dlg.flairs),
              ElementsAre("No Flair", "Question", "Discussion", "Technology"));
  EXPECT_EQ(dlg.flairs->GetFocusedItem(), 0);
  EXPECT_THAT(harness::list_rows(dlg.medialist), ElementsAre("Add."));
  EXPECT_FALSE(dlg.link->GetValue());
  EXPECT_TRUE(dlg.notif->GetValue());
  EXPECT_THAT(labels(&dlg), ElementsAre("Post.", "Save as Draft.", "Cancel."));
  const std::pair<wxWindow*, const char*> names[] = {
      {dlg.bmenu, "Subreddits."},
      {dlg.guidelines, "Posting guidelines."},
      {dlg.subject, "Subject."},
      {dlg.body, "body."},
      {dlg.stats, "Post Statistics."},
      {dlg.flairs, "Flairs."},
      {dlg.medialist, "Media."},
      {dlg.link, "Post as link."},
      {dlg.notif, "Receive notifications about this post?"}};
  // The name a screen reader gets is set apart from the visible heading: the list is headed
  // "Reddits." but named "Subreddits.".
  for (const auto& [window, name] : names) EXPECT_EQ(ui::accessible_name(window), name);
  // The box stands before the subject in the Tab order.
  const auto& children = dlg.GetChildren();
  // wxWidgets moves the Tab focus in the order of the children, so the position in this list is
  // the Tab position.
  EXPECT_LT(children.IndexOf(dlg.guidelines), children.IndexOf(dlg.subject));
  dlg.Show();
  // This subreddit has guidelines text, and that is what puts the first focus in the box.
  EXPECT_TRUE(harness::wait_until([&] { return wxWindow::FindFocus() == dlg.guidelines; }));
  // Requirements and flair of the first row only: nothing is asked twice.
  EXPECT_EQ(server->requests_to("GET", "api/v1/Blind/post_requirements").size(), 1u);
  EXPECT_EQ(server->requests_to("POST", "r/Blind/api/flairselector").size(), 1u);
}

TEST_F(PostEditor, WithoutGuidelinesTheFocusStartsInTheSubject) {
  // A length limit alone fills the box but is no guidelines text, so the box is shown and yet the
  // focus goes to the subject.
  requirements("python", {{"title_text_min_length", 10}});
  post_dlg dlg(subscriptions(), 1, "", "", 1);
  ASSERT_NE(dlg.guidelines, nullptr);
  EXPECT_EQ(dlg.guidelines->GetValue(), "Title Min length: 10.\n");
  EXPECT_TRUE(dlg.flairs->GetItemCount() == 0) << "python offers no flair: not even No Flair";
  EXPECT_THAT(labels(&dlg), ElementsAre("Post.", "Delete Draft.", "Cancel."));
  dlg.Show();
  EXPECT_TRUE(harness::wait_until([&] { return wxWindow::FindFocus() == dlg.subject; }));
  // Another subreddit refills the flair, "No Flair" first.
  harness::choose_row(dlg.bmenu, "Blind");
  EXPECT_THAT(harness::list_rows(dlg.flairs),
              ElementsAre("No Flair", "Question", "Discussion", "Technology"));
  // The refilled list must have its first row selected again, so a choice made for one subreddit
  // is not carried to another.
  EXPECT_TRUE(dlg.flairs->IsSelected(0));

  // Nothing was set for this subreddit, so no box is created and the member stays null. Code that
  // uses it has to check first.
  post_dlg none(subscriptions(), 2, "", "", 0);
  EXPECT_EQ(none.guidelines, nullptr) << "screenreaders asks for nothing";
}

// The statistics are refreshed on the key press, before the control has taken in the character, so
// they are always one key behind the text.
TEST_F(PostEditor, StatisticsDescribeTheTextsBeforeTheKeyAndF2SpeaksThem) {
  post_dlg dlg(subscriptions(), 0, "", "", 0);
  EXPECT_TRUE(press(&dlg, wxACCEL_NORMAL, WXK_F2));
  EXPECT_EQ(harness::spoken().back(), "No statistics yet! Write something.");
  // The first letter of an empty subject: the statistics still see it empty.
  key_down(dlg.subject, 'H');
  EXPECT_EQ(dlg.stats->GetValue(),
            "  Subject:\n0 words, 0 characters, 0 characters including spaces.\n  Body:\n"
            "0 words, 0 characters, 0 characters including spaces");
  dlg.subject->SetValue("Hello world");
  dlg.body->SetValue("a b");
  key_down(dlg.body, 'x');
  // Setting the texts did not refresh anything; the key did. The 'x' itself is not counted, so the
  // body is still "a b": 2 words and 3 characters, one of them a space.
  EXPECT_EQ(dlg.stats->GetValue(),
            "  Subject:\n2 words, 10 characters, 11 characters including spaces.\n  Body:\n"
            "2 words, 2 characters, 3 characters including spaces");
  // The caret goes back to the top after each refresh, so reading starts with the subject.
  EXPECT_EQ(dlg.stats->GetInsertionPoint(), 0);
  EXPECT_TRUE(press(&dlg, wxACCEL_NORMAL, WXK_F2));
  // The spoken form turns each line break into a space. The break and the two spaces before
  // "Body:" therefore become three spaces.
  EXPECT_EQ(harness::spoken().back(),
            "  Subject: 2 words, 10 characters, 11 characters including spaces.   Body: 2 words, "
            "2 characters, 3 characters including spaces");
  // F7 checks the spelling and leaves the statistics as they were.
  dlg.body->SetValue("a b c");
  {
    // The spell check ends in a message box that opens inside the key press, so its answer has to
    // be queued first.
    harness::Dialogs box;
    box.message(wxOK);
    key_down(dlg.body, WXK_F7);
  }
  // The body now has three words. Two are still shown, which proves that F7 did not refresh the
  // statistics.
  EXPECT_THAT(dlg.stats->GetValue().utf8_string(), testing::HasSubstr("2 words, 2 characters"));
  EXPECT_TRUE(press(&dlg, wxACCEL_NORMAL, WXK_F1));
  EXPECT_THAT(harness::spoken().back(), StartsWith("This is the new post dialogue."));
}

TEST_F(PostEditor, AFailedCheckSaysWhyFocusesTheFieldAndSendsNothing) {
  requirements("Blind", {{"title_text_min_length", 10}});
  harness::Dialogs d;
  d.dialog<post_dlg>([&](post_dlg& dlg) {
    // Nine characters, one short of the minimum of ten.
    dlg.subject->SetValue("123456789");
    {
      // The message box opens above the editor, whose handler is still running, so it gets a
      // script of its own that ends before the editor is examined.
      harness::Dialogs box;
      box.message(wxOK, "Subject is required to be at least 10 characters.");
      harness::click_button(&dlg, "Post.");
    }
    EXPECT_EQ(harness::shown_dialogs().back().title, "Uh oh!");
    EXPECT_TRUE(harness::wait_until([&] { return wxWindow::FindFocus() == dlg.subject; }));
    EXPECT_EQ(dlg.GetReturnCode(), 0) << "still open";
    // The refused check left the editor open, so the handler has to close it, and new_post() then
    // reports 0 because nothing was sent.
    return wxID_CANCEL;
  });
  EXPECT_EQ(new_post(subscriptions(), 0), 0);
  EXPECT_TRUE(submitted().empty());
}

TEST_F(PostEditor, ATextPostSendsItsFlairAndAnEditableFlairsTextAsked) {
  server->with_world([](standin::World& w) {
    w.set_flair_editable("Blind", "Discussion");
    return 0;
  });
  // The question offers the template's text; a cancelled question keeps it.
  for (const char* answer : {"My own text", ""}) {
    SCOPED_TRACE(answer);
    // Keeps the first round's post out of the count, so that submitted()[0] belongs to this round.
    server->clear_requests();
    harness::Dialogs d;
    d.dialog<post_dlg>([&](post_dlg& dlg) {
      dlg.subject->SetValue("Hello world");
      dlg.body->SetValue("a b");
      // Row 0 is "No Flair", so row 2 is Discussion, the template flair-2 that was made editable
      // above.
      dlg.flairs->SetCurrent(2);
      dlg.notif->SetValue(false);
      // One click on Post opens both the question about the flair text and the final message, so
      // both answers are queued beforehand, in the order they appear.
      harness::Dialogs inner;
      inner.dialog<mkm>(
          [&](mkm& prompt) {
            EXPECT_EQ(prompt.GetTitle(),
                      "This flair has an edible text value. What would you like to set as the "
                      "text?");
            EXPECT_EQ(prompt.GetValue(), "Discussion");
            // The empty answer stands for the round in which the question is cancelled.
            if (*answer == 0) return wxID_CANCEL;
            prompt.SetValue(answer);
            return wxID_OK;
          },
          "flair text");
      inner.message(wxOK, "Your post was submitted!");
      harness::click_button(&dlg, "Post.");
      EXPECT_EQ(harness::shown_dialogs().back().title, "Nice!");
      return dlg.GetReturnCode();
    });
    // 1 is returned for a post that was sent, 0 for every other way of leaving the editor tested
    // here.
    EXPECT_EQ(new_post(subscriptions(), 0), 1);
    ASSERT_EQ(submitted().size(), 1u);
    const standin::Recorded sent = submitted()[0];
    EXPECT_EQ(sent.form_value("kind"), "self");
    EXPECT_EQ(sent.form_value("sr"), "Blind");
    EXPECT_EQ(sent.form_value("title"), "Hello world");
    EXPECT_EQ(sent.form_value("text"), "a b");
    EXPECT_EQ(sent.form_value("flair_id"), "flair-2");
    // Cancelling the question does not stop the post. It goes out with the template's own text.
    EXPECT_EQ(sent.form_value("flair_text"), *answer ? answer : "Discussion");
    EXPECT_EQ(sent.form_value("sendreplies"), "false");
  }
  // Reads the post back through the client, which shows that the server stored it and did not
  // merely record the request.
  const auto listed = reddit::subreddit_listing(*g.reddit, "Blind", "new").next().items;
  ASSERT_FALSE(listed.empty());
  EXPECT_EQ(reddit::Post(listed[0]).title(), "Hello world");
}

// The chosen flair is editable here too, but no answer for a flair question is queued: a link post
// must not ask, and only the final message is expected.
TEST_F(PostEditor, ALinkPostSendsTheBodyAsItsAddressAndNoFlairText) {
  server->with_world([](standin::World& w) {
    w.set_flair_editable("Blind", "Question");
    return 0;
  });
  harness::Dialogs d;
  d.dialog<post_dlg>([&](post_dlg& dlg) {
    dlg.subject->SetValue("A good page");
    dlg.body->SetValue("https://example.com/page");
    dlg.link->SetValue(true);
    dlg.flairs->SetCurrent(1);
    harness::Dialogs box;
    box.message(wxOK, "Your post was submitted!");
    // Ctrl+Return has to do the same as the Post button, so this test sends with the key.
    EXPECT_TRUE(press(&dlg, wxACCEL_CTRL, WXK_RETURN));
    return dlg.GetReturnCode();
  });
  EXPECT_EQ(new_post(subscriptions(), 0), 1);
  ASSERT_EQ(submitted().size(), 1u);
  const standin::Recorded sent = submitted()[0];
  EXPECT_EQ(sent.form_value("kind"), "link");
  EXPECT_EQ(sent.form_value("url"), "https://example.com/page");
  EXPECT_EQ(sent.form_value("flair_id"), "flair-1");
  // The raw body is searched because these fields must be absent, which is more than being empty.
  // Looking for "text=" on the next line would also find "flair_text=".
  EXPECT_EQ(sent.body.find("flair_text"), std::string::npos);
  EXPECT_EQ(sent.body.find("text="), std::string::npos);
}

TEST_F(PostEditor, ARefusedPostIsExplainedAndTheEditorKeepsEverything) {
  // Fails only once. A second submission would get through, so the later attempt with no address
  // can stay unsent only if the editor itself stops it.
  server->fail("POST", "api/submit",
               {.api_errors = {{"SUBREDDIT_NOTALLOWED", "you aren't allowed to post there.", "sr"}},
                .times = 1});
  harness::Dialogs d;
  d.dialog<post_dlg>([&](post_dlg& dlg) {
    dlg.subject->SetValue("Kept");
    dlg.body->SetValue("Body kept");
    dlg.flairs->SetCurrent(3);
    {
      harness::Dialogs box;
      box.message(wxOK, "Your post failed to be submitted! Extra information: ");
      harness::click_button(&dlg, "Post.");
    }
    EXPECT_EQ(dlg.GetReturnCode(), 0) << "still open";
    // The value stays 0 until a post is accepted, apart from the return code, which tells whether
    // the dialog was closed.
    EXPECT_EQ(dlg.GetValue(), 0);
    EXPECT_EQ(dlg.subject->GetValue(), "Kept");
    EXPECT_EQ(dlg.body->GetValue(), "Body kept");
    EXPECT_EQ(dlg.flairs->GetFocusedItem(), 3);
    // A link post without an address never reaches Reddit.
    dlg.link->SetValue(true);
    // A link post takes its address from the body, so an empty body leaves it with none.
    dlg.body->SetValue("");
    {
      harness::Dialogs box;
      box.message(wxOK, "Your post failed to be submitted! Extra information: ");
      harness::click_button(&dlg, "Post.");
    }
    EXPECT_EQ(dlg.GetReturnCode(), 0) << "still open";
    return wxID_CANCEL;
  });
  EXPECT_EQ(new_post(subscriptions(), 0), 0);
  // The refused submission was recorded, and the attempt without an address added nothing to it.
  EXPECT_EQ(submitted().size(), 1u);
}

TEST_F(PostEditor, EscapeCancelAndTheCloseBoxGiveNothing) {
  for (const char* way : {"Escape", "Cancel.", "close box"}) {
    SCOPED_TRACE(way);
    harness::Dialogs d;
    d.dialog<post_dlg>([&](post_dlg& dlg) -> int {
      dlg.subject->SetValue("typed");
      // Returning without touching the dialog stands for the close box, so this round skips the
      // return code check below.
      if (std::string(way) == "close box") return wxID_CANCEL;
      if (std::string(way) == "Escape")
        EXPECT_TRUE(press(&dlg, wxACCEL_NORMAL, WXK_ESCAPE));
      else
        harness::click_button(&dlg, way);
      // Here 1 means only that the dialog was ended. new_post() must still give 0, so it cannot
      // take this code as a sign that a post was sent.
      EXPECT_EQ(dlg.GetReturnCode(), 1);
      return dlg.GetReturnCode();
    });
    EXPECT_EQ(new_post(subscriptions(), 0), 0);
  }
  EXPECT_TRUE(submitted().empty());
}

// With an empty list even row 0 does not exist, so the list has to be checked before an editor is
// built around it. Only a message box is queued, and no post_dlg is expected.
TEST_F(PostEditor, NothingToPostToIsSaidAndNoEditorOpens) {
  harness::Dialogs d;
  d.message(wxOK,
            "You have no subscribed reddits. Please subscribe to one, or navigate to one and "
            "click the new post button on that screen.");
  new_post({}, 0);
  EXPECT_EQ(harness::shown_dialogs().back().title, "Uh oh!");
}

}  // namespace
