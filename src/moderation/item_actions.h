// The moderator's actions on one post or comment, the rows that end the post list's and the
// comment tree's menus, with the author's own delete and the user flair commands of the post
// information and comment menus, and the rows those menus share (a report, an award, inbox
// replies). Each acts on the menu's target (app_post) or the item given, runs on the GUI thread
// and confirms or explains in a box.
#pragma once

#include <string>

#include "core/mywin_part.h"
#include "reddit/thing.h"

class wxString;

class ItemModeration : public MywinPart<ItemModeration> {
 public:
  // "Distinguish." asks the kind first (the picker left: nothing sent); "Undistinguish." takes
  // the distinction away.
  void manage_distinguish();
  void ignore_reports();
  void unignore_reports();
  // The marks switch by the target's field as the menu read it: "Lock." or "Unlock.", and for
  // posts the NSFW, original-content, spoiler and sticky marks. Locking a comment reads it
  // again, so that its next menu offers "Unlock.".
  void lock_submission();
  void set_nsfw();
  void set_original();
  void set_spoiler();
  void set_stick();
  // "Remove.": asks the reason (cancelled: nothing sent), removes, and adds the reason as the
  // moderators' note when there is one. A post's listing is loaded again; a comment's row reads
  // "deleted." and the comment screen, when open, closes.
  void kill_submission();
  // "Delete post." and "Delete comment." on the user's own item.
  void delete_item();

  // The flair of the menu comment's author, in the item's own subreddit.
  void assignflair2();
  void deleteflair2();
  // The flair of `item`'s author in the item's own subreddit (the open post's author's comes
  // through PostScreens::assignflair and deleteflair).
  void assign_user_flair(const reddit::Thing& item);
  void delete_user_flair(const reddit::Thing& item);

  // ---- What the post list's and the comment tree's menus share, on any post or comment ----
  // Reports the menu's target (app_post) with the reason the user types.
  void report_item();
  // Whether the user may edit `item`, told through a box (another's item) or the error
  // explainer with `failure` (no author, or the user's name not to be had) when not.
  bool may_edit(const reddit::Thing& item, const wxString& failure);
  // Switches the inbox replies of `item`; "All set." or `failure` explained.
  void inbox_replies(const reddit::Thing& item, bool enabled, const wxString& failure);
  // Offers the award picker and `question`, then gives the award chosen.
  void give_award(const reddit::Thing& item, const wxString& question);

  // The target of the context menu opened last (the post list's, a comment's, or the inbox's
  // Delete key): the item it opened on. `moderation` tells that the menu offered the moderator
  // rows, whose actions then go through the item's moderation handle. It stays until the next
  // menu replaces it.
  struct MenuTarget {
    reddit::Thing item;
    bool moderation = false;
  };
  MenuTarget app_post;

 private:
  // What a removal or deletion leaves on screen: the listing again, or the comment's row.
  void show_item_gone(bool close_comment_screen);
};
