// What the comment screen shows of one comment, and the rows of a comment's context menu.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "reddit/thing.h"
#include "text/format.h"

namespace comments {

// The rows of "Comment Information.", from "Author: " to "Stickied: ", with "Author flair: "
// second when the author has a flair. `replies` is the number of direct replies as loaded.
std::vector<std::string> information_rows(const reddit::Thing& comment, std::size_t replies);

// The comment's text as HTML: the awards the table knows, the author line, the distinction, the
// body and the votes.
std::string comment_html(const reddit::Thing& comment, const std::vector<text::Award>& table);

// Whether the comment counts as saved: its own "saved" field, else whether `saved_ids` (the
// saved items of the log-in) holds its id.
bool is_saved(const reddit::Thing& comment, const std::vector<std::string>& saved_ids);

// The commands of a comment's context menu, in the menu's order.
enum class CommentCommand {
  view_author,
  delete_flair,
  assign_flair,
  edit,
  delete_comment,
  award,
  report,
  enable_inbox,
  disable_inbox,
  distinguish,
  ignore_reports,
  unignore_reports,
  lock,
  remove,
};

struct CommentMenuRow {
  CommentCommand command;
  std::string label;
  bool operator==(const CommentMenuRow&) const = default;
};

// What the menu's tests found out about the comment and the user.
struct CommentMenuFacts {
  bool moderator = false;  // the user moderates the current listing's subreddit
  // The signed-in user's name; none when it could not be had.
  std::optional<std::string> user;
};

// The menu of `comment` (its author, author_flair_text, distinguished and locked as the tree
// holds them).
std::vector<CommentMenuRow> comment_menu(const reddit::Thing& comment,
                                         const CommentMenuFacts& facts);

}  // namespace comments
