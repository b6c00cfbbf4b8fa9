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
  // flatten reaches nodes at every depth, so one loop checks the whole tree. A null `parent` marks
  // a root, whose parent_id must then be the post's fullname.
  for (const NodePtr& n : forest.flatten()) {
    std::string parent = n->is_more ? n->more().parent_id() : n->comment().parent_id();
    if (n->parent)
      EXPECT_EQ(parent, n->parent->thing.fullname()) << n->thing.fullname();
    else
      EXPECT_EQ(parent, forest.link_fullname()) << n->thing.fullname();
  }
}

// Counts the "more" items when `more` is true and the real comments when it is false; each
// comparison adds 0 or 1.
size_t count(const CommentForest& forest, bool more) {
  size_t c = 0;
  for (const auto& n : forest.flatten()) c += n->is_more == more;
  return c;
}

// Finds the large thread by the "600" in its title and returns its bare id, without the "t3_"
// prefix. With no such post the result is empty, which the caller has to check before using it.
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
  // The first page must already hold a "continue this thread" item, or the expansion below would
  // never go through that second way of loading.
  bool has_continue = false;
  for (const auto& n : forest.flatten())
    has_continue |= n->is_more && n->more().is_continue_thread();
  EXPECT_TRUE(has_continue);
  expect_nesting(forest);

  // The requests checked at the end must come from the expansions alone, so the one that loaded
  // the thread is dropped here.
  server->clear_requests();
  // Each round places at least one comment: no more rounds than comments.
  for (int rounds = 0; rounds < 600 && count(forest, true) > 0; ++rounds) {
    // The tree is flattened afresh in each round, because an expansion replaces the "more" it was
    // given and may bring new ones.
    for (const auto& n : forest.flatten())
      if (n->is_more) {
        forest.expand(*client, n, "confidence");
        // One expansion per round: the list being walked was made before the tree changed, so its
        // later nodes may be out of date.
        break;
      }
  }
  EXPECT_EQ(count(forest, true), 0u);
  EXPECT_EQ(count(forest, false), 600u);
  expect_nesting(forest);
  for (const auto& r : server->requests_to("POST", "api/morechildren")) {
    EXPECT_EQ(r.form_value("link_id"), "t3_" + post);
    std::string children = r.form_value("children");
    // Ids are separated by commas, so 99 commas mean 100 ids, the most that one request may ask
    // for.
    EXPECT_LE(std::count(children.begin(), children.end(), ','), 99);
  }
  size_t continued = 0;
  // A continued thread is loaded from a path below "comments/<post>/_/" instead of through
  // morechildren. At least one such request shows that both ways were used.
  for (const auto& r : server->requests())
    continued += r.path.rfind("comments/" + post + "/_/", 0) == 0;
  EXPECT_GE(continued, 1u);
}

// Tests place on its own, without a server. The answer holds b for the top level, c under b, d
// under c, and e under a, which was in the tree before.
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
  // The reference matters: each Thing points at an element inside `answer`, and a copy made by the
  // loop would be gone after its round.
  for (const auto& t : answer->root["json"]["data"]["things"]) things.emplace_back(answer, &t);
  auto placed = forest.place(forest.roots()[1], things);

  // Only nodes that take the place of the "more" are returned. That is b alone: c and d hang below
  // it, and e went to another branch.
  ASSERT_EQ(placed.size(), 1u);
  // The "more" left and b took its slot, so there are still two roots and the order is kept.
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

// A post whose one top comment has three replies; the first opens a chain seven replies deep.
std::string seed_deep_branch(standin::Server& server) {
  return server.with_world([](standin::World& w) {
    const std::string post = w.add_post({{"subreddit", "Blind"}, {"title", "Deep branch"}});
    const std::string top = w.add_comment("t3_" + post, {{"id", "top"}, {"score", 9}});
    // Each pass hangs a comment under the previous one and then makes it the parent. Scores run
    // from 9 for chain1 to 3 for chain7, so chain1 ranks above "second" (2) and "third" (1) where
    // replies are ordered by score.
    std::string parent = "t1_" + top;
    for (int i = 1; i <= 7; ++i)
      parent = "t1_" + w.add_comment(parent, {{"id", "chain" + std::to_string(i)},
                                              {"score", 10 - i}});
    w.add_comment("t1_top", {{"id", "second"}, {"score", 2}});
    w.add_comment("t1_top", {{"id", "third"}, {"score", 1}});
    return post;
  });
}

