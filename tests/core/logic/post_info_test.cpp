/*
 * Checks what is read out of a post's JSON record: the rows of its information list, its body with
 * awards and distinction, its subreddit, and the ids found in links. Records are built as small
 * JSON objects and wrapped by post(), so a test names just the fields it needs. Most tests run a
 * table of cases through one or two functions and print the case on failure. Comments appear as
 * well, because a post can be derived from a comment that merely refers to it.
 */
#include "core/logic/post_info.h"

#include <gmock/gmock.h>

#include "reddit/document.h"
#include "text/dates.h"

namespace {

using nlohmann::json;
using testing::ElementsAre;

// Wraps the bare fields in the kind and data envelope that a Thing is read from; "t3" marks a
// post.
reddit::Thing post(json data) { return reddit::Thing(json{{"kind", "t3"}, {"data", data}}); }

// The base record yields sixteen rows. Its flair is null and it has no crosspost parent, so
// neither of those two rows appears.
const json kPost = {{"id", "abc"},
                    {"author", "amber_owl"},
                    {"created", 1700000000},
                    {"num_comments", 12},
                    {"permalink", "/r/Blind/comments/abc/hello/"},
                    {"ups", 30},
                    {"downs", 0},
                    {"title", "Hello"},
                    {"subreddit", "Blind"},
                    {"num_crossposts", 2},
                    {"edited", 1700000500.0},
                    {"is_original_content", false},
                    {"locked", true},
                    {"over_18", false},
                    {"spoiler", false},
                    {"stickied", false},
                    {"author_flair_text", nullptr}};

// "edited" holds a time, not a boolean, and still reads as yes. The expected date comes from
// text::nice_date() itself, so the test does not depend on the format or the time zone.
TEST(PostInformation, RowsInOrder) {
  EXPECT_THAT(
      post::information_rows(post(kPost)),
      ElementsAre("Author: amber_owl", "Posted on: " + text::nice_date(1700000000), "Comments: 12",
                  "Permanent link: /r/Blind/comments/abc/hello/", "Upvotes: 30", "Downvotes: 0",
                  "Title: Hello", "Subreddit: Blind", "Number of crossposts: 2",
                  "Edited since creation: yes", "Original content Tag: no", "Locked: yes",
                  "NSFw: no", "Spoiler: no", "Stickied: no", "Short link: https://redd.it/abc"));
}

TEST(PostInformation, FlairAndCrosspostRows) {
  // second is compared with rows[1] and last with the final row; a null pointer skips that check.
  struct Case {
    json changes;
    size_t rows;
    const char* second;
    const char* last;
  };
  // An empty flair text still gets its row, making 17, while a number in its place gets none and
  // leaves 16. Flair and crosspost parent together make 18.
  for (const auto& c :
       {Case{{{"author_flair_text", ""}}, 17, "Author flair: ", "Short link: https://redd.it/abc"},
        Case{{{"author_flair_text", "Mod"}}, 17, "Author flair: Mod", nullptr},
        Case{{{"author_flair_text", 5}}, 16, nullptr, nullptr},
        Case{{{"crosspost_parent", "t3_x"}}, 17, nullptr, "This is a crosspost."},
        Case{{{"author_flair_text", ""}, {"crosspost_parent", "t3_x"}},
             18,
             "Author flair: ",
             "This is a crosspost."},
        Case{{{"edited", false}}, 16, nullptr, nullptr}}) {
    // Each case changes its own copy, so no case sees the fields of the one before.
    json data = kPost;
    data.update(c.changes);
    auto rows = post::information_rows(post(data));
    EXPECT_EQ(rows.size(), c.rows) << c.changes;
    if (c.second) {
      EXPECT_EQ(rows[1], c.second) << c.changes;
    }
    if (c.last) {
      EXPECT_EQ(rows.back(), c.last) << c.changes;
    }
  }
}

TEST(PostBody, AwardsKnownToTheTableAndTheDistinction) {
  // An award id missing from this table, such as gid_9, is left out of the text.
  std::vector<text::Award> table = {{"Silver", "gid_1"}, {"Gold & more", "gid_2"}};
  // The service's order of the gildings decides the order of the awards.
  auto doc = reddit::parse_document(R"({"kind":"t3","data":{"selftext_html":"<p>Hi</p>",
      "gildings":{"gid_2":1,"gid_9":4,"gid_1":3},"distinguished":"moderator"}})");
  // The record is parsed from text because a nlohmann::json object sorts its keys, which would put
  // gid_1 first. Here gid_2 comes first, so Gold precedes Silver. The award's name is escaped for
  // HTML.
  EXPECT_EQ(post::body_html(reddit::Thing(doc, &doc->root), table),
            "Awarded: 1 Gold &amp; more, 3 Silver.<br><p>Hi</p><br>Post distinction: moderator");
  // With no known award and a null distinction, nothing is left over, not even the "Awarded:"
  // heading.
  EXPECT_EQ(
      post::body_html(post({{"gildings", {{"gid_9", 1}}}, {"distinguished", nullptr}}), table), "");
}

