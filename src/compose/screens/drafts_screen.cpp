#include "compose/screens/drafts_screen.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "compose/compose_screens.h"
#include "core/main_window.h"
#include "core/ui/accessible.h"
#include "core/ui/report_list.h"

namespace {

constexpr const char* kHelp =
    "This is a list of your saved drafts. Use your arrow keys to navigate the list and press "
    "enter to open one of the drafts. Go to the end of the list to go back.";

const int kFlags = wxALIGN_LEFT | wxALL;

}  // namespace

DraftsScreen::DraftsScreen(MainWindow& win) : Screen(&win, wxWANTS_CHARS) {
  help = kHelp;
  SetBackgroundColour("white");
  auto* column = new wxBoxSizer(wxVERTICAL);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  column->Add(row, 0, 0, 0);
  SetSizer(column);
  row->Add(new wxStaticText(this, wxID_ANY, "Your Drafts."), 0, kFlags, 5);
  list = new ui::ReportList(this, wxID_ANY, "Drafts.", "Screen Selection.");
  list->Append("Back.");
  list->SetCurrent(0);
  list->Bind(wxEVT_LIST_ITEM_ACTIVATED,
             [&win](wxListEvent& e) { ComposeScreens::of(win).edit_draft(e.GetIndex()); });
  ui::set_accessible_name(list, "Drafts.");
  row->Add(list, 1, kFlags | wxEXPAND, 5);
}
