// What the user wrote under a comment survives Reddit's refusal: a refused reply stays in its
// editor and a refused report's reason comes back in the prompt, each after a box that gives
// Reddit's reason.
#include <wx/textctrl.h>

#include <functional>

#include "comment_fixture.h"
#include "compose/screens/ask.h"
#include "compose/screens/comment_dlg.h"

namespace {

using testing::HasSubstr;

// The client reads the post first and Reddit's side changes afterwards, so the refusal has to come
// from the server's answer and not from a check on what was already loaded.
class RefusedWriting : public CommentTest {
 protected:
  // Wraps the edit for with_world; the 0 is a dummy result that nothing reads.
  void change(const std::function<void(standin::World&)>& edit) {
    server->with_world([&](standin::World& w) {
      edit(w);
      return 0;
    });
  }
  // Gives an empty text when no dialog was shown, so that a check on it fails with a readable
  // message instead of calling back() on an empty list.
  std::string last_message() const {
    return harness::shown_dialogs().empty()
               ? ""
               : harness::shown_dialogs().back().message.utf8_string();
  }
};

TEST_F(RefusedWriting, ARefusedReplyStaysInItsEditorWithRedditsReason) {
  open_orca();
  struct Case {
    const char* name;
    std::function<void(standin::World&)> on_reddit;  // what changed since the post was read
    std::string reason;
  };
  // Each reason is the text expected in the error box. The limit of 300 seconds, for example, has
  // to be told as 5 minutes. The deleted case stays last because the reset at the top of the loop
  // doesn't bring t1_c1 back.
  const std::vector<Case> cases = {
      {"rate limit", [](standin::World& w) { w.set_ratelimit(300); },
       "(Looks like you've been doing that a lot. Take a break for 5 minutes before trying "
       "again.)"},
      {"archived", [](standin::World& w) { w.set_mod_field("t3_p2orca", "archived", true); },
       "(that's a piece of history now; it's too late to reply to it)"},
      {"locked", [](standin::World& w) { w.set_mod_field("t3_p2orca", "locked", true); },
       "(Comments are locked.)"},
      {"deleted", [](standin::World& w) { w.remove("t1_c1"); },
       "(that comment has been deleted)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one server, so what an earlier one set is undone first; otherwise the rate
    // limit could still answer for the archived post.
    change([](standin::World& w) {
      w.set_ratelimit(0);
      w.set_mod_field("t3_p2orca", "archived", false);
      w.set_mod_field("t3_p2orca", "locked", false);
    });
    change(c.on_reddit);
    const wxDataViewItem heron = select("Try restarting Orca.");
    ASSERT_TRUE(heron.IsOk());
    const int rows_before = static_cast<int>(tree->GetChildrenCount(heron));
    harness::Dialogs d;
    d.dialog<comment_dlg>([&](comment_dlg& editor) {
      editor.SetValue("Worked for me too.");
      {
        // The error box opens while the editor is still up, so its expectation lives in an inner
        // scope that covers just this one dopost call.
        harness::Dialogs refused;
        refused.message(wxOK, c.reason);
        editor.dopost();
      }
      EXPECT_THAT(last_message(), HasSubstr("Uh oh! Something has gone wrong here!"));
      EXPECT_EQ(editor.GetReturnCode(), 0) << "the editor is still open";
      EXPECT_EQ(editor.input->GetValue(), "Worked for me too.");
      // Leaves the editor without publishing, so that reply_comment returns with no comment to
      // add.
      return wxID_CANCEL;
    });
    w->reply_comment();
    EXPECT_EQ(static_cast<int>(tree->GetChildrenCount(heron)), rows_before) << "no row was added";
  }
  // One request per case: every refusal came after a real attempt, and leaving the editor sent
  // nothing more.
  EXPECT_EQ(server->requests_to("POST", "api/comment").size(), cases.size());
}

TEST_F(RefusedWriting, ATooLongReportReasonComesBackInThePrompt) {
  open_orca();
  ASSERT_TRUE(select("Try restarting Orca.").IsOk());
  // One character over the maximum of 100, the shortest reason that is refused for its length.
  const std::string long_reason(101, 'x');
  harness::Dialogs d;
  // The four dialogs are expected in this order: prompt, refusal, the prompt again, confirmation.
  // The second prompt is checked before its text is cut to 100 characters, which is what lets the
  // report through.
  d.dialog<mkm>([&](mkm& m) {
     m.SetValue(long_reason);
     return wxID_OK;
   })
      .message(wxOK, "(this is too long (max: 100))")
      .dialog<mkm>([&](mkm& m) {
        EXPECT_EQ(m.GetValue().utf8_string(), long_reason) << "the refused reason is offered again";
        m.SetValue(long_reason.substr(0, 100));
        return wxID_OK;
      })
      .message(wxOK, "Report sent!");
  w->report_comment();
  const auto reports = server->requests_to("POST", "api/report");
  // The refused attempt is recorded too, so the accepted one is at index 1; the assertion stops
  // the test before that index is read from a shorter list.
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[1].form_value("reason"), long_reason.substr(0, 100));
}

}  // namespace
