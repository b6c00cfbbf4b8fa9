// The free-text prompt and the enable-or-disable prompt: modal dialogs over the main window that
// every subsystem asks its questions with.
#pragma once

#include <wx/dialog.h>

#include <optional>

#include "compose/editor.h"

class wxTextCtrl;

// The prompt's dialog. `title` is the title, the label above the field and the field's
// accessible name; `caption` is only the window name. `original`, when given (even empty), is
// shown read-only above the field as "Original content.". The field has the spell check, and
// when it takes several lines the markdown menu.
class mkm : public wxDialog, public compose::Editor {
 public:
  mkm(wxWindow* parent, const wxString& title, const wxString& caption, bool new_lines = false,
      const wxString& default_value = wxEmptyString,
      const std::optional<wxString>& original = std::nullopt,
      long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

  wxString GetValue() const;
  void SetValue(const wxString& value);

  wxTextCtrl* input = nullptr;  // the same control as the editor's body
};

// Shows the prompt over the main window and returns the answer after OK, or the empty text
// after Cancel, Escape or the close box. GUI thread only.
wxString ask(const wxString& parent = wxEmptyString, const wxString& message = wxEmptyString,
             const wxString& default_value = wxEmptyString, bool new_lines = false,
             const std::optional<wxString>& original = std::nullopt);

// The same prompt for a caller that must tell a cancel (no answer) from an empty OK.
std::optional<wxString> ask_answer(const wxString& parent = wxEmptyString,
                                   const wxString& message = wxEmptyString,
                                   const wxString& default_value = wxEmptyString,
                                   bool new_lines = false,
                                   const std::optional<wxString>& original = std::nullopt);

// The enable-or-disable prompt: "Enable." (focused first) and "Disable".
class mkm2 : public wxDialog {
 public:
  mkm2();
  void enable();
  void disable();
  // True after "Enable.", false after "Disable", none while neither was pressed.
  std::optional<bool> GetValue() const { return value; }

  std::optional<bool> value;

 private:
  void finish();
};

// Asks to enable or disable; none when the prompt was closed without a button (Escape or the
// close box), and the caller then changes nothing.
std::optional<bool> boolask();
