/*
 * Sends a moderator's or author's action on one post or comment to Reddit and tells the outcome in
 * a box. Nothing is sent without a client in g.reddit. Each request runs inside a try block, so
 * its confirmation shows only once the request has returned, and an exception goes to send_error2
 * instead. The menu's actions take their target from app_post; four of the post marks share
 * toggle, which works out the new state from the item's own field. Removal and deletion both pass
 * through show_item_gone, and the menu's flair commands hand app_post.item to the versions that
 * take an item.
 */
#include "moderation/item_actions.h"

#include <functional>

#include "compose/screens/ask.h"
#include "core/g.h"
#include "core/main_window.h"
#include "core/output.h"
#include "core/ui/utf8.h"
#include "errors/error_log.h"
#include "moderation/logic/user_flair.h"
#include "moderation/screens/distinguish_dlg.h"
#include "moderation/screens/user_flair_dlg.h"
#include "reddit/api.h"
#include "reddit/mod_actions.h"

namespace {

constexpr long kInfo = wxOK | wxICON_INFORMATION;
// Accompanies any std::exception from the mark, lock and report requests, so it also shows when
// the cause is something other than a refused permission.
const char* const kNotModerator =
    "I can't edit this for some reason. Are you actually a moderator?";
const char* const kNotDeleted = "I couldn't delete the item.";

// "t1" is Reddit's type prefix for comments; whatever has another kind is treated as a post here.
bool is_comment(const reddit::Thing& item) { return item.kind() == "t1"; }

// One mark of `item` switched by its field as the menu read it: the request with the state it
// asks for, then the confirmation, or the failure explained.
void toggle(const reddit::Thing& item, const char* field,
            const std::function<void(reddit::Client&, bool set)>& send, const char* when_on,
            const char* when_off) {
  if (!g.reddit) return;
  // The old state picks both the request and the text. With "over_18" true, `on` is true, send
  // gets false and the box shows when_on, "marked as safe for work": when_on is the text for an
  // item that was on before.
  const bool on = item.boolean(field);
  try {
    send(*g.reddit, !on);
    show_dialog(on ? when_on : when_off, "Okay!", kInfo);
  } catch (const std::exception& e) {
    send_error2(e, kNotModerator);
  }
}

// The author of `item` as the flair requests name it; empty for a deleted account.
std::string author_of(const reddit::Thing& item) {
  const std::string author = item.str("author");
  return author == "[deleted]" ? std::string() : author;
}

}  // namespace

void ItemModeration::manage_distinguish() {
  // Copied before the picker opens, so the request names the item the menu was opened on even if
  // app_post changes while the picker is up.
  const reddit::Thing item = app_post.item;
  if (!g.reddit) return;
  // An absent field and an empty one both mean that there is no distinction yet. Any other value
  // skips the picker and goes straight to the removal below.
  if (!item.has("distinguished") || item.str("distinguished").empty()) {
    const std::optional<std::string> how = distinguish_dlg();
    if (!how) return;  // the picker left without a choice
    try {
      reddit::distinguish_as(*g.reddit, item.fullname(), *how);
      show_dialog("Distinction given!", "Okay!", kInfo);
    } catch (const std::exception& e) {
      send_error2(e, "something went wrong. Isn't that helpful?");
    }
    // Needed after success and failure alike: without it a distinction just given would be taken
    // away again by the "no" request below.
    return;
  }
  try {
    reddit::distinguish_as(*g.reddit, item.fullname(), "no");
    show_dialog("Distinction removed!", "Okay!", kInfo);
  } catch (const std::exception& e) {
    send_error2(e, "something went wrong. Isn't that helpful?");
  }
}

// The state asked for is fixed, not worked out from the item as in toggle, so calling this twice
// asks for the same thing twice. unignore_reports is the same request with false.
void ItemModeration::ignore_reports() {
  if (!g.reddit) return;
  try {
    reddit::ignore_reports(*g.reddit, app_post.item.fullname(), true);
    show_dialog("Report are now being ignored.", "you got it!", kInfo);
  } catch (const std::exception& e) {
    send_error2(e, kNotModerator);
  }
}

void ItemModeration::unignore_reports() {
  if (!g.reddit) return;
  try {
    reddit::ignore_reports(*g.reddit, app_post.item.fullname(), false);
    show_dialog("Reports on this item are no longer ignored.", "you got it!", kInfo);
  } catch (const std::exception& e) {
    send_error2(e, kNotModerator);
  }
}

void ItemModeration::lock_submission() {
  MainWindow* w = &window();
  const reddit::Thing item = app_post.item;
  if (!g.reddit) return;
  // The state before the request. It decides the request, the rereading and the wording of the
  // box, so it is kept apart from app_post.item, which may be replaced in between.
  const bool locked = item.boolean("locked");
  try {
    reddit::lock(*g.reddit, item.fullname(), !locked);
  } catch (const std::exception& e) {
    send_error2(e, kNotModerator);
    return;
  }
  // A locked comment is read again, so that its next menu offers "Unlock."; a failure of that
  // read is not the lock's and goes on as any unexpected failure does.
  if (!locked && is_comment(item)) {
    const reddit::Thing fresh = w->reread_comment();
    // If no valid comment comes back, the old target stays. The box below still confirms the lock,
    // because that request has already gone through.
    if (fresh.valid()) app_post.item = fresh;
  }
  show_dialog(
      locked ? "The selected item has been unlocked." : "The selected item has been locked.",
      "Okay!", kInfo);
}

