/*
 * Creates an empty page list that reports an activated row to WikiScreens::swp; list_wiki appends
 * the rows.
 */
#include "wiki/screens/wiki_pages_screen.h"

#include "core/main_window.h"
#include "core/ui/report_list.h"
#include "wiki/wiki_screens.h"

WikiPagesScreen::WikiPagesScreen(MainWindow& win) : Screen(&win, wxWANTS_CHARS) {
  help = kPlainKeysHelp;
  pages =
      add_list(labelled_row("Pages."), "Pages.", [&win](long i) { WikiScreens::of(win).swp(i); });
}
