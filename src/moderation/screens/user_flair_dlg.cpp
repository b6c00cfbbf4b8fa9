/*
 * The dialog pairs two lists with two vectors: subreddit rows index `reddits`, flair rows index
 * `s`. Selecting a subreddit refetches its templates, and assigning sends the template in the
 * focused flair row. The request is made from inside the dialog, so the opener has no result to
 * collect and ignores the return code.
 */
#include "moderation/screens/user_flair_dlg.h"

#include <wx/button.h>

#include "core/g.h"
#include "core/output.h"
#include "core/ui/dialog_pattern.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "errors/error_log.h"
#include "reddit/mod_actions.h"
#include "reddit/moderation.h"

userflair_dlg::userflair_dlg(std::vector<std::string> subs, long which, std::string user)
    : wxDialog(nullptr, wxID_ANY, "User Flair", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE, "user flair"),
      reddits(std::move(subs)),
      redditor(std::move(user)) {
  bmenu = new ui::ReportList(this, wxID_ANY, "Reddits.", "Subreddits.");
  for (const std::string& name : reddits) bmenu->Append(ui::wx(name));
  // An unusable `which` leaves no subreddit current, and the fill below then leaves the flairs
  // empty as well.
  if (which >= 0 && which < bmenu->GetItemCount()) bmenu->SetCurrent(which);
  // Bound after the preselection, which fills the templates below on its own.
  bmenu->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) { fillflairs(event.GetIndex()); });
  flairs = new ui::ReportList(this, wxID_ANY, "Flairs.", "Flairs.");
  // Needs `flairs` to exist already, since filling starts by clearing that list.
  fillflairs(which);
  wxButton* assign_button = ui::button(this, "Assign.", [this] { assign(); });
  wxButton* cancel_button = ui::button(this, "Cancel.", [this] { cancel(); });
  ui::stack(this, {bmenu, flairs, assign_button, cancel_button});
  ui::escape_runs(this, [this] { cancel(); });
  bmenu->SetFocus();
}

// The rows and `s` are emptied together before anything can fail. Otherwise a failed fetch would
// leave the previous subreddit's templates on offer under the new one.
void userflair_dlg::fillflairs(long row) {
  flairs->DeleteAllItems();
  s.clear();
  if (row < 0 || row >= static_cast<long>(reddits.size()) || !g.reddit) return;
  try {
    s = reddit::user_flair_templates(*g.reddit, reddits[static_cast<size_t>(row)]);
  } catch (const std::exception& e) {
    // The subreddit may keep its flairs from the user (one the user does not moderate): the
    // others stay on offer.
    send_error2(e, "I could not fetch the user flairs of this subreddit.");
    return;
  }
  for (const reddit::FlairTemplate& flair : s) flairs->Append(ui::wx(flair.text()));
  // Gives "Assign." a row to work with straight after a fetch; without templates it answers that
  // no flair is selected.
  if (!s.empty()) flairs->SetCurrent(0);
}

void userflair_dlg::assign() {
  const long flair = flairs->GetFocusedItem();
  // The focused row is checked against `s` before it is used as an index: with three templates,
  // rows 0 to 2 pass, while -1 and 3 are refused.
  if (flair < 0 || flair >= static_cast<long>(s.size())) {
    show_dialog("A flair has not been selected.", "Oops.", wxOK | wxICON_INFORMATION);
    return;
  }
  const long sub = bmenu->GetFocusedItem();
  if (sub < 0 || sub >= static_cast<long>(reddits.size())) {
    show_dialog("A subreddit has not been selected.", "Oops.", wxOK | wxICON_INFORMATION);
    return;
  }
  if (!g.reddit) return;
  try {
    const reddit::FlairTemplate& chosen = s[static_cast<size_t>(flair)];
    reddit::select_user_flair(*g.reddit, reddits[static_cast<size_t>(sub)], redditor,
                              chosen.text(), chosen.flair_template_id());
    show_dialog("Flair assigned!", "Great!", wxOK | wxICON_INFORMATION);
    // Reached only when the request didn't throw, so a failed assignment keeps the dialog open for
    // another choice.
    finish();
  } catch (const std::exception& e) {
    send_error2(e, "I could not set this flair.");
  }
}

// Ends exactly as a successful assignment does; there is no answer to clear.
void userflair_dlg::cancel() { finish(); }

void userflair_dlg::finish() {
  SetReturnCode(1);
  if (IsModal()) EndModal(1);
}

void userflair(const std::vector<std::string>& reddits, long which, const std::string& redditor) {
  // Stops here because a dialog without subreddits could never get past the checks in assign.
  if (reddits.empty()) {
    show_dialog("You have no subreddits that you are a mod of.", "Uh oh!",
                wxOK | wxICON_INFORMATION);
    return;
  }
  userflair_dlg dialog(reddits, which, redditor);
  dialog.ShowModal();
}
