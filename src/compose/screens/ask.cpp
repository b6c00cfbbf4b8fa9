/*
 * Asks the user for text or for an on-or-off choice through modal dialogs, and asks again when an
 * answer could not be sent. ask_answer runs the text dialog, ask reduces its result to a plain
 * string, and the two sending loops build on ask, handing the answers as UTF-8 to the caller's
 * function. That function reports failure by throwing; a normal return counts as sent. Because ask
 * gives the same empty text for a cancel and for an empty OK, either one ends a loop.
 */
#include "compose/screens/ask.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "compose/ask_until_sent.h"
#include "compose/read_only_field.h"
#include "core/g.h"
#include "core/main_window.h"
#include "core/output.h"
#include "core/ui/accessible.h"
#include "core/ui/utf8.h"
#include "errors/error_log.h"

mkm::mkm(wxWindow* parent, const wxString& title, const wxString& caption, bool new_lines,
         const wxString& default_value, const std::optional<wxString>& original, long style)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, style, caption) {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  // The text shown is made before the prompt, which the toolkit gives the screen reader as the
  // label of the control made right after it: the prompt names the answer field. The column
  // shows the prompt first all the same.
  wxWindow* shown = nullptr;
  if (original) {
    // Its own fixed size, in the column so that it never covers the answer field.
    shown =
        new compose::ReadOnlyField(this, wxID_ANY, *original, wxDefaultPosition, wxSize(500, 700),
                                   wxTE_READONLY | wxTE_MULTILINE | wxHSCROLL);
    ui::set_accessible_name(shown, "Original content.");
  }
  sizer->Add(new wxStaticText(this, wxID_ANY, title), 0, wxALL, 5);
  if (shown) sizer->Add(shown, 0, wxALL, 5);
  input = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(400, 300),
                         new_lines ? wxTE_MULTILINE : 0);
  // Writing the default into the empty field leaves the caret after it, so typing continues the
  // text.
  input->WriteText(default_value);
  ui::set_accessible_name(input, title);
  sizer->Add(input, 1, wxEXPAND | wxALL, 5);
  sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 5);
  SetSizerAndFit(sizer);
  input->SetFocus();
  // Needs the finished field, so it comes after `input` is made; `new_lines` must match the style
  // the field was created with.
  attach(this, input, new_lines);
}

wxString mkm::GetValue() const { return input->GetValue(); }

void mkm::SetValue(const wxString& value) { input->SetValue(value); }

std::optional<wxString> ask_answer(const wxString& parent, const wxString& message,
                                   const wxString& default_value, bool new_lines,
                                   const std::optional<wxString>& original) {
  // `parent` is a text here, not a window: it is passed as the dialog's window name, which SetName
  // then replaces with the question. The window above the dialog is the main window.
  mkm dlg(main_window(), parent, message, new_lines, default_value, original);
  dlg.SetName(message);
  if (dlg.ShowModal() == wxID_CANCEL) return std::nullopt;
  return dlg.GetValue();
}

wxString ask(const wxString& parent, const wxString& message, const wxString& default_value,
             bool new_lines, const std::optional<wxString>& original) {
  return ask_answer(parent, message, default_value, new_lines, original).value_or(wxString());
}

bool ask_until_sent(const wxString& question, const wxString& default_value, bool new_lines,
                    const std::function<void(const std::string&)>& send, const wxString& failure,
                    const std::optional<wxString>& original) {
  wxString shown = default_value;
  while (true) {
    const wxString text = ask(question, wxEmptyString, shown, new_lines, original);
    // Returning here means `send` is never called with an empty text; false tells the caller that
    // nothing was sent.
    if (text.empty()) return false;
    try {
      send(ui::utf8(text));
      return true;
    } catch (const std::exception& e) {
      // Only exceptions derived from std::exception lead to another round; one of another type
      // leaves the function.
      send_error2(e, failure);
      // The next prompt starts from what was just typed and not from `default_value`, so a failed
      // send does not lose the user's text.
      shown = text;
    }
  }
}

MessageAsked ask_message_until_sent(
    const wxString& subject_question, const wxString& body_question,
    const std::function<void(const std::string& subject, const std::string& body)>& send,
    const wxString& failure) {
  wxString subject;
  wxString body;
  while (true) {
    // Each answer goes back into the variable that fills its prompt, so after a failed send both
    // questions return with their last texts.
    subject = ask(subject_question, wxEmptyString, subject);
    if (subject.empty()) return MessageAsked::no_subject;
    body = ask(body_question, wxEmptyString, body, true);
    // Leaving the body empty also gives up the subject already entered; there is no way back to
    // the first question from here.
    if (body.empty()) return MessageAsked::no_body;
    try {
      send(ui::utf8(subject), ui::utf8(body));
      return MessageAsked::sent;
    } catch (const std::exception& e) {
      send_error2(e, failure);
    }
  }
}

void ask_and_send_message(
    const std::function<void(const std::string& subject, const std::string& body)>& send) {
  const long box = wxOK | wxICON_INFORMATION;
  // A failed send is not among the outcomes, since the loop has already reported it and asked
  // again.
  switch (ask_message_until_sent("Please enter the subject of the message.",
                                 "Now enter the body of the message.", send,
                                 "Message did not send.")) {
    case MessageAsked::no_subject:
      show_dialog("The subject was required.", "Oops!", box);
      break;
    case MessageAsked::no_body:
      show_dialog("Body is required.", "Uh oh!", box);
      break;
    case MessageAsked::sent:
      show_dialog("Message sent!", "Okay!", box);
      break;
  }
}

mkm2::mkm2()
    : wxDialog(nullptr, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  auto* on = new wxButton(this, wxID_ANY, "Enable.");
  on->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { enable(); });
  auto* off = new wxButton(this, wxID_ANY, "Disable");
  off->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { disable(); });
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(on, 1, wxEXPAND | wxALL, 5);
  sizer->Add(off, 0, wxEXPAND | wxALL, 5);
  SetSizerAndFit(sizer);
  // Escape leaves without an answer, as the close box does.
  SetEscapeId(wxID_NONE);
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
    if (e.GetKeyCode() == WXK_ESCAPE && !e.HasAnyModifiers()) {
      // `value` is left unset, which is how boolask comes to return no answer.
      SetReturnCode(wxID_CANCEL);
      if (IsModal()) EndModal(wxID_CANCEL);
      return;
    }
    // Other keys, and Escape with a modifier, must be passed on, or the dialog's controls would
    // not receive them.
    e.Skip();
  });
  on->SetFocus();
}

void mkm2::enable() {
  value = true;
  finish();
}

void mkm2::disable() {
  value = false;
  finish();
}

void mkm2::finish() {
  // Both buttons end with the same code, so it does not tell which was pressed. The answer is in
  // `value`, which enable and disable set before they call this.
  SetReturnCode(1);
  // EndModal may be called only while the dialog runs modally; otherwise just the return code is
  // recorded.
  if (IsModal()) EndModal(1);
}

std::optional<bool> boolask() {
  mkm2 dlg;
  // The return code can be ignored because `value` alone tells the three outcomes apart.
  dlg.ShowModal();
  return dlg.GetValue();
}
