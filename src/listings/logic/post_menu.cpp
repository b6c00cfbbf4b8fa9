/*
 * Builds the rows of a post's context menu and decides whether a post belongs to the user. Rows
 * are appended in display order: a fixed start, rows chosen by the context, then a moderator
 * block. Nothing is requested or changed here, so labels are only as fresh as the post and context
 * passed in.
 */
#include "listings/logic/post_menu.h"

#include "text/strings.h"

namespace listings {

std::vector<PostMenuRow> post_menu(const reddit::Thing& post, const PostMenuContext& context) {
  using C = PostCommand;
  std::vector<PostMenuRow> rows = {{C::crosspost, "Crosspost to another subreddit"},
                                   {C::edit, "Edit post."},
                                   {C::save, "Save post."}};
  // The title is tested for presence before it is read. "Front Page." or no title adds no
  // subscription row, so the delete or award row then comes fourth.
  if (context.listing_title && *context.listing_title != "Front Page.")
    rows.push_back({C::manage_sub, context.subscribed ? "Unsubscribe from subreddit."
                                                      : "Subscribe to Subreddit."});
  if (context.own)
    rows.push_back({C::delete_post, "Delete post."});
  else
    rows.push_back({C::award, "Award post."});
  rows.push_back({C::report, "Report post."});
  rows.push_back({C::enable_inbox, "Enable inbox notifications."});
  rows.push_back({C::disable_inbox, "Disable inbox notifications."});
  rows.push_back({C::hide, post.boolean("hidden") ? "Unhide post." : "Hide post."});
  if (!context.moderator) return rows;
  // Each label names the action that reverses the present state: a post whose "locked" is true
  // gets "Unlock.".
  const auto either = [&](const char* field, const char* yes, const char* no) {
    return post.boolean(field) ? yes : no;
  };
  rows.push_back({C::change_flair, "Change flair."});
  // This field is read as text, so being empty, not false, means undistinguished.
  rows.push_back(
      {C::distinguish, post.str("distinguished").empty() ? "Distinguish." : "Undistinguish."});
  rows.push_back({C::ignore_reports, "Ignore reports."});
  rows.push_back({C::unignore_reports, "Unignore reports."});
  rows.push_back({C::lock, either("locked", "Unlock.", "Lock.")});
  rows.push_back({C::nsfw, either("over_18", "Mark as &Safe for work.", "Mark as N&SFW.")});
  rows.push_back({C::remove, "Remove."});
  rows.push_back(
      {C::original, either("is_original_content", "Mark as not &original.", "Mark as &original.")});
  rows.push_back({C::spoiler, either("spoiler", "Uns&poiler.", "S&poiler.")});
  rows.push_back({C::sticky, either("stickied", "Uns&ticky.", "S&ticky.")});
  return rows;
}

bool is_own(const std::string& author, const std::string& me) {
  // Without the empty checks, two missing names would compare equal and count as ownership.
  if (author.empty() || author == "[deleted]" || me.empty()) return false;
  return text::lower(author) == text::lower(me);
}

}  // namespace listings
