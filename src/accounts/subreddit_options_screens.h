// The per-subreddit options part of the main window: the screen that edits a subreddit's own
// values (which value applies to a listing's subreddit is MainWindow::unique).
#pragma once

#include <wx/weakref.h>

#include <optional>
#include <string>
#include <string_view>

#include "core/mywin_part.h"

class SubredditOptionsScreen;

class SubredditOptionScreens : public MywinPart<SubredditOptionScreens> {
 public:
  // Hides the subreddit list and shows the options screen of `subreddit` (its display name),
  // with the values in force for it. The screen is kept here, never in Mywin::panel, so that
  // the lookup menu kept there survives it.
  void redditformat(const std::string& subreddit);
  // "Save and close." and Escape: checks the templates, stores the chosen values unless they
  // are all the global ones, writes the account file and returns to the subreddit list. A
  // refusal or a file that cannot be written leaves the screen open.
  void savesubset();
  // "Reset settings to default.": the subreddit's entry goes (the file is written at the next
  // save of the account) and the subreddit list comes back.
  void cancelsubset();

  wxWeakRef<SubredditOptionsScreen> subsetpanel;
  std::string subset_subreddit;  // the subreddit the screen edits

 private:
  // Destroys the options screen and shows the subreddit list on the row it was left on.
  void back_to_subreddits();
};
