/*
 * Puts the given markdown into a multi-line field and forwards both buttons to WikiScreens, where
 * the saving and the way back are done.
 */
#include "wiki/screens/wiki_editor_screen.h"

#include "core/main_window.h"
#include "core/ui/accessible.h"
#include "wiki/wiki_screens.h"

WikiEditorScreen::WikiEditorScreen(MainWindow& win, const wxString& source)
    : Screen(&win, wxWANTS_CHARS) {
  help =
      "This is the wiki page editor. The page's markdown source is in the text field; tab to "
      "Save., which asks for a reason, or to Cancel.";
  wxSizer* row = labelled_row("Page Editor.");
  text = add_text(row, "Page Editor.", wxTE_MULTILINE, kTextSize, source);
  // The handlers hold a reference to the main window, which therefore has to outlive this screen.
  save = add_button(row, "Save.", [&win] { WikiScreens::of(win).savewiki(); });
  cancel = add_button(row, "Cancel.", [&win] { WikiScreens::of(win).goawaywiki(); });
}
