/*
 * Adds spell checking and a markdown menu to a text field that a dialog owns. attach binds the
 * field's events to the editor; keys then go through spellcheck and on to after_key, while the
 * menu remembers the word at the caret and passes the chosen row to correct_word or
 * handle_context. Text is turned into one code point per element for the word functions and back
 * for the control. Both correction paths ask through correction, replace the word in the current
 * text and restore the caret.
 */
#include "compose/editor.h"

#include <wx/menu.h>
#include <wx/textctrl.h>

#include <string>

#include "compose/logic/spelling.h"
#include "compose/screens/ask.h"
#include "compose/screens/correction_dlg.h"
#include "compose/spell_checker.h"
#include "core/g.h"
#include "core/output.h"
#include "core/ui/keys.h"
#include "core/ui/popup_menu.h"
#include "core/ui/utf8.h"

namespace compose {
namespace {

// wxString holds one code point per character here (32-bit wchar_t), as the control counts.
std::u32string u32(const wxString& s) {
  const std::wstring w = s.ToStdWstring();
  return std::u32string(w.begin(), w.end());
}

wxString wx(const std::u32string& s) { return wxString(std::wstring(s.begin(), s.end())); }

}  // namespace

// Because a missing checker accepts every word, F7 then asks nothing, typing plays no sound and
// the menu is built as for a known word.
bool known_word(const wxString& w) { return !g.spellchecker || g.spellchecker->check(ui::utf8(w)); }

// The field must already exist. The handlers hold `this` and nothing here unbinds them, so the
// editor has to live as long as the field sends events.
void Editor::attach(wxWindow* dialog, wxTextCtrl* field, bool markdown_menu) {
  dialog_ = dialog;
  body = field;
  body->Bind(wxEVT_KEY_DOWN, &Editor::spellcheck, this);
  SpellChecker::read_soon(g.spellchecker);
  // Without the markdown menu the field's own context menu is left in place.
  if (!markdown_menu) return;
  ui::own_context_menu(body);
  body->Bind(wxEVT_CONTEXT_MENU, &Editor::contextmenu, this);
}

void Editor::after_key(wxKeyEvent& event) { event.Skip(); }

void Editor::spellcheck(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_F7) {
    // F7 ends here without Skip or after_key, so the key never reaches the text.
    check_all();
    return;
  }
  // This runs on key down, before the space or line break is in the text, so the word just typed
  // still ends it.
  if (g.spc && (event.GetKeyCode() == WXK_SPACE || event.GetKeyCode() == WXK_RETURN))
    check_typed_word();
  after_key(event);
}

void Editor::check_typed_word() {
  const std::u32string typed = last_typed_word(g.transtable, u32(body->GetValue()));
  if (!typed.empty() && !known_word(wx(typed))) play(event_sound("badword"));
}

// The pieces come from the text as it was at the start, while each replacement is made in the text
// as it is by then, so earlier corrections are kept and replacements are not checked in turn.
void Editor::check_all() {
  const std::vector<std::u32string> pieces = check_pieces(u32(body->GetValue()));
  std::vector<std::u32string> asked;
  int corrections = 0;
  const long caret = body->GetInsertionPoint();
  for (const auto& piece : pieces) {
    const std::u32string cleaned = clean_word(g.transtable, piece);
    // A word is asked about once per run, even if the user left it as it was. One added to the
    // dictionary passes known_word from then on, as that reads the new checker.
    if (std::find(asked.begin(), asked.end(), cleaned) != asked.end()) continue;
    if (known_word(wx(cleaned))) continue;
    asked.push_back(cleaned);
    const std::optional<wxString> replacement = correction(wx(cleaned));
    if (!replacement) continue;
    // Counted only when the text changed: a joined word ("dont" from "don't") may stand
    // nowhere in it.
    if (auto changed = replace_word(u32(body->GetValue()), cleaned, u32(*replacement))) {
      body->SetValue(wx(*changed));
      ++corrections;
    }
  }
  show_dialog(ui::wx(check_summary(corrections)), "Great!", wxOK | wxICON_INFORMATION);
  dialog_->Refresh();
  // SetValue does not keep the caret, and a shorter text may end before it: a caret at 20 in a
  // text now 18 long goes to 18.
  body->SetInsertionPoint(std::min(caret, body->GetLastPosition()));
}

void Editor::contextmenu(wxContextMenuEvent&) {
  // Kept in the member because correct_word needs it after the menu has closed.
  word = wx(word_at(g.transtable, u32(body->GetValue()), body->GetInsertionPoint()));
  wxMenu menu;
  // The chosen row acts once the menu is gone, so that its prompts never open over it.
  wxString chosen;
  for (const auto& row : markdown_menu_rows(!known_word(word))) {
    // The same id for a row at every opening: ids taken anew each time are never given back.
    wxMenuItem* item = menu.Append(ui::command_id("markdown menu", row), ui::wx(row));
    menu.Bind(
        wxEVT_MENU,
        [&chosen, label = item->GetItemLabelText()](wxCommandEvent&) { chosen = label; },
        item->GetId());
  }
  ui::popup_menu(dialog_, menu);
  if (chosen == "Suggestions...")
    correct_word();
  else if (!chosen.empty())
    handle_context(chosen);
}

void Editor::handle_context(const wxString& label) {
  if (auto markdown = markdown_for_row(ui::utf8(label))) {
    body->WriteText(ui::wx(*markdown));
  } else if (label == "Link.") {
    const wxString destination = ask("Please enter the destination of the link.");
    const wxString text = ask("Now enter the text of the link.");
    body->WriteText(ui::wx(markdown_link(ui::utf8(destination), ui::utf8(text))));
  }
  dialog_->Refresh();
}

void Editor::correct_word() {
  const std::optional<wxString> replacement = correction(word);
  if (!replacement) return;
  const long caret = body->GetInsertionPoint();
  // When the word stands nowhere in the text, nothing is written and the caret stays.
  if (auto changed = replace_word(u32(body->GetValue()), u32(word), u32(*replacement))) {
    body->SetValue(wx(*changed));
    body->SetInsertionPoint(std::min(caret, body->GetLastPosition()));
  }
  dialog_->Refresh();
}

}  // namespace compose
