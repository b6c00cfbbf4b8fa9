// What the user may do to a post from the post list's menu, and what those rows share with the
// comment menu's: editing the user's own text, inbox replies, awards and reports.
#include <wx/msgdlg.h>

#include "compose/ask_until_sent.h"
#include "compose/screens/ask.h"
#include "compose/screens/award_dlg.h"
#include "core/g.h"
#include "core/main_window.h"
#include "core/output.h"
#include "core/ui/utf8.h"
#include "errors/error_log.h"
#include "moderation/item_actions.h"
#include "post/post_screens.h"
#include "reddit/api.h"
#include "reddit/error.h"

namespace {

constexpr long kInfo = wxOK | wxICON_INFORMATION;
constexpr const char* kCantEdit = "I can't edit this submission.";
constexpr const char* kInboxFailed = "something went wrong. Isn't that helpful?";

}  // namespace

std::optional<reddit::Thing> PostScreens::menu_post() const {
  const long row = window().sevent;
  if (row < 0 || row >= static_cast<long>(g.subrc.size())) return std::nullopt;
  return g.subrc[static_cast<size_t>(row)];
}

bool PostScreens::may_edit(const reddit::Thing& item, const wxString& failure) {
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

void PostScreens::edit_post() {
  const std::optional<reddit::Thing> target = menu_post();
  if (!target || !g.reddit || !may_edit(*target, kCantEdit)) return;
  reddit::Thing fresh;
  const auto send = [&](const std::string& text) {
    fresh = reddit::edit(*g.reddit, target->fullname(), text);
  };
  if (!ask_until_sent("Please enter the edit for this post.", ui::wx(target->str("selftext")), true,
                      send, kCantEdit))
    return;
  // The list keeps the record Reddit answered with; its row keeps its text.
  const long row = window().sevent;
  if (fresh.valid() && fresh.fullname() == target->fullname() &&
      row < static_cast<long>(g.subrc.size()) &&
      g.subrc[static_cast<size_t>(row)].fullname() == target->fullname())
    g.subrc[static_cast<size_t>(row)] = reddit::Post(fresh);
  show_dialog("Body changed.", "Great!", kInfo);
}

void PostScreens::inbox_replies(const reddit::Thing& item, bool enabled, const wxString& failure) {
  if (!g.reddit || !item.valid()) return;
  try {
    reddit::send_replies(*g.reddit, item.fullname(), enabled);
  } catch (const std::exception& e) {
    send_error2(e, failure);
    return;
  }
  show_dialog("All set.", "Okay!", kInfo);
}

void PostScreens::enable_inbox() {
  if (auto target = menu_post()) inbox_replies(*target, true, kInboxFailed);
}

void PostScreens::disable_inbox() {
  if (auto target = menu_post()) inbox_replies(*target, false, kInboxFailed);
}

void PostScreens::give_award(const reddit::Thing& item, const wxString& question) {
  if (!g.reddit || !item.valid()) return;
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

void PostScreens::award_post() {
  if (auto target = menu_post()) give_award(*target, "Are you sure you wish to award this post?");
}

void PostScreens::report_item() {
  const reddit::Thing item = ItemModeration::of(window()).app_post.item;
  if (!g.reddit || !item.valid()) return;
  const auto send = [&](const std::string& reason) {
    reddit::report(*g.reddit, item.fullname(), reason);
  };
  if (!ask_until_sent("Please enter a summary of what you want to report about this item.",
                      wxEmptyString, false, send, "The report didn't go through!"))
    return;
  show_dialog("Your report has been submitted.", "Right oh.", kInfo);
}
