/*
 * A removal runs in three stages: the subreddit's reasons are fetched, the dialog collects the
 * choices into `t`, and the requests go out after it has closed. If the reasons can't be fetched,
 * the dialog isn't shown and nothing is removed. Leaving by "Cancel.", Escape or the close box
 * sends nothing either.
 */
#include "moderation/screens/remove_dialog.h"

#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include "core/g.h"
#include "core/output.h"
#include "core/ui/accessible.h"
#include "core/ui/dialog_pattern.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "errors/error_log.h"
#include "reddit/mod_actions.h"
#include "reddit/moderation.h"

removeit::removeit(std::vector<reddit::Thing> reasons)
    : wxDialog(nullptr, wxID_ANY, wxEmptyString), ids(std::move(reasons)) {
  t1 = ui::entry_field(this, "Removal note for other moderators.");
  mod = new wxCheckBox(this, wxID_ANY, "Mark as spam");
  ui::set_accessible_name(mod, "mark as spam");
  idlist = new ui::ReportList(this, wxID_ANY, "Removal reasons.", "Removal Reasons.");
  for (const reddit::Thing& reason : ids) idlist->Append(ui::wx(reason.str("title")));
  // A subreddit without reasons leaves the list empty, so there is no row to make current.
  if (!ids.empty()) idlist->SetCurrent(0);
  ui::stack(this, {t1, mod, idlist, ui::button(this, "Go.", [this] { end1(); }),
                   ui::button(this, "Cancel.", [this] { end2(); })});
  t1->SetFocus();
  // Taking the focus selects the field's text and puts the caret after it.
  t1->SetInsertionPoint(0);
  ui::escape_runs(this, [this] { end2(); });
}

// Rows follow the order of `ids`. With three reasons, row 2 gives the last one and row -1 gives
// the first; with none, the reason stays empty whatever the row.
void removeit::end1() {
  Removal entered{ui::utf8(t1->GetValue()), mod->GetValue(), std::nullopt};
  const long row = idlist->GetFocusedItem();
  if (!ids.empty()) {
    // Reddit's list always has a current row; the first stands in when the focus went astray.
    entered.reason =
        ids[row >= 0 && row < static_cast<long>(ids.size()) ? static_cast<size_t>(row) : 0];
  }
  t = std::move(entered);
  endit();
}

// The code is 1 here too, so removedialog recognises this ending by the empty `t`.
void removeit::end2() {
  t.reset();
  endit();
}

void removeit::endit() {
  SetReturnCode(1);
  if (IsModal()) EndModal(1);
}

bool removedialog(const reddit::Thing& item) {
  if (!g.reddit) return false;
  std::vector<reddit::Thing> reasons;
  try {
    reasons = reddit::removal_reasons(*g.reddit, item.str("subreddit"));
  } catch (const std::exception& e) {
    send_error2(e, "An error cropped up while removing.");
    return false;
  }
  std::optional<Removal> removal;
  {
    removeit dialog(std::move(reasons));
    if (dialog.ShowModal() == wxID_CANCEL) return false;
    removal = dialog.GetValue();
  }
  if (!removal) return false;
  try {
    // The removal itself comes first and carries only the spam mark; the note and the reason
    // follow in a request of their own.
    reddit::remove(*g.reddit, item.fullname(), removal->spam);
    std::optional<std::string> reason_id;
    if (removal->reason) reason_id = removal->reason->str("id");
    // Either one is enough for the second request: a reason goes out with an empty note, and a
    // note without a reason. With neither, the removal stands alone.
    if (!removal->note.empty() || reason_id)
      reddit::add_removal_reason(*g.reddit, item.fullname(), removal->note, reason_id);
    show_dialog("That has been removed successfully.", "That showed them!",
                wxOK | wxICON_INFORMATION);
    return true;
  } catch (const std::exception& e) {
    send_error2(e, "An error cropped up while removing.");
    return false;
  }
}
