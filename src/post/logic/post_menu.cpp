/*
 * Works out the menu rows and the web address from the post's fields alone, without touching any
 * window. `has_author` gates both the author rows and the flair row.
 */
#include "post/logic/post_menu.h"

namespace post {

bool has_author(const reddit::Thing& post) {
  const std::string author = post.str("author");
  return !author.empty() && author != "[deleted]";
}

std::vector<InfoRow> information_menu(const reddit::Thing& post, bool flair) {
  std::vector<InfoRow> rows = {{InfoAction::copy, "Copy."}};
  const bool author = has_author(post);
  if (author) {
    rows.push_back({InfoAction::author_profile, "View Author Profile."});
    rows.push_back({InfoAction::message_author, "Message author."});
    rows.push_back({InfoAction::author_submissions, "View author submissions."});
  }
  rows.push_back({InfoAction::view_subreddit, "View subreddit."});
  rows.push_back({InfoAction::copy_link, "Copy post link."});
  rows.push_back({InfoAction::launch, "Launch in browser."});
  // `flair` alone is not enough: a post with an author and `flair` set gives eight rows, a deleted
  // author four.
  if (author && flair) {
    if (post.has("author_flair_text"))
      rows.push_back({InfoAction::delete_flair, "Delete user flair."});
    else
      rows.push_back({InfoAction::assign_flair, "Assign user flair."});
  }
  return rows;
}

std::string post_address(std::string_view web_root, const reddit::Thing& post) {
  // Every trailing slash goes, so "root//" and "/r/x" join as "root/r/x".
  std::string root(web_root);
  while (!root.empty() && root.back() == '/') root.pop_back();
  return root + post.str("permalink");
}

}  // namespace post
