/*
 * Asks whom to ban, why and for how long, then sends the ban. The dialog stores its answer in an
 * optional that is filled by "Go." and emptied by "Cancel.", and the opener copies it out before
 * the dialog is destroyed. Only then is the request made and its outcome told.
 */
#include "moderation/screens/ban_dialog.h"

#include <wx/textctrl.h>

#include "core/g.h"
#include "core/output.h"
#include "core/ui/dialog_pattern.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "errors/error_log.h"
#include "moderation/logic/mod_choices.h"
#include "reddit/mod_actions.h"

banscreen::banscreen(const std::string& author) : wxDialog(nullptr, wxID_ANY, wxEmptyString) {
  t1 = ui::entry_field(this, "Person to ban.", ui::wx(author));
  t2 = ui::entry_field(this, "Reason for ban.");
  idlist = new ui::ReportList(this, wxID_ANY, "Ban duration.", "Ban duration.");
  // Rows are added in the order of ban_durations(), because end1() uses the focused row's number
  // as an index into the same list.
  for (const std::string& row : moderation::ban_durations()) idlist->Append(ui::wx(row));
  idlist->SetCurrent(0);
  ui::stack(this, {t1, t2, idlist, ui::button(this, "Go.", [this] { end1(); }),
                   ui::button(this, "Cancel.", [this] { end2(); })});
  t1->SetFocus();
  // Taking the focus selects the field's text and puts the caret after it.
  t1->SetInsertionPoint(0);
  ui::escape_runs(this, [this] { end2(); });
}

void banscreen::end1() {
  // Returning before endit() keeps the dialog open with what was typed.
  if (t1->IsEmpty()) {
    show_dialog("User to ban is a require field.", "Oops.", wxOK | wxICON_INFORMATION);
    return;
  }
  const long row = idlist->GetFocusedItem();
  const auto& rows = moderation::ban_durations();
  // The list always has a current row; "permanent" stands in when the focus went astray.
  const std::string& duration =
      rows[row >= 0 && row < static_cast<long>(rows.size()) ? static_cast<size_t>(row) : 0];
  // The answer must be stored before endit(), as the opener reads it as soon as ShowModal()
  // returns.
  t = Ban{ui::utf8(t1->GetValue()), ui::utf8(t2->GetValue()), duration};
  endit();
}

void banscreen::end2() {
  // "Go." and "Cancel." end with the same code, so the empty optional is what tells the opener
  // that nobody is to be banned.
  t.reset();
  endit();
}

void banscreen::endit() {
  SetReturnCode(1);
  // EndModal() is valid only while the dialog runs modally; otherwise just the return code is set.
  if (IsModal()) EndModal(1);
}

bool banauthor(const std::string& e, const std::string& sub) {
  std::optional<Ban> ban;
  {
    banscreen dialog(e);
    if (dialog.ShowModal() == wxID_CANCEL) return false;
    // GetValue() returns a reference into the dialog, so the answer is copied before this block
    // ends and destroys it.
    ban = dialog.GetValue();
  }
  if (!ban || !g.reddit) return false;
  try {
    // The duration travels as its row text until here, where ban_days() turns it into the form the
    // request takes.
    reddit::ban(*g.reddit, sub, ban->person, ban->reason, moderation::ban_days(ban->duration));
    show_dialog(ui::wx("The selected person, " + ban->person + " has been banned!"), "Great!",
                wxOK | wxICON_INFORMATION);
    return true;
  } catch (const std::exception& err) {
    send_error2(err, "An error cropped up while banning.");
    return false;
  }
}
