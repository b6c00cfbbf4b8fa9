// The free-text prompt: a modal dialog with one answer field over the main window.
#pragma once

#include <wx/dialog.h>

#include <optional>

class wxTextCtrl;

// The prompt's dialog. `title` is the title, the label above the field and the field's
// accessible name; `caption` is only the window name. `original`, when given (even empty), is
// shown read-only above the field as "Original content.".
class mkm : public wxDialog {
 public:
  mkm(wxWindow* parent, const wxString& title, const wxString& caption, bool new_lines = false,
      const wxString& default_value = wxEmptyString,
      const std::optional<wxString>& original = std::nullopt,
      long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

  wxString GetValue() const;
  void SetValue(const wxString& value);

  wxTextCtrl* input = nullptr;
  wxTextCtrl* body = nullptr;  // the same field, for the editors' shared handlers
};

// Shows the prompt over the main window and returns the answer after OK, or the empty text
// after Cancel, Escape or the close box. GUI thread only.
wxString ask(const wxString& parent = wxEmptyString, const wxString& message = wxEmptyString,
             const wxString& default_value = wxEmptyString, bool new_lines = false,
             const std::optional<wxString>& original = std::nullopt);
