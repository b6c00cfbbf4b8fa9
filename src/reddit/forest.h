// Comment forests: a post's comment tree, with "more" items expanded in place.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "reddit/client.h"
#include "reddit/thing.h"

namespace reddit {

// One comment or one "more" item. Nodes are shared so that a screen may keep a pointer to one
// in its tree rows; children keep the reply's order.
struct CommentNode {
  Thing thing;
  bool is_more = false;
  CommentNode* parent = nullptr;  // nullptr for a top-level item
  std::vector<std::shared_ptr<CommentNode>> children{};

  Comment comment() const { return Comment(thing); }
  More more() const { return More(thing); }
};
using NodePtr = std::shared_ptr<CommentNode>;

class CommentForest {
 public:
  CommentForest() = default;
  // From the reply of comments/{id}: [listing of the post, listing of the comments]. A reply of
  // another shape gives an invalid post and no comments.
  static CommentForest from_reply(const DocPtr& doc);

  const Post& post() const { return post_; }
  const std::vector<NodePtr>& roots() const { return roots_; }
  std::string link_fullname() const;  // "t3_..."

  // Expands one "more" node: api/morechildren in batches of at most 100 ids, or for "continue
  // this thread" comments/{post}/_/{parent} with limit=2048. The node is replaced by what
  // Reddit answers, each item under its parent_id. `sort` as the comments were fetched ("" for Reddit's default).
  // Returns the nodes added at the place of the "more" (its new siblings).
  std::vector<NodePtr> expand(Client& client, const NodePtr& more, const std::string& sort = "");

  // Places a flat list of things (morechildren's answer) instead of `more`; see expand.
  std::vector<NodePtr> place(const NodePtr& more, const std::vector<Thing>& things);

  // Every node, depth first (for counting and look-ups).
  std::vector<NodePtr> flatten() const;
  static std::vector<NodePtr> flatten_from(const std::vector<NodePtr>& nodes);
  NodePtr find(const std::string& fullname) const;

 private:
  std::vector<NodePtr>& siblings_of(const CommentNode* node);

  Post post_;
  std::vector<NodePtr> roots_;
};

// Builds nodes from a listing of comments (a comment's "replies" or the second listing of
// comments/{id}); "" and null give none.
std::vector<NodePtr> build_nodes(const DocPtr& doc, const nlohmann::json& listing,
                                 CommentNode* parent);

}  // namespace reddit
