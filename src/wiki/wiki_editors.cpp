// The editors of a wiki page: who may edit it besides the moderators.
#include "compose/screens/ask.h"
#include "core/g.h"
#include "core/main_window.h"
#include "core/output.h"
#include "core/ui/discard.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "errors/error_log.h"
#include "reddit/api.h"
#include "wiki/screens/wiki_editors_screen.h"
#include "wiki/wiki_screens.h"

// Opens the editors list for cur_page. The revisions list uses the same ewpanel and editors
// members, so whichever of the two was open is discarded first. The rows are filled in before the
// screen is shown and focused.
void WikiScreens::editorsw() {
  MainWindow* w = &window();
  if (!cur_page) return;
  if (pagespanel) pagespanel->Hide();
  discard_screen(ewpanel);
  auto* screen = new WikiEditorsScreen(*w);
  ewpanel = screen;
  editors = screen->editors;
  refresh_weditors();
  w->showpanel(screen);
  editors->SetFocus();
}

// Rebuilds the whole list from the page's current settings and puts the selection back on the
// first row. With two editors the rows are 0 and 1 for the names, 2 for "Add." and 3 for "Back.".
void WikiScreens::refresh_weditors() {
  if (!editors || !cur_page) return;
  editors->DeleteAllItems();
  try {
    for (const std::string& name :
         reddit::wiki_settings(client(), cur_page->subreddit(), cur_page->name()).editor_names())
      editors->Append(ui::wx(name));
  } catch (const std::exception& e) {
    // The error does not end the method: the command rows below are still added, so the list can
    // be left even when no names could be read.
    send_error2(e, "An error occurred while fetching the wiki.");
  }
  editors->Append("Add.");
  editors->Append("Back.");
  editors->SetCurrent(0);
}

// Runs the activated row: "Back." leaves, "Add." asks for a name, and other rows offer to remove
// the editor they name.
void WikiScreens::weditors(long row) {
  if (!editors || !cur_page || row < 0 || row >= editors->GetItemCount()) return;
  // The rows go by their text alone.
  const wxString text = editors->GetItemText(row);
  if (text == "Back.") {
    discard_screen(ewpanel);
    ewpanel = nullptr;
    editors = nullptr;
    back_to_page_list();
    return;
  }
  if (text == "Add.") {
    const wxString name = ask("Please enter the name of a redditor you wish to add.");
    // An empty answer ends here, before a request is made.
    if (name.empty()) return;
    try {
      reddit::wiki_allow_editor(client(), cur_page->subreddit(), cur_page->name(), ui::utf8(name),
                                true);
      // Read again before the message appears, so the list behind the box already reflects the
      // change.
      refresh_weditors();
      show_dialog("I have successfully added the entered redditor as an editor of this wiki page!",
                  "Awesome", wxOK | wxICON_INFORMATION);
    } catch (const std::exception& e) {
      send_error2(e, "An error cropped up while adding an editor.");
    }
    return;
  }
  if (show_dialog("Are you sure you wish to remove " + text + " as an editor of this page?",
                  "Question.", wxYES_NO | wxICON_QUESTION) != wxYES)
    return;
  try {
    // The name comes from the row's text, copied before refresh_weditors deletes the rows. The
    // last argument makes the difference between adding, true, and removing, false.
    reddit::wiki_allow_editor(client(), cur_page->subreddit(), cur_page->name(), ui::utf8(text),
                              false);
    refresh_weditors();
    show_dialog("I have successfully removed the selected redditor as an editor of this wiki page!",
                "Awesome", wxOK | wxICON_INFORMATION);
  } catch (const std::exception& e) {
    send_error2(e, "An error cropped up while removing an editor.");
  }
}
