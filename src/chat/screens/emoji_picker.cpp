/*
 * Shows the emoji table as a modal list and returns the identifier of the row activated. The
 * constructor fills the list, endit2 stores the choice and ends the dialog, and pick_emoji tells a
 * choice from a cancel by the return code.
 */
#include "chat/screens/emoji_picker.h"

#include <wx/sizer.h>

#include "chat/logic/chat_text.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"

emoji_l::emoji_l() : wxDialog(nullptr, wxID_ANY, wxEmptyString) {
  // The list's heading and name are the program's own spelling.
  menu = new ui::ReportList(this, wxID_ANY, "Emoji's.", "Emoji's.");
  // Rows are added in table order, which lets endit2 use a row number as the table's index.
  for (const auto& e : chat::kEmoji) menu->Append(ui::wx(e.name));
  menu->SetCurrent(0);
  menu->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& e) { endit2(e.GetIndex()); });
  auto* box = new wxBoxSizer(wxVERTICAL);
  box->Add(menu, 1, wxEXPAND | wxALL, 5);
  SetSizerAndFit(box);
  menu->SetFocus();
}

void emoji_l::endit2(long row) {
  // A row outside the table is ignored and the dialog stays open.
  if (row < 0 || row >= static_cast<long>(chat::kEmoji.size())) return;
  v = std::string(chat::kEmoji[static_cast<std::size_t>(row)].identifier);
  EndModal(1);
}

std::optional<std::string> pick_emoji() {
  emoji_l picker;
  if (picker.ShowModal() != 1) return std::nullopt;
  // The value is copied into the result before the local picker is destroyed.
  return picker.GetValue();
}
