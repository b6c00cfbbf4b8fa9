#include "wiki/screens/wiki_revisions_screen.h"

#include <wx/sizer.h>

#include "core/main_window.h"
#include "core/ui/report_list.h"
#include "wiki/wiki_screens.h"

WikiRevisionsScreen::WikiRevisionsScreen(MainWindow& win) : Screen(&win, wxWANTS_CHARS) {
  help =
      "There are no special keystrokes for this screen, only the standard arrow keys and tab key.";
  wxSizer* row = labelled_row("Revisions.");
  revisions = new ui::ReportList(this, wxID_ANY, "revisions.", "Revisions.");
  row->Add(revisions, 1, kRowFlags, 5);
  revisions->Bind(wxEVT_LIST_ITEM_ACTIVATED,
                  [&win](wxListEvent& e) { WikiScreens::of(win).reditors(e.GetIndex()); });
}
