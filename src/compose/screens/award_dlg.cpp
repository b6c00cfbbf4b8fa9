/*
 * Shows a modal list of awards with a check box and a message field, and turns the state of those
 * controls into a choice. award_dlg gives the dialog its own copy of the shared table, runs it,
 * and reads the choice while the controls still exist.
 */
#include "compose/screens/award_dlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "compose/logic/pickers.h"
#include "core/g.h"
#include "core/ui/accessible.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"

award::award(nlohmann::json awards)
    : wxDialog(nullptr, wxID_ANY, wxEmptyString), table(std::move(awards)) {
  bmenu = new ui::ReportList(this, wxID_ANY, "What award would you like to give?",
                             "What award would you like to give?");
  // Every entry gets a row, in order, so row n stands for table[n]; GetValue relies on this when
  // it uses the focused row as an index.
  if (table.is_array())
    for (const auto& entry : table) bmenu->Append(ui::wx(compose::award_row(entry)));
  bmenu->SetCurrent(0);

  anon = new wxCheckBox(this, wxID_ANY, "Anonymous.");
  ui::set_accessible_name(anon, "Anonymous.");
  t1 = new wxTextCtrl(this, wxID_ANY, wxEmptyString);
  ui::set_accessible_name(t1, "Message to include (optional).");

  // With OK as its only button the toolkit would make Escape and the close box press OK and
  // give the award; both leave without one.
  SetEscapeId(wxID_NONE);
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
    if (e.GetKeyCode() == WXK_ESCAPE && !e.HasAnyModifiers()) {
      SetReturnCode(wxID_CANCEL);
      if (IsModal()) EndModal(wxID_CANCEL);
      return;
    }
    e.Skip();
  });

  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(bmenu, 1, wxEXPAND | wxALL, 5);
  sizer->Add(anon, 1, wxEXPAND | wxALL, 5);
  sizer->Add(t1, 1, wxEXPAND | wxALL, 5);
  sizer->Add(CreateStdDialogButtonSizer(wxOK), 0, wxALL, 5);
  SetSizerAndFit(sizer);
  bmenu->SetFocus();
}

std::optional<AwardChoice> award::GetValue() const {
  const long row = bmenu->GetFocusedItem();
  // These checks must precede the indexing below; a negative row means that no row has the focus.
  if (!table.is_array() || row < 0 || row >= static_cast<long>(table.size())) return std::nullopt;
  return AwardChoice{compose::award_id(table[static_cast<size_t>(row)]), anon->GetValue(),
                     ui::utf8(t1->GetValue())};
}

std::optional<AwardChoice> award_dlg() {
  if (!g.table.is_array() || g.table.empty()) return std::nullopt;
  award dialog(g.table);
  if (dialog.ShowModal() == wxID_CANCEL) return std::nullopt;
  // OK can still give no choice, when no row has the focus.
  return dialog.GetValue();
}
