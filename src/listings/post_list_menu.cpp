// The post list's context menu on the focused post, and its hide and crosspost rows.
#include <wx/menu.h>

#include "compose/screens/crosspost_dlg.h"
#include "core/g.h"
#include "core/main_window.h"
#include "core/output.h"
#include "core/ui/keys.h"
#include "core/ui/popup_menu.h"
#include "core/ui/report_list.h"
#include "errors/error_log.h"
#include "listings/listing_screens.h"
#include "listings/logic/post_menu.h"
#include "listings/subreddit_screens.h"
#include "moderation/item_actions.h"
#include "post/post_screens.h"
#include "reddit/api.h"

namespace {

// Gives the text that submissioncontext passes with "post menu" to get the row's event id, so a
// new command needs a text that no other case uses. Leaving out a default case lets compilers warn
// about a forgotten enumerator; the return after the switch serves a value that matches none.
const char* command_name(listings::PostCommand command) {
  using C = listings::PostCommand;
  switch (command) {
    case C::crosspost:
      return "crosspost";
    case C::edit:
      return "edit";
    case C::save:
      return "save";
    case C::manage_sub:
      return "subscription";
    case C::delete_post:
      return "delete";
    case C::award:
      return "award";
    case C::report:
      return "report";
    case C::enable_inbox:
      return "enable inbox";
    case C::disable_inbox:
      return "disable inbox";
    case C::hide:
      return "hide";
    case C::change_flair:
      return "change flair";
    case C::distinguish:
      return "distinguish";
    case C::ignore_reports:
      return "ignore reports";
    case C::unignore_reports:
      return "unignore reports";
    case C::lock:
      return "lock";
    case C::nsfw:
      return "nsfw";
    case C::remove:
      return "remove";
    case C::original:
      return "original";
    case C::spoiler:
      return "spoiler";
    case C::sticky:
      return "sticky";
  }
  return "";
}

}  // namespace

// Collects the facts from which listings::post_menu chooses the rows. A title or user name that
// cannot be read costs only its own field and the menu still opens; an exception from the flag or
// the moderator lookup is not caught here.
listings::PostMenuContext ListingScreens::post_menu_context(const reddit::Post& post) {
  listings::PostMenuContext context;
  if (g.subr) {
    try {
      context.listing_title = g.subr->title();
    } catch (const std::exception&) {
      context.listing_title.reset();  // no title to be had: no subscription row
    }
    // A source that is no subreddit gives null and leaves subscribed at its default; a flag
    // without a value counts as not subscribed.
    if (listings::SubredditSource* sub = g.subr->as_subreddit())
      context.subscribed = sub->flag("user_is_subscriber").value_or(false);
  }
  try {
    context.own = listings::is_own(post.author(), window().signed_in_name());
  } catch (const std::exception&) {
    context.own = false;  // without the user's name the post is another's: "Award post."
  }
  context.moderator = window().moderates_listing();
  return context;
}

