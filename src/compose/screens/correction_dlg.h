// The suggestion dialog: one unknown word, the checker's suggestions, and adding the word to
// the user's own word list.
#pragma once

#include <wx/dialog.h>

#include <optional>

class wxTextCtrl;
namespace ui {
class ReportList;
}

class correction_dlg : public wxDialog {
 public:
  explicit correction_dlg(const wxString& word);

  // A suggestion was activated: it is the answer.
  void endit2();
  // "Do nothing." or Escape: no answer.
  void endit();
  // "Add word to dictionary.": the word joins g.added and the rebuilt checker; no answer.
  void addword();
  // The chosen suggestion; none for "Do nothing.", Escape, adding the word or the close box.
  std::optional<wxString> GetValue() const { return result; }

  wxString word;
  std::optional<wxString> result;
  wxTextCtrl* recip{};
  ui::ReportList* bmenu{};

 private:
  void finish();
};

// Asks about `word` and returns the suggestion chosen, trimmed of blanks; none when the word is
// blank (no dialog opens) or nothing was chosen.
std::optional<wxString> correction(const wxString& word);
