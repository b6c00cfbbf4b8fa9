// The quick comment preview's walk without its window: where each Alt+arrow key leads in a
// post's comment forest, and what a placeholder reads as.
#pragma once

#include <string>
#include <vector>

#include "reddit/forest.h"

namespace listings {

// The walk's path: element 0 the position among the top-level items, each further element the
// position among the replies of the item before. Empty: at the post.
using CommentPath = std::vector<int>;

// The item at `views` in `comments`, or null when the path is empty or an index is beyond the
// level it reads (a record fetched anew may hold fewer comments than the path remembers).
reddit::NodePtr get_v_comment2(const std::vector<reddit::NodePtr>& comments,
                               const CommentPath& views);

// The items of the level that holds the item at `views`; null when there is no such level.
const std::vector<reddit::NodePtr>* level_of(const std::vector<reddit::NodePtr>& comments,
                                             const CommentPath& views);

// What the preview says for a more-comments placeholder: the comment tree's words for it.
std::string placeholder_text(const reddit::CommentNode& more);

enum class PreviewKey { up, down, left, right };

// Where a key leads.
struct PreviewStep {
  enum Kind {
    nothing,     // no move
    speak,       // speak the item at `path`
    post_text,   // back at the post: its text again, at once
    enter_post,  // fetch the post's comments and step into them
    expand,      // fetch what the placeholder at `path` stands for and put it in its place
    no_replies,  // "No replies."
  } kind = nothing;
  CommentPath path;  // the path after the key
};

// The step `key` makes from `path` in `comments` (the forest of the post the path belongs to).
PreviewStep preview_step(const std::vector<reddit::NodePtr>& comments, const CommentPath& path,
                         PreviewKey key);

}  // namespace listings
