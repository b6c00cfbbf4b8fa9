#include "wiki/screens/wiki_pages_screen.h"

#include <wx/sizer.h>

#include "core/main_window.h"
#include "core/ui/report_list.h"
#include "wiki/wiki_screens.h"

WikiPagesScreen::WikiPagesScreen(MainWindow& win) : Screen(&win, wxWANTS_CHARS) {
  help =
      "There are no special keystrokes for this screen, only the standard arrow keys and tab key.";
  wxSizer* row = labelled_row("Pages.");
  pages = new ui::ReportList(this, wxID_ANY, "Pages.", "Pages.");
  row->Add(pages, 1, kRowFlags, 5);
  pages->Bind(wxEVT_LIST_ITEM_ACTIVATED,
              [&win](wxListEvent& e) { WikiScreens::of(win).swp(e.GetIndex()); });
}
