// The distinction picker: which kind of distinction a moderator gives a post or comment.
#pragma once

#include <wx/dialog.h>

#include <optional>
#include <string>

namespace ui {
class ReportList;
}

// "Distinguish options." with the rows "yes", "admin" and "special", the first focused, and an
// OK button. Enter or a double click on a row ends it with the code 1, OK with wxID_OK; Escape
// and the close box with wxID_CANCEL.
class distinguish : public wxDialog {
 public:
  distinguish();
  void endit(int code);
  // The word of the focused row; none when no row has the focus.
  std::optional<std::string> GetValue() const;

  ui::ReportList* bmenu{};
};

// Asks for the kind of distinction: the word of the row taken by Enter or OK, none when the
// picker was left without one.
std::optional<std::string> distinguish_dlg();
