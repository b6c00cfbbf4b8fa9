#include "listings/screens/widgets_screen.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include "core/main_window.h"
#include "core/ui/keys.h"
#include "core/ui/report_list.h"
#include "listings/listing_screens.h"

namespace {

constexpr const char* kHelp =
    "This is the top and side bar. Navigate this screen using your arrow keys then press tab "
    "when you want to close it.";

}  // namespace

WidgetsScreen::WidgetsScreen(MainWindow& win) : Screen(&win, wxWANTS_CHARS) {
  help = kHelp;
  wxSizer* row = labelled_row("Widgets.");
  list = new ui::ReportList(this, wxID_ANY, "Widgets.", "Widgets.");
  list->Bind(wxEVT_LIST_ITEM_ACTIVATED,
             [&win](wxListEvent& e) { ListingScreens::of(win).activate_widget(e.GetIndex()); });
  row->Add(list, 1, kRowFlags, 5);
  close = new wxButton(this, wxID_ANY, "Close.");
  close->Bind(wxEVT_BUTTON, [&win](wxCommandEvent&) { ListingScreens::of(win).closewidgets(); });
  row->Add(close, 1, kRowFlags, 5);
  add_keys(win);
}

void WidgetsScreen::add_keys(MainWindow& win) {
  ui::KeyTable keys("widgets");
  keys.add(wxACCEL_NORMAL, WXK_ESCAPE, "close",
           [&win](wxCommandEvent&) { ListingScreens::of(win).closewidgets(); });
  keys.add(wxACCEL_CTRL, 104, "hide", [&win](wxCommandEvent&) { win.makemin(); });
  keys.add(wxACCEL_NORMAL, WXK_F1, "help", [&win](wxCommandEvent&) { win.speakhelp(); });
  accel_tbl = keys.install(&win);
}
