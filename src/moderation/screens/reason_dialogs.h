// Making and changing a subreddit's removal reasons: two dialogs with a title and a message, and
// the openers that send what was entered.
#pragma once

#include <wx/dialog.h>

#include <optional>
#include <string>

#include "reddit/thing.h"

class wxTextCtrl;

// What the moderator entered: a title and a message, neither empty.
struct ReasonText {
  std::string title;
  std::string message;
};

// The new-reason dialog: "Title" and "MEssage" empty, then "Save." and "Cancel.". "Save." with
// an empty field says so and stays; "Save.", "Cancel." and Escape end it with the code 1, the
// close box with wxID_CANCEL.
class newreason_dlg : public wxDialog {
 public:
  newreason_dlg() : newreason_dlg(wxEmptyString, wxEmptyString) {}
  void end1();  // "Save."
  void end2();  // "Cancel." and Escape
  void endit();
  // None when cancelled.
  const std::optional<ReasonText>& GetValue() const { return t; }

  wxTextCtrl* t1{};  // "Title"
  wxTextCtrl* t2{};  // "MEssage"
  std::optional<ReasonText> t;

 protected:
  // The fields start with `title` and `message` in them.
  newreason_dlg(const wxString& title, const wxString& message);
};

// The same dialog for the reason `id` (its id, title and message), its fields filled from it.
class removalupdate : public newreason_dlg {
 public:
  explicit removalupdate(reddit::Thing id);

  reddit::Thing id;
};

// Asks for a new removal reason of subreddit `sr` and makes it. The new reason's record (its id
// from Reddit's reply, the title and message sent); none when cancelled or when it failed, which
// it explains itself.
std::optional<reddit::Thing> newreason(const std::string& sr);

// Asks for a new title and message of `reason` (a removal reason of subreddit `sr`) and changes
// it. The record to keep: the reason with the title and message sent after a success; `reason`
// as it was after a cancel or a failure, which it explains itself.
reddit::Thing update_reason(const std::string& sr, const reddit::Thing& reason);
