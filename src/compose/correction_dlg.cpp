/*
 * Offers replacements for one misspelled word and hands back the choice. correction opens the
 * dialog modally; every way out sets or clears `result` and then goes through finish, and
 * correction reads the answer before destroying the window. No answer means that the caller leaves
 * its text alone, which covers both doing nothing and adding the word to the dictionary. Adding a
 * word also replaces the shared g.spellchecker, so later checks already know it.
 */
#include "compose/correction_dlg.h"

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/sizer.h>

#include "compose/logic/spelling.h"
#include "compose/read_only_field.h"
#include "compose/spell_checker.h"
#include "core/g.h"
#include "core/ui/accessible.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"

correction_dlg::correction_dlg(const wxString& w)
    : wxDialog(nullptr, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE),
      word(w) {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  recip = new compose::ReadOnlyField(this, wxID_ANY, word, wxDefaultPosition, wxDefaultSize,
                                     wxTE_READONLY);
  ui::set_accessible_name(recip, "Word to be corrected.");
  sizer->Add(recip, 1, wxEXPAND | wxALL, 5);

  bmenu = new ui::ReportList(this, wxID_ANY, "Suggestions.", "Suggestions.");
  std::vector<std::string> suggestions;
  if (g.spellchecker) suggestions = g.spellchecker->suggest(ui::utf8(word));
  // The rows may be sorted freely, since endit2 takes the chosen row's text and not its index.
  for (const auto& s : compose::sorted_suggestions(std::move(suggestions)))
    bmenu->Append(ui::wx(s));
  // With the first row current, Enter accepts it at once; without suggestions there is no row 0 to
  // select.
  if (bmenu->GetItemCount() > 0) bmenu->SetCurrent(0);
  bmenu->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { endit2(); });
  sizer->Add(bmenu, 1, wxEXPAND | wxALL, 5);

  auto* add = new wxButton(this, wxID_ANY, "Add word to dictionary.");
  add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { addword(); });
  sizer->Add(add, 1, wxEXPAND | wxALL, 5);
  auto* nothing = new wxButton(this, wxID_ANY, "Do nothing.");
  nothing->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { endit(); });
  sizer->Add(nothing, 1, wxEXPAND | wxALL, 5);

  // Escape is the dialog's own key, never a press of one of its buttons.
  SetEscapeId(wxID_NONE);
  // A newly taken id keeps the Escape command from being confused with a button or another menu
  // command.
  const int escape_id = wxWindow::NewControlId();
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { endit(); }, escape_id);
  wxAcceleratorEntry entries[1];
  entries[0].Set(wxACCEL_NORMAL, WXK_ESCAPE, escape_id);
  SetAcceleratorTable(wxAcceleratorTable(1, entries));

  SetSizerAndFit(sizer);
  // The focus starts on the suggestions and the word is the last stop: the screen reader reads
  // the word as the dialog opens, after the dialog's name (its first field's).
  ui::set_accessible_description(this, word);
  bmenu->SetFocus();
}

void correction_dlg::endit2() {
  const long row = bmenu->GetFocusedItem();
  // With no focused row, as in an empty list, the dialog stays open and `result` is untouched.
  if (row < 0) return;
  result = bmenu->GetItemText(row);
  finish();
}

void correction_dlg::endit() {
  result.reset();
  finish();
}

void correction_dlg::addword() {
  // The word joins g.added first, because the new checker is built from g.dict and that whole
  // list. `result` is cleared since the text itself needs no change.
  g.added.push_back(ui::utf8(word));
  g.spellchecker = SpellChecker::with_words(g.dict, g.added);
  result.reset();
  finish();
}

// EndModal is valid only while a modal loop runs, so outside one only the return code is set. The
// code is the same for each outcome; `result` carries the difference.
void correction_dlg::finish() {
  SetReturnCode(1);
  if (IsModal()) EndModal(1);
}

std::optional<wxString> correction(const wxString& word) {
  // Trim changes the string it is called on, hence the copy. A word of blanks alone gets no
  // dialog, so callers may pass an empty word.
  if (wxString(word).Trim(true).Trim(false).empty()) return std::nullopt;
  auto* dialog = new correction_dlg(word);
  dialog->ShowModal();
  // The answer is copied out before Destroy, after which the dialog must not be used.
  std::optional<wxString> answer = dialog->GetValue();
  dialog->Destroy();
  if (!answer) return std::nullopt;
  return answer->Trim(true).Trim(false);
}
