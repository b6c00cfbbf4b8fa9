// The dialogs in which a flair template's text and switches are entered, and the openers that
// create or change a subreddit's user flair templates with them.
#pragma once

#include <wx/dialog.h>

#include <optional>
#include <string>

#include "reddit/thing.h"

class wxCheckBox;
class wxTextCtrl;

// What the dialogs hold: the text and the two switches, in their order.
struct FlairValue {
  std::string text;
  bool mod_only = false;
  bool text_editable = false;
};

// "Flair Text.", "Moderator only", "text is editable?" and OK, without a title. Only OK ends it
// with wxID_OK; Escape and the close box end it with wxID_CANCEL (left to the toolkit, an
// OK-only dialog would answer Escape with OK).
class flair_dlg : public wxDialog {
 public:
  FlairValue GetValue() const;

  wxTextCtrl* t1{};
  wxCheckBox* mod{};
  wxCheckBox* edi{};

 protected:
  flair_dlg(const FlairValue& value);

 private:
  void end(int code);
};

// Empty, both switches off.
class new_flair_dlg : public flair_dlg {
 public:
  new_flair_dlg();
};

// A template's current values.
class edit_flair_dlg : public flair_dlg {
 public:
  edit_flair_dlg(const std::string& title, bool modonly, bool texteditable);
};

// Asks for a new user flair template of `sr` and creates it; Reddit's record of it, its id
// included. None when the dialog was not ended with OK (nothing is sent) or the creation failed
// (which is explained).
std::optional<reddit::FlairTemplate> new_flair(const std::string& sr);
// The same for a change of template `id` of `sr`, the dialog starting on the values given.
std::optional<reddit::FlairTemplate> edit_flair(const std::string& sr, const std::string& id,
                                                const std::string& title, bool modonly,
                                                bool texteditable);
