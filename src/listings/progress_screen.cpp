#include "listings/progress_screen.h"

#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/mywin.h"
#include "core/ui/accessible.h"

namespace {

constexpr const char* kHelp =
    "This is a confirmation screen. Use your tab key and enter key to navigate it.";

const int kFlags = wxEXPAND | wxALIGN_LEFT | wxALL;

}  // namespace

// No keys of its own: the default ones, Ctrl+H and F1; Escape does nothing while it runs.
ProgressScreen::ProgressScreen(Mywin& win) : Screen(&win, wxWANTS_CHARS) {
  help = kHelp;
  SetBackgroundColour("white");
  auto* column = new wxBoxSizer(wxVERTICAL);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  column->Add(row, 0, 0, 0);
  SetSizer(column);
  row->Add(new wxStaticText(this, wxID_ANY, "Progress."), 0, kFlags, 5);
  gauge = new wxGauge(this, wxID_ANY, 100);
  ui::set_accessible_name(gauge, "Progress.");
  row->Add(gauge, 1, kFlags, 5);
}
