#include "compose/screens/comment_dlg.h"

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "compose/read_only_field.h"
#include "core/ui/accessible.h"
#include "core/ui/utf8.h"
#include "errors/error_log.h"

comment_dlg::comment_dlg(const wxString& prompt, const wxString& original, Publish f,
                         const wxString& default_value)
    : wxDialog(nullptr, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      funct(std::move(f)) {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  // Its own fixed size, in the column so that it never covers the body. Made before the
  // prompt, which the toolkit gives the screen reader as the label of the control made right
  // after it: the prompt names the reply, not the text answered. Shown above the prompt's
  // field all the same, and first in the Tab order.
  auto* shown =
      new compose::ReadOnlyField(this, wxID_ANY, original, wxDefaultPosition, wxSize(500, 700),
                                 wxTE_READONLY | wxTE_MULTILINE | wxHSCROLL);
  ui::set_accessible_name(shown, "Original content.");
  sizer->Add(new wxStaticText(this, wxID_ANY, prompt), 0, wxALL, 5);
  sizer->Add(shown, 0, wxALL, 5);

  input = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(400, 300),
                         wxTE_MULTILINE);
  input->WriteText(default_value);
  ui::set_accessible_name(input, prompt);
  sizer->Add(input, 1, wxEXPAND | wxALL, 5);

  auto* post = new wxButton(this, wxID_ANY, "Post.");
  post->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { dopost(); });
  sizer->Add(post, 1, wxEXPAND | wxALL, 5);
  auto* leave = new wxButton(this, wxID_ANY, "Cancel.");
  leave->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { cancel(); });
  sizer->Add(leave, 1, wxEXPAND | wxALL, 5);

  // The dialog's keys are its own table, never a press of one of its buttons by the toolkit.
  SetEscapeId(wxID_NONE);
  const int post_id = wxWindow::NewControlId();
  const int cancel_id = wxWindow::NewControlId();
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { dopost(); }, post_id);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { cancel(); }, cancel_id);
  wxAcceleratorEntry entries[2];
  entries[0].Set(wxACCEL_NORMAL, WXK_ESCAPE, cancel_id);
  entries[1].Set(wxACCEL_CTRL, WXK_RETURN, post_id);
  SetAcceleratorTable(wxAcceleratorTable(2, entries));

  SetSizerAndFit(sizer);
  input->SetFocus();
  attach(this, input, true);
}

void comment_dlg::SetValue(const wxString& value) { input->SetValue(value); }

void comment_dlg::dopost() {
  try {
    comment = funct(ui::utf8(input->GetValue()));
  } catch (const std::exception& e) {
    send_error2(e, "Uh oh! Something has gone wrong here!");
    return;
  }
  finish();
}

void comment_dlg::cancel() {
  comment.reset();
  finish();
}

void comment_dlg::finish() {
  SetReturnCode(1);
  if (IsModal()) EndModal(1);
}

std::optional<reddit::Thing> make_comment(const wxString& prompt, const wxString& original,
                                          Publish funct, const wxString& default_value) {
  comment_dlg dlg(prompt, original, std::move(funct), default_value);
  dlg.SetName(prompt);
  if (dlg.ShowModal() == wxID_CANCEL) return std::nullopt;
  return dlg.GetValue();
}
