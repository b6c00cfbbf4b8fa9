#include "listings/screens/progress_screen.h"

#include <wx/gauge.h>
#include <wx/sizer.h>

#include "core/main_window.h"
#include "core/ui/accessible.h"

namespace {

constexpr const char* kHelp =
    "This is a confirmation screen. Use your tab key and enter key to navigate it.";

}  // namespace

// No keys of its own: the default ones, Ctrl+H and F1; Escape does nothing while it runs.
ProgressScreen::ProgressScreen(MainWindow& win) : Screen(&win, wxWANTS_CHARS) {
  help = kHelp;
  wxSizer* row = labelled_row("Progress.");
  gauge = new wxGauge(this, wxID_ANY, 100);
  ui::set_accessible_name(gauge, "Progress.");
  row->Add(gauge, 1, kRowFlags, 5);
}