void ListingScreens::submissioncontext() {
  MainWindow* w = &window();
  if (!window().creddit) return;
  const long row = window().creddit->GetFocusedItem();
  if (row < 0) {
    show_dialog("No item was selected.", "Oops.", wxOK | wxICON_INFORMATION);
    return;
  }
  // Stored before the range check, so it can point past the posts: with 25 posts, focus on row 25
  // stores 25 and then returns without a menu. do_crosspost reads this value and therefore checks
  // it again.
  w->sevent = row;
  if (row >= static_cast<long>(g.subrc.size())) return;  // "Load More." or "Back."
  // A copy, because the save handler keeps the post by value and must not depend on g.subrc, whose
  // entries move when hidepost erases one.
  const reddit::Post post = g.subrc[static_cast<size_t>(row)];
  const listings::PostMenuContext context = post_menu_context(post);
  // The rows' handlers act on the menu's post; the moderator's through its moderation handle.
  ItemModeration::of(*w).app_post = {post, context.moderator};

  wxMenu menu;
  for (const listings::PostMenuRow& entry : listings::post_menu(post, context)) {
    const int id = ui::command_id("post menu", command_name(entry.command));
    menu.Append(id, wxString::FromUTF8(entry.label));
    // Stays empty for a command without a case below; its row would show but have no handler
    // bound.
    std::function<void()> run;
    using C = listings::PostCommand;
    switch (entry.command) {
      case C::crosspost:
        run = [this] { do_crosspost(); };
        break;
      case C::save:
        run = [w, post] { PostScreens::of(*w).save_post(post); };
        break;
      case C::manage_sub:
        // Errors are caught and shown inside this handler; the others in the switch let theirs
        // pass on.
        run = [w] {
          try {
            SubredditScreens::of(*w)._manage_sub();
          } catch (const std::exception& e) {
            send_error2(e, "I could not change your subscription.");
          }
        };
        break;
      case C::edit:
        run = [w] { PostScreens::of(*w).edit_post(); };
        break;
      case C::award:
        run = [w] { PostScreens::of(*w).award_post(); };
        break;
      case C::report:
        run = [w] { ItemModeration::of(*w).report_item(); };
        break;
      case C::enable_inbox:
        run = [w] { PostScreens::of(*w).enable_inbox(); };
        break;
      case C::disable_inbox:
        run = [w] { PostScreens::of(*w).disable_inbox(); };
        break;
      case C::hide:
        run = [this] { hidepost(); };
        break;
      case C::change_flair:
        run = [this] { change_flair(); };
        break;
      case C::delete_post:
        run = [w] { ItemModeration::of(*w).delete_item(); };
        break;
      case C::distinguish:
        run = [w] { ItemModeration::of(*w).manage_distinguish(); };
        break;
      case C::ignore_reports:
        run = [w] { ItemModeration::of(*w).ignore_reports(); };
        break;
      case C::unignore_reports:
        run = [w] { ItemModeration::of(*w).unignore_reports(); };
        break;
      case C::lock:
        run = [w] { ItemModeration::of(*w).lock_submission(); };
        break;
      case C::nsfw:
        run = [w] { ItemModeration::of(*w).set_nsfw(); };
        break;
      case C::remove:
        run = [w] { ItemModeration::of(*w).kill_submission(); };
        break;
      case C::original:
        run = [w] { ItemModeration::of(*w).set_original(); };
        break;
      case C::spoiler:
        run = [w] { ItemModeration::of(*w).set_spoiler(); };
        break;
      case C::sticky:
        run = [w] { ItemModeration::of(*w).set_stick(); };
        break;
    }
    // The lambda copies run, since the local one ends with this pass of the loop, and the id ties
    // it to this row alone.
    if (run)
      menu.Bind(
          wxEVT_MENU, [run](wxCommandEvent&) { run(); }, id);
  }
  ui::popup_menu(w, menu);
}

// Toggles the hidden state on Reddit and drops the post from the list either way. It reads the
// focused row afresh instead of sevent, so it does not need the menu to have been opened first.
void ListingScreens::hidepost() {
  MainWindow* w = &window();
  if (!w->creddit || !g.reddit) return;
  const long row = w->creddit->GetFocusedItem();
  if (row < 0 || row >= static_cast<long>(g.subrc.size())) return;
  // A reference into g.subrc, no longer valid for this post after the erase below: read what is
  // needed from it before.
  const reddit::Post& post = g.subrc[static_cast<size_t>(row)];
  // Not caught: a failed call goes to the crash reporter, and the row and its entry stay.
  if (post.boolean("hidden"))
    reddit::unhide(*g.reddit, {post.fullname()});
  else
    reddit::hide(*g.reddit, {post.fullname()});
  // Entry and row together, so that every later row still shows the post at its index.
  g.subrc.erase(g.subrc.begin() + row);
  // With four posts, hiding row 1 moves the post at index 2 to index 1 in g.subrc, and this moves
  // its row to 1 as well.
  w->creddit->DeleteItem(row);
}

// Takes the row submissioncontext stored in sevent, not the current focus. The check ignores a row
// without a post and one left too high after the list shrank.
void ListingScreens::do_crosspost() {
  MainWindow* w = &window();
  if (w->sevent < 0 || w->sevent >= static_cast<long>(g.subrc.size())) return;
  crosspost(g.subrc[static_cast<size_t>(w->sevent)]);
}
