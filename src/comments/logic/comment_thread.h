// A post with its comment forest as the comment tree shows it, parsed as it is read.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "comments/logic/reply_split.h"
#include "reddit/client.h"
#include "reddit/forest.h"

namespace comments {

// The comments of one post. Each top-level comment, and the replies of every comment, stay as
// the text that came with the fetch until they are first asked for: a thread of thousands of
// comments costs little more than its text, and the parsing is spread over its use.
//
// So read through the thread: read() gives a node's item (a top-level comment's node holds an
// empty one until then), replies(), reply_count() and has_replies() its replies (a node has no
// children until they are asked for). A worker builds the thread; afterwards one thread at a
// time (the GUI thread) uses it.
class CommentThread {
 public:
  // The reply of comments/{id}. Throws reddit::ApiError (BadJSON) when it is not JSON.
  static std::shared_ptr<CommentThread> from_text(std::string text);
  // GET comments/{post_id} with `sort` ("" for Reddit's own) and `limit` (0 for Reddit's own).
  // Throws reddit::ApiError as the client's requests do.
  // A thread without a post or comments, for rows added before any came.
  static std::shared_ptr<CommentThread> empty();
  static std::shared_ptr<CommentThread> fetch(reddit::Client& client, std::string_view post_id,
                                              std::string_view sort, int limit);

  // The post as the reply holds it (invalid when the reply had none).
  const reddit::Post& post() const { return forest_.post(); }
  // The top-level comments and "more" items in the service's order.
  const std::vector<reddit::NodePtr>& top_level() const { return forest_.roots(); }
  // The forest, for placing fetched "more" items. Nodes not read yet are in it with empty items
  // and without their replies.
  reddit::CommentForest& forest() { return forest_; }

  // The comment or "more" item of `node`, read on the first call and kept in the node.
  const reddit::Thing& read(const reddit::NodePtr& node);
  // The same without keeping it (a look at many items, as their rows are made).
  reddit::Thing peek(const reddit::CommentNode& node) const;

  // The direct replies of `node` (comments and "more" items), parsed on the first call.
  const std::vector<reddit::NodePtr>& replies(const reddit::NodePtr& node);
  std::size_t reply_count(const reddit::CommentNode& node) const;
  bool has_replies(const reddit::CommentNode& node) const { return reply_count(node) > 0; }

 private:
  CommentThread() = default;
  // Keeps the replies (and the items, when taken) of `nodes`, made from a split listing.
  void keep_pending(const std::vector<reddit::NodePtr>& nodes, SplitListing& split);

  reddit::CommentForest forest_;
  std::unordered_map<const reddit::CommentNode*, PendingReplies> pending_;
  std::unordered_map<const reddit::CommentNode*, std::string> unread_;
};

}  // namespace comments
