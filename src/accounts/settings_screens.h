// The settings part of the main window: the program settings screen, its home-list layout and
// the feed's subreddits, and saving it.
#pragma once

#include <wx/listbase.h>
#include <wx/weakref.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/mywin_part.h"

class SettingsScreen;
namespace ui {
class ReportList;
}

class SettingsScreens : public MywinPart<SettingsScreens> {
 public:
  // The home list's "Program Settings.": hides the home screen and shows the settings screen.
  // A failure while it is built destroys the half-built screen, brings the home screen back
  // and reaches the caller.
  void program_settings();
  // The volume slider moved to `position` (0 to 100): g.volume follows at once.
  void changevol(int position);

  // The layout list: Enter shows or hides the entry of `row`; Ctrl+Up and Ctrl+Down move a shown
  // entry (other keys go on to the list).
  void toggle_hl(long row);
  void move_hl(wxListEvent& e);

  // Fills the stream list with the subscriptions and the feed's subreddits, marked by whether
  // the feed holds them. A failure is explained; the rows so far stay.
  void fill_rstream(ui::ReportList* list);
  // Enter on the stream list: adds the subreddit of `row` to the feed or takes it out, on Reddit
  // at once; the row changes once Reddit has agreed.
  void toggle_notes(long row);

  // The one way out of the screen (the button and Escape): checks the templates, takes every
  // setting, writes the account file and returns home. A refusal or failure leaves the screen
  // open with what the user chose.
  void savesettings();

  wxWeakRef<SettingsScreen> settingspanel;
  std::vector<std::string> choices;  // the subreddits behind the stream list's rows

  // Where the pack list reads the packs from (the working folder's sounds/packs). Tests may
  // point it elsewhere.
  static std::filesystem::path packs_folder;

 private:
  // The feed's subreddits as Reddit last said (none read yet: empty). Kept up to date with each
  // change made here, so a toggle after an add or a removal sees it.
  std::optional<std::vector<std::string>> feed_subreddits_;
  const std::vector<std::string>& feed_subreddits();
};
