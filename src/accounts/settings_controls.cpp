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

// Keys that leave a list or belong to the screen rather than move in the list.
bool moves(int key) {
  switch (key) {
    case WXK_TAB:
    case WXK_ESCAPE:
    case WXK_SHIFT:
    case WXK_CONTROL:
    case WXK_ALT:
    case WXK_MENU:
    case WXK_WINDOWS_LEFT:
    case WXK_WINDOWS_RIGHT:
    case WXK_WINDOWS_MENU:
      return false;
    default:
      return !(key >= WXK_F1 && key <= WXK_F24);
  }
}

// A list whose stored value matches none of its rows. When it takes the focus GTK makes its
// first row current and selected, so a user who only tabs through the screen would save that
// row: it holds no choice until the user moves in the list.
class UnchosenList : public ui::ReportList {
 public:
  UnchosenList(wxWindow* parent, const wxString& heading)
      : ReportList(parent, wxID_ANY, heading, "Screen Selection.") {
    Bind(wxEVT_LIST_KEY_DOWN, [this](wxListEvent& e) {
      if (moves(e.GetKeyCode())) moved_ = true;
      e.Skip();
    });
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
      moved_ = true;
      e.Skip();
    });
  }
  bool moved() const { return moved_; }

 private:
  bool moved_ = false;
};

}  // namespace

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
  auto* list = current >= 0 ? new ui::ReportList(parent, wxID_ANY, heading, "Screen Selection.")
                            : new UnchosenList(parent, heading);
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
  if (auto* unchosen = dynamic_cast<const UnchosenList*>(list); unchosen && !unchosen->moved())
    return std::nullopt;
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
