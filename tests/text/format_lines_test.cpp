/*
 * Fills line templates from one small post and one small comment and compares the whole line. A
 * table case patches a fresh fixture, puts its template into new settings and calls
 * text::post_name for a post or text::format_comment for a comment, so no case sees another's
 * changes. The single tests after each table cover what a template alone can't show: templates set
 * for one subreddit, the client's own types in place of JSON, and the detailed block that stands
 * in for a comment's body.
 */
#include <gtest/gtest.h>

#include <string>

#include "format_corpus.h"
#include "reddit/forest.h"
#include "text/format.h"

namespace {

using nlohmann::json;

// The values are chosen to be seen in the expected lines: score 42, 7 comments, and a creation
// time that reads June 2, 1993 at 23:21:05 in UTC. The flairs and the distinction are null, so a
// case has to set them before their tokens give text.
json post_fixture() {
  return json::parse(R"({"kind": "t3", "data": {
    "name": "t3_abc", "title": "Title", "author": "author", "subreddit": "books",
    "link_flair_text": null, "author_flair_text": null, "stickied": false, "locked": false,
    "distinguished": null, "score": 42, "num_comments": 7, "created_utc": 739063265.0}})");
}

// Reddit sends an empty string, not an empty listing, as the replies of a comment without any;
// %numreplies must read that as 0.
json comment_fixture() {
  return json::parse(R"({"kind": "t1", "data": {
    "name": "t1_c1", "link_id": "t3_abc", "body": "Nice post",
    "body_html": "<div class=\"md\"><p>Nice post</p></div>", "author": "alice",
    "author_flair_text": null, "score": 5, "ups": 5, "downs": 0, "distinguished": null,
    "gildings": {}, "replies": "", "subreddit": "books"}})");
}

struct PostCase {
  // Also the name of the generated test, so it may hold only letters, digits and underscores and
  // must be unique in its table.
  const char* name;
  // Null keeps the default template.
  const char* format;
  json changes;  // merged into the post's data
  bool prefix;
  const char* expected;
};

class PostLine : public testing::TestWithParam<PostCase> {};

TEST_P(PostLine, FillsTemplate) {
  formattest::TimeZone zone("UTC");
  const PostCase& c = GetParam();
  text::FormatSettings settings;
  if (c.format) settings.postformat = c.format;
  json post = post_fixture();
  // In a merge patch a null value removes the key. The case "missing_fields_read_empty" therefore
  // formats a post with no title and no score at all, while its created_utc is present but is a
  // string.
  post["data"].merge_patch(c.changes);
  EXPECT_EQ(text::post_name(post, settings, c.prefix), c.expected);
  // The bare data object reads the same as the whole thing.
  EXPECT_EQ(text::post_name(post["data"], settings, c.prefix), c.expected);
}

void PrintTo(const PostCase& c, std::ostream* os) { *os << c.name; }

