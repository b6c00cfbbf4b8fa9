// Comment forests: nesting from comments/{id}, "more" expansion through api/morechildren and
// "continue this thread".
#include "reddit/forest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "olvo_paths.h"
#include "reddit/api.h"
#include "standin_fixture.h"

namespace {

using olvo_test::StandinTest;
using reddit::CommentForest;
using reddit::NodePtr;

// Every comment sits under the node its parent_id names (or at the top for the post).
void expect_nesting(const CommentForest& forest) {
  for (const NodePtr& n : forest.flatten()) {
    std::string parent = n->is_more ? n->more().parent_id() : n->comment().parent_id();
    if (n->parent)
      EXPECT_EQ(parent, n->parent->thing.fullname()) << n->thing.fullname();
    else
      EXPECT_EQ(parent, forest.link_fullname()) << n->thing.fullname();
  }
}

size_t count(const CommentForest& forest, bool more) {
  size_t c = 0;
  for (const auto& n : forest.flatten()) c += n->is_more == more;
  return c;
}

std::string generated_post(standin::Server& server) {
  return server.with_world([](standin::World& w) {
    for (const auto& id : w.posts_of({"Blind"}, false)) {
      auto t = w.thing(id);
      if (t["data"]["title"].get<std::string>().find("600") != std::string::npos)
        return t["data"]["id"].get<std::string>();
    }
    return std::string();
  });
}

TEST_F(StandinTest, ALargeThreadLoadsAndExpandsWithEveryCommentUnderItsParent) {
  std::string post = generated_post(*server);
  ASSERT_FALSE(post.empty());
  CommentForest forest = reddit::comments(*client, post, "confidence");
  EXPECT_EQ(forest.post().num_comments(), 600);
  EXPECT_EQ(count(forest, false), 200u);  // the stand-in's page, like Reddit's default
  bool has_continue = false;
  for (const auto& n : forest.flatten())
    has_continue |= n->is_more && n->more().is_continue_thread();
  EXPECT_TRUE(has_continue);
  expect_nesting(forest);

  server->clear_requests();
  for (int rounds = 0; rounds < 100 && count(forest, true) > 0; ++rounds) {
    for (const auto& n : forest.flatten())
      if (n->is_more) {
        forest.expand(*client, n, "confidence");
        break;
      }
  }
  EXPECT_EQ(count(forest, true), 0u);
  EXPECT_EQ(count(forest, false), 600u);
  expect_nesting(forest);
  for (const auto& r : server->requests_to("POST", "api/morechildren")) {
    EXPECT_EQ(r.form_value("link_id"), "t3_" + post);
    std::string children = r.form_value("children");
    EXPECT_LE(std::count(children.begin(), children.end(), ','), 99);
  }
  size_t continued = 0;
  for (const auto& r : server->requests())
    continued += r.path.rfind("comments/" + post + "/_/", 0) == 0;
  EXPECT_GE(continued, 1u);
}

TEST(Forest, PlacesGrandchildrenUnderTheirParents) {
  auto doc = reddit::parse_document(R"([
    {"kind": "Listing", "data": {"children": [{"kind": "t3", "data": {"id": "p", "name": "t3_p"}}]}},
    {"kind": "Listing", "data": {"children": [
      {"kind": "t1", "data": {"id": "a", "name": "t1_a", "parent_id": "t3_p", "replies": ""}},
      {"kind": "more", "data": {"id": "b", "name": "t1_b", "parent_id": "t3_p", "count": 3,
                                "children": ["b", "c", "d"]}}]}}])");
  CommentForest forest = CommentForest::from_reply(doc);
  ASSERT_EQ(forest.roots().size(), 2u);
  auto answer = reddit::parse_document(R"({"json": {"errors": [], "data": {"things": [
      {"kind": "t1", "data": {"id": "b", "name": "t1_b", "parent_id": "t3_p", "replies": ""}},
      {"kind": "t1", "data": {"id": "c", "name": "t1_c", "parent_id": "t1_b", "replies": ""}},
      {"kind": "t1", "data": {"id": "d", "name": "t1_d", "parent_id": "t1_c", "replies": ""}},
      {"kind": "t1", "data": {"id": "e", "name": "t1_e", "parent_id": "t1_a", "replies": ""}}]}}})");
  std::vector<reddit::Thing> things;
  for (const auto& t : answer->root["json"]["data"]["things"]) things.emplace_back(answer, &t);
  auto placed = forest.place(forest.roots()[1], things);

  ASSERT_EQ(placed.size(), 1u);
  ASSERT_EQ(forest.roots().size(), 2u);
  EXPECT_EQ(forest.roots()[1]->thing.id(), "b");
  ASSERT_EQ(forest.roots()[1]->children.size(), 1u);
  EXPECT_EQ(forest.roots()[1]->children[0]->thing.id(), "c");
  ASSERT_EQ(forest.roots()[1]->children[0]->children.size(), 1u);
  EXPECT_EQ(forest.roots()[1]->children[0]->children[0]->thing.id(), "d");
  ASSERT_EQ(forest.roots()[0]->children.size(), 1u);  // e went under the existing a
  EXPECT_EQ(forest.roots()[0]->children[0]->thing.id(), "e");
  expect_nesting(forest);
}

TEST(Forest, ReadsTheCorpusLimitedReplyWithEmptyReplies) {
  std::ifstream in(std::string(OLVO_CORPUS_DIR) + "/comments__3hahrw_limit10.json");
  std::stringstream text;
  text << in.rdbuf();
  CommentForest forest = CommentForest::from_reply(reddit::parse_document(text.str()));
  EXPECT_EQ(forest.link_fullname(), "t3_3hahrw");
  EXPECT_EQ(count(forest, false), 10u);
  EXPECT_EQ(count(forest, true), 11u);
  expect_nesting(forest);
}

}  // namespace
