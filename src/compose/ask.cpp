/*
 * Runs a modal question with one answer field: ask builds an mkm on the stack over the window
 * g.cl, waits for ShowModal, then reads the field while the dialog still exists. The constructor
 * fills the field, puts the caret and the focus in it and adds OK and Cancel, so the user can type
 * at once. An empty result can mean Cancel or an empty answer; callers of ask cannot tell them
 * apart.
 */
#include "compose/ask.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/mywin.h"
#include "core/g.h"
#include "core/ui/accessible.h"

namespace {

// A read-only field that the keyboard still reaches, so the screen reader can read it.
class ReadOnlyField : public wxTextCtrl {
 public:
  using wxTextCtrl::wxTextCtrl;
  bool AcceptsFocusFromKeyboard() const override { return true; }
};

}  // namespace

mkm::mkm(wxWindow* parent, const wxString& title, const wxString& caption, bool new_lines,
         const wxString& default_value, const std::optional<wxString>& original, long style)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, style, caption) {
  auto* label = new wxStaticText(this, wxID_ANY, title);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(label, 0, wxALL, 5);
  if (original) {
    auto* shown = new ReadOnlyField(this, wxID_ANY, *original, wxDefaultPosition, wxSize(500, 700),
                                    wxTE_READONLY | wxTE_MULTILINE | wxHSCROLL);
    ui::set_accessible_name(shown, "Original content.");
  }
  input = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(400, 300),
                         new_lines ? wxTE_MULTILINE : 0);
  // The caret goes after the default text, so typing adds to it rather than going in front of it.
  input->SetValue(default_value);
  input->SetInsertionPointEnd();
  ui::set_accessible_name(input, title);
  sizer->Add(input, 1, wxEXPAND | wxALL, 5);
  sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 5);
  // Fitting comes after the controls are added to the sizer, because the dialog takes its size
  // from what the sizer holds at that moment.
  SetSizerAndFit(sizer);
  body = input;
  input->SetFocus();
}

wxString mkm::GetValue() const { return input->GetValue(); }

// Replaces the whole text; wxTextCtrl::SetValue also sends a text event, so handlers bound to the
// field will run.
void mkm::SetValue(const wxString& value) { input->SetValue(value); }

// Despite its name, `parent` is the question: it becomes the title, the label and the field's
// accessible name. `message` only names the window.
wxString ask(const wxString& parent, const wxString& message, const wxString& default_value,
             bool new_lines, const std::optional<wxString>& original) {
  mkm dlg(g.cl, parent, message, new_lines, default_value, original);
  dlg.SetName(message);
  if (dlg.ShowModal() == wxID_CANCEL) return wxEmptyString;
  return dlg.GetValue();
}
