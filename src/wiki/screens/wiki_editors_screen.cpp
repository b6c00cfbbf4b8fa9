#include "wiki/screens/wiki_editors_screen.h"

#include <wx/sizer.h>

#include "app/mywin.h"
#include "core/ui/report_list.h"

WikiEditorsScreen::WikiEditorsScreen(Mywin& win) : Screen(&win, wxWANTS_CHARS) {
  help =
      "There are no special keystrokes for this screen, only the standard arrow keys and tab key.";
  wxSizer* row = labelled_row("Editors.");
  editors = new ui::ReportList(this, wxID_ANY, "Editors.", "Editors.");
  row->Add(editors, 1, kRowFlags, 5);
  editors->Bind(wxEVT_LIST_ITEM_ACTIVATED, [&win](wxListEvent& e) { win.weditors(e.GetIndex()); });
}