// Blanks are trimmed from the filled template before the prefix goes on: without flair the default
// gives " Title by author", which reads "Title by author" alone but "books,  Title by author" with
// the prefix. Only spaces are trimmed, so a leading tab stays. Values are not searched for tokens
// again: the title "Get %votes now" keeps its %votes while the template's own becomes 42.
// %distinguished1 has to be matched before the shorter %distinguished, or a moderator would read
// "moderator1" and not "m".
INSTANTIATE_TEST_SUITE_P(
    Format, PostLine,
    testing::Values(
        PostCase{"default_no_flair_trims_leading_blank", nullptr, json::object(), false,
                 "Title by author"},
        PostCase{"front_page_prefix_keeps_inner_blanks", nullptr, json::object(), true,
                 "books,  Title by author"},
        PostCase{"flair",
                 nullptr,
                 {{"link_flair_text", "Discussion"}},
                 false,
                 "Discussion Title by author"},
        PostCase{"sticky_and_locked_reads_locked",
                 "%status",
                 {{"stickied", true}, {"locked", true}},
                 false,
                 "Locked"},
        PostCase{"sticky", "[%status]", {{"stickied", true}}, false, "[Sticky]"},
        PostCase{"neither_status", "[%status]", json::object(), false, "[]"},
        PostCase{"moderator_abbreviated",
                 "%distinguished1 %author",
                 {{"distinguished", "moderator"}},
                 false,
                 "m author"},
        PostCase{"undistinguished_abbreviation_trimmed", "%distinguished1 %author", json::object(),
                 false, "author"},
        PostCase{"both_distinction_tokens",
                 "%distinguished (%distinguished1)",
                 {{"distinguished", "admin"}},
                 false,
                 "admin (a)"},
        PostCase{"deleted_author_has_no_flair",
                 "%author [%aflair]",
                 {{"author", "[deleted]"}, {"author_flair_text", "flair"}},
                 false,
                 "Deleted. []"},
        PostCase{"author_flair",
                 "%author [%aflair]",
                 {{"author_flair_text", "Q&A"}},
                 false,
                 "author [Q&A]"},
        PostCase{"numbers_and_date", "%votes votes, %numcomments comments, %postdate",
                 json::object(), false, "42 votes, 7 comments, June 2, 1993 at 23:21:05"},
        PostCase{"title_with_token_stays",
                 "%title %votes",
                 {{"title", "Get %votes now"}},
                 false,
                 "Get %votes now 42"},
        PostCase{"flair_with_token_stays",
                 "%flair: %title",
                 {{"link_flair_text", "%title"}},
                 false,
                 "%title: Title"},
        PostCase{"comment_tokens_and_percent_stay", "%numreplies %title 100%", json::object(),
                 false, "%numreplies Title 100%"},
        PostCase{"repeated_token", "%title/%title", json::object(), false, "Title/Title"},
        PostCase{"missing_fields_read_empty",
                 "%title|%votes|%postdate|%flair",
                 {{"title", nullptr}, {"score", nullptr}, {"created_utc", "x"}},
                 false,
                 "|||"},
        PostCase{"only_blanks_trimmed", "\t%title ", json::object(), false, "\tTitle"}),
    [](const testing::TestParamInfo<PostCase>& info) { return info.param.name; });

// No clash with the table's suite: its tests are registered as Format/PostLine, this one as
// PostLine.
TEST(PostLine, SubredditTemplateOverridesGlobal) {
  text::FormatSettings settings;
  settings.redditdict["books"].post_format = "%title (%votes)";
  // This entry has no post template, so finding the subreddit in redditdict is not enough: the
  // post below must still fall back to the global one.
  settings.redditdict["other"].comment_format = "unused";
  json post = post_fixture();
  EXPECT_EQ(text::post_name(post, settings), "Title (42)");
  post["data"]["subreddit"] = "other";
  EXPECT_EQ(text::post_name(post, settings), "Title by author");
}

// The prefix is asked for, yet the line has no "books, " in front: post_name hands a comment to
// the comment template, which takes no prefix.
TEST(PostLine, CommentGetsCommentLine) {
  text::FormatSettings settings;
  EXPECT_EQ(text::post_name(comment_fixture(), settings, true), "alice - Nice post");
}

struct CommentCase {
  const char* name;
  const char* format;
  json changes;
  // False leaves %author empty but keeps the text around it, so the default template gives " -
  // Nice post".
  bool author2;
  const char* expected;
};

void PrintTo(const CommentCase& c, std::ostream* os) { *os << c.name; }

class CommentLine : public testing::TestWithParam<CommentCase> {};

TEST_P(CommentLine, FillsTemplate) {
  const CommentCase& c = GetParam();
  text::FormatSettings settings;
  if (c.format) settings.comment_format = c.format;
  json comment = comment_fixture();
  comment["data"].merge_patch(c.changes);
  // The explicit false turns the detailed block off, so %comment is the plain body whatever the
  // settings say.
  EXPECT_EQ(text::format_comment(comment, settings, false, c.author2), c.expected);
}

