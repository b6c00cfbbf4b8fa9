#include "inbox/screens/redditors_screen.h"

#include <wx/sizer.h>

#include "core/main_window.h"
#include "core/ui/keys.h"
#include "core/ui/report_list.h"
#include "inbox/inbox_screens.h"

namespace {

constexpr const char* kHelp =
    "this is a list of redditors. Press enter on a redditor to open their profile. Press escape "
    "to go back.";

}  // namespace

RedditorsScreen::RedditorsScreen(MainWindow& win) : Screen(&win, wxWANTS_CHARS) {
  help = kHelp;
  wxSizer* row = labelled_row("Redditors.");
  list = new ui::ReportList(this, wxID_ANY, "Redditors.", "Redditors.");
  list->Bind(wxEVT_LIST_ITEM_ACTIVATED,
             [&win](wxListEvent& e) { InboxScreens::of(win).view_user2(e.GetIndex()); });
  row->Add(list, 1, kRowFlags, 5);
  add_keys(win);
}

void RedditorsScreen::add_keys(MainWindow& win) {
  ui::KeyTable keys("redditors");
  keys.add(wxACCEL_NORMAL, WXK_ESCAPE, "back",
           [&win](wxCommandEvent&) { InboxScreens::of(win).close_users(); });
  keys.add(wxACCEL_CTRL, 104, "hide", [&win](wxCommandEvent&) { win.makemin(); });
  keys.add(wxACCEL_NORMAL, WXK_F1, "help", [&win](wxCommandEvent&) { win.speakhelp(); });
  accel_tbl = keys.install(&win);
}
