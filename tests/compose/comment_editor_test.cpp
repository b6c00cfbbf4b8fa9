// The comment editor against the stand-in: it publishes the body exactly as typed, stays open
// with the text when publishing fails, and sends nothing when left.
#include <wx/button.h>

#include "compose/screens/comment_dlg.h"
#include "compose_fixture.h"
#include "core/key_press.h"
#include "core/ui/accessible.h"
#include "errors/error_log.h"
#include "reddit/api.h"
#include "standin/client_config.h"

namespace {

using testing::StartsWith;

class CommentEditor : public OnlineComposeTest {
 protected:
  // The reply operation of the post the tests answer.
  static Publish reply_to(const std::string& fullname) {
    // The fullname is copied into the operation, which runs later, when the editor publishes. The
    // client is looked up in g at that moment.
    return [fullname](const std::string& text) { return reddit::reply(*g.reddit, fullname, text); };
  }

  // Refused attempts are included, so the size of this list counts every try, not just the
  // published comments.
  std::vector<standin::Recorded> sent() const { return server->requests_to("POST", "api/comment"); }
};

TEST_F(CommentEditor, CtrlReturnPublishesTheBodyExactlyAsTyped) {
  // Blanks at both ends and a line break inside: trimming or joining anywhere between the field
  // and the request would change this text.
  const std::string typed = "  Two lines,\nwith blanks around  ";
  harness::Dialogs d;
  d.dialog<comment_dlg>([&](comment_dlg& dlg) {
    EXPECT_EQ(dlg.GetName(), "What is your comment?");
    EXPECT_EQ(ui::accessible_name(dlg.input), "What is your comment?");
    EXPECT_EQ(dlg.body, dlg.input);
    auto* original = dynamic_cast<wxTextCtrl*>(dlg.FindWindowByName("Original content."));
    EXPECT_TRUE(original && !original->IsEditable() && original->GetValue() == "The post.");
    // Nothing has been published yet, so there is no value to give.
    EXPECT_EQ(dlg.GetValue(), std::nullopt);
    dlg.SetValue(wxString::FromUTF8(typed));
    // The return code read next is the one set by the key itself, so the test gives no answer of
    // its own.
    EXPECT_TRUE(press(&dlg, wxACCEL_CTRL, WXK_RETURN));
    return dlg.GetReturnCode();
  });
  const auto posted = make_comment("What is your comment?", "The post.", reply_to("t3_p2orca"));
  // The comment is read through the optional below, so an editor that published nothing must stop
  // the test here.
  ASSERT_TRUE(posted.has_value());
  ASSERT_EQ(sent().size(), 1u);
  EXPECT_EQ(sent()[0].form_value("thing_id"), "t3_p2orca");
  EXPECT_EQ(sent()[0].form_value("text"), typed);
  EXPECT_EQ(posted->str("body"), typed);
}

TEST_F(CommentEditor, AFailedPostIsExplainedAndTheEditorStaysWithItsText) {
  harness::Dialogs d;
  d.dialog<comment_dlg>([&](comment_dlg& dlg) {
    EXPECT_EQ(dlg.input->GetValue(), "draft") << "the default value";
    dlg.SetValue("");
    {
      // The inner scope expects exactly the box that dopost opens on top of the editor, which
      // itself is still being answered by the outer handler.
      harness::Dialogs error;
      error.message(wxOK, "Uh oh! Something has gone wrong here! Extra information: ");
      dlg.dopost();
    }
    EXPECT_THAT(harness::shown_dialogs().back().message.utf8_string(),
                StartsWith("Uh oh! Something has gone wrong here! Extra information: "));
    EXPECT_EQ(dlg.GetReturnCode(), 0) << "still open";
    EXPECT_EQ(dlg.GetValue(), std::nullopt);
    // A second press sends the text again; now it is accepted.
    dlg.SetValue("fixed");
    // The same editor posts again without being reopened; this time the return code is the one set
    // by success, and make_comment hands back the published comment.
    dlg.dopost();
    return dlg.GetReturnCode();
  });
  const auto posted = make_comment("What is your reply?", "", reply_to("t3_p2orca"), "draft");
  ASSERT_TRUE(posted.has_value());
  ASSERT_EQ(sent().size(), 2u);
  EXPECT_EQ(sent()[0].form_value("text"), "");
  EXPECT_EQ(sent()[1].form_value("text"), "fixed");
}

TEST_F(CommentEditor, EscapeAndTheCloseBoxSendNothing) {
  for (bool close_box : {false, true}) {
    harness::Dialogs d;
    // One branch returns an enumerator and the other an int, so the lambda needs its return type
    // written out.
    d.dialog<comment_dlg>([&](comment_dlg& dlg) -> int {
      dlg.SetValue("never sent");
      if (close_box) return wxID_CANCEL;
      EXPECT_TRUE(press(&dlg, wxACCEL_NORMAL, WXK_ESCAPE));
      return dlg.GetReturnCode();
    });
    EXPECT_EQ(make_comment("What is your comment?", "", reply_to("t3_p2orca")), std::nullopt);
  }
  // Checked after both ways of leaving, so neither the close box nor Escape may have sent the text
  // that was typed.
  EXPECT_TRUE(sent().empty());
}

}  // namespace
