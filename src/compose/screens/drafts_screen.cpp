/*
 * Builds the drafts list with its closing row and hands the index of an activated row to
 * edit_draft() of the window's ComposeScreens. The drafts themselves are not added here.
 */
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

}  // namespace

DraftsScreen::DraftsScreen(MainWindow& win) : Screen(&win, wxWANTS_CHARS) {
  help = kHelp;
  wxSizer* r = row();
  // The label keeps its own height rather than the row's.
  r->Add(new wxStaticText(this, wxID_ANY, "Your Drafts."), 0, wxALIGN_LEFT | wxALL, 5);
  // The callback keeps win by reference, so the window must outlive this list.
  list = add_list(r, "Drafts.", [&win](long i) { ComposeScreens::of(win).edit_draft(i); });
  list->Append("Back.");
  list->SetCurrent(0);
}
