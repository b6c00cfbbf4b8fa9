// The crosspost dialog: a post sent again to another subreddit the user subscribes to, under its
// own title or a new one, with a link flair of the target.
#pragma once

#include <wx/dialog.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "compose/logic/pickers.h"
#include "reddit/thing.h"

class wxTextCtrl;
namespace ui {
class ReportList;
}

class crosspost_dlg : public wxDialog {
 public:
  // Fetches every subscription before it is shown; a failure there leaves the constructor.
  explicit crosspost_dlg(reddit::Post origin);

  // Lists the flair a new post of the subreddit on `row` may take.
  void fillflairs(long row);
  // "Post.": refuses with a message and stays, or crossposts; on success it says so and ends,
  // on failure it explains and stays with every choice.
  void post();
  // "Cancel." and Escape.
  void cancel();
  void end();

  reddit::Post origin;
  std::vector<compose::SubredditChoice> reddits;  // row i of bmenu is reddits[i]
  std::vector<nlohmann::json> s;                  // row i of flairs is s[i]
  ui::ReportList* bmenu{};
  wxTextCtrl* subject{};
  ui::ReportList* flairs{};
};

// Opens the dialog for `origin` and returns when it is closed; the dialog tells the outcome.
// GUI thread only: every request of the dialog blocks it.
void crosspost(const reddit::Post& origin);
