/*
 * Walks a comment forest by index path and turns a key into the next step, without fetching,
 * speaking or changing the forest. Each key handler builds a candidate path, which is looked up
 * again before it becomes a speak step. The caller carries out the step and keeps the path it
 * returns.
 */
#include "listings/logic/preview.h"

namespace listings {

using reddit::NodePtr;

reddit::NodePtr get_v_comment2(const std::vector<NodePtr>& comments, const CommentPath& views) {
  const std::vector<NodePtr>* level = &comments;
  NodePtr item;
  for (int index : views) {
    // Each index is checked against its own level, so a stale path gives null. Path {1, 0} takes
    // the second top-level item, then that item's first reply.
    if (!level || index < 0 || static_cast<size_t>(index) >= level->size()) return nullptr;
    item = (*level)[static_cast<size_t>(index)];
    level = &item->children;
  }
  return item;
}

const std::vector<NodePtr>* level_of(const std::vector<NodePtr>& comments,
                                     const CommentPath& views) {
  if (views.empty()) return nullptr;
  if (views.size() == 1) return &comments;
  // Dropping the last index leads to the parent. The result points into that node's own vector, so
  // use it before the forest changes.
  NodePtr parent = get_v_comment2(comments, CommentPath(views.begin(), views.end() - 1));
  return parent ? &parent->children : nullptr;
}

std::string placeholder_text(const reddit::CommentNode& more) {
  return more.more().children().empty() ? "continue this thread." : "Load more comments.";
}

PreviewStep preview_step(const std::vector<NodePtr>& comments, const CommentPath& path,
                         PreviewKey key) {
  PreviewStep step{PreviewStep::nothing, path};
  // A key that finds nothing to move to is the preview's all the same.
  auto moved = [&](CommentPath to) {
    if (!get_v_comment2(comments, to)) return step;
    return PreviewStep{PreviewStep::speak, std::move(to)};
  };
  switch (key) {
    case PreviewKey::up: {
      if (path.empty() || path.back() == 0) return step;
      CommentPath to = path;
      --to.back();
      return moved(std::move(to));
    }
    case PreviewKey::down: {
      const std::vector<NodePtr>* level = level_of(comments, path);
      // An empty path has no level, so this test also guards back(). With three items and index 2,
      // 2 + 1 >= 3 and the walk stays put.
      if (!level || static_cast<size_t>(path.back()) + 1 >= level->size()) return step;
      CommentPath to = path;
      ++to.back();
      return moved(std::move(to));
    }
    case PreviewKey::left:
      // A top-level item and the post itself both lead to the post, with the path emptied.
      if (path.size() <= 1) return {PreviewStep::post_text, {}};
      return moved(CommentPath(path.begin(), path.end() - 1));
    case PreviewKey::right: {
      if (path.empty()) return {PreviewStep::enter_post, path};
      NodePtr item = get_v_comment2(comments, path);
      if (!item) return step;
      // Placeholders are tested before replies; otherwise one without child nodes would report no
      // replies instead of expanding.
      if (item->is_more) return {PreviewStep::expand, path};
      if (item->children.empty()) return {PreviewStep::no_replies, path};
      CommentPath to = path;
      to.push_back(0);
      return moved(std::move(to));
    }
  }
  return step;
}

}  // namespace listings
