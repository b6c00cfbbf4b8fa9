/*
 * Provides a labelled, initially unfilled list whose rows, activation and Escape action are left
 * to its creator.
 */
#include "inbox/screens/people_list_screen.h"

#include <wx/sizer.h>

#include "core/main_window.h"
#include "core/ui/keys.h"
#include "core/ui/report_list.h"

PeopleListScreen::PeopleListScreen(MainWindow& win, const wxString& label,
                                   const wxString& help_text)
    : Screen(&win, wxWANTS_CHARS) {
  help = help_text;
  list = add_list(labelled_row(label), label);
}

void PeopleListScreen::add_keys(MainWindow& win, const char* screen, std::function<void()> escape) {
  // Only Escape is added here; the hide and help keys come with the table that keys() returns.
  ui::KeyTable k = keys(win, screen);
  k.add(wxACCEL_NORMAL, WXK_ESCAPE, "back",
        [escape = std::move(escape)](wxCommandEvent&) { escape(); });
  accel_tbl = k.install(&win);
}
