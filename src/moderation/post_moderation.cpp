/*
 * Carries out a moderator's menu choice on a post or comment. Removing, banning, noting and
 * setting a suggested sort each open their own dialog, while every other action falls through to a
 * mark that is switched on or off with one request. The client in the shared g.reddit is tested
 * before each request made here, so without one a mark does nothing and a note's context is built
 * from the item alone.
 */
#include "moderation/post_moderation.h"

#include <wx/menu.h>

#include "core/g.h"
#include "core/main_window.h"
#include "core/output.h"
#include "core/ui/keys.h"
#include "core/ui/popup_menu.h"
#include "core/ui/utf8.h"
#include "errors/error_log.h"
#include "moderation/screens/ban_dialog.h"
#include "moderation/screens/list_dialog.h"
#include "moderation/screens/note_dialog.h"
#include "moderation/screens/remove_dialog.h"
#include "reddit/api.h"
#include "reddit/mod_actions.h"

namespace {

using moderation::ModAction;

// The note's context: a comment is about its own author or its post's.
NoteContext note_context(const reddit::Thing& item) {
  // The item stands in for its own post until a lookup finds better, so a post, a missing client
  // or an empty answer all leave the same record in both places.
  reddit::Thing post = item;
  // "t1" is Reddit's kind for a comment; its link_id is the full name of the post it hangs under,
  // which is what the lookup needs.
  if (item.kind() == "t1" && g.reddit) {
    std::vector<reddit::Thing> found = reddit::info(*g.reddit, {item.str("link_id")});
    if (!found.empty()) post = found.front();
  }
  return {item, post, item.str("subreddit")};
}

// Sends one mark; a failure is told, never confirmed.
void mark(ModAction action, const reddit::Thing& item) {
  if (!g.reddit) return;
  reddit::Client& client = *g.reddit;
  try {
    // Opposite actions share a branch, and the comparison gives the direction: mark_nsfw sends
    // true, mark_sfw sends false through the same call.
    switch (action) {
      case ModAction::distinguish:
      case ModAction::undistinguish:
        reddit::distinguish(client, item.fullname(), action == ModAction::distinguish);
        break;
      case ModAction::mark_sfw:
      case ModAction::mark_nsfw:
        reddit::mark_nsfw(client, item.fullname(), action == ModAction::mark_nsfw);
        break;
      case ModAction::unspoiler:
      case ModAction::spoiler:
        reddit::mark_spoiler(client, item.fullname(), action == ModAction::spoiler);
        break;
      case ModAction::not_original:
      case ModAction::original:
        reddit::set_original_content(client, reddit::Post(item), action == ModAction::original);
        break;
      // An action that is not a mark leaves here, before the confirmation, so nothing is announced
      // that was not sent.
      default:
        return;
    }
    show_dialog(ui::wx(std::string(moderation::mark_confirmation(action))), "All done.",
                wxOK | wxICON_INFORMATION);
  } catch (const std::exception& e) {
    send_error2(e, "An error cropped up while marking the post.");
  }
}

}  // namespace

void PostModeration::modcon(ModAction action, const reddit::Thing& item) {
  switch (action) {
    case ModAction::remove:
      removedialog(item);
      return;
    case ModAction::ban:
      // A deleted author leaves the person to be typed in.
      banauthor(moderation::author_of(item).value_or(""), item.str("subreddit"));
      return;
    case ModAction::note:
      modnote(note_context(item));
      return;
    case ModAction::suggest_sort:
      sort_mode(item);
      return;
    // New marks need no case here, only one in mark(); an action with a dialog needs its own case
    // above.
    default:
      mark(action, item);
  }
}
