// The moderation part's detail screens: a queue, report or log item, a ban, and a modmail
// conversation, each opened from the moderator screen's items list in its place, with the
// actions on what it shows.
#pragma once

#include <string>

#include "core/mywin_part.h"

namespace reddit {
class Thing;
}

class ModDetailScreens : public MywinPart<ModDetailScreens> {
 public:
  // Enter on item row `row` of a queue category or the log: the item's report screen.
  void handle_report(long row);
  // Enter on a ban's row: the ban's screen.
  void bandialog(const reddit::Thing& ban);
  // Enter on "Add" of the bans: the ban dialog for nobody yet, then the bans read again.
  void addban();
  // Enter on row `row` of the open report or ban screen's "Actions.": the row's action on
  // that screen's own target.
  void takemodaction(long row);
  // Enter on conversation row `row`: marked read, then shown.
  void read_conversation2(long row);
  // "Reply." and "Archive." of the open conversation.
  void replymod();
  void archivemod();

  // Enter on the detail branches of the items list goes here, and a post opened from a detail
  // screen comes back to the moderator screen.
  void register_detail_branches();

 private:
  // The action `action` of the open report or ban screen.
  void report_action(const std::string& action);
  void unban();
};
