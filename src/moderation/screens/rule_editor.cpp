/*
 * The editor works on its own copy of a rule, and that copy, `rule`, is also the answer. Creating
 * fills it, updating changes it, and deleting or cancelling empties it before the dialog ends with
 * the code 1. Each request is made while the dialog is still open, so a failure is explained and
 * the moderator can try again with the text intact. make_rule turns the outcome into a rule or
 * none.
 */
#include "moderation/screens/rule_editor.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "core/g.h"
#include "core/output.h"
#include "core/ui/accessible.h"
#include "core/ui/dialog_pattern.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "errors/error_log.h"
#include "moderation/logic/list_edits.h"
#include "reddit/mod_lists.h"

namespace {

constexpr const char* kSaveFailed = "An error occurred while saving your rule.";

}  // namespace

rule_dlg::rule_dlg(std::optional<reddit::Rule> r, std::string sr, std::function<void()> removed)
    : wxDialog(nullptr, wxID_ANY, "Rule Editor.", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE, "Rule Editor."),
      rule(std::move(r)),
      sr_(std::move(sr)),
      removed_(std::move(removed)) {
  // Asks the member, since the parameter `r` has already been moved from.
  const bool listed = rule.has_value();
  subject = new wxTextCtrl(this, wxID_ANY, listed ? ui::wx(rule->short_name()) : wxString());
  subject->SetMaxLength(100);
  ui::set_accessible_name(subject, "Short Name.");
  body = new wxTextCtrl(this, wxID_ANY, listed ? ui::wx(rule->description()) : wxString(),
                        wxDefaultPosition, wxSize(700, 700), wxTE_MULTILINE);
  ui::set_accessible_name(body, "Rule Description.");
  bmenu = new ui::ReportList(this, wxID_ANY, "Rule Type.", "rule Type.");
  for (std::string_view kind : moderation::kRuleKinds) bmenu->Append(ui::wx(std::string(kind)));
  // A new rule starts on "all"; a listed one on its kind, when a row has it.
  const long row = listed ? moderation::rule_kind_row(*rule) : 0;
  // A negative row means that no row has the rule's kind, and then none is made current.
  if (row >= 0) bmenu->SetCurrent(row);

  // `second` stays null for a new rule, which has nothing to delete.
  wxWindow* first = nullptr;
  wxWindow* second = nullptr;
  if (listed) {
    first = ui::button(this, "Update.", [this] { update_rule(); });
    second = ui::button(this, "Delete.", [this] { remove(); });
  } else {
    first = ui::button(this, "Create.", [this] { create(); });
  }
  ui::stack(this, {subject, body, bmenu, first, second,
                   ui::button(this, "Cancel.", [this] { cancel(); })});
  // Escape leaves `rule` filled, unlike "Cancel.", so this code is what makes make_rule answer
  // none. Ending with 1 here would pass the unedited rule off as an updated one.
  ui::escape_runs(this, [this] {
    SetReturnCode(wxID_CANCEL);
    if (IsModal()) EndModal(wxID_CANCEL);
  });
  subject->SetFocus();
}

// An empty rule stands in when a new one is being made, as there is no earlier kind to go by.
std::string rule_dlg::kind() const {
  return moderation::rule_kind_to_send(bmenu->GetFocusedItem(), rule ? *rule : reddit::Rule());
}

void rule_dlg::end() {
  SetReturnCode(1);
  if (IsModal()) EndModal(1);
}

void rule_dlg::create() {
  if (!g.reddit) return;
  try {
    rule = reddit::add_rule(*g.reddit, sr_, ui::utf8(subject->GetValue()),
                            ui::utf8(body->GetValue()), kind());
    show_dialog("Rule Created!", "Great!", wxOK | wxICON_INFORMATION);
    end();
  } catch (const std::exception& e) {
    send_error2(e, kSaveFailed);
  }
}

void rule_dlg::update_rule() {
  if (!g.reddit || !rule) return;
  try {
    // The old short name tells Reddit which rule is meant, and the field's text is the new one:
    // renaming "Spam" to "No spam" sends both. `rule` must therefore keep the old name until the
    // answer is in.
    const reddit::Rule answered =
        reddit::update_rule(*g.reddit, sr_, rule->short_name(), ui::utf8(subject->GetValue()),
                            ui::utf8(body->GetValue()), kind(), rule->opt_str("violation_reason"));
    // Only fields present in the answer are taken over; the rest of the listed rule stays as it
    // was.
    for (const char* field : {"description", "short_name", "kind"})
      if (const nlohmann::json* value = answered.field(field)) rule->set(field, *value);
    show_dialog("Rule updated!", "Great!", wxOK | wxICON_INFORMATION);
    end();
  } catch (const std::exception& e) {
    send_error2(e, kSaveFailed);
  }
}

void rule_dlg::remove() {
  if (!g.reddit || !rule) return;
  try {
    reddit::remove_rule(*g.reddit, sr_, rule->short_name());
  } catch (const std::exception& e) {
    send_error2(e, "An error occurred while deleting your rule.");
    return;
  }
  // Runs outside the try, so an exception from the callback isn't reported as a failed deletion. A
  // failed request has already returned and never gets here.
  if (removed_) removed_();
  show_dialog("Rule Deleted.", "Great!", wxOK | wxICON_INFORMATION);
  rule.reset();
  end();
}

void rule_dlg::cancel() {
  rule.reset();
  end();
}

std::optional<reddit::Rule> make_rule(const std::string& sr,
                                      const std::optional<reddit::Rule>& rule,
                                      std::function<void()> removed) {
  rule_dlg dialog(rule, sr, std::move(removed));
  // Covers Escape and the close box, after which the dialog may still hold the rule it was opened
  // with.
  if (dialog.ShowModal() == wxID_CANCEL) return std::nullopt;
  return dialog.GetValue();
}
