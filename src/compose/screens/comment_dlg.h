// The comment editor: the text answered, shown read-only, and a body that the editor publishes
// itself, staying open with the text when publishing fails.
#pragma once

#include <wx/dialog.h>

#include <functional>
#include <optional>
#include <string>

#include "compose/editor.h"
#include "reddit/thing.h"

class wxTextCtrl;

// Publishes a body (exactly as typed) and answers the new item; throws when it fails.
using Publish = std::function<reddit::Thing(const std::string& body)>;

class comment_dlg : public wxDialog, public compose::Editor {
 public:
  comment_dlg(const wxString& prompt, const wxString& original, Publish funct,
              const wxString& default_value = wxEmptyString);

  // "Post." and Ctrl+Return: publishes the body; on failure explains it and stays open.
  void dopost();
  // "Cancel." and Escape: leaves without publishing.
  void cancel();
  // The published item; none after a cancel or before anything was published.
  const std::optional<reddit::Thing>& GetValue() const { return comment; }
  void SetValue(const wxString& value);

  Publish funct;
  wxTextCtrl* input = nullptr;  // the same control as the editor's body
  std::optional<reddit::Thing> comment;

 private:
  void finish();
};

// Opens the editor and returns the item published, or none when the user left without posting
// (Cancel, Escape or the close box). GUI thread only; `funct` runs on it too.
std::optional<reddit::Thing> make_comment(const wxString& prompt, const wxString& original,
                                          Publish funct,
                                          const wxString& default_value = wxEmptyString);
