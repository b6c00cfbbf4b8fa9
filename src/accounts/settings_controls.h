// The controls the two settings screens build alike: check boxes and lists on one row, the
// template fields with their token menu, and reading a list back.
#pragma once

#include <wx/string.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "text/format.h"

class wxCheckBox;
class wxSizer;
class wxTextCtrl;
class wxWindow;
namespace ui {
class ReportList;
}

namespace accounts {

// A check box on `row`, named `name` (none: its label).
wxCheckBox* add_check(wxWindow* parent, wxSizer* row, bool value, const wxString& label,
                      const wxString& name = wxEmptyString);
// A list headed `heading` and named `name` on `row`, with the row `current` focused and selected
// (-1: none, for a value that matches no row; such a list gives no row until the user moves in
// it, whatever row the toolkit made current when it took the focus).
ui::ReportList* add_list(wxWindow* parent, wxSizer* row, const wxString& heading,
                         const wxString& name, const std::vector<std::string>& rows, int current);
// A line-template field named `name` holding `value`, whose context menu offers `tokens`.
wxTextCtrl* add_format_field(wxWindow* parent, wxSizer* row, const wxString& name,
                             const std::string& value, std::span<const text::FormatToken> tokens);

// The row the user left a list on. GTK puts the cursor of a list without one on its first row
// when the list takes the focus: that row is no choice.
std::optional<int> focused_row(const ui::ReportList* list);
std::optional<std::string> focused_text(const ui::ReportList* list);

template <class Rows>
std::vector<std::string> texts(const Rows& rows) {
  return std::vector<std::string>(rows.begin(), rows.end());
}

}  // namespace accounts
