/*
 * Connects a list of subreddits to SubredditScreens, passing on the row index when a row is
 * selected, activated or right-clicked, and sending Escape to force_home.
 */
#include "listings/screens/subreddit_list_screen.h"

#include "core/main_window.h"
#include "core/ui/keys.h"
#include "core/ui/report_list.h"
#include "listings/subreddit_screens.h"

namespace {

constexpr const char* kHelp =
    "This is a list of subreddits. Press enter to open it, or press the context menu (shift f10 "
    "on some systems) to bring up more options such as subscribe, messaging the mods and more.";

}  // namespace

SubredditListScreen::SubredditListScreen(MainWindow& win, bool subscriptions)
    : Screen(&win, wxWANTS_CHARS) {
  help = kHelp;
  wxSizer* row = labelled_row("Subreddits.");
  list =
      add_list(row, "Subreddits.", [&win](long i) { SubredditScreens::of(win).view_subreddit(i); });
  list->Bind(wxEVT_LIST_ITEM_SELECTED,
             [&win](wxListEvent& e) { SubredditScreens::of(win).change_subreddit(e.GetIndex()); });
  // Passes the row that was clicked, which need not be the focused one.
  list->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK,
             [&win](wxListEvent& e) { SubredditScreens::of(win).redditcontext(e.GetIndex()); });
  // On other lists unsubscribe stays null, so check it before use. The button joins the row after
  // the list and so follows it in tab order.
  if (subscriptions)
    unsubscribe = add_button(
        row, "Unsubscribe from all.", [&win] { SubredditScreens::of(win).unsuball(); }, 0);
  ui::KeyTable k = keys(win, "subreddit list");
  k.add(wxACCEL_NORMAL, WXK_ESCAPE, "back",
        [&win](wxCommandEvent&) { SubredditScreens::of(win).force_home(); });
  accel_tbl = k.install(&win);
}
