// The rows the post list's and the comment tree's menus share, on any post or comment: whether
// the user may edit it, its inbox replies, an award, and a report.
#include <wx/msgdlg.h>

#include "compose/ask_until_sent.h"
#include "compose/screens/award_dlg.h"
#include "core/g.h"
#include "core/main_window.h"
#include "core/output.h"
#include "errors/error_log.h"
#include "moderation/item_actions.h"
#include "reddit/api.h"
#include "reddit/error.h"

namespace {

constexpr long kInfo = wxOK | wxICON_INFORMATION;
constexpr const char* kCantEdit = "I can't edit this submission.";

}  // namespace

// There are two ways to refuse. Another user's item gets the plain notice, while a missing or
// "[deleted]" author is thrown into this method's own catch, so it is reported under `failure`
// just like an error from reading the item.
bool ItemModeration::may_edit(const reddit::Thing& item, const wxString& failure) {
  try {
    const std::string author = item.str("author");
    // A deleted account's item has no author to compare.
    if (author.empty() || author == "[deleted]")
      throw reddit::ApiError(reddit::ErrorKind::ClientException, "The item has no author.");
    if (author != window().signed_in_name()) {
      show_dialog(kCantEdit, "Uh oh.", kInfo);
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    send_error2(e, failure);
    return false;
  }
}

void ItemModeration::inbox_replies(const reddit::Thing& item, bool enabled, const wxString& failure) {
  if (!g.reddit || !item.valid()) return;
  try {
    reddit::send_replies(*g.reddit, item.fullname(), enabled);
  } catch (const std::exception& e) {
    send_error2(e, failure);
    // Leaving here keeps "All set." from following an error message.
    return;
  }
  show_dialog("All set.", "Okay!", kInfo);
}

void ItemModeration::give_award(const reddit::Thing& item, const wxString& question) {
  if (!g.reddit || !item.valid()) return;
  // Both the award choice and the confirmation come before the request, so backing out of either
  // one sends nothing.
  const std::optional<AwardChoice> choice = award_dlg();
  if (!choice) return;
  if (show_dialog(question, "Confirmation.", wxYES_NO) != wxYES) return;
  try {
    reddit::gild(*g.reddit, item.fullname(), choice->id, choice->anonymous, choice->message);
    show_dialog("Award given!", "Okay!", kInfo);
  } catch (const std::exception& e) {
    send_error2(e, "something went wrong. Isn't that helpful?");
  }
}

void ItemModeration::report_item() {
  // Held in a local so that the report stays with this item even if app_post.item changes while
  // the prompt is open.
  const reddit::Thing item = app_post.item;
  if (!g.reddit || !item.valid()) return;
  // Catches nothing itself: an exception from the request passes to ask_until_sent, which is given
  // the failure text for it.
  const auto send = [&](const std::string& reason) {
    reddit::report(*g.reddit, item.fullname(), reason);
  };
  // The typed text reaches `send` as the reason. A false result ends the method without the
  // closing thanks.
  if (!ask_until_sent("Please enter a summary of what you want to report about this item.",
                      wxEmptyString, false, send, "The report didn't go through!"))
    return;
  show_dialog("Your report has been submitted.", "Right oh.", kInfo);
}
