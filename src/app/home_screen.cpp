/*
 * Builds the home screen as one row of two labelled lists and connects their events, and the
 * Alt+digit keys, to the main window, which does the actual work. The command rows are copied from
 * g.homelist during construction, while the stream list starts empty and is filled later by
 * Mywin::handle_stream. The handlers hold the window by reference, so it must outlive this screen.
 */
#include "app/home_screen.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/mywin.h"
#include "core/g.h"
#include "core/ui/keys.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"

namespace {

constexpr const char* kHomeHelp =
    "This is the home screen. Use your up and down arrow keys to navigate through the home "
    "list. Press tab or shift tab to move between the home list and the stream. For more "
    "information on the stream, consult the readme file.";

const int kFlags = wxEXPAND | wxALIGN_LEFT | wxALL;

}  // namespace

HomeScreen::HomeScreen(Mywin& win) : Screen(&win) {
  help = kHomeHelp;
  // Unlike other screens, home's controls stand without borders.
  wxSizer* r = row();
  // Creation order sets the tab order: home list first, then stream.
  add_home(win, r);
  add_stream(win, r);
  add_keys(win);
}

void HomeScreen::add_home(Mywin& win, wxSizer* row) {
  row->Add(new wxStaticText(this, wxID_ANY, "Home."), 0, kFlags, 0);
  home = new ui::ReportList(this, wxID_ANY, "Home.", "Home.");
  row->Add(home, 1, kFlags, 0);
  for (const auto& entry : g.homelist) home->Append(ui::wx(entry));
  // An empty g.homelist leaves no row to make current.
  if (home->GetItemCount() > 0) home->SetCurrent(0);
  home->Bind(wxEVT_LIST_ITEM_ACTIVATED, [&win](wxListEvent& e) { win.run_reddit(e.GetText()); });
}

void HomeScreen::add_stream(Mywin& win, wxSizer* row) {
  row->Add(new wxStaticText(this, wxID_ANY, "Stream."), 0, kFlags, 0);
  stream = new ui::ReportList(this, wxID_ANY, "Stream.", "Stream.");
  row->Add(stream, 1, kFlags, 0);
  // The event is dropped because find_subf asks the list for its focused row itself.
  stream->Bind(wxEVT_LIST_ITEM_ACTIVATED, [&win](wxListEvent&) { win.find_subf(); });
  stream->Bind(wxEVT_LIST_ITEM_SELECTED, [&win](wxListEvent& e) { win.doomscroll(&e); });
  stream->Bind(wxEVT_LIST_KEY_DOWN, [&win](wxListEvent& e) { win.commentviews(e); });
}

void HomeScreen::add_keys(Mywin& win) {
  ui::KeyTable k = keys(win, "home");
  static constexpr const char* kAltCommands[] = {"alt1", "alt2", "alt3", "alt4", "alt5",
                                                 "alt6", "alt7", "alt8", "alt9", "alt0"};
  for (std::size_t n = 1; n <= 10; ++n) {
    // Maps 1 to 9 onto their own digits, so n = 3 gives '3', and 10 onto '0', the last key of the
    // digit row.
    const int key = n == 10 ? '0' : static_cast<int>('0' + n);
    k.add(wxACCEL_ALT, key, kAltCommands[n - 1],
          [&win, n](wxCommandEvent&) { win.run_home_entry(n); });
  }
  accel_tbl = k.install(&win);
}
