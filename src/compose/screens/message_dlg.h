// The message editor: a new private message to a redditor, whose name a search can fill in,
// sent as the user or as a subreddit; and that redditor search.
#pragma once

#include <wx/dialog.h>

#include <string>

#include "compose/editor.h"

class wxTextCtrl;
namespace ui {
class ReportList;
}

class message_dlg : public wxDialog, public compose::Editor {
 public:
  // `func`: the subreddit sent from, empty to send as the user; `author`: the recipient to
  // start with.
  message_dlg(std::string func = {}, const wxString& author = wxEmptyString);

  // "Send.": refuses a missing subject, then a missing recipient, and stays; otherwise sends,
  // says how it went (a failed body goes to the clipboard) and ends.
  void send();
  // "Cancel." and Escape.
  void end();
  // "Search for Redditor.": the search's choice replaces the recipient.
  void search();

  std::string func;
  wxTextCtrl* recip{};
  wxTextCtrl* subject{};
};

class find_redditor : public wxDialog {
 public:
  find_redditor();

  // Return in the field: lists the redditors found (nothing for an empty field).
  void search();
  // Enter on a row: its name is the value.
  void endit2(long row);
  // "Cancel." and Escape: the empty value.
  void endit();
  const wxString& GetValue() const { return value; }

  wxTextCtrl* recip{};
  ui::ReportList* bmenu{};
  // The window's close box leaves it empty too, as Cancel does.
  wxString value;

 private:
  void finish();
};

// Opens the editor modally and returns once it has closed; the editor tells the outcome.
// GUI thread only: the search and the sending block it.
void new_message(std::string func = {}, const wxString& author = wxEmptyString);
