/*
 * Builds a list and a button whose actions, like the Escape key, are passed to ListingScreens of
 * the same window, so the screen does no work of its own.
 */
#include "listings/screens/widgets_screen.h"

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
  list = add_list(row, "Widgets.", [&win](long i) { ListingScreens::of(win).activate_widget(i); });
  // The button and Escape below both end in closewidgets, so the two ways out cannot drift apart.
  close = add_button(row, "Close.", [&win] { ListingScreens::of(win).closewidgets(); });
  ui::KeyTable k = keys(win, "widgets");
  k.add(wxACCEL_NORMAL, WXK_ESCAPE, "close",
        [&win](wxCommandEvent&) { ListingScreens::of(win).closewidgets(); });
  accel_tbl = k.install(&win);
}
