// The text prompt: the answer after OK, nothing after Cancel, and the names the reader hears.
#include "compose/ask.h"

#include <wx/textctrl.h>

#include "accounts_fixture.h"
#include "core/ui/accessible.h"

namespace {

using Ask = AccountsTest;

TEST_F(Ask, AnswersAfterOkOnlyAndNamesItsField) {
  make_window();
  const struct {
    int answer;
    const char* typed;
    const char* result;
  } cases[] = {{wxID_OK, "abc", "abc"}, {wxID_OK, "", ""}, {wxID_CANCEL, "typed", ""}};
  for (const auto& c : cases) {
    harness::Dialogs d;
    d.dialog<mkm>([&](mkm& prompt) {
      EXPECT_EQ(prompt.GetTitle(), "Why?");
      EXPECT_EQ(prompt.GetName(), "reason");
      EXPECT_EQ(prompt.GetValue(), "start") << "the default value is in the field";
      EXPECT_EQ(ui::accessible_name(prompt.input), "Why?");
      EXPECT_EQ(prompt.body, prompt.input);
      prompt.SetValue(c.typed);
      return c.answer;
    });
    EXPECT_EQ(ask("Why?", "reason", "start"), c.result) << c.typed;
  }
}

TEST_F(Ask, ShowsTheOriginalReadOnlyAndTakesLinesWhenAsked) {
  make_window();
  harness::Dialogs d;
  d.dialog<mkm>([](mkm& prompt) {
    EXPECT_TRUE(prompt.input->IsMultiLine());
    auto* original = dynamic_cast<wxTextCtrl*>(prompt.FindWindowByName("Original content."));
    EXPECT_NE(original, nullptr);
    if (original) {
      EXPECT_FALSE(original->IsEditable());
      EXPECT_EQ(original->GetValue(), "");
    }
    prompt.SetValue("line one\nline two");
    return wxID_OK;
  });
  EXPECT_EQ(ask("Reply.", "", "", true, wxString()), "line one\nline two");
}

}  // namespace
