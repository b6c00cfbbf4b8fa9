// The post screen's menus: the actions on the post and its author behind "Post Information.",
// and opening or copying a media entry.
#include <wx/menu.h>

#include "core/g.h"
#include "core/logic/post_info.h"
#include "core/logic/sources.h"
#include "core/main_window.h"
#include "core/output.h"
#include "core/ui/discard.h"
#include "core/ui/keys.h"
#include "core/ui/popup_menu.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "errors/error_log.h"
#include "moderation/item_actions.h"
#include "moderation/post_moderation.h"
#include "platform/config.h"
#include "platform/shell.h"
#include "post/logic/post_menu.h"
#include "post/post_screens.h"

namespace {

// Gives each action a fixed name for `ui::command_id`, separate from the label the user sees, so a
// label can be reworded without changing the name. The switch has no default; the empty text at
// the end is reached only by a value outside the enum.
const char* command_of(post::InfoAction action) {
  switch (action) {
    case post::InfoAction::copy:
      return "copy";
    case post::InfoAction::author_profile:
      return "author profile";
    case post::InfoAction::message_author:
      return "message author";
    case post::InfoAction::author_submissions:
      return "author submissions";
    case post::InfoAction::view_subreddit:
      return "view subreddit";
    case post::InfoAction::copy_link:
      return "copy link";
    case post::InfoAction::launch:
      return "launch";
    case post::InfoAction::delete_flair:
      return "delete flair";
    case post::InfoAction::assign_flair:
      return "assign flair";
  }
  return "";
}

}  // namespace

// The result becomes the `flair` argument of `information_menu`. The tests run from the narrowest
// refusal to the grants: no author or a redditor's listing refuses at once, then a moderator is
// allowed, then the post's own author.
bool PostScreens::user_flair_allowed() {
  MainWindow* w = &window();
  if (!post::has_author(w->post)) return false;
  // A redditor's posts offer no flair of the listing's subreddit.
  if (g.subr && dynamic_cast<listings::RedditorSubmissions*>(g.subr.get())) return false;
  // An unreadable flag counts as no moderator: the author may still decide.
  if (w->moderates_listing()) return true;
  // If the signed-in name can't be obtained, the exception ends here as a refusal, and the menu
  // still opens without its flair row.
  try {
    return w->post.str("author") == w->signed_in_name();
  } catch (const std::exception&) {
    return false;
  }
}

// Builds the menu afresh on each call, so its rows follow the current post and flair rights. A new
// `InfoAction` needs a case here and in `command_of` as well as a row in `information_menu`.
void PostScreens::run_red() {
  MainWindow* w = &window();
  wxMenu menu;
  for (const post::InfoRow& row : post::information_menu(w->post, user_flair_allowed())) {
    const int id = ui::command_id("post information", command_of(row.action));
    menu.Append(id, row.label);
    std::function<void()> act;
    switch (row.action) {
      case post::InfoAction::copy:
        act = [this] { copy(); };
        break;
      case post::InfoAction::author_profile:
        act = [this] { authorprofile(); };
        break;
      case post::InfoAction::message_author:
        act = [this] { messageauthor(); };
        break;
      case post::InfoAction::author_submissions:
        act = [this] { authorsubs(); };
        break;
      case post::InfoAction::view_subreddit:
        act = [this] { postsub(); };
        break;
      case post::InfoAction::copy_link:
        act = [this] { copyperm(); };
        break;
      case post::InfoAction::launch:
        act = [this] { launchperm(); };
        break;
      case post::InfoAction::delete_flair:
        act = [this] { deleteflair(); };
        break;
      case post::InfoAction::assign_flair:
        act = [this] { assignflair(); };
        break;
    }
    // Calling an empty `std::function` throws, so a row without an action is shown but not bound.
    // The handler captures `act` by value because the variable ends with each pass of the loop.
    if (act)
      menu.Bind(
          wxEVT_MENU, [act](wxCommandEvent&) { act(); }, id);
  }
  ui::popup_menu(w, menu);
}

// Copies the text of the focused information row; with no list or no focused row the clipboard
// keeps what it had.
void PostScreens::copy() {
  if (!postinfo) return;
  const long row = postinfo->GetFocusedItem();
  if (row < 0) return;
  platform::shell()->set_clipboard(ui::utf8(postinfo->GetItemText(row)));
}

void PostScreens::authorprofile() {
  MainWindow* w = &window();
  const std::string author = w->post.str("author");
  // The post panel is only hidden, not discarded, as the profile opens over it.
  if (w->postpanel) w->postpanel->Hide();
  w->profile_over_post(author);
}