void ItemModeration::set_nsfw() {
  const reddit::Thing item = app_post.item;
  // The lambda can capture item by reference because toggle calls it before returning. The other
  // marks rely on the same order.
  toggle(
      item, "over_18",
      [&](reddit::Client& c, bool set) { reddit::mark_nsfw(c, item.fullname(), set); },
      "The selected item has been marked as safe for work.",
      "The selected item has been marked as not safe for work.");
}

void ItemModeration::set_original() {
  const reddit::Thing item = app_post.item;
  toggle(
      item, "is_original_content",
      [&](reddit::Client& c, bool set) {
        // This request takes a reddit::Post, so the item is wrapped as one; the other marks pass
        // only the full name.
        reddit::set_original_content(c, reddit::Post(item), set);
      },
      "The selected item has been marked as not original.",
      "The selected item has been marked as original content.");
}

void ItemModeration::set_spoiler() {
  const reddit::Thing item = app_post.item;
  toggle(
      item, "spoiler",
      [&](reddit::Client& c, bool set) { reddit::mark_spoiler(c, item.fullname(), set); },
      "The selected item has been set as not containing spoilers.",
      "The selected item has been marked as containing spoilers.");
}

void ItemModeration::set_stick() {
  const reddit::Thing item = app_post.item;
  toggle(
      item, "stickied",
      [&](reddit::Client& c, bool set) { reddit::set_sticky(c, item.fullname(), set); },
      "The selected item has been set as not being sticky.",
      "The selected item has been marked as being sticky.");
}

void ItemModeration::kill_submission() {
  const reddit::Thing item = app_post.item;
  // No value and an empty text are different answers: the first ends the command, the second
  // removes the item without a note.
  const std::optional<wxString> reason =
      ask_answer("Please enter the reason this item is being removed.");
  if (!reason || !g.reddit) return;  // cancelled: nothing is removed
  try {
    // The reason is sent only after the removal has returned, so a refused removal leaves no note
    // behind.
    reddit::remove(*g.reddit, item.fullname(), false);
    if (!reason->empty())
      reddit::add_removal_reason(*g.reddit, item.fullname(), ui::utf8(*reason), std::nullopt);
    show_item_gone(true);
    show_dialog("The selected item has been deleted.", "Okay!", kInfo);
  } catch (const std::exception& e) {
    send_error2(e, kNotDeleted);
  }
}

void ItemModeration::delete_item() {
  if (!g.reddit) return;
  try {
    reddit::delete_thing(*g.reddit, app_post.item.fullname());
    show_item_gone(false);
    show_dialog("The selected item has been deleted.", "Okay!", kInfo);
  } catch (const std::exception& e) {
    send_error2(e, kNotDeleted);
  }
}

void ItemModeration::show_item_gone(bool close_comment_screen) {
  MainWindow* w = &window();
  // Goes by app_post.item, so the target must still be the item just removed. For a post,
  // close_comment_screen plays no part, and without a current listing nothing is reloaded.
  if (!is_comment(app_post.item)) {
    // The listing from its first page: Reddit no longer lists what is gone.
    if (w->creddit) w->reload_listing();
    return;
  }
  w->comment_gone(close_comment_screen);
}

void ItemModeration::assignflair2() { assign_user_flair(app_post.item); }

void ItemModeration::deleteflair2() { delete_user_flair(app_post.item); }

void ItemModeration::assign_user_flair(const reddit::Thing& item) {
  if (!g.reddit) return;
  // The item's own subreddit, not the listing's: a post of the front page, the stream or a
  // link has a subreddit of its own, and the listing may be none.
  const std::string current = item.str("subreddit");
  std::exception_ptr failure;
  std::vector<moderation::Subscription> subscriptions;
  for (const reddit::Subreddit& sub : reddit::subscriptions_so_far(*g.reddit, failure))
    subscriptions.push_back({sub.str("display_name"), sub.boolean("user_is_moderator")});
  // A failed fetch is explained but does not end the command. The subscriptions read up to then
  // are still offered, and flair_offer gets false as its last argument, which tells it that the
  // list may be incomplete.
  if (failure) send_error2(failure, "An error occurred while fetching your subscriptions.");
  const moderation::FlairOffer offer = moderation::flair_offer(subscriptions, current, !failure);
  userflair(offer.names, offer.which, author_of(item));
}

void ItemModeration::delete_user_flair(const reddit::Thing& item) {
  if (!g.reddit) return;
  try {
    reddit::delete_user_flair(*g.reddit, item.str("subreddit"), author_of(item));
    show_dialog("Flair removed. You may need to refresh the post to see this take affect.",
                "Great!", kInfo);
  } catch (const std::exception& e) {
    send_error2(e, "An error occurred and the flair was not removed.");
  }
}