TEST(PostLinks, LiveThreadsShortLinksAndStandIns) {
  EXPECT_EQ(post::live_thread_id(post({{"url", "https://www.reddit.com/live/18hnzysb1elcs"}})),
            "18hnzysb1elcs");
  EXPECT_EQ(post::live_thread_id(post({{"url", "https://reddit.com/live/x"}})), std::nullopt);
  EXPECT_EQ(post::live_thread_id(post({{"url", "https://example.com/www.reddit.com/live/x"}})),
            std::nullopt);

  auto comment =
      reddit::Thing(json{{"kind", "t1"}, {"data", {{"link_id", "t3_p2"}, {"link_title", "Orca"}}}});
  reddit::Thing stub = post::post_of(comment);
  EXPECT_TRUE(post::is_stub(stub));
  EXPECT_EQ(stub.id(), "p2");
  EXPECT_EQ(stub.fullname(), "t3_p2");
  EXPECT_EQ(post::short_link(stub), "https://redd.it/p2");
  EXPECT_FALSE(post::is_stub(post(kPost)));
  EXPECT_EQ(post::post_of(post(kPost)).id(), "abc");
  // A comment reply of the inbox has no link_id: its post comes from its context link.
  auto reply = reddit::Thing(
      json{{"kind", "t1"},
           {"data",
            {{"context", "/r/python/comments/p4py/_/c6reply/?context=3"}, {"was_comment", true}}}});
  // The id is the path part after "comments", here "p4py", and the post prefix is put in front of
  // it.
  EXPECT_EQ(post::post_of(reply).fullname(), "t3_p4py");
}

// The field can be a plain name or a record with a display_name. Null, a number or a missing field
// gives an empty name, not an error.
TEST(PostInformation, SubredditGivenAsNameOrRecord) {
  struct Case {
    const char* what;
    json data;
    const char* subreddit;
  };
  for (const auto& c :
       {Case{"a name", {{"subreddit", "Blind"}}, "Blind"},
        Case{"a record", {{"subreddit", {{"display_name", "Orca"}}}}, "Orca"},
        Case{"a record without a name", {{"subreddit", json::object()}}, ""},
        Case{"null", {{"subreddit", nullptr}}, ""}, Case{"a number", {{"subreddit", 7}}, ""},
        Case{"nothing", json::object(), ""}}) {
    EXPECT_EQ(post::subreddit_of(post(c.data)), c.subreddit) << c.what;
  }
}

TEST(PostLinks, PastedLinksNameTheirPostAndItsSubreddit) {
  using std::nullopt;
  struct Case {
    const char* link;
    std::optional<std::string> id;
    std::optional<std::string> subreddit;
  };
  // Blanks around the link are ignored, and a bare id or fullname works too. The subreddit is
  // given when a valid name stands directly before "comments": with ".." or a wiki part in
  // between, the id q1 is still found but the subreddit is not. A link to a subreddit alone names
  // no post and yields neither.
  for (const auto& c :
       {Case{"https://www.reddit.com/r/Blind/comments/p2orca/orca_keeps/", "p2orca", "Blind"},
        Case{"  https://old.reddit.com/comments/abc12?context=3 ", "abc12", nullopt},
        Case{"https://www.reddit.com/r/x_y2/comments/q1/t/c9/", "q1", "x_y2"},
        Case{"https://redd.it/zz9", "zz9", nullopt}, Case{"t3_abc", "abc", nullopt},
        Case{"abc", "abc", nullopt}, Case{"https://www.reddit.com/r/Blind/", nullopt, nullopt},
        Case{"https://www.reddit.com/r/../comments/q1/", "q1", nullopt},
        Case{"https://www.reddit.com/r/Blind/wiki/comments/q1/", "q1", nullopt},
        Case{"https://www.reddit.com/comments/../etc", nullopt, nullopt},
        Case{"", nullopt, nullopt}}) {
    EXPECT_EQ(post::post_id_from_link(c.link), c.id) << c.link;
    EXPECT_EQ(post::subreddit_from_link(c.link), c.subreddit) << c.link;
  }
}

}  // namespace
