// The rows of the comment tree: their texts, their children marks, and the loading of a post's
// top level off the GUI thread.
#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "comments/logic/comment_thread.h"
#include "text/format.h"

namespace comments {

// What one row shows.
struct RowSpec {
  std::string text;
  bool has_children = false;  // the row shows as expandable before its replies are added
  bool operator==(const RowSpec&) const = default;
};

// The line of a comment in the comment format, its reply count included (as the tree has it,
// also before the replies were read).
std::string comment_line(const CommentThread& thread, const reddit::CommentNode& node,
                         const text::FormatSettings& settings,
                         std::optional<bool> craw = std::nullopt, bool author2 = true);

// The row of an item of the top level (`top_level`) or below it. A "more" item reads "Load more
// comments." or "continue this thread." at the top level and "Load more comments, (N
// available." below it, and never shows as expandable; a comment shows as expandable when it
// has replies.
RowSpec row_for(const CommentThread& thread, const reddit::CommentNode& node,
                const text::FormatSettings& settings, bool top_level);
std::vector<RowSpec> rows_for(const CommentThread& thread,
                              const std::vector<reddit::NodePtr>& nodes,
                              const text::FormatSettings& settings, bool top_level);

// What the comment loader hands to the post screen: the load it belongs to, and the thread
// with its top-level rows, or the failure.
struct LoadedComments {
  long generation = 0;
  std::shared_ptr<CommentThread> thread;
  std::vector<RowSpec> rows;  // one per top-level item
  std::exception_ptr error;
};

// Fetches the comments of `post_id` (sort, limit) and makes the top-level rows. Never throws:
// a failure comes back in `error`.
LoadedComments load_top_level(reddit::Client& client, const std::string& post_id,
                              const std::string& sort, int limit,
                              const text::FormatSettings& settings, long generation);

}  // namespace comments
