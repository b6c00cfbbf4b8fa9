// What the user may do to a post from the post list's menu: editing the user's own post, its
// inbox replies and an award (the checks and requests the comment menu's rows share are
// ItemModeration's).
#include <wx/msgdlg.h>

#include "compose/ask_until_sent.h"
#include "compose/screens/ask.h"
#include "core/g.h"
#include "core/main_window.h"
#include "core/output.h"
#include "core/ui/utf8.h"
#include "moderation/item_actions.h"
#include "post/post_screens.h"
#include "reddit/api.h"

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

void PostScreens::edit_post() {
  const std::optional<reddit::Thing> target = menu_post();
  if (!target || !g.reddit || !ItemModeration::of(window()).may_edit(*target, kCantEdit)) return;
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

void PostScreens::enable_inbox() {
  if (auto target = menu_post()) ItemModeration::of(window()).inbox_replies(*target, true, kInboxFailed);
}

void PostScreens::disable_inbox() {
  if (auto target = menu_post()) ItemModeration::of(window()).inbox_replies(*target, false, kInboxFailed);
}

void PostScreens::award_post() {
  if (auto target = menu_post()) ItemModeration::of(window()).give_award(*target, "Are you sure you wish to award this post?");
}

