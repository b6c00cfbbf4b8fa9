// The text prompt: the answer after OK, nothing after Cancel, and the names the reader hears;
// the prompts that give a refused text back; the enable-or-disable prompt.
#include "compose/screens/ask.h"

#include <wx/button.h>
#include <wx/textctrl.h>

#include "compose/ask_until_sent.h"
#include "compose_fixture.h"
#include "core/key_press.h"
#include "core/ui/accessible.h"

namespace {

using Ask = ComposeTest;

// Every case runs through both functions, because they differ in one point. ask returns an empty
// text both for OK on an empty field and for Cancel; ask_answer keeps them apart, with an empty
// wxString for the first and nullopt for the second.
TEST_F(Ask, AnswersAfterOkOnlyAndNamesItsField) {
  const struct {
    int answer;
    const char* typed;  // nullptr: the default is left as it is
    const char* result;
    std::optional<wxString> answered;
  } cases[] = {{wxID_OK, "abc", "abc", wxString("abc")},
               {wxID_OK, "", "", wxString()},
               {wxID_OK, nullptr, "start", wxString("start")},
               {wxID_CANCEL, "typed", "", std::nullopt},
               {wxID_CANCEL, nullptr, "", std::nullopt}};
  for (const auto& c : cases) {
    // Used for both calls, so each of the two prompts is checked in full before it is answered.
    auto act = [&](mkm& prompt) {
      EXPECT_EQ(prompt.GetTitle(), "Why?");
      EXPECT_EQ(prompt.GetName(), "reason");
      EXPECT_EQ(prompt.GetValue(), "start") << "the default value is in the field";
      // "start" has five characters, so position 5 is just behind the last one and typing goes on
      // from there.
      EXPECT_EQ(prompt.input->GetInsertionPoint(), 5) << "the caret after the default";
      EXPECT_EQ(ui::accessible_name(prompt.input), "Why?") << "the prompt, never the caption";
      EXPECT_EQ(prompt.body, prompt.input);
      EXPECT_FALSE(prompt.input->IsMultiLine());
      if (c.typed) prompt.SetValue(c.typed);
      return c.answer;
    };
    {
      // The block ends the first set of expected dialogs before the second one is set up.
      harness::Dialogs d;
      d.dialog<mkm>(act);
      EXPECT_EQ(ask("Why?", "reason", "start"), c.result) << c.typed;
    }
    harness::Dialogs d;
    d.dialog<mkm>(act);
    EXPECT_EQ(ask_answer("Why?", "reason", "start"), c.answered) << c.typed;
  }
}

TEST_F(Ask, ShowsTheOriginalReadOnlyAndTakesLinesWhenAsked) {
  harness::Dialogs d;
  d.dialog<mkm>([](mkm& prompt) {
    EXPECT_TRUE(prompt.input->IsMultiLine());
    auto* original = dynamic_cast<wxTextCtrl*>(prompt.FindWindowByName("Original content."));
    // An ASSERT macro returns without a value and can't be used in a lambda that returns a button
    // id, so the null check is repeated as an if.
    EXPECT_NE(original, nullptr);
    if (original) {
      EXPECT_FALSE(original->IsEditable());
      EXPECT_TRUE(original->AcceptsFocusFromKeyboard());
      EXPECT_EQ(original->GetValue(), "");
      EXPECT_EQ(original->GetSize(), wxSize(500, 700));
      // In the dialog's column, before the answer field and above it, never over it.
      const auto children = prompt.GetChildren();
      auto place = [&](wxWindow* w) { return children.IndexOf(w); };
      // The order among the children decides the order in which Tab visits them, so the original
      // is reached before the answer.
      EXPECT_LT(place(original), place(prompt.input));
      EXPECT_LE(original->GetRect().GetBottom(), prompt.input->GetRect().GetTop());
    }
    prompt.SetValue("line one\nline two");
    return wxID_OK;
  });
  // The fourth argument asks for a field of several lines. The fifth is an original that is
  // present but empty, and its read-only field is shown all the same.
  EXPECT_EQ(ask("Reply.", "", "", true, wxString()), "line one\nline two");
}

// Return in a one-line answer presses OK, the dialog's default button.
TEST_F(Ask, ReturnConfirmsAOneLinePrompt) {
  // The prompt is shown without a modal loop, so the test itself can press the key and watch for
  // the button event.
  mkm prompt(g.cl, "Name?", "");
  bool ok = false;
  prompt.Bind(
      wxEVT_BUTTON,
      [&](wxCommandEvent& e) {
        ok = true;
        // Skipping the event passes it on, so the dialog still handles its own OK button after the
        // press was noted.
        e.Skip();
      },
      wxID_OK);
  prompt.Show();
  prompt.input->SetFocus();
  // The key goes to whatever has the focus, and the focus arrives only after some events have run;
  // pressing earlier could miss the field.
  ASSERT_TRUE(harness::wait_until([&] { return focused_in(&prompt, prompt.input); }));
  press_real_key(&prompt, GDK_KEY_Return, GdkModifierType(0));
  EXPECT_TRUE(harness::wait_until([&] { return ok; }));
}

// After a refusal both prompts of a message come back holding what was typed; leaving either
// then ends it, named by the prompt left.
TEST_F(Ask, ARefusedMessageComesBackInBothPromptsUntilSentOrLeft) {
  g.msp = true;
  const struct {
    const char* name;
    // wxID_NONE marks a prompt that must not appear: once the second subject prompt is cancelled,
    // no body prompt follows.
    int subject_again, body_again;  // how the second round's prompts end
    MessageAsked result;
    int sends;
  } cases[] = {
      {"sent", wxID_OK, wxID_OK, MessageAsked::sent, 2},
      {"subject left", wxID_CANCEL, wxID_NONE, MessageAsked::no_subject, 1},
      {"body left", wxID_OK, wxID_CANCEL, MessageAsked::no_body, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::pair<std::string, std::string>> sent;
    // Records the attempt before throwing, so the refused one counts. Only the first call throws,
    // so a second round would succeed: "sent" makes 2 sends, while the two cases that are left
    // stop at 1.
    const auto send = [&](const std::string& subject, const std::string& body) {
      sent.emplace_back(subject, body);
      if (sent.size() == 1) throw std::runtime_error("refused");
    };
    std::vector<wxString> held;
    const auto answer = [&](const char* typed, int result) {
      // held is taken by reference to collect across prompts. typed and result are copied, because
      // the returned handler runs after this call has ended and its parameters are gone.
      return [&held, typed, result](mkm& prompt) {
        // The value is read before anything is typed, so it is what the prompt offered. Entries 0
        // and 1 come from the first round, 2 and 3 from the second.
        held.push_back(prompt.GetValue());
        if (typed) prompt.SetValue(typed);
        return result;
      };
    };
    {
      harness::Dialogs d;
      d.dialog<mkm>(answer("Hi", wxID_OK)).dialog<mkm>(answer("Line one\nLine two", wxID_OK));
      d.dialog<mkm>(answer(nullptr, c.subject_again));
      if (c.body_again != wxID_NONE) d.dialog<mkm>(answer(nullptr, c.body_again));
      EXPECT_EQ(ask_message_until_sent("Subject?", "Body?", send, "Not sent."), c.result);
    }
    EXPECT_EQ(held[2], "Hi");
    // With "subject left" there are only three prompts, so entry 3 doesn't exist.
    if (held.size() > 3) {
      EXPECT_EQ(held[3], "Line one\nLine two");
    }
    ASSERT_EQ(static_cast<int>(sent.size()), c.sends);
    // In the "sent" case the second round typed nothing, so this compares what the prompts gave
    // back with what was first written, line break included.
    EXPECT_EQ(sent.back(), std::make_pair(std::string("Hi"), std::string("Line one\nLine two")));
  }
  EXPECT_THAT(harness::spoken(), testing::Contains(testing::HasSubstr("Not sent.")));
}

TEST_F(Ask, BoolaskStartsOnEnableAndAnswersByTheButtonPressed) {
  const struct {
    const char* button;  // nullptr: closed without a button
    std::optional<bool> answer;
  } cases[] = {{"Enable.", true}, {"Disable", false}, {nullptr, std::nullopt}};
  for (const auto& c : cases) {
    harness::Dialogs d;
    // The return type is spelled out because wxID_CANCEL is an enumerator and GetReturnCode gives
    // an int, and a lambda can't deduce one type from both.
    d.dialog<mkm2>([&](mkm2& prompt) -> int {
      auto* focused = dynamic_cast<wxButton*>(wxWindow::FindFocus());
      EXPECT_TRUE(focused && focused->GetLabel() == "Enable.");
      if (!c.button) return wxID_CANCEL;
      // The click ends the dialog with the button's own code, which is passed on unchanged;
      // boolask then has to tell Disable, false, from a closed prompt, nullopt.
      harness::click_button(&prompt, c.button);
      return prompt.GetReturnCode();
    });
    EXPECT_EQ(boolask(), c.answer) << (c.button ? c.button : "close box");
  }
}

}  // namespace