// Unlike a post's line, a comment's line keeps its outer blanks: " %author " gives " alice ". The
// reply count is the number of direct children and includes a "more" row, so one t1 and one "more"
// give 2. In the nested braces a list of string-first pairs becomes a JSON object, while the list
// of two such objects becomes the children array. Tokens that belong to posts, such as %title,
// stay as written.
INSTANTIATE_TEST_SUITE_P(
    Format, CommentLine,
    testing::Values(
        CommentCase{"default", nullptr, json::object(), true, "alice - Nice post"},
        CommentCase{"without_author", nullptr, json::object(), false, " - Nice post"},
        CommentCase{"not_trimmed", " %author ", json::object(), true, " alice "},
        CommentCase{"no_replies", "%numreplies", json::object(), true, "0"},
        CommentCase{"replies_count_more_rows",
                    "%numreplies",
                    {{"replies",
                      {{"kind", "Listing"},
                       {"data", {{"children", {{{"kind", "t1"}}, {{"kind", "more"}}}}}}}}},
                    true,
                    "2"},
        CommentCase{"votes_and_distinction",
                    "%votes %distinguished1 %distinguished",
                    {{"distinguished", "moderator"}},
                    true,
                    "5 m moderator"},
        CommentCase{"author_flair",
                    "%author (%aflair)",
                    {{"author_flair_text", "Mod"}},
                    true,
                    "alice (Mod)"},
        CommentCase{"deleted_author",
                    "%author (%aflair)",
                    {{"author", "[deleted]"}, {"author_flair_text", "Mod"}},
                    true,
                    "Deleted. ()"},
        CommentCase{"post_tokens_stay", "%title %author", json::object(), true, "%title alice"},
        CommentCase{
            "body_with_token_stays", "%comment %votes", {{"body", "%votes"}}, true, "%votes 5"}),
    [](const testing::TestParamInfo<CommentCase>& info) { return info.param.name; });

// A client thing reads like its JSON; a node of a comment forest counts the replies it holds,
// which include those that a "more" row brought after the comment was fetched.
TEST(CommentLine, ClientThingAndForestNode) {
  text::FormatSettings settings;
  settings.comment_format = "%author %votes %numreplies";
  reddit::Thing thing(comment_fixture());
  EXPECT_EQ(text::format_comment(thing, settings), "alice 5 0");
  // post_name must see from the client thing that it is a comment, just as it does for JSON, and
  // give the same line.
  EXPECT_EQ(text::post_name(thing, settings), "alice 5 0");
  EXPECT_EQ(text::format_author(reddit::Comment(thing)), "alice");
  // The JSON inside the node still says that there are no replies, so the 2 expected below can
  // come only from the node's children. They are left empty because just their number counts.
  reddit::CommentNode node{thing};
  node.children.push_back(std::make_shared<reddit::CommentNode>());
  node.children.push_back(std::make_shared<reddit::CommentNode>());
  EXPECT_EQ(text::format_comment(node, settings), "alice 5 2");
}

// The comment carries its subreddit in its own data, which is how the "books" entry is found
// without another argument.
TEST(CommentLine, SubredditTemplateOverridesGlobal) {
  text::FormatSettings settings;
  settings.redditdict["books"].comment_format = "%votes: %comment";
  EXPECT_EQ(text::format_comment(comment_fixture(), settings), "5: Nice post");
}

// The detailed block replaces the body and names the author itself, so %author is left empty.
TEST(CommentLine, DetailedBlockFromSettingOrArgument) {
  json comment = comment_fixture();
  text::FormatSettings settings;
  std::string block = text::format_body(comment, settings);
  EXPECT_TRUE(block.starts_with("alice:\nNice post\n")) << block;
  // With no third argument the setting decides. An explicit true or false wins over it, which the
  // two calls after this prove by passing the opposite of the setting.
  settings.crawview = true;
  // The " - " is the default template's separator, left standing after the empty author.
  EXPECT_EQ(text::format_comment(comment, settings), " - " + block);
  EXPECT_EQ(text::format_comment(comment, settings, false), "alice - Nice post");
  settings.crawview = false;
  EXPECT_EQ(text::format_comment(comment, settings, true), " - " + block);
}

}  // namespace
