/*
 * Sends an existing post on to another subreddit the user subscribes to. The constructor loads the
 * subscriptions and the flairs of the first one, a change of row reloads the flairs through
 * fillflairs(), and post() reads the controls at the moment of sending. Rows are matched to
 * reddits and s by index alone, so a list and its vector must change together.
 */
#include "compose/screens/crosspost_dlg.h"

#include "compose/screens/flair_dialog.h"

#include <wx/button.h>
#include <wx/textctrl.h>

#include <stdexcept>

#include "core/g.h"
#include "core/output.h"
#include "core/ui/accessible.h"
#include "core/ui/dialog_pattern.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "errors/error_log.h"
#include "reddit/api.h"

namespace {

reddit::Client& client() {
  // In post() this exception becomes the error message; from the constructor and fillflairs() it
  // passes on to their caller.
  if (!g.reddit) throw std::logic_error("Nobody is signed in.");
  return *g.reddit;
}

void tell(const wxString& message, const wxString& title) {
  show_dialog(message, title, wxOK | wxICON_INFORMATION);
}

}  // namespace

crosspost_dlg::crosspost_dlg(reddit::Post source)
    : wxDialog(nullptr, wxID_ANY, "Crossposting.", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE, "Crossposting."),
      origin(std::move(source)) {
  reddits = compose::subreddit_choices(reddit::subscribed(client()));

  bmenu = new ui::ReportList(this, wxID_ANY, "Reddits.", "Subreddits.");
  for (const auto& [sub, name] : reddits) bmenu->Append(ui::wx(name));
  bmenu->SetCurrent(0);
  // Bound only now, so that selecting the first row fetches nothing twice.
  bmenu->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& e) { fillflairs(e.GetIndex()); });

  subject = new wxTextCtrl(this, wxID_ANY, ui::wx(origin.title()));
  ui::set_accessible_name(subject, "Subject.");

  flairs = new ui::ReportList(this, wxID_ANY, "Flairs.", "Flairs.");
  // Row 0 was selected before the handler was bound, so its flairs are loaded here. With no
  // subscriptions the range check in fillflairs() leaves the list empty.
  fillflairs(0);

  ui::stack(this, {bmenu, subject, flairs, ui::button(this, "Post.", [this] { post(); }),
                   ui::button(this, "Cancel.", [this] { cancel(); })});
  subject->SetFocus();

  // Escape is the dialog's own key, never a press of a button chosen by the toolkit.
  ui::escape_runs(this, [this] { cancel(); });
}

void crosspost_dlg::fillflairs(long row) {
  // Both are emptied before the request, so a failure cannot leave the previous subreddit's flairs
  // to be sent with the new one.
  flairs->DeleteAllItems();
  s.clear();
  if (row < 0 || row >= static_cast<long>(reddits.size())) return;
  // Not caught here: a failure leaves the list empty and goes to the crash reporter.
  s = show_link_flairs(flairs, client(), reddits[static_cast<size_t>(row)].second);
}

void crosspost_dlg::post() {
  if (reddits.empty()) {
    tell("You have no subscribed subreddits to post to.", "Aw, Snap!");
    return;
  }
  const long row = bmenu->GetFocusedItem();
  if (row < 0 || row >= static_cast<long>(reddits.size())) return;
  const reddit::Subreddit& target = reddits[static_cast<size_t>(row)].first;
  if (compose::same_subreddit(origin, target)) {
    tell(
        "The subreddit you are trying to crosspost to is actually the same as the one the post "
        "originates in.",
        "Aw, Snap!");
    return;
  }
  const std::string title = ui::utf8(subject->GetValue());
  const std::optional<std::string> flair = compose::chosen_flair(s, flairs->GetFocusedItem());
  try {
    reddit::crosspost(client(), origin, target.display_name(), title, flair);
  } catch (const std::exception& e) {
    send_error2(e, "Your post failed to be submitted!");
    return;
  }
  tell("Your post was submitted!", "Nice!");
  end();
}

void crosspost_dlg::cancel() { end(); }

void crosspost_dlg::end() {
  // The code is 1 after a post and after a cancel alike; crosspost() does not look at it.
  SetReturnCode(1);
  if (IsModal()) EndModal(1);
}

void crosspost(const reddit::Post& origin) {
  // The dialog lives on the stack and needs no Destroy().
  crosspost_dlg dialog(origin);
  dialog.ShowModal();
}
