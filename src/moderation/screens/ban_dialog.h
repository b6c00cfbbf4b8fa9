// Banning a person from a subreddit: who, why and for how long.
#pragma once

#include <wx/dialog.h>

#include <optional>
#include <string>

class wxTextCtrl;
namespace ui {
class ReportList;
}

// What the moderator entered: the person and the reason as typed, and the duration row's text.
struct Ban {
  std::string person;
  std::string reason;
  std::string duration;
};

// The ban dialog: "Person to ban." (holding `author`), "Reason for ban.", "Ban duration." with
// its 34 rows ("permanent" current), "Go." and "Cancel.". "Go." refuses an empty person and
// stays open. "Go.", "Cancel." and Escape end it with the code 1, the close box with
// wxID_CANCEL.
class banscreen : public wxDialog {
 public:
  explicit banscreen(const std::string& author);
  void end1();
  void end2();
  void endit();
  // None when cancelled.
  const std::optional<Ban>& GetValue() const { return t; }

  wxTextCtrl* t1{};
  wxTextCtrl* t2{};
  ui::ReportList* idlist{};
  std::optional<Ban> t;
};

// Asks whom to ban from `sub` (starting with the name `e`, which may be empty) and sends the
// ban; reports the outcome itself. True when the person was banned.
bool banauthor(const std::string& e, const std::string& sub);
