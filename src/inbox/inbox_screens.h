// The inbox and people part of the main window: the "Redditors." list of the moderators (the
// profiles, the inbox and friends come with their own screens).
#pragma once

#include <wx/weakref.h>

#include <string>
#include <vector>

#include "core/mywin_part.h"

class Screen;
namespace ui {
class ReportList;
}

class InboxScreens : public MywinPart<InboxScreens> {
 public:
  // Where "Back." of the "Redditors." list leads.
  enum UsersBack { kUsersToSubredditList = 1 };

  // Shows "Redditors.": `users` sorted without regard to case, then "Back."; `back` says where
  // "Back." and Escape lead. The caller hides the screen it leaves.
  void list_users(const std::vector<std::string>& users, int back);
  // Enter on row `row`: "Back." leaves; a name opens nothing yet.
  void open_redditor(long row);
  // "Back." and Escape: the list goes, and the screen of its back code comes again.
  void close_users();

  wxWeakRef<Screen> userspanel;            // "Redditors." (a record of its own)
  wxWeakRef<ui::ReportList> redditors;     // its list
  std::vector<std::string> listed_users;   // its names, in row order
  int users_back = kUsersToSubredditList;  // where its "Back." leads
};
