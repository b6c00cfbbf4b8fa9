// The message editor against the stand-in: what it refuses, what it sends (as the user or as a
// subreddit), what a failure leaves on the clipboard, and the redditor search that fills in the
// recipient.
#include <wx/button.h>

#include "app/mywin.h"
#include "compose/screens/message_dlg.h"
#include "compose_fixture.h"
#include "core/key_press.h"
#include "core/ui/accessible.h"
#include "errors/error_log.h"
#include "standin/client_config.h"

namespace {

using testing::ElementsAre;
using testing::StartsWith;

// The base fixture supplies the server that records requests. The tests drive the real dialog and
// then look at what was spoken and what reached the server.
class MessageEditor : public OnlineComposeTest {
 protected:
  // The tests read confirmations from harness::spoken(), so they queue no answer for a message box
  // after a send or a refusal.
  void SetUp() override {
    OnlineComposeTest::SetUp();
    g.msp = true;  // confirmations are spoken: "Title: message"
  }

  // Reads the server's record anew on each call, so a test can compare the count before and after
  // a step.
  std::vector<standin::Recorded> composed() const {
    return server->requests_to("POST", "api/compose");
  }

  // Sets all three fields at once, so nothing is left over from an earlier step, and an empty
  // string clears its field.
  static void fill(message_dlg& d, const wxString& to, const wxString& subject,
                   const wxString& body) {
    d.recip->SetValue(to);
    d.subject->SetValue(subject);
    d.body->SetValue(body);
  }
};

TEST_F(MessageEditor, SendRefusesAMissingSubjectFirstThenAMissingRecipient) {
  harness::Dialogs d;
  // The handler has to be queued before new_message() opens the dialog, because the dialog is
  // modal and the call returns only when it has closed.
  d.dialog<message_dlg>([&](message_dlg& dlg) {
    EXPECT_EQ(dlg.GetTitle(), "New Message.");
    EXPECT_EQ(dlg.GetName(), "New Message.");
    EXPECT_EQ(ui::accessible_name(dlg.recip), "Recipient.");
    EXPECT_EQ(ui::accessible_name(dlg.subject), "Subject.");
    EXPECT_EQ(ui::accessible_name(dlg.body), "body.");
    EXPECT_EQ(dlg.recip->GetValue(), "");
    // Focus may arrive only after pending events are handled, so it is waited for and not read
    // once.
    EXPECT_TRUE(harness::wait_until([&] { return focused_in(&dlg, dlg.recip); }));
    dlg.send();
    EXPECT_EQ(harness::spoken().back(), "Uh oh!: Subject is required.");
    EXPECT_TRUE(harness::wait_until([&] { return focused_in(&dlg, dlg.subject); }));
    fill(dlg, "", "Hi", "");
    dlg.body->SetFocus();
    dlg.send();
    EXPECT_EQ(harness::spoken().back(), "Uh oh!: Recipient is required.");
    // A dialog that has not been ended has return code 0, which is how these tests tell an open
    // editor from a closed one.
    EXPECT_EQ(dlg.GetReturnCode(), 0) << "still open";
    // An empty body goes as it is: Reddit answers for it.
    fill(dlg, "friendly_fern", "Hi", "Lunch?");
    dlg.send();
    return dlg.GetReturnCode();
  });
  new_message();
  // send() ran three times and only the last had both a subject and a recipient, so a single
  // request shows that the two refusals stopped before the network.
  ASSERT_EQ(composed().size(), 1u);
  EXPECT_EQ(composed()[0].form_value("to"), "friendly_fern");
  EXPECT_EQ(composed()[0].form_value("subject"), "Hi");
  EXPECT_EQ(composed()[0].form_value("text"), "Lunch?");
  // An empty from_sr means the message goes out as the user. The next test covers the other case.
  EXPECT_EQ(composed()[0].form_value("from_sr"), "");
  EXPECT_EQ(harness::spoken().back(), "Great!: Message sent.");
}

// The braces around the first half end its dialog script before the second one is set up.
TEST_F(MessageEditor, ASubredditSendsAsItselfAndEscapeSendsNothing) {
  {
    harness::Dialogs d;
    d.dialog<message_dlg>([&](message_dlg& dlg) {
      EXPECT_EQ(dlg.recip->GetValue(), "quiet_heron");
      fill(dlg, "quiet_heron", "Mod mail", "About your post");
      dlg.send();
      return dlg.GetReturnCode();
    });
    // The first argument is the subreddit that sends, which arrives as from_sr, and the second is
    // filled in as the recipient.
    new_message("Blind", "quiet_heron");
  }
  ASSERT_EQ(composed().size(), 1u);
  EXPECT_EQ(composed()[0].form_value("from_sr"), "Blind");

  harness::Dialogs d;
  d.dialog<message_dlg>([&](message_dlg& dlg) {
    fill(dlg, "quiet_heron", "Again", "text");
    EXPECT_TRUE(press(&dlg, 0, WXK_ESCAPE));
    return dlg.GetReturnCode();
  });
  new_message();
  // Still the one request from the first half, although the fields were complete when Escape was
  // pressed.
  EXPECT_EQ(composed().size(), 1u);
}

TEST_F(MessageEditor, MessageAuthorOpensTheEditorAddressedToTheAuthor) {
  harness::Dialogs d;
  d.dialog<message_dlg>([&](message_dlg& dlg) {
    EXPECT_EQ(dlg.recip->GetValue(), "quiet_heron");
    EXPECT_EQ(dlg.func, "") << "sent as the user";
    fill(dlg, "quiet_heron", "Your post", "Thanks!");
    dlg.send();
    return dlg.GetReturnCode();
  });
  // Stops the test if the hook has not been set, because the next line calls it.
  ASSERT_TRUE(g.cl->message_author);
  g.cl->message_author("quiet_heron");
  ASSERT_EQ(composed().size(), 1u);
  EXPECT_EQ(composed()[0].form_value("to"), "quiet_heron");
}

// The send passes the local checks and fails at the server, which is handled differently from a
// refusal: the editor closes, so the clipboard is what keeps the text for another try.
TEST_F(MessageEditor, AFailedSendPutsTheBodyOnTheClipboardAndCloses) {
  harness::Dialogs d;
  d.dialog<message_dlg>([&](message_dlg& dlg) {
    fill(dlg, "nobody_here", "Hi", "Two lines\nof text");
    dlg.send();
    EXPECT_EQ(dlg.GetReturnCode(), 1) << "closed";
    return dlg.GetReturnCode();
  });
  new_message();
  // The line break must survive, since the whole body is what the user will paste back.
  EXPECT_EQ(harness::shell().clipboard(), "Two lines\nof text");
  // Only the fixed part is compared, as details of the error follow it.
  EXPECT_THAT(harness::spoken().back(),
              testing::HasSubstr("The message did not send. I've copied the body to your "
                                 "clipboard ready for the next attempt. Extra information:"));
}

TEST_F(MessageEditor, TheSearchFillsInTheRecipientOrEmptiesIt) {
  harness::Dialogs d;
  d.dialog<message_dlg>([&](message_dlg& dlg) {
    // A value that no search returns, so the later checks show that the search replaced it.
    dlg.recip->SetValue("someone");
    {
      // The search opens on top of the message editor while the editor's own handler is still
      // running, so it needs a script of its own. Each inner block ends that script before the
      // next search is set up.
      harness::Dialogs search;
      search.dialog<find_redditor>([&](find_redditor& f) {
        EXPECT_EQ(ui::accessible_name(f.recip), "Search.");
        EXPECT_EQ(ui::accessible_name(f.bmenu), "Search results.");
        f.search();  // an empty field asks nothing
        EXPECT_TRUE(server->requests_to("GET", "users/search").empty());
        f.recip->SetValue("heron");
        f.search();
        EXPECT_EQ(f.bmenu->GetItemCount(), 1);
        EXPECT_EQ(f.bmenu->GetItemText(0), "quiet_heron");
        EXPECT_EQ(f.bmenu->GetFocusedItem(), 0);
        f.recip->SetValue("zzz");
        f.search();  // a second search replaces the rows, even with none
        EXPECT_EQ(f.bmenu->GetItemCount(), 0);
        f.recip->SetValue("f");
        f.search();
        EXPECT_EQ(f.bmenu->GetItemText(0), "friendly_fern");
        // Closes the search with friendly_fern as the result, and dlg.search() then puts that name
        // in the recipient field.
        f.endit2(0);
        return f.GetReturnCode();
      });
      dlg.search();
    }
    EXPECT_EQ(dlg.recip->GetValue(), "friendly_fern");
    const auto asked = server->requests_to("GET", "users/search");
    // Four searches were run but the one with the empty field sent nothing, which leaves "heron",
    // "zzz" and "f".
    EXPECT_EQ(asked.size(), 3u);
    if (!asked.empty()) {
      EXPECT_EQ(asked[0].query_value("q"), "heron");
    }
    {
      harness::Dialogs search;
      search.dialog<find_redditor>([&](find_redditor& f) {
        EXPECT_TRUE(press(&f, 0, WXK_ESCAPE));
        return f.GetReturnCode();
      });
      dlg.search();
    }
    EXPECT_EQ(dlg.recip->GetValue(), "") << "Cancel empties the recipient";
    {
      // The close box counts as Cancel.
      harness::Dialogs search;
      search.dialog<find_redditor>([&](find_redditor&) { return wxID_CANCEL; });
      // The previous cancel left the field empty, so it is filled again. Otherwise the check below
      // would pass even if closing the box did nothing.
      dlg.recip->SetValue("someone");
      dlg.search();
    }
    EXPECT_EQ(dlg.recip->GetValue(), "");
    // Closes the editor without sending, which the check after new_message() confirms.
    dlg.end();
    return dlg.GetReturnCode();
  });
  new_message();
  EXPECT_TRUE(composed().empty());
}

TEST_F(MessageEditor, TheScreenReaderSeesTheEditorsFields) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  harness::Dialogs d;
  d.dialog<message_dlg>([&](message_dlg& dlg) {
    // The window has to be on screen and its events handled before its controls can appear in the
    // accessibility tree that is dumped next.
    dlg.Show();
    harness::pump(300);
    const std::string dump = harness::accessibility_dump();
    EXPECT_THAT(dump, testing::HasSubstr("\"Recipient.\"")) << dump;
    EXPECT_THAT(dump, testing::HasSubstr("\"Subject.\"")) << dump;
    EXPECT_THAT(dump, testing::HasSubstr("\"body.\"")) << dump;
    EXPECT_THAT(dump, testing::HasSubstr("push button \"Search for Redditor.\"")) << dump;
    dlg.Hide();
    dlg.end();
    return dlg.GetReturnCode();
  });
  new_message();
}

}  // namespace
