// The user flair dialog: a moderator gives a redditor one of a subreddit's user flair templates.
#pragma once

#include <wx/dialog.h>

#include <string>
#include <vector>

#include "reddit/thing.h"

class wxListEvent;
namespace ui {
class ReportList;
}

// "User Flair": "Subreddits." (headed "Reddits.") with a row per subreddit on offer, "Flairs."
// with the user flair templates of the subreddit selected, "Assign." and "Cancel.". Escape is
// "Cancel.".
class userflair_dlg : public wxDialog {
 public:
  // `reddits` are display names in the order shown; row `which` starts focused and selected.
  userflair_dlg(std::vector<std::string> reddits, long which, std::string redditor);
  // Lists the templates of subreddit row `row`, the first focused and selected. A fetch that
  // fails is explained and leaves the list empty.
  void fillflairs(long row);
  // Gives the redditor the focused template in the focused subreddit; "Flair assigned!" closes
  // the dialog, anything else leaves it open as it was.
  void assign();
  void cancel();

  std::vector<std::string> reddits;
  std::string redditor;
  ui::ReportList* bmenu{};
  ui::ReportList* flairs{};
  std::vector<reddit::FlairTemplate> s;  // the templates of `flairs`, in row order

 private:
  // Ends the dialog with the code 1 (its only end).
  void finish();
};

// Offers `reddits` (none: "You have no subreddits that you are a mod of.") for giving
// `redditor` a flair, opening on row `which`.
void userflair(const std::vector<std::string>& reddits, long which, const std::string& redditor);
