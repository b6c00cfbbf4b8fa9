/*
 * Creates an empty list that sends an activated row's index to WikiScreens::reditors; revisionsp
 * adds the rows and matching ids.
 */
#include "wiki/screens/wiki_revisions_screen.h"

#include "core/main_window.h"
#include "core/ui/report_list.h"
#include "wiki/wiki_screens.h"

WikiRevisionsScreen::WikiRevisionsScreen(MainWindow& win) : Screen(&win, wxWANTS_CHARS) {
  help = kPlainKeysHelp;
  revisions = add_list(labelled_row("Revisions."), "Revisions.",
                       [&win](long i) { WikiScreens::of(win).reditors(i); });
  revisions->SetColumnTitle("revisions.");  // the program's own heading, lower case
}
