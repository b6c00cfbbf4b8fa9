// Mod notes: writing a note about the author of a post or comment, and reading the latest note
// about a user.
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

// What a note is about: the item (a post or a comment), the post it belongs to (the item itself
// for a post) and the subreddit.
struct NoteContext {
  reddit::Thing item;
  reddit::Thing post;
  std::string subreddit;
};

// What the moderator entered: the text, the item whose author the note is about, and the API
// label (none for "No Category").
struct NoteRequest {
  std::string note;
  reddit::Thing item;
  std::optional<std::string> label;
};

// The note dialog: "Note to add, maximum 250 characters.", "Attach the comment." (for a comment
// only) and "Attach the submission." (ticking one unticks the other), the categories, "Go." and
// "Cancel.". "Go." refuses an empty note and stays open. "Go.", "Cancel." and Escape end it with
// the code 1, the close box with wxID_CANCEL.
class moddialog : public wxDialog {
 public:
  explicit moddialog(NoteContext info);
  void cmod1();
  void cmod2();
  void end1();
  void end2();
  void endit();
  // None when cancelled.
  const std::optional<NoteRequest>& GetValue() const { return t; }

  NoteContext info;
  wxTextCtrl* t1{};
  wxCheckBox* mod1{};  // none for a post
  wxCheckBox* mod2{};
  ui::ReportList* idlist{};
  std::optional<NoteRequest> t;
};

// Asks for a note about the author of `info`'s item or post and creates it; reports the outcome
// itself. True when the note was added.
bool modnote(const NoteContext& info);

// The latest note about `a` (a user, or a post or comment whose author is meant) in `sub`, as a
// line "Note 1: Category: ..., Moderator: ...: ..."; no line without a note or an author.
// Throws when Reddit cannot be asked or answers a category that is not known.
std::vector<std::string> get_notes(const reddit::Thing& a, const std::string& sub);
