#include "listings/screens/subreddit_list_screen.h"

#include <wx/button.h>
#include <wx/sizer.h>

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
  add_list(win);
  row->Add(list, 1, kRowFlags, 5);
  if (subscriptions) {
    add_button(win);
    row->Add(unsubscribe, 0, kRowFlags, 5);
  }
  add_keys(win);
}

void SubredditListScreen::add_list(MainWindow& win) {
  list = new ui::ReportList(this, wxID_ANY, "Subreddits.", "Subreddits.");
  list->Bind(wxEVT_LIST_ITEM_SELECTED,
             [&win](wxListEvent& e) { SubredditScreens::of(win).change_subreddit(e.GetIndex()); });
  list->Bind(wxEVT_LIST_ITEM_ACTIVATED,
             [&win](wxListEvent& e) { SubredditScreens::of(win).view_subreddit(e.GetIndex()); });
  list->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK,
             [&win](wxListEvent& e) { SubredditScreens::of(win).redditcontext(e.GetIndex()); });
}

void SubredditListScreen::add_button(MainWindow& win) {
  unsubscribe = new wxButton(this, wxID_ANY, "Unsubscribe from all.");
  unsubscribe->Bind(wxEVT_BUTTON,
                    [&win](wxCommandEvent&) { SubredditScreens::of(win).unsuball(); });
}

void SubredditListScreen::add_keys(MainWindow& win) {
  ui::KeyTable keys("subreddit list");
  keys.add(wxACCEL_NORMAL, WXK_ESCAPE, "back",
           [&win](wxCommandEvent&) { SubredditScreens::of(win).force_home(); });
  keys.add(wxACCEL_CTRL, 104, "hide", [&win](wxCommandEvent&) { win.makemin(); });
  keys.add(wxACCEL_NORMAL, WXK_F1, "help", [&win](wxCommandEvent&) { win.speakhelp(); });
  accel_tbl = keys.install(&win);
}
