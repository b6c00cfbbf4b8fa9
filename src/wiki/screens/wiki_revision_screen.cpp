/*
 * Shows one revision's text above two buttons, whose work is done in WikiScreens.
 */
#include "wiki/screens/wiki_revision_screen.h"

#include <wx/sizer.h>

#include "core/main_window.h"
#include "core/ui/rendered_text.h"
#include "text/webhandler.h"
#include "wiki/wiki_screens.h"

WikiRevisionScreen::WikiRevisionScreen(MainWindow& win, const webhandler::parser& document)
    : Screen(&win, wxWANTS_CHARS) {
  help = "This is one revision of a wiki page. Tab reaches the Revert. and Close. buttons.";
  wxSizer* row = labelled_row("Revision.");
  // The document is only read here and no reference to it is kept; view_revision supplies the
  // document for the text's keys through window_document.
  text = new RenderedText(this, "Revision text.", document.text(RenderedText::shown_mode()));
  text->SetMinSize(kTextSize);
  row->Add(text, 1, kRowFlags, 5);
  revert = add_button(row, "Revert.", [&win] { WikiScreens::of(win).revert(); });
  close = add_button(row, "Close.", [&win] { WikiScreens::of(win).closerevert(); });
}
