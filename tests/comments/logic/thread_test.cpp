// A post's comments parsed a level at a time must read exactly like the whole forest.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "comments/logic/comment_thread.h"
#include "olvo_paths.h"
#include "reddit/document.h"
#include "reddit/error.h"
#include "reddit/standin_fixture.h"

namespace {

using comments::CommentThread;
using reddit::NodePtr;

// Takes the file's bytes as they are. A file that can't be opened gives an empty string, not an
// error.
std::string read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// How a walk reads a forest: a node's item, its children and its number of replies.
struct Reader {
  // All three are functions so that the same walk can read a forest parsed whole and one that
  // parses each level when asked.
  std::function<const reddit::Thing&(const NodePtr&)> item;
  std::function<const std::vector<NodePtr>&(const NodePtr&)> children;
  std::function<size_t(const NodePtr&)> count;
};

// One line per item, depth first: indentation, full name, kind and number of replies.
std::string outline(const std::vector<NodePtr>& nodes, const Reader& read, int depth = 0) {
  std::string out;
  for (const auto& n : nodes) {
    // The count is asked for before the item and the level are read, as the tree does.
    std::string count = std::to_string(read.count(n));
    // Each level indents by one space, so a comment with one reply gives "t1_a 1" and below it "
    // t1_a1 0". Comparing two such texts compares order, nesting, kind and counts at once.
    out += std::string(depth, ' ') + read.item(n).fullname() + (n->is_more ? " more " : " ") +
           count + "\n";
    const auto& kids = read.children(n);
    // The outline's text would not show a wrong parent link, so it is checked here for every node
    // below the top level.
    for (const auto& k : kids) EXPECT_EQ(k->parent, n.get());
    out += outline(kids, read, depth + 1);
  }
  return out;
}

std::vector<std::string> corpus_threads() {
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(std::string(OLVO_CORPUS_DIR)))
    if (e.path().filename().string().rfind("comments__", 0) == 0) files.push_back(e.path());
  // A directory is listed in no particular order; sorting makes each run go through the files in
  // the same one.
  std::sort(files.begin(), files.end());
  return files;
}

TEST(CommentThread, ReadsLikeTheWholeForestForEveryCorpusThread) {
  auto files = corpus_threads();
  // With no files the loop below would compare nothing and the test would pass.
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    SCOPED_TRACE(file);
    std::string text = read(file);
    auto whole = reddit::CommentForest::from_reply(reddit::parse_document(text));
    auto thread = CommentThread::from_text(text);
    EXPECT_EQ(thread->post().fullname(), whole.post().fullname());
    EXPECT_EQ(thread->post().data(), whole.post().data());

    // The lambdas spell out their reference return types. Left to deduction they would return
    // copies, and the references that Reader hands on would point to objects already gone.
    std::string expected = outline(
        whole.roots(), {[](const NodePtr& n) -> const reddit::Thing& { return n->thing; },
                        [](const NodePtr& n) -> const std::vector<NodePtr>& { return n->children; },
                        [](const NodePtr& n) { return n->children.size(); }});
    std::string got = outline(
        thread->top_level(),
        {[&](const NodePtr& n) -> const reddit::Thing& { return thread->read(n); },
         [&](const NodePtr& n) -> const std::vector<NodePtr>& { return thread->replies(n); },
         [&](const NodePtr& n) { return thread->reply_count(*n); }});
    EXPECT_EQ(got, expected);
    // The data of every comment is as it came, apart from the replies that were cut out.
    auto all_whole = whole.flatten();
    // This must come after the outline above, which has read every node and asked for every level.
    // Before that the forest would lack the replies nobody had asked for.
    auto all = thread->forest().flatten();
    // The loop uses one index for both lists, so a difference in length has to end the test first.
    ASSERT_EQ(all.size(), all_whole.size());
    for (size_t i = 0; i < all.size(); ++i) {
      nlohmann::json a = all[i]->thing.data(), b = all_whole[i]->thing.data();
      // Both are copies, so erasing the replies changes neither forest.
      a.erase("replies");
      b.erase("replies");
      EXPECT_EQ(a, b);
    }
  }
}

