/*
 * Turns the reply for a post into a comment forest that is parsed piece by piece. The text is
 * first cut apart, the forest is built from what is left, and the cut pieces go into two maps
 * keyed by node address, one for items and one for replies. A later request takes the piece out of
 * its map, parses it and stores the result in the node, where further calls find it. Parsed
 * replies bring pending pieces of their own, so each request opens one level more.
 */
#include "comments/logic/comment_thread.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "reddit/document.h"
#include "reddit/error.h"

namespace comments {
namespace {

// "t3_abc" gives "abc", and "abc" comes back as it is. The result points into the argument's
// characters.
std::string_view without_prefix(std::string_view id) {
  return id.rfind("t3_", 0) == 0 ? id.substr(3) : id;
}

}  // namespace

std::shared_ptr<CommentThread> CommentThread::from_text(std::string text) {
  // A reply that is not JSON fails with the client's own error when its top level is parsed;
  // damage inside replies shows when they are read.
  SplitListing split = split_replies(text, 1, true);
  // The split holds its own copies, so the text can go before parsing starts. Swapping gives up
  // the memory, which clear() need not do; this keeps the peak low for big threads.
  std::string().swap(text);
  reddit::DocPtr doc = reddit::parse_document(split.stripped);
  std::string().swap(split.stripped);
  reddit::check_api_errors(doc->root);

  std::shared_ptr<CommentThread> thread(new CommentThread);
  thread->forest_ = reddit::CommentForest::from_reply(doc);
  thread->keep_pending(thread->forest_.roots(), split);
  return thread;
}

std::shared_ptr<CommentThread> CommentThread::fetch(reddit::Client& client,
                                                    std::string_view post_id, std::string_view sort,
                                                    int limit) {
  reddit::Request request;
  request.path = reddit::path("comments", without_prefix(post_id));
  if (!sort.empty()) request.query.emplace_back("sort", std::string(sort));
  if (limit > 0) request.query.emplace_back("limit", std::to_string(limit));
  reddit::Reply reply = client.send_raw(request);
  if (reddit::error_for_reply(reply)) reddit::read_reply(reply);  // throws the reply's error
  try {
    return from_text(std::move(reply.body));
  } catch (const reddit::ApiError& e) {
    if (e.kind() != reddit::ErrorKind::BadJSON) throw;
    // The text parser knows nothing of the HTTP exchange, so the error is made again with the
    // reply's status, reason and headers. Errors of other kinds pass through unchanged.
    throw reddit::ApiError(reddit::ErrorKind::BadJSON, reply.status, reply.reason, std::string(),
                           e.message(), reply.headers);
  }
}

// Nodes and split entries are matched by position alone, so both must come from the same listing
// in the same order. A node without replies gets no entry, and items are empty when the split did
// not take them.
void CommentThread::keep_pending(const std::vector<reddit::NodePtr>& nodes, SplitListing& split) {
  const size_t n = std::min(nodes.size(), split.replies.size());
  for (size_t i = 0; i < n; ++i) {
    if (!split.replies[i].text.empty())
      pending_.emplace(nodes[i].get(), std::move(split.replies[i]));
    if (i < split.items.size() && !split.items[i].empty())
      unread_.emplace(nodes[i].get(), std::move(split.items[i]));
  }
}

reddit::Thing CommentThread::peek(const reddit::CommentNode& node) const {
  auto it = unread_.find(&node);
  if (it == unread_.end()) return node.thing;
  try {
    reddit::DocPtr doc = reddit::parse_document(it->second);
    return reddit::Thing(doc, &doc->root);
  } catch (const reddit::ApiError&) {
    return node.thing;  // damaged in the reply: an empty comment
  }
}

std::shared_ptr<CommentThread> CommentThread::empty() {
  return std::shared_ptr<CommentThread>(new CommentThread());
}

const reddit::Thing& CommentThread::read(const reddit::NodePtr& node) {
  auto it = unread_.find(node.get());
  if (it == unread_.end()) return node->thing;
  // The item is parsed before its entry is erased, because peek() looks for the text in that same
  // map.
  node->thing = peek(*node);
  unread_.erase(it);
  return node->thing;
}

const std::vector<reddit::NodePtr>& CommentThread::replies(const reddit::NodePtr& node) {
  auto it = pending_.find(node.get());
  if (it == pending_.end()) return node->children;
  PendingReplies pending = std::move(it->second);
  // The entry goes before parsing, as keep_pending() adds to this map and could invalidate the
  // iterator. It also means damaged replies are tried only once.
  pending_.erase(it);

  SplitListing split = split_replies(pending.text, -1);
  std::string().swap(pending.text);
  std::vector<reddit::NodePtr> parsed;
  try {
    reddit::DocPtr doc = reddit::parse_document(split.stripped);
    parsed = reddit::build_nodes(doc, doc->root, node.get());
    keep_pending(parsed, split);
  } catch (const reddit::ApiError&) {
    // Replies damaged in the reply read as none; the rest of the thread stays readable.
  }
  // Replies the user wrote before the others were read stay after them.
  parsed.insert(parsed.end(), node->children.begin(), node->children.end());
  node->children = std::move(parsed);
  return node->children;
}

// Counts without parsing: 3 replies still held as text and 1 already in the node give 4.
std::size_t CommentThread::reply_count(const reddit::CommentNode& node) const {
  auto it = pending_.find(&node);
  return it == pending_.end() ? node.children.size() : it->second.count + node.children.size();
}

}  // namespace comments
