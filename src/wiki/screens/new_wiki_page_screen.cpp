#include "wiki/screens/new_wiki_page_screen.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/main_window.h"
#include "core/ui/accessible.h"
#include "wiki/wiki_screens.h"

NewWikiPageScreen::NewWikiPageScreen(MainWindow& win) : Screen(&win, wxWANTS_CHARS) {
  help =
      "This is the new wiki page screen. Type the page title, the page body and an optional "
      "reason, then tab to Save. or Cancel.";
  wxSizer* row = labelled_row("Page Title.");
  auto add_field = [&](const wxString& name, wxSize size, long style) {
    auto* field = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, size, style);
    ui::set_accessible_name(field, name);
    row->Add(field, 1, kRowFlags, 5);
    return field;
  };
  auto add_label = [&](const wxString& label) {
    row->Add(new wxStaticText(this, wxID_ANY, label), 0, kRowFlags, 5);
  };
  title = add_field("Page Title.", wxSize(300, 300), 0);
  add_label("Page Body.");
  body = add_field("Page Editor.", wxSize(700, 700), wxTE_MULTILINE);
  // The label's spelling is the program's own.
  add_label("Cretqaion reason, optional.");
  reason = add_field("Page creation reason, optional.", wxSize(300, 300), 0);
  save = new wxButton(this, wxID_ANY, "Save.");
  row->Add(save, 1, kRowFlags, 5);
  save->Bind(wxEVT_BUTTON, [&win](wxCommandEvent&) { WikiScreens::of(win).savenewpage(); });
  cancel = new wxButton(this, wxID_ANY, "Cancel.");
  row->Add(cancel, 1, kRowFlags, 5);
  cancel->Bind(wxEVT_BUTTON, [&win](wxCommandEvent&) { WikiScreens::of(win).cancelnewpage(); });
}
