#include "wiki/screens/wiki_editors_screen.h"

#include <wx/sizer.h>

#include "core/main_window.h"
#include "core/ui/report_list.h"
#include "wiki/wiki_screens.h"

WikiEditorsScreen::WikiEditorsScreen(MainWindow& win) : Screen(&win, wxWANTS_CHARS) {
  help =
      "There are no special keystrokes for this screen, only the standard arrow keys and tab key.";
  wxSizer* row = labelled_row("Editors.");
  editors = new ui::ReportList(this, wxID_ANY, "Editors.", "Editors.");
  row->Add(editors, 1, kRowFlags, 5);
  editors->Bind(wxEVT_LIST_ITEM_ACTIVATED,
                [&win](wxListEvent& e) { WikiScreens::of(win).weditors(e.GetIndex()); });
}