void PostScreens::messageauthor() {
  // `message_author` is a callback that may be unset, in which case the command does nothing.
  if (message_author) message_author(window().post.str("author"));
}

// Replaces the current listing with the author's posts and leaves the post screen, unlike
// `postsub`, which keeps the post hidden beneath the new listing.
void PostScreens::authorsubs() {
  MainWindow* w = &window();
  const std::string author = w->post.str("author");
  const std::string title = "Posts by " + author;
  try {
    auto source = std::make_shared<listings::RedditorSubmissions>(g.reddit, author);
    source->display_name = title;
    // Assigned as the last step of the attempt: if creating the source throws, `g.subr` still
    // holds the old listing and no screen has been touched.
    g.subr = source;
  } catch (const std::exception& e) {
    send_error2(e, "I could not fetch That author's posts.");
    return;
  }
  // An old listing panel is discarded unless the post leads back to the home screen. Clearing the
  // pointer keeps later code, which tests it before use, from reaching a discarded panel.
  if (actual != kToHome) {
    discard_screen(w->subredditpanel);
    w->subredditpanel = nullptr;
  }
  leave_post_screen();
  w->listing_over_home(ui::wx(title + "."));
}

void PostScreens::postsub() {
  MainWindow* w = &window();
  try {
    const std::string name = post::subreddit_of(w->post);
    // Thrown inside the `try` so that a missing name takes the same path as a failed source: one
    // error message, with the listing and screens left as they were.
    if (name.empty()) throw std::runtime_error("The post names no subreddit.");
    g.subr = std::make_shared<listings::SubredditSource>(g.reddit, name);
  } catch (const std::exception& e) {
    send_error2(e, "I could not open that subreddit.");
    return;
  }
  if (actual != kToHome) {
    discard_screen(w->subredditpanel);
    w->subredditpanel = nullptr;
  }
  // Hidden only after the source exists, so a failure above leaves the user on the post.
  if (w->postpanel) w->postpanel->Hide();
  w->listing_over_post();
}

// Both the copy and the launch command go through here, so they use the same address.
std::string PostScreens::post_address() const {
  return post::post_address(platform::config().reddit_web_root, window().post);
}

void PostScreens::copyperm() { platform::shell()->set_clipboard(post_address()); }

void PostScreens::launchperm() { platform::open_url(post_address()); }

void PostScreens::media_context() {
  MainWindow* w = &window();
  wxMenu menu;
  const int open_id = ui::command_id("post media", "open");
  const int copy_id = ui::command_id("post media", "copy url");
  menu.Append(open_id, "Open media");
  menu.Append(copy_id, "Copy media URL");
  // The -1 tells `open_post_media` to use the list's current item, so the row is read when the
  // command runs, not when the menu is built.
  menu.Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { open_post_media(-1); }, open_id);
  menu.Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { copy_url(); }, copy_id);
  ui::popup_menu(w, menu);
}

void PostScreens::copy_url() {
  if (!media_list) return;
  const int row = media_list->ItemToRow(media_list->GetCurrentItem());
  // A list row is used directly as an index into `post_media`, so the two must keep the same
  // order. The bounds test covers a list with no current item and a row beyond the entries.
  if (row < 0 || static_cast<std::size_t>(row) >= post_media.size()) return;
  platform::shell()->set_clipboard(post_media[static_cast<std::size_t>(row)].url);
  speak("Media URL copied.");
}

void PostScreens::assignflair() { ItemModeration::of(window()).assign_user_flair(window().post); }

void PostScreens::deleteflair() { ItemModeration::of(window()).delete_user_flair(window().post); }

void PostScreens::modactioncontext() {
  MainWindow* w = &window();
  // The handlers capture this `Thing` rather than reading the window's post later, so the action
  // goes to the post the menu was built for.
  const reddit::Thing item = w->post;
  wxMenu menu;
  for (const moderation::ModMenuRow& row : moderation::mod_menu(item)) {
    const int id = ui::command_id("post moderator menu", row.label);
    menu.Append(id, ui::wx(row.label));
    // `action` is copied into the handler because `row` refers to an element of a temporary list
    // that ends with the loop.
    menu.Bind(
        wxEVT_MENU,
        [w, action = row.action, item](wxCommandEvent&) {
          PostModeration::of(*w).modcon(action, item);
        },
        id);
  }
  ui::popup_menu(w, menu);
}
