// The rows of the post list's context menu, by the post and the listing it is shown in.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "reddit/thing.h"

namespace listings {

// One command per row kind, in the menu's order; the row's label depends on the post.
enum class PostCommand {
  crosspost,
  edit,
  save,
  manage_sub,
  delete_post,
  award,
  report,
  enable_inbox,
  disable_inbox,
  hide,
  change_flair,
  distinguish,
  ignore_reports,
  unignore_reports,
  lock,
  nsfw,
  remove,
  original,
  spoiler,
  sticky,
};

struct PostMenuRow {
  PostCommand command;
  std::string label;
};

// What the menu needs to know besides the post.
struct PostMenuContext {
  // The listing's title when it has one ("Front Page." on the front page, none for the user's
  // own lists and a redditor's posts): a subscription row shows only for another title.
  std::optional<std::string> listing_title;
  bool subscribed = false;  // the listing's subreddit says the user subscribes to it
  bool own = false;         // the post is the user's (letter case ignored)
  bool moderator = false;   // the user moderates the listing's subreddit
};

// The rows for `post`: nine at most for a user who does not moderate, nineteen for one who
// does. The moderator rows' labels follow the post's fields as the listing loaded them.
std::vector<PostMenuRow> post_menu(const reddit::Thing& post, const PostMenuContext& context);

// Whether `author` is the user `me`, letter case ignored; a deleted author never is.
bool is_own(const std::string& author, const std::string& me);

}  // namespace listings