TEST(CommentThread, RepliesStayUnreadUntilAskedFor) {
  // The body of t1_a holds an escaped "replies" key and unbalanced brackets, which a search for
  // the replies in the raw text must not take for structure. The 7 at the end of the list is no
  // object and is dropped, leaving two top-level nodes.
  const std::string text = R"([{"kind":"Listing","data":{"children":[
      {"kind":"t3","data":{"id":"p","name":"t3_p","title":"T"}}]}},
    {"kind":"Listing","data":{"children":[
      {"kind":"t1","data":{"id":"a","name":"t1_a","body":"has \"replies\": {\"x\"} [","replies":
        {"kind":"Listing","data":{"children":[
          {"kind":"t1","data":{"id":"a1","name":"t1_a1","replies":{"kind":"Listing","data":
            {"children":[{"kind":"t1","data":{"id":"a1x","name":"t1_a1x","replies":""}}]}}}},
          {"kind":"more","data":{"id":"m","name":"t1_m","children":["q","r"],"count":2}}]}}}},
      {"kind":"t1","data":{"id":"b","name":"t1_b","replies":""}},
      7]}}])";
  auto thread = CommentThread::from_text(text);
  ASSERT_EQ(thread->top_level().size(), 2u);
  const NodePtr& a = thread->top_level()[0];
  EXPECT_FALSE(a->is_more);
  EXPECT_EQ(a->comment().body(), "");  // not read yet
  // Peek gives the full data but stores nothing in the node, as the next check shows; read is what
  // fills the node in.
  EXPECT_EQ(reddit::Comment(thread->peek(*a)).body(), "has \"replies\": {\"x\"} [");
  EXPECT_EQ(a->comment().body(), "");
  EXPECT_EQ(reddit::Comment(thread->read(a)).body(), "has \"replies\": {\"x\"} [");
  EXPECT_EQ(a->comment().body(), "has \"replies\": {\"x\"} [");
  EXPECT_EQ(a->comment().fullname(), "t1_a");
  EXPECT_TRUE(a->children.empty());
  // The count is known without building the level: a1 and the row for more comments make 2, a1x
  // one level down is not counted, and children is still empty.
  EXPECT_EQ(thread->reply_count(*a), 2u);
  EXPECT_TRUE(thread->has_replies(*a));
  EXPECT_FALSE(thread->has_replies(*thread->top_level()[1]));

  // A reply the user wrote before the others were read stays after them.
  auto own = std::make_shared<reddit::CommentNode>();
  own->thing = reddit::Thing(nlohmann::json{{"kind", "t1"}, {"data", {{"name", "t1_own"}}}});
  own->parent = a.get();
  a->children.push_back(own);
  // Two replies still unread and the one in children add up to 3.
  EXPECT_EQ(thread->reply_count(*a), 3u);

  const auto& replies = thread->replies(a);
  ASSERT_EQ(replies.size(), 3u);
  EXPECT_EQ(replies[0]->thing.fullname(), "t1_a1");
  EXPECT_TRUE(replies[1]->is_more);
  EXPECT_EQ(replies[1]->more().children(), (std::vector<std::string>{"q", "r"}));
  EXPECT_EQ(replies[2], own);
  // Reading one level leaves the next unread: a1 knows of its one reply but has no node for it
  // until its own replies are asked for.
  EXPECT_EQ(thread->reply_count(*replies[0]), 1u);
  EXPECT_TRUE(replies[0]->children.empty());
  EXPECT_EQ(thread->replies(replies[0]).at(0)->thing.fullname(), "t1_a1x");
  // Asking again reads nothing twice.
  EXPECT_EQ(&thread->replies(a), &a->children);
  EXPECT_EQ(thread->replies(a).size(), 3u);
}

