/*
 * Fills a list with listings::kLookupRows and hands the index of an activated row to run_rlist,
 * while Escape calls the window's gohome.
 */
#include "listings/screens/lookup_menu_screen.h"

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
  const wxString name = "Subreddit lookup options.";
  list = add_list(labelled_row(name), name,
                  [&win](long i) { SubredditScreens::of(win).run_rlist(i); });
  // The index is all that run_rlist receives, so reordering these rows changes what each one does
  // unless run_rlist changes with them.
  for (const char* row : listings::kLookupRows) list->Append(row);
  list->SetCurrent(0);
  ui::KeyTable k = keys(win, "subreddit lookup");
  k.add(wxACCEL_NORMAL, WXK_ESCAPE, "back", [&win](wxCommandEvent&) { win.gohome(); });
  accel_tbl = k.install(&win);
}
