/*
 * Builds the list screen for redditors and passes both opening a row, by its index, and escape on
 * to the window's ProfileScreens. The constructor adds no rows itself.
 */
#include "inbox/screens/redditors_screen.h"

#include "core/main_window.h"
#include "core/ui/keys.h"
#include "core/ui/report_list.h"
#include "inbox/profile_screens.h"

namespace {

constexpr const char* kHelp =
    "this is a list of redditors. Press enter on a redditor to open their profile. Press escape "
    "to go back.";

}  // namespace

RedditorsScreen::RedditorsScreen(MainWindow& win) : Screen(&win, wxWANTS_CHARS) {
  help = kHelp;
  // The handler keeps a reference to the window, so the window must outlive this list.
  list = add_list(labelled_row("Redditors."), "Redditors.",
                  [&win](long i) { ProfileScreens::of(win).view_user2(i); });
  ui::KeyTable k = keys(win, "redditors");
  k.add(wxACCEL_NORMAL, WXK_ESCAPE, "back",
        [&win](wxCommandEvent&) { ProfileScreens::of(win).close_users(); });
  accel_tbl = k.install(&win);
}
