/*
 * Turns comment nodes into row texts and expandable marks, asking the thread for reply counts. The
 * loader joins the fetch and the first rows into one result, holding either the data or the
 * exception.
 */
#include "comments/logic/comment_rows.h"

namespace comments {

std::string comment_line(const CommentThread& thread, const reddit::CommentNode& node,
                         const text::FormatSettings& settings, std::optional<bool> craw,
                         bool author2) {
  // The line counts the node's children; replies not read yet have places kept empty.
  reddit::CommentNode counted{thread.peek(node), node.is_more, node.parent, {}};
  // With three replies this makes three null children: enough to count, but not to be
  // dereferenced.
  counted.children.resize(thread.reply_count(node));
  return text::format_comment(counted, settings, craw, author2);
}

RowSpec row_for(const CommentThread& thread, const reddit::CommentNode& node,
                const text::FormatSettings& settings, bool top_level) {
  if (node.is_more) {
    // Five ids read "Load more comments." at the top level and "Load more comments, (5 available."
    // below it; only the top level words zero ids differently.
    const std::size_t ids = reddit::More(thread.peek(node)).children().size();
    if (top_level) return {ids ? "Load more comments." : "continue this thread.", false};
    return {"Load more comments, (" + std::to_string(ids) + " available.", false};
  }
  return {comment_line(thread, node, settings), thread.has_replies(node)};
}

std::vector<RowSpec> rows_for(const CommentThread& thread,
                              const std::vector<reddit::NodePtr>& nodes,
                              const text::FormatSettings& settings, bool top_level) {
  std::vector<RowSpec> rows;
  rows.reserve(nodes.size());
  // Keeps the order of `nodes`, since callers match rows to nodes by index.
  for (const auto& node : nodes) rows.push_back(row_for(thread, *node, settings, top_level));
  return rows;
}

LoadedComments load_top_level(reddit::Client& client, const std::string& post_id,
                              const std::string& sort, int limit,
                              const text::FormatSettings& settings, long generation) {
  LoadedComments out;
  // Set before the fetch, so a failure can also be matched to its load.
  out.generation = generation;
  try {
    out.thread = CommentThread::fetch(client, post_id, sort, limit);
    out.rows = rows_for(*out.thread, out.thread->top_level(), settings, true);
  } catch (...) {
    // The fetch may have succeeded before making the rows threw; clearing both leaves the error
    // alone.
    out.thread.reset();
    out.rows.clear();
    out.error = std::current_exception();
  }
  return out;
}

}  // namespace comments
