#include "accounts/settings_controls.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "accounts/token_menu.h"
#include "core/ui/accessible.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"

namespace accounts {
namespace {
const int kFlags = wxEXPAND | wxALIGN_LEFT | wxALL;
}

wxCheckBox* add_check(wxWindow* parent, wxSizer* row, bool value, const wxString& label,
                      const wxString& name) {
  auto* box = new wxCheckBox(parent, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, 0,
                             wxDefaultValidator, name.empty() ? label : name);
  box->SetValue(value);
  row->Add(box, 1, kFlags, 5);
  return box;
}

ui::ReportList* add_list(wxWindow* parent, wxSizer* row, const wxString& heading,
                         const wxString& name, const std::vector<std::string>& rows, int current) {
  auto* list = new ui::ReportList(parent, wxID_ANY, heading, "Screen Selection.");
  for (const auto& text : rows) list->Append(ui::wx(text));
  if (current >= 0) list->SetCurrent(current);
  ui::set_accessible_name(list, name);
  row->Add(list, 1, kFlags, 5);
  return list;
}

wxTextCtrl* add_format_field(wxWindow* parent, wxSizer* row, const wxString& name,
                             const std::string& value, std::span<const text::FormatToken> tokens) {
  auto* field = new wxTextCtrl(parent, wxID_ANY);
  add_token_context_menu(field, tokens);
  ui::set_accessible_name(field, name);
  field->SetValue(ui::wx(value));
  row->Add(field, 1, kFlags, 5);
  return field;
}

std::optional<int> focused_row(const ui::ReportList* list) {
  const long row = list->GetFocusedItem();
  if (row < 0 || !list->IsSelected(row)) return std::nullopt;
  return static_cast<int>(row);
}

std::optional<std::string> focused_text(const ui::ReportList* list) {
  const auto row = focused_row(list);
  if (!row) return std::nullopt;
  return ui::utf8(list->GetItemText(*row));
}

}  // namespace accounts
