/*
 * Creates an empty list whose activated row index goes to WikiScreens::weditors; refresh_weditors
 * fills the rows afterwards.
 */
#include "wiki/screens/wiki_editors_screen.h"

#include "core/main_window.h"
#include "core/ui/report_list.h"
#include "wiki/wiki_screens.h"

WikiEditorsScreen::WikiEditorsScreen(MainWindow& win) : Screen(&win, wxWANTS_CHARS) {
  help = kPlainKeysHelp;
  editors = add_list(labelled_row("Editors."), "Editors.",
                     [&win](long i) { WikiScreens::of(win).weditors(i); });
}
