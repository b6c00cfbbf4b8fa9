// The rows of the comment tree as the user reads them.
#include <gmock/gmock.h>

#include "comments/logic/comment_rows.h"
#include "reddit/standin_fixture.h"

namespace {

using comments::CommentThread;
using comments::RowSpec;

// Gives n quoted ids for a JSON array, with a comma before each but the first: ids(2) is "x0","x1"
// and ids(0) is empty, which still makes a valid array.
std::string ids(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += (i ? ",\"x" : "\"x") + std::to_string(i) + "\"";
  return out;
}

// Top level: a comment whose replies are one comment and a "more" of 37 ids, then a comment
// whose only reply is a "more", a "more" with ids and a "continue this thread".
const std::string kThread = R"([{"kind":"Listing","data":{"children":[]}},
  {"kind":"Listing","data":{"children":[
    {"kind":"t1","data":{"name":"t1_a","author":"amber","body":"First","replies":
      {"kind":"Listing","data":{"children":[
        {"kind":"t1","data":{"name":"t1_a1","author":"basil","body":"Reply","replies":""}},
        {"kind":"more","data":{"name":"t1_m1","id":"m1","children":[)" +
                            ids(37) + R"(]}},
        {"kind":"more","data":{"name":"t1__","id":"_","children":[]}}]}}}},
    {"kind":"t1","data":{"name":"t1_b","author":"cedar","body":"Second","replies":
      {"kind":"Listing","data":{"children":[
        {"kind":"more","data":{"name":"t1_m2","id":"m2","children":["q"]}}]}}}},
    {"kind":"more","data":{"name":"t1_m3","id":"m3","children":["r","s"]}},
    {"kind":"more","data":{"name":"t1__","id":"_","children":[]}}]}}])";

TEST(CommentRows, TextsAndMarksOfEachKindOfRow) {
  auto thread = CommentThread::from_text(kThread);
  text::FormatSettings settings;
  settings.comment_format = "%author - %comment (%numreplies replies)";
  // The reply count takes in every entry of the level, rows for more comments included: amber has
  // basil, m1 and the one with id "_", so 3, and cedar has only m2, so 1. The mark is true where
  // there is something to open. At the top level a row for more comments shows no number, and one
  // without ids reads as a thread to continue.
  EXPECT_THAT(comments::rows_for(*thread, thread->top_level(), settings, true),
              testing::ElementsAre(RowSpec{"amber - First (3 replies)", true},
                                   RowSpec{"cedar - Second (1 replies)", true},
                                   RowSpec{"Load more comments.", false},
                                   RowSpec{"continue this thread.", false}));
  const auto& replies = thread->replies(thread->top_level()[0]);
  // Below the top level the same kind of row tells how many ids it holds, 37 or 0, and an empty
  // one is not worded as a thread to continue.
  EXPECT_THAT(comments::rows_for(*thread, replies, settings, false),
              testing::ElementsAre(RowSpec{"basil - Reply (0 replies)", false},
                                   RowSpec{"Load more comments, (37 available.", false},
                                   RowSpec{"Load more comments, (0 available.", false}));
  // Once read, the line is the same.
  EXPECT_EQ(comments::comment_line(*thread, *thread->top_level()[0], settings),
            "amber - First (3 replies)");
  // Called this way the line leaves out the author's name but keeps the rest of the format, so it
  // begins with the separator.
  EXPECT_EQ(comments::comment_line(*thread, *thread->top_level()[0], settings, std::nullopt, false),
            " - First (3 replies)");
}

using CommentLoading = olvo_test::StandinTest;

TEST_F(CommentLoading, HandsOverRowsOrTheFailure) {
  text::FormatSettings settings;
  // The number passed last comes back unchanged in the result, so a caller can tell which request
  // an answer belongs to.
  auto loaded = comments::load_top_level(*client, "p2orca", "top", 2048, settings, 7);
  EXPECT_EQ(loaded.generation, 7);
  EXPECT_FALSE(loaded.error);
  ASSERT_TRUE(loaded.thread);
  EXPECT_EQ(loaded.rows.size(), loaded.thread->top_level().size());
  EXPECT_THAT(loaded.rows, testing::Contains(RowSpec{"quiet_heron - Try restarting Orca.", true}));

  // A failed load does not throw: the error is set in the result, the thread is null and there are
  // no rows.
  server->fail("GET", "comments/p2orca", {.status = 503, .body = ""});
  auto failed = comments::load_top_level(*client, "p2orca", "top", 2048, settings, 8);
  EXPECT_TRUE(failed.error);
  EXPECT_FALSE(failed.thread);
  EXPECT_TRUE(failed.rows.empty());
}

}  // namespace
