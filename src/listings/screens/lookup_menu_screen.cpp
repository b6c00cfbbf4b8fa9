#include "listings/screens/lookup_menu_screen.h"

#include <wx/sizer.h>

#include "core/main_window.h"
#include "core/ui/keys.h"
#include "core/ui/report_list.h"
#include "listings/logic/subreddit_lists.h"
#include "listings/subreddit_screens.h"

namespace {

constexpr const char* kHelp =
    "This is a menu of ways to look up a sbureddit. Use your arrow keys and enter to move "
    "through the list. to go back, press escape.";

}  // namespace

LookupMenuScreen::LookupMenuScreen(MainWindow& win) : Screen(&win, wxWANTS_CHARS) {
  help = kHelp;
  wxSizer* row = labelled_row("Subreddit lookup options.");
  add_list(win);
  row->Add(list, 1, kRowFlags, 5);
  add_keys(win);
}

void LookupMenuScreen::add_list(MainWindow& win) {
  list =
      new ui::ReportList(this, wxID_ANY, "Subreddit lookup options.", "Subreddit lookup options.");
  for (const char* row : listings::kLookupRows) list->Append(row);
  list->SetCurrent(0);
  list->Bind(wxEVT_LIST_ITEM_ACTIVATED,
             [&win](wxListEvent& e) { SubredditScreens::of(win).run_rlist(e.GetIndex()); });
}

void LookupMenuScreen::add_keys(MainWindow& win) {
  ui::KeyTable keys("subreddit lookup");
  keys.add(wxACCEL_NORMAL, WXK_ESCAPE, "back", [&win](wxCommandEvent&) { win.gohome(); });
  keys.add(wxACCEL_CTRL, 104, "hide", [&win](wxCommandEvent&) { win.makemin(); });
  keys.add(wxACCEL_NORMAL, WXK_F1, "help", [&win](wxCommandEvent&) { win.speakhelp(); });
  accel_tbl = keys.install(&win);
}
