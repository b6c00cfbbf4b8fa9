/*
 * Lays out the form for a new page in one row sizer and hands both button presses to WikiScreens,
 * which reads the three text fields itself.
 */
#include "wiki/screens/new_wiki_page_screen.h"

#include "core/main_window.h"
#include "core/ui/accessible.h"
#include "wiki/wiki_screens.h"

NewWikiPageScreen::NewWikiPageScreen(MainWindow& win) : Screen(&win, wxWANTS_CHARS) {
  help =
      "This is the new wiki page screen. Type the page title, the page body and an optional "
      "reason, then tab to Save. or Cancel.";
  wxSizer* row = labelled_row("Page Title.");
  const wxSize line(300, 300);
  // Tab follows the order in which controls are created, so the title comes first and the buttons
  // follow the last field.
  title = add_text(row, "Page Title.", 0, line);
  add_label(row, "Page Body.");
  body = add_text(row, "Page Editor.", wxTE_MULTILINE);
  // The label's spelling is the program's own.
  add_label(row, "Cretqaion reason, optional.");
  reason = add_text(row, "Page creation reason, optional.", 0, line);
  save = add_button(row, "Save.", [&win] { WikiScreens::of(win).savenewpage(); });
  cancel = add_button(row, "Cancel.", [&win] { WikiScreens::of(win).cancelnewpage(); });
}
