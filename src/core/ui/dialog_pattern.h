// The shape the program's dialogs share: one column of controls, fields of 300 by 300 pixels
// named for the screen reader, their buttons ("Go.", "Cancel.") last, and Escape to cancel.
#pragma once

#include <wx/string.h>

#include <functional>
#include <initializer_list>

class wxButton;
class wxDialog;
class wxTextCtrl;
class wxWindow;

namespace ui {

// A single-line field holding `value`, its caret at the start, named `name`.
wxTextCtrl* entry_field(wxWindow* parent, const wxString& name, const wxString& value = {});
// A button labelled `label` that runs `press`.
wxButton* button(wxWindow* parent, const wxString& label, std::function<void()> press);
// Puts `controls` in one column, each with proportion 1, wxEXPAND | wxALL and a border of 5,
// and fits the dialog to them.
void stack(wxDialog* dialog, std::initializer_list<wxWindow*> controls);
// Escape without a modifier runs `cancel`, through the dialog's accelerator table; the
// toolkit's own Escape, which would look for a cancel or OK button, is kept out of the way.
void escape_runs(wxDialog* dialog, std::function<void()> cancel);

}  // namespace ui
