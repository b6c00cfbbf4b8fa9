#include "inbox/screens/people_list_screen.h"

#include <wx/sizer.h>

#include "core/main_window.h"
#include "core/ui/keys.h"
#include "core/ui/report_list.h"

PeopleListScreen::PeopleListScreen(MainWindow& win, const wxString& label,
                                   const wxString& help_text)
    : Screen(&win, wxWANTS_CHARS) {
  help = help_text;
  wxSizer* row = labelled_row(label);
  list = new ui::ReportList(this, wxID_ANY, label, label);
  row->Add(list, 1, kRowFlags, 5);
}

void PeopleListScreen::add_keys(MainWindow& win, const char* screen, std::function<void()> escape) {
  MainWindow* w = &win;
  ui::KeyTable keys(screen);
  keys.add(wxACCEL_NORMAL, WXK_ESCAPE, "back",
           [escape = std::move(escape)](wxCommandEvent&) { escape(); });
  keys.add(wxACCEL_CTRL, 104, "hide", [w](wxCommandEvent&) { w->makemin(); });
  keys.add(wxACCEL_NORMAL, WXK_F1, "help", [w](wxCommandEvent&) { w->speakhelp(); });
  accel_tbl = keys.install(w);
}
