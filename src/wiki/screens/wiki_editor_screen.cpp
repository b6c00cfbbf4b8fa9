#include "wiki/screens/wiki_editor_screen.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "core/main_window.h"
#include "core/ui/accessible.h"
#include "wiki/wiki_screens.h"

WikiEditorScreen::WikiEditorScreen(MainWindow& win, const wxString& source)
    : Screen(&win, wxWANTS_CHARS) {
  help =
      "This is the wiki page editor. The page's markdown source is in the text field; tab to "
      "Save., which asks for a reason, or to Cancel.";
  wxSizer* row = labelled_row("Page Editor.");
  text =
      new wxTextCtrl(this, wxID_ANY, source, wxDefaultPosition, wxSize(700, 700), wxTE_MULTILINE);
  ui::set_accessible_name(text, "Page Editor.");
  row->Add(text, 1, kRowFlags, 5);
  save = new wxButton(this, wxID_ANY, "Save.");
  row->Add(save, 1, kRowFlags, 5);
  save->Bind(wxEVT_BUTTON, [&win](wxCommandEvent&) { WikiScreens::of(win).savewiki(); });
  cancel = new wxButton(this, wxID_ANY, "Cancel.");
  row->Add(cancel, 1, kRowFlags, 5);
  cancel->Bind(wxEVT_BUTTON, [&win](wxCommandEvent&) { WikiScreens::of(win).goawaywiki(); });
}
