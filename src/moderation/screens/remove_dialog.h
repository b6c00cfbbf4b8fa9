// Removing a post or comment as a moderator, with a note for the other moderators, the spam
// mark and one of the subreddit's removal reasons.
#pragma once

#include <wx/dialog.h>

#include <optional>
#include <string>
#include <vector>

#include "reddit/thing.h"

class wxCheckBox;
class wxTextCtrl;
namespace ui {
class ReportList;
}

// What the moderator entered.
struct Removal {
  std::string note;
  bool spam = false;
  std::optional<reddit::Thing> reason;  // the focused reason; none when there are none
};

// The removal dialog over the reasons `ids` (each with id, title and message), shown in that
// order, the first one current. "Go." and Escape end it with the code 1, the close box with
// wxID_CANCEL.
class removeit : public wxDialog {
 public:
  explicit removeit(std::vector<reddit::Thing> ids);
  void end1();  // "Go.": takes what was entered; an empty note is fine
  void end2();  // "Cancel." and Escape
  void endit();
  // None when cancelled.
  const std::optional<Removal>& GetValue() const { return t; }

  std::vector<reddit::Thing> ids;
  wxTextCtrl* t1{};          // "Removal note for other moderators."
  wxCheckBox* mod{};         // "Mark as spam"
  ui::ReportList* idlist{};  // "Removal Reasons."
  std::optional<Removal> t;
};

// Asks for the removal of `item` (a post or comment) with the reasons of its subreddit and sends
// it; reports the outcome itself. True when the item was removed.
bool removedialog(const reddit::Thing& item);
