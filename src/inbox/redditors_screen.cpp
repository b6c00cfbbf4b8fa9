/*
 * Lays out a labelled list of redditors and hands its input to the main window: activating a row
 * passes the row's index to view_user2, and Escape calls close_users. No rows are added here, so
 * whoever creates the screen must fill the list in the order view_user2 expects.
 */
#include "inbox/redditors_screen.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/mywin.h"
#include "core/ui/keys.h"
#include "core/ui/report_list.h"

namespace {

constexpr const char* kHelp =
    "this is a list of redditors. Press enter on a redditor to open their profile. Press escape "
    "to go back.";

const int kFlags = wxEXPAND | wxALIGN_LEFT | wxALL;

}  // namespace

RedditorsScreen::RedditorsScreen(Mywin& win) : Screen(&win, wxWANTS_CHARS) {
  help = kHelp;
  SetBackgroundColour("white");
  auto* column = new wxBoxSizer(wxVERTICAL);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  column->Add(row, 0, 0, 0);
  SetSizer(column);
  row->Add(new wxStaticText(this, wxID_ANY, "Redditors."), 0, kFlags, 5);
  list = new ui::ReportList(this, wxID_ANY, "Redditors.", "Redditors.");
  // Capturing the window by reference holds because it is this screen's parent, and wxWidgets
  // destroys children with their parent.
  list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [&win](wxListEvent& e) { win.view_user2(e.GetIndex()); });
  row->Add(list, 1, kFlags, 5);
  add_keys(win);
}

void RedditorsScreen::add_keys(Mywin& win) {
  ui::KeyTable keys("redditors");
  keys.add(wxACCEL_NORMAL, WXK_ESCAPE, "back", [&win](wxCommandEvent&) { win.close_users(); });
  keys.add(wxACCEL_CTRL, 104, "hide", [&win](wxCommandEvent&) { win.makemin(); });
  keys.add(wxACCEL_NORMAL, WXK_F1, "help", [&win](wxCommandEvent&) { win.speakhelp(); });
  accel_tbl = keys.install(&win);
}
