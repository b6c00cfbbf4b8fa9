// The per-subreddit options part of the main window: which value applies to a listing's
// subreddit (unique), and the screen that edits a subreddit's own values.
#pragma once

#include <wx/weakref.h>

#include <optional>
#include <string>
#include <string_view>

#include "core/mywin_part.h"

struct SubredditOptions;
class SubredditOptionsScreen;
namespace listings {
class Source;
}

class SubredditOptionScreens : public MywinPart<SubredditOptionScreens> {
 public:
  // The value stored under `key` ("pf" is &SubredditOptions::pf, and so on) for the subreddit
  // that `sub` names itself, letter case included, else `fallback` (the global setting). Only a
  // subreddit holds a name of its own: the front page and the personal listings, whatever their
  // captions, get `fallback`. No request; never fails. Defined for the value types of the six
  // keys (text, flag, sort, number).
  template <class T>
  T unique(listings::Source* sub, std::optional<T> SubredditOptions::*key, const T& fallback) const;
  // The same for the subreddit an item names (a post's "subreddit").
  template <class T>
  T unique(std::string_view subreddit, std::optional<T> SubredditOptions::*key,
           const T& fallback) const;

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
