#include "wiki/screens/wiki_revision_screen.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include "core/ui/rendered_text.h"
#include "core/main_window.h"
#include "text/webhandler.h"
#include "wiki/wiki_screens.h"

WikiRevisionScreen::WikiRevisionScreen(MainWindow& win, const webhandler::parser& document)
    : Screen(&win, wxWANTS_CHARS) {
  help = "This is one revision of a wiki page. Tab reaches the Revert. and Close. buttons.";
  wxSizer* row = labelled_row("Revision.");
  text = new RenderedText(this, "Revision text.", document.text(RenderedText::shown_mode()));
  text->SetMinSize(wxSize(700, 700));
  row->Add(text, 1, kRowFlags, 5);
  revert = new wxButton(this, wxID_ANY, "Revert.");
  row->Add(revert, 1, kRowFlags, 5);
  revert->Bind(wxEVT_BUTTON, [&win](wxCommandEvent&) { WikiScreens::of(win).revert(); });
  close = new wxButton(this, wxID_ANY, "Close.");
  row->Add(close, 1, kRowFlags, 5);
  close->Bind(wxEVT_BUTTON, [&win](wxCommandEvent&) { WikiScreens::of(win).closerevert(); });
}