TEST(CommentThread, TextThatIsNotJsonIsTheClientsBadJsonError) {
  for (std::string bad : {"", "[{", "<html>busy</html>", "[1,2]]"}) {
    try {
      CommentThread::from_text(bad);
      // Empty text may either throw or be accepted. The others must throw, and whatever does throw
      // must be of the bad JSON kind.
      if (!bad.empty()) ADD_FAILURE() << bad;
    } catch (const reddit::ApiError& e) {
      EXPECT_EQ(e.kind(), reddit::ErrorKind::BadJSON) << bad;
    }
  }
  // Other shapes are no comments, not a failure.
  for (std::string odd : {"{}", "[]", "[1]", R"([{"kind":"Listing"}, "x"])"}) {
    auto thread = CommentThread::from_text(odd);
    EXPECT_TRUE(thread->top_level().empty()) << odd;
  }
}

using CommentThreadFetch = olvo_test::StandinTest;

TEST_F(CommentThreadFetch, AsksForTheSortAndLimitAndNestsTheReplies) {
  // The post is given by its full name, while the request goes to the path with the bare id. The
  // tests below pass the bare id and reach the same path.
  auto thread = CommentThread::fetch(*client, "t3_p2orca", "new", 2048);
  auto asked = server->requests_to("GET", "comments/p2orca");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].query_value("sort"), "new");
  EXPECT_EQ(asked[0].query_value("limit"), "2048");
  EXPECT_EQ(thread->post().title(), "Orca keeps reading the wrong line");
  std::vector<std::string> bodies;
  for (const auto& n : thread->top_level()) bodies.push_back(thread->read(n).str("body"));
  EXPECT_THAT(bodies,
              testing::UnorderedElementsAre("Try restarting Orca.", "Same here since Tuesday."));
  // The bodies can be taken straight from the nodes here because the loop above has already read
  // each of them.
  for (const auto& n : thread->top_level())
    if (n->comment().body() == "Try restarting Orca.") {
      ASSERT_EQ(thread->replies(n).size(), 1u);
      EXPECT_EQ(thread->replies(thread->replies(n)[0]).at(0)->comment().body(), "Glad it helped.");
    }
}

TEST_F(CommentThreadFetch, ACommentWithBadTextReadsWithItsOwnTextAndSoDoesEveryOther) {
  const std::string F = "\xEF\xBF\xBD";  // U+FFFD
  answer_altered("comments/p2orca", {{R"("body":"Try restarting Orca.")",
                                      "\"body\":\"Try \xC3 restarting Orca.\""},
                                     {R"("body":"Glad it helped.")", R"("body":"Glad \ud83d")"}});
  auto thread = CommentThread::fetch(*client, "p2orca", "", 0);
  std::vector<std::string> bodies;
  for (const auto& n : thread->top_level()) bodies.push_back(thread->read(n).str("body"));
  EXPECT_THAT(bodies, testing::UnorderedElementsAre("Try " + F + " restarting Orca.",
                                                    "Same here since Tuesday."));
  for (const auto& n : thread->top_level())
    if (thread->read(n).str("author") == "quiet_heron") {
      const NodePtr reply = thread->replies(n).at(0);
      EXPECT_EQ(thread->read(reply).str("body"), "That did it, thanks!");
      EXPECT_EQ(thread->read(thread->replies(reply).at(0)).str("body"), "Glad " + F);
    }
}

TEST_F(CommentThreadFetch, FailuresAreTheClientsErrors) {
  struct Case {
    standin::Failure failure;
    reddit::ErrorKind kind;
  };
  for (const auto& c : {Case{{.status = 500, .body = ""}, reddit::ErrorKind::ServerError},
                        Case{{.status = 404, .body = "{}"}, reddit::ErrorKind::NotFound},
                        Case{{.bad_json = true}, reddit::ErrorKind::BadJSON}}) {
    // Drops the failure set for the case before, so that each case meets only its own.
    server->clear_failures();
    server->fail("GET", "comments/p2orca", c.failure);
    try {
      CommentThread::fetch(*client, "p2orca", "", 0);
      ADD_FAILURE() << "no error";
    } catch (const reddit::ApiError& e) {
      EXPECT_EQ(e.kind(), c.kind);
      // The error carries the server's reply in all three cases, even where the body is empty.
      EXPECT_TRUE(e.has_reply());
    }
  }
}

}  // namespace
