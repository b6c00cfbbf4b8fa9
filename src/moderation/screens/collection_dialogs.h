// The dialogs in which a collection's title and description are entered, and the openers that
// create a collection or change one with them.
#pragma once

#include <wx/dialog.h>

#include <optional>
#include <string>

#include "moderation/logic/loads.h"
#include "reddit/thing.h"

class wxTextCtrl;

// "Collection title." and "Collection description." and OK, without a title. Only OK ends it
// with wxID_OK; Escape and the close box end it with wxID_CANCEL.
class collection_dlg : public wxDialog {
 public:
  // [title, description] as the fields hold them.
  std::pair<std::string, std::string> GetValue() const;

  wxTextCtrl* t1{};
  wxTextCtrl* t2{};

 protected:
  collection_dlg();

 private:
  void end(int code);
};

// Empty; named for the screen reader by what it asks.
class new_collection_dlg : public collection_dlg {
 public:
  new_collection_dlg();
};

// A collection's title, the caret at its start, and its description, the caret at its end.
class edit_collection_dlg : public collection_dlg {
 public:
  edit_collection_dlg(const std::string& title, const std::string& description);
};

// Asks for a new collection of `sr` and creates it: Reddit's record of it. None when the dialog
// was not ended with OK (nothing is sent) or the creation failed (which is explained).
std::optional<reddit::Collection> new_collection(const moderation::Subreddit& sr);
// Asks for a new title and description of `collection`, starting on `title` and `description`,
// and sends the description, then the title. True when both went through; `collection` itself
// stays as it was.
bool edit_collection(const reddit::Collection& collection, const std::string& title,
                     const std::string& description);
