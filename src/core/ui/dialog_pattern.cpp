/*
 * Builds a dialog in steps: the caller makes fields and buttons with the dialog as their parent,
 * passes them to stack in the order they should appear, and adds Escape with escape_runs.
 */
#include "core/ui/dialog_pattern.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "core/ui/accessible.h"
#include "core/ui/keys.h"

namespace ui {

wxTextCtrl* entry_field(wxWindow* parent, const wxString& name, const wxString& value) {
  auto* field = new wxTextCtrl(parent, wxID_ANY, value, wxDefaultPosition, wxSize(300, 300));
  field->SetInsertionPoint(0);
  set_accessible_name(field, name);
  return field;
}

wxButton* button(wxWindow* parent, const wxString& label, std::function<void()> press) {
  auto* b = new wxButton(parent, wxID_ANY, label);
  // Called without a check, so press must not be empty.
  b->Bind(wxEVT_BUTTON, [press = std::move(press)](wxCommandEvent&) { press(); });
  return b;
}

void stack(wxDialog* dialog, std::initializer_list<wxWindow*> controls) {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  // A null entry is skipped, so a caller can leave an optional control out of the list.
  for (wxWindow* control : controls)
    if (control) sizer->Add(control, 1, wxEXPAND | wxALL, 5);
  dialog->SetSizerAndFit(sizer);
}

void escape_runs(wxDialog* dialog, std::function<void()> cancel) {
  dialog->SetEscapeId(wxID_NONE);
  const int id = command_id("dialog", "cancel");
  dialog->Bind(
      wxEVT_MENU, [cancel = std::move(cancel)](wxCommandEvent&) { cancel(); }, id);
  wxAcceleratorEntry escape(wxACCEL_NORMAL, WXK_ESCAPE, id);
  // A window has one accelerator table, so this replaces any the dialog was given before.
  dialog->SetAcceleratorTable(wxAcceleratorTable(1, &escape));
}

}  // namespace ui
