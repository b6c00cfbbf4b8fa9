/*
 * Shows a list of user names in its own panel and, on closing it, returns to the subreddit panel
 * or the home screen, depending on the `back` value stored when the list was opened.
 */
#include "inbox/inbox_screens.h"

#include "app/mywin.h"
#include "core/ui/discard.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "inbox/logic/names.h"
#include "inbox/redditors_screen.h"

void InboxScreens::list_users(const std::vector<std::string>& users, int back) {
  Mywin* w = win();
  discard_screen(userspanel);
  auto* screen = new RedditorsScreen(*w);
  userspanel = screen;
  redditors = screen->list;
  users_back = back;
  listed_users = inbox::sorted_names(users);
  for (const auto& name : listed_users) redditors->Append(ui::wx(name));
  redditors->Append("Back.");
  redditors->SetCurrent(0);
  w->showpanel(screen);
  redditors->SetFocus();
}

void InboxScreens::open_redditor(long row) {
  // "Back." sits just after the names: with three names it is row 3, and rows 0 to 2 do nothing
  // here.
  if (row >= static_cast<long>(listed_users.size())) close_users();
}

void InboxScreens::close_users() {
  Mywin* w = win();
  discard_screen(userspanel);
  userspanel = nullptr;
  if (users_back == kUsersToSubredditList && w->subpanel) {
    w->showpanel(w->subpanel);
    if (w->subreddits) w->subreddits->SetFocus();
    return;
  }
  if (!w->homepanel) return;
  w->showpanel(w->homepanel);
  if (w->homelist) w->homelist->SetFocus();
}
