/*
 * One dialog with two text fields serves both for making a removal reason and for changing one;
 * the derived class only fills the fields beforehand. The openers show it, copy the text out
 * through entered, and talk to Reddit after it has closed. An empty answer means nothing is to be
 * sent, whichever way the dialog was left. newreason then returns none, while update_reason hands
 * back the record it was given.
 */
#include "moderation/screens/reason_dialogs.h"

#include <wx/textctrl.h>

#include "core/g.h"
#include "core/output.h"
#include "core/ui/dialog_pattern.h"
#include "core/ui/utf8.h"
#include "errors/error_log.h"
#include "reddit/api.h"

newreason_dlg::newreason_dlg(const wxString& title, const wxString& message)
    : wxDialog(nullptr, wxID_ANY, wxEmptyString) {
  t1 = ui::entry_field(this, "Title", title);
  t2 = ui::entry_field(this, "MEssage", message);
  ui::stack(this, {t1, t2, ui::button(this, "Save.", [this] { end1(); }),
                   ui::button(this, "Cancel.", [this] { end2(); })});
  t1->SetFocus();
  // Taking the focus selects the field's text and puts the caret after it.
  t1->SetInsertionPoint(0);
  ui::escape_runs(this, [this] { end2(); });
}

void newreason_dlg::end1() {
  if (t1->GetValue().empty()) {
    show_dialog("Title is a required field.", "Oops.", wxOK | wxICON_INFORMATION);
    return;
  }
  if (t2->GetValue().empty()) {
    show_dialog("Message is a required field.", "Oops.", wxOK | wxICON_INFORMATION);
    return;
  }
  // Reached only with both fields filled, so a ReasonText from here never holds an empty string.
  t = ReasonText{ui::utf8(t1->GetValue()), ui::utf8(t2->GetValue())};
  endit();
}

void newreason_dlg::end2() {
  t.reset();
  endit();
}

void newreason_dlg::endit() {
  SetReturnCode(1);
  if (IsModal()) EndModal(1);
}

// The base class is built before the member `id`, so the title and message are read before the
// record is moved away.
removalupdate::removalupdate(reddit::Thing reason)
    : newreason_dlg(ui::wx(reason.str("title")), ui::wx(reason.str("message"))),
      id(std::move(reason)) {}

namespace {

// The dialog's answer; none after a cancel or the close box.
std::optional<ReasonText> entered(newreason_dlg& dialog) {
  if (dialog.ShowModal() == wxID_CANCEL) return std::nullopt;
  return dialog.GetValue();
}

}  // namespace

std::optional<reddit::Thing> newreason(const std::string& sr) {
  std::optional<ReasonText> text;
  {
    newreason_dlg dialog;
    text = entered(dialog);
  }
  if (!text || !g.reddit) return std::nullopt;
  try {
    return reddit::create_removal_reason(*g.reddit, sr, text->title, text->message);
  } catch (const std::exception& e) {
    send_error2(e, "An error cropped up while Adding the removal reason.");
    return std::nullopt;
  }
}

reddit::Thing update_reason(const std::string& sr, const reddit::Thing& reason) {
  std::optional<ReasonText> text;
  {
    removalupdate dialog(reason);
    text = entered(dialog);
  }
  // A cancel and a missing session end alike: the caller keeps its record unchanged.
  if (!text || !g.reddit) return reason;
  try {
    reddit::update_removal_reason(*g.reddit, sr, reason.str("id"), text->title, text->message);
  } catch (const std::exception& e) {
    send_error2(e, "An error cropped up while updating the removal reason.");
    return reason;
  }
  // The next edit starts from what Reddit now holds.
  nlohmann::json changed = reason.data();
  // Only these two fields are replaced in the copy, so the id and whatever else the record holds
  // carry over to the next edit.
  changed["title"] = text->title;
  changed["message"] = text->message;
  return reddit::Thing(std::move(changed));
}
