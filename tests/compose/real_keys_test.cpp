// The editors' keys as GTK delivers them: the dialog's own keys come before the body's key
// handler, Return still makes a new line, and F7 never reaches the text.
#include <wx/textctrl.h>

#include "compose/screens/ask.h"
#include "compose/screens/comment_dlg.h"
#include "compose_fixture.h"
#include "core/key_press.h"

namespace {

using RealKeys = ComposeTest;

void focus(wxWindow* top, wxWindow* control) {
  control->SetFocus();
  ASSERT_TRUE(harness::wait_until([&] { return focused_in(top, control); }));
}

TEST_F(RealKeys, ReturnBreaksTheLineAndCtrlReturnPosts) {
  std::vector<std::string> published;
  comment_dlg editor("What is your comment?", "", [&](const std::string& text) {
    published.push_back(text);
    return reddit::Thing();
  });
  editor.Show();
  focus(&editor, editor.input);
  editor.input->WriteText("one");
  press_real_key(&editor, GDK_KEY_Return, GdkModifierType(0));
  editor.input->WriteText("two");
  harness::pump();
  EXPECT_TRUE(published.empty()) << "Return alone never posts";
  press_real_key(&editor, GDK_KEY_Return, GDK_CONTROL_MASK);
  ASSERT_TRUE(harness::wait_until([&] { return !published.empty(); }));
  EXPECT_EQ(published, std::vector<std::string>{"one\ntwo"});
  EXPECT_EQ(editor.GetReturnCode(), 1);
}

TEST_F(RealKeys, F7ChecksWithoutTypingAndEscapeLeavesTheSuggestions) {
  mkm prompt(g.cl, "Your text.", "", true);
  prompt.Show();
  focus(&prompt, prompt.input);
  prompt.input->WriteText("helo there");
  bool suggestions_left = false;
  {
    harness::Dialogs d;
    d.dialog<correction_dlg>([&](correction_dlg& dlg) {
      // The suggestion list has the focus and Escape, typed there, is the dialog's.
      dlg.Show();
      focus(&dlg, dlg.bmenu);
      press_real_key(&dlg, GDK_KEY_Escape, GdkModifierType(0));
      harness::wait_until([&] { return dlg.GetReturnCode() == 1; });
      suggestions_left = dlg.GetReturnCode() == 1 && !dlg.GetValue();
      dlg.Hide();
      return dlg.GetReturnCode();
    });
    d.message(wxOK, "A total of 0 corrections");
    press_real_key(&prompt, GDK_KEY_F7, GdkModifierType(0));
  }
  EXPECT_TRUE(suggestions_left);
  EXPECT_EQ(prompt.GetValue(), "helo there");
}

}  // namespace
