// The comment preview's walk over a small forest: where each key leads, what it does at the
// ends of a level, on placeholders, and on a path that a smaller forest no longer holds.
#include "listings/logic/preview.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using listings::CommentPath;
using listings::preview_step;
using listings::PreviewKey;
using listings::PreviewStep;
using nlohmann::json;

// Without replies the field holds a JSON string, not a listing, and the forest has to read that as
// no children. The step right from {1} depends on it.
json comment(const std::string& id, json replies = "") {
  return {{"kind", "t1"}, {"data", {{"id", id}, {"name", "t1_" + id}, {"replies", replies}}}};
}
json listing(json children) {
  return {{"kind", "Listing"}, {"data", {{"children", std::move(children)}}}};
}
// An empty list of children makes the "continue" kind, with id "_" and count 0. Otherwise the id
// is that of the first child, so {"c", "d"} gives id "c" and count 2. The test for empty has to
// come first, as there is no children[0] to read then.
json more(json children, const std::string& parent) {
  return {{"kind", "more"},
          {"data",
           {{"id", children.empty() ? "_" : children[0].get<std::string>()},
            {"count", children.size()},
            {"parent_id", parent},
            {"children", children}}}};
}

// a (replies a1, a2), b (no replies), then a placeholder for c and d; a2 ends in "continue".
reddit::CommentForest forest() {
  // By index, a is {0}, b is {1} and the placeholder {2}; under a, a1 is {0, 0} and a2 is {0, 1},
  // whose one child is {0, 1, 0}.
  json tree = listing(
      {comment("a",
               listing({comment("a1"), comment("a2", listing({more(json::array(), "t1_a2")}))})),
       comment("b"), more({"c", "d"}, "t3_p")});
  // The reply is an array of two listings, the post first and its comments second.
  return reddit::CommentForest::from_reply(reddit::make_document(
      json::array({listing({{{"kind", "t3"}, {"data", {{"id", "p"}}}}}), tree})));
}

// The lookup gives nothing for a path that leads nowhere, and also for the empty path, which means
// the post and not a comment.
std::string id_at(const reddit::CommentForest& f, const CommentPath& path) {
  auto node = listings::get_v_comment2(f.roots(), path);
  return node ? node->thing.id() : "none";
}

// A path holds one index per level, and the empty path is the post. Up and down change the last
// index, right adds a 0 and left drops the last index. Where no move is possible the path comes
// back as it was, so a caller can store it without checking the kind.
TEST(Preview, KeysWalkTheLevelsAndStopAtTheirEnds) {
  const auto f = forest();
  struct Case {
    CommentPath from;
    PreviewKey key;
    PreviewStep::Kind kind;
    CommentPath to;
  };
  // Left depends on the parent alone: from {1, 3}, which does not exist, it reaches {1} because b
  // is there, while from {5, 3} the parent {5} is missing too and nothing happens. From a
  // top-level comment it leads to the post's text.
  const Case cases[] = {
      {{}, PreviewKey::right, PreviewStep::enter_post, {}},
      {{}, PreviewKey::up, PreviewStep::nothing, {}},
      {{}, PreviewKey::down, PreviewStep::nothing, {}},
      {{}, PreviewKey::left, PreviewStep::post_text, {}},
      {{0}, PreviewKey::up, PreviewStep::nothing, {0}},
      {{0}, PreviewKey::down, PreviewStep::speak, {1}},
      {{0}, PreviewKey::left, PreviewStep::post_text, {}},
      {{0}, PreviewKey::right, PreviewStep::speak, {0, 0}},
      {{1}, PreviewKey::right, PreviewStep::no_replies, {1}},
      {{1}, PreviewKey::down, PreviewStep::speak, {2}},
      {{2}, PreviewKey::down, PreviewStep::nothing, {2}},
      {{2}, PreviewKey::right, PreviewStep::expand, {2}},
      {{0, 1}, PreviewKey::down, PreviewStep::nothing, {0, 1}},
      {{0, 1}, PreviewKey::up, PreviewStep::speak, {0, 0}},
      {{0, 1}, PreviewKey::left, PreviewStep::speak, {0}},
      {{0, 1, 0}, PreviewKey::left, PreviewStep::speak, {0, 1}},
      {{0, 1, 0}, PreviewKey::right, PreviewStep::expand, {0, 1, 0}},
      // A path longer than the forest holds (the record was fetched anew with fewer comments).
      {{7}, PreviewKey::up, PreviewStep::nothing, {7}},
      {{7}, PreviewKey::down, PreviewStep::nothing, {7}},
      {{7}, PreviewKey::right, PreviewStep::nothing, {7}},
      {{1, 3}, PreviewKey::left, PreviewStep::speak, {1}},
      {{1, 3}, PreviewKey::down, PreviewStep::nothing, {1, 3}},
      {{5, 3}, PreviewKey::left, PreviewStep::nothing, {5, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.from) + " key " + std::to_string(int(c.key)));
    const PreviewStep step = preview_step(f.roots(), c.from, c.key);
    EXPECT_EQ(step.kind, c.kind);
    EXPECT_EQ(step.path, c.to);
  }
  // Ties the bare indexes of the table to real comments, so the cases cannot pass on a forest
  // built in another shape.
  EXPECT_EQ(id_at(f, {0, 1}), "a2");
  EXPECT_EQ(id_at(f, {0, 2}), "none");
  EXPECT_EQ(id_at(f, {}), "none");
}

// The two placeholders differ in whether they list children: {2} names c and d and offers to load
// them, while {0, 1, 0} names none and points to the thread.
TEST(Preview, PlaceholdersReadAsTheCommentTreeRowsForThem) {
  const auto f = forest();
  EXPECT_EQ(listings::placeholder_text(*listings::get_v_comment2(f.roots(), {2})),
            "Load more comments.");
  EXPECT_EQ(listings::placeholder_text(*listings::get_v_comment2(f.roots(), {0, 1, 0})),
            "continue this thread.");
}

}  // namespace
