// What every editor's body shares: F7 and check-as-you-type spell checking, and the context
// menu that writes markdown and offers suggestions for the word at the caret.
#pragma once

#include <wx/string.h>

class wxContextMenuEvent;
class wxKeyEvent;
class wxTextCtrl;
class wxWindow;

namespace compose {

// An editor dialog derives from this beside its dialog class and attaches its body once built.
class Editor {
 public:
  virtual ~Editor() = default;

  // The body's key-down handler: F7 checks the whole text; Space and Return first test the
  // word just typed (when g.spc is on) and then go on as the editor's after_key says.
  void spellcheck(wxKeyEvent& event);
  // The body's context-menu handler.
  void contextmenu(wxContextMenuEvent& event);
  // A chosen menu row: headings, "Link." and "Block Quote." write at the caret.
  void handle_context(const wxString& label);
  // "Suggestions...": the suggestion dialog for `word`; a choice replaces it in the body.
  void correct_word();

  // F7's whole check, also callable without a key.
  void check_all();

  wxTextCtrl* body = nullptr;
  wxString word;  // the word at the caret when the menu last opened

 protected:
  // Binds `field`'s key-down to spellcheck and, when `markdown_menu`, its context menu.
  void attach(wxWindow* dialog, wxTextCtrl* field, bool markdown_menu);
  // A key other than F7, after the check as you type: by default it reaches the text. The post
  // editor updates its statistics here and then passes the key on.
  virtual void after_key(wxKeyEvent& event);

 private:
  void check_typed_word();
  wxWindow* dialog_ = nullptr;
};

// Whether the signed-in user's checker knows a word (true when there is no checker).
bool known_word(const wxString& word);

}  // namespace compose
