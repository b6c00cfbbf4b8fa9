/*
 * Shows one word with the spell checker's suggestions and hands back the row the user picked. The
 * constructor fills the list once; each handler sets or clears result and then goes through
 * finish(), and correction() reads the answer after the modal loop has ended. Adding the word
 * changes g.added and g.spellchecker, which outlive the dialog.
 */
#include "compose/screens/correction_dlg.h"

#include <wx/button.h>

#include "compose/logic/spelling.h"
#include "compose/read_only_field.h"
#include "compose/spell_checker.h"
#include "core/g.h"
#include "core/ui/accessible.h"
#include "core/ui/dialog_pattern.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"

correction_dlg::correction_dlg(const wxString& w)
    : wxDialog(nullptr, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE),
      word(w) {
  recip = new compose::ReadOnlyField(this, wxID_ANY, word, wxDefaultPosition, wxDefaultSize,
                                     wxTE_READONLY);
  ui::set_accessible_name(recip, "Word to be corrected.");

  bmenu = new ui::ReportList(this, wxID_ANY, "Suggestions.", "Suggestions.");
  std::vector<std::string> suggestions;
  // Without a checker the list stays empty, but the word can still be added or left alone.
  if (g.spellchecker) suggestions = g.spellchecker->suggest(ui::utf8(word));
  for (const auto& s : compose::sorted_suggestions(std::move(suggestions)))
    bmenu->Append(ui::wx(s));
  if (bmenu->GetItemCount() > 0) bmenu->SetCurrent(0);
  bmenu->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { endit2(); });

  ui::stack(this, {recip, bmenu, ui::button(this, "Add word to dictionary.", [this] { addword(); }),
                   ui::button(this, "Do nothing.", [this] { endit(); })});
  // Escape is the dialog's own key, never a press of one of its buttons.
  ui::escape_runs(this, [this] { endit(); });
  // The focus starts on the suggestions and the word is the last stop: the screen reader reads
  // the word as the dialog opens, after the dialog's name (its first field's).
  ui::set_accessible_description(this, word);
  bmenu->SetFocus();
}

void correction_dlg::endit2() {
  const long row = bmenu->GetFocusedItem();
  // With no suggestion focused there is nothing to answer, so the dialog stays open.
  if (row < 0) return;
  result = bmenu->GetItemText(row);
  finish();
}

void correction_dlg::endit() {
  result.reset();
  finish();
}

void correction_dlg::addword() {
  g.added.push_back(ui::utf8(word));
  // The checker is rebuilt from the whole of g.added, so the word must be in it before this call.
  g.spellchecker = SpellChecker::with_words(g.dict, g.added);
  result.reset();
  finish();
}

void correction_dlg::finish() {
  SetReturnCode(1);
  // EndModal() is only allowed while a modal loop runs.
  if (IsModal()) EndModal(1);
}

std::optional<wxString> correction(const wxString& word) {
  if (wxString(word).Trim(true).Trim(false).empty()) return std::nullopt;
  auto* dialog = new correction_dlg(word);
  dialog->ShowModal();
  std::optional<wxString> answer = dialog->GetValue();
  // The answer is copied out first, because result goes away with the dialog.
  dialog->Destroy();
  if (!answer) return std::nullopt;
  return answer->Trim(true).Trim(false);
}
