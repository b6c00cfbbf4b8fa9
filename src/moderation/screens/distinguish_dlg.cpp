/*
 * Offers a fixed set of words in a list and returns the chosen one. The list rows and the returned
 * words come from the same array, so a row number is all that links them. The opener treats every
 * ending but wxID_CANCEL as a choice and then reads the focused row, while the dialog still
 * exists.
 */
#include "moderation/screens/distinguish_dlg.h"

#include <wx/sizer.h>

#include <array>

#include "core/ui/dialog_pattern.h"
#include "core/ui/report_list.h"

namespace {

// The order here is the order of the rows; GetValue() indexes this array with the row number.
constexpr std::array<const char*, 3> kHow = {"yes", "admin", "special"};

}  // namespace

distinguish::distinguish() : wxDialog(nullptr, wxID_ANY, wxEmptyString) {
  bmenu = new ui::ReportList(this, wxID_ANY, "Distinguish options.?", "Distinguish options.");
  for (const char* how : kHow) bmenu->Append(how);
  bmenu->SetCurrent(0);
  // Activating a row ends with 1, which the opener accepts just like OK.
  bmenu->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { endit(1); });
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(bmenu, 1, wxEXPAND | wxALL, 5);
  sizer->Add(CreateStdDialogButtonSizer(wxOK), 0, wxEXPAND | wxALL, 5);
  SetSizerAndFit(sizer);
  // Leaving without a choice gives none: the toolkit's Escape would take OK, the only button.
  ui::escape_runs(this, [this] { endit(wxID_CANCEL); });
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { endit(wxID_CANCEL); });
  bmenu->SetFocus();
}

void distinguish::endit(int code) {
  SetReturnCode(code);
  if (IsModal()) EndModal(code);
}

std::optional<std::string> distinguish::GetValue() const {
  const long row = bmenu->GetFocusedItem();
  // Row 1 gives "admin"; -1, for no focused row, and anything from 3 up give none.
  if (row < 0 || row >= static_cast<long>(kHow.size())) return std::nullopt;
  return kHow[static_cast<size_t>(row)];
}

std::optional<std::string> distinguish_dlg() {
  distinguish dialog;
  if (dialog.ShowModal() == wxID_CANCEL) return std::nullopt;
  return dialog.GetValue();
}