TEST_F(StandinTest, MoreChildrenBringsRepliesOfTheAskedAndFurtherMoreItemsInTheirPlaces) {
  const std::string post = seed_deep_branch(*server);
  // One comment to a page: the top comment, and a "more" for its three replies.
  CommentForest forest = reddit::comments(*client, post, "", 1);
  ASSERT_EQ(forest.roots().size(), 1u);
  // The pointer is copied, so the node stays reachable through `top` while the expansion changes
  // its children.
  const NodePtr top = forest.roots()[0];
  ASSERT_EQ(top->children.size(), 1u);
  ASSERT_TRUE(top->children[0]->is_more);
  EXPECT_EQ(top->children[0]->more().children(),
            (std::vector<std::string>{"chain1", "second", "third"}))
      << "a more names the hidden replies of its parent, not their replies";

  const auto placed = forest.expand(*client, top->children[0]);
  // The three replies take the more's place; the chain's replies came with them, five levels
  // from the asked comment, and a more stands for the rest of the chain under the fifth.
  ASSERT_EQ(placed.size(), 3u);
  EXPECT_EQ(placed[0]->thing.id(), "chain1");
  // Three replies took the place of the "more", chain2 to chain5 came along below chain1, and one
  // new "more" stands under chain5: eight nodes.
  EXPECT_EQ(CommentForest::flatten_from(placed).size(), 3u + 4u + 1u);
  const NodePtr fifth = forest.find("t1_chain5");
  ASSERT_TRUE(fifth);
  ASSERT_EQ(fifth->children.size(), 1u);
  ASSERT_TRUE(fifth->children[0]->is_more);
  EXPECT_EQ(fifth->children[0]->more().children(), std::vector<std::string>{"chain6"});
  expect_nesting(forest);

  // Asking for chain6 brings chain7 as well. The tree is then complete: the top comment, seven in
  // the chain and two other replies, ten in all.
  forest.expand(*client, fifth->children[0]);
  EXPECT_EQ(count(forest, true), 0u);
  EXPECT_EQ(count(forest, false), 10u);
  ASSERT_TRUE(forest.find("t1_chain7"));
  // `parent` is a plain pointer while find returns an owning one, hence get(). The same node
  // object must be meant, not one with an equal id.
  EXPECT_EQ(forest.find("t1_chain7")->parent, forest.find("t1_chain6").get());
  expect_nesting(forest);
}

TEST(Forest, PlacesTheCorpusAnswerOfFourAskedAndTheirTwoReplies) {
  // The post's tree as it stood: the four replies of cu5t0tk behind one more.
  auto doc = reddit::parse_document(R"([
    {"kind": "Listing", "data": {"children": [{"kind": "t3", "data": {"id": "3hahrw", "name": "t3_3hahrw"}}]}},
    {"kind": "Listing", "data": {"children": [
      {"kind": "t1", "data": {"id": "cu5t0tk", "name": "t1_cu5t0tk", "parent_id": "t3_3hahrw",
        "replies": {"kind": "Listing", "data": {"children": [
          {"kind": "more", "data": {"id": "cu5t5fm", "name": "t1_cu5t5fm", "parent_id": "t1_cu5t0tk",
            "count": 6, "children": ["cu5t5fm", "cu62hcz", "cu5tlgk", "cu5t6gf"]}}]}}}}]}}])");
  CommentForest forest = CommentForest::from_reply(doc);
  std::ifstream in(std::string(OLVO_CORPUS_DIR) + "/morechildren__small.json");
  std::stringstream text;
  text << in.rdbuf();
  auto answer = reddit::parse_document(text.str());
  std::vector<reddit::Thing> things;
  for (const auto& t : answer->root["json"]["data"]["things"]) things.emplace_back(answer, &t);
  // Four comments were asked for and two of them have one reply each. A different number would
  // mean the recorded answer is not the one the checks below describe.
  ASSERT_EQ(things.size(), 6u);
  const auto placed = forest.place(forest.roots()[0]->children[0], things);
  // Just the four asked comments replace the "more". The other two are found under their own
  // parents, which is why flattening from `placed` gives six.
  EXPECT_EQ(placed.size(), 4u);
  EXPECT_EQ(forest.roots()[0]->children.size(), 4u);
  EXPECT_EQ(forest.find("t1_cu5x49i")->parent, forest.find("t1_cu5tlgk").get());
  EXPECT_EQ(forest.find("t1_cu6889z")->parent, forest.find("t1_cu62hcz").get());
  EXPECT_EQ(CommentForest::flatten_from(placed).size(), 6u);
  expect_nesting(forest);
}

TEST(Forest, ReadsTheCorpusLimitedReplyWithEmptyReplies) {
  std::ifstream in(std::string(OLVO_CORPUS_DIR) + "/comments__3hahrw_limit10.json");
  std::stringstream text;
  text << in.rdbuf();
  // The parsed document is a temporary that no one here holds on to, so the forest itself has to
  // keep whatever its nodes still read from it.
  CommentForest forest = CommentForest::from_reply(reddit::parse_document(text.str()));
  EXPECT_EQ(forest.link_fullname(), "t3_3hahrw");
  EXPECT_EQ(count(forest, false), 10u);
  EXPECT_EQ(count(forest, true), 11u);
  expect_nesting(forest);
}

}  // namespace
