// The rows of the post screen's "Post Information." menu and the post's web address.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "reddit/thing.h"

namespace post {

enum class InfoAction {
  copy,
  author_profile,
  message_author,
  author_submissions,
  view_subreddit,
  copy_link,
  launch,
  delete_flair,
  assign_flair,
};

struct InfoRow {
  InfoAction action;
  const char* label;
};

// Whether the post has a redditor for its author: a deleted account ("[deleted]") or a post
// without an author has none.
bool has_author(const reddit::Thing& post);

// The menu's rows in order: "Copy.", the three author rows when the post has an author, the
// subreddit and link rows, and with `flair` (the flair test held) one flair row chosen by
// whether the post carries an author flair text (an empty one too).
std::vector<InfoRow> information_menu(const reddit::Thing& post, bool flair);

// The post's page on the site `web_root` (no trailing "/"): the root followed by its permalink.
std::string post_address(std::string_view web_root, const reddit::Thing& post);

}  // namespace post
