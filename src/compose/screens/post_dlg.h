// The post editor: a subreddit, its posting requirements, a subject and a body with their
// statistics, a link flair, inline media, and a text or link post sent, or a draft kept.
#pragma once

#include <wx/dialog.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "compose/editor.h"
#include "compose/logic/pickers.h"
#include "compose/logic/post_editor.h"

class wxCheckBox;
class wxTextCtrl;
namespace ui {
class ReportList;
}

class post_dlg : public wxDialog, public compose::Editor {
 public:
  // Reads the requirements and the flair of the subreddit on row `which` before it is shown;
  // a failure there leaves the constructor. `draft` 1 edits a saved draft; `as_link` starts
  // with "Post as link." checked (a link draft, whose body is its address).
  post_dlg(std::vector<compose::SubredditChoice> reddits, long which, const wxString& title,
           const wxString& body, int draft, bool as_link = false);

  // 1 after a successful post, else 0.
  int GetValue(int = 0) const { return ok_post; }
  // Lists the flair a new post of the subreddit on `row` may take. Failures are not caught.
  void fillflairs(long row);
  // The statistics as the texts stand, before the key going down changes them; the key goes on.
  void update_stats(wxKeyEvent& event);
  void speakstats();
  void speakhelp();
  // Escape and the draft handlers; "Cancel.".
  void end();
  void cancel();
  // "Post." and Ctrl+Enter: checks, then sends; on success says so and ends with 1.
  void post();
  // Activation of a media row: "Add." attaches a file under an anchor, any other row detaches.
  void procmedia(const wxString& row_text);
  void savedraft();
  void deletedraft();

  std::vector<compose::SubredditChoice> reddits;  // row i of bmenu is reddits[i]
  ui::ReportList* bmenu{};
  wxTextCtrl* guidelines{};  // only when the subreddit has requirements to show
  wxTextCtrl* subject{};
  wxTextCtrl* stats{};
  ui::ReportList* flairs{};
  std::vector<nlohmann::json> s;  // row i of flairs is s[i]
  ui::ReportList* medialist{};
  // Anchor and item, in the order of attachment (rows 1 on of medialist).
  std::vector<std::pair<std::u32string, compose::MediaItem>> media;
  wxCheckBox* link{};
  wxCheckBox* notif{};
  int ok_post = 0;
  int draft = 0;

 protected:
  void after_key(wxKeyEvent& event) override { update_stats(event); }

 private:
  const reddit::Subreddit* chosen() const;
  void finish();
  wxString chosen_name() const;
};

// Opens the editor over the subreddits `reddits`, row `which` chosen. With no subreddits it
// only says so. Answers 1 after a successful post, else 0. GUI thread only: the editor's
// requests block it.
int new_post(std::vector<compose::SubredditChoice> reddits, long which = 0,
             const wxString& title = wxEmptyString, const wxString& body = wxEmptyString,
             int draft = 0, bool as_link = false);

// The file chooser of "Add.": the chosen path, or empty when cancelled. Tests replace it.
using MediaChooser = std::function<wxString(wxWindow* parent)>;
void set_media_chooser(MediaChooser chooser);
