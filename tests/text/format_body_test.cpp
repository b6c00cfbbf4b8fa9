/*
 * Checks how a comment is turned into an HTML block and into the text that is read out. Most tests
 * take one base comment, patch a few fields and compare the result with literal text, so wording,
 * line breaks and the order of the parts are all fixed here. Awards are named through a table
 * handed over in the settings. Several tests depend on whether the JSON type sorts its keys,
 * because that decides the order in which awards are listed.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "format_corpus.h"
#include "olvo_paths.h"
#include "reddit/document.h"
#include "text/format.h"

namespace {

using nlohmann::json;

// Three usable awards with two malformed entries between them: a plain string and a pair whose id
// is a number. Silver also has a third element, which must not make it unusable.
text::FormatSettings award_settings() {
  text::FormatSettings settings;
  settings.table = text::awards_from_json(json::parse(
      R"([["Silver", "gid_1", 100], ["Gold", "gid_2"], "junk", ["Bad", 3], ["Platinum", "gid_3"]])"));
  return settings;
}

// Returns a fresh comment with changes laid over its data.
json comment_with(const json& changes) {
  json comment = json::parse(R"({"kind": "t1", "data": {
    "name": "t1_c1", "author": "alice", "author_flair_text": null, "distinguished": null,
    "body_html": "<p>Hi</p>", "ups": 5, "downs": 1, "gildings": {}}})");
  // A merge patch goes into nested objects and removes a key whose new value is null, so passing
  // null here tests a missing field, not a null one.
  comment["data"].merge_patch(changes);
  return comment;
}

TEST(AwardTable, SkipsEntriesOfAnotherShape) {
  auto table = award_settings().table;
  // Stops the test on a wrong size, because the lines below index into the table. Platinum sits at
  // index 2 only if both malformed entries were dropped.
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[0].name, "Silver");
  EXPECT_EQ(table[0].id, "gid_1");
  EXPECT_EQ(table[2].id, "gid_3");
  EXPECT_TRUE(text::awards_from_json(json::object()).empty());
}

TEST(CommentBlock, PartsInOrderEachEndingInBreak) {
  text::FormatSettings settings;
  EXPECT_EQ(text::comment_block_html(comment_with(json::object()), settings),
            "<p>alice:</p><br/><p>Hi</p><br/>------------<br/>Upvotes: 5<br/>Downvotes: 1<br/>");
  // Passing false leaves out the author line; the distinction then opens the block.
  EXPECT_EQ(
      text::comment_block_html(comment_with({{"distinguished", "moderator"}}), settings, false),
      "Comment distinction: moderator<br/><p>Hi</p><br/>------------<br/>Upvotes: 5<br/>"
      "Downvotes: 1<br/>");
}

// Text the program puts into its own HTML is escaped; the body is the service's HTML already.
TEST(CommentBlock, FlairAndNamesEscaped) {
  text::FormatSettings settings;
  settings.table.push_back({"<Q&A>", "gid_x"});
  std::string html = text::comment_block_html(
      comment_with({{"author_flair_text", "Q&A <3"}, {"gildings", {{"gid_x", 1}}}}), settings);
  // With a flair the author line has no paragraph tags, unlike the plain "<p>alice:</p>". The
  // body's own tags must come through unescaped.
  EXPECT_TRUE(html.starts_with("Awarded: 1 &lt;Q&amp;A&gt;.<br>alice, Q&amp;A &lt;3:<br/><p>Hi"))
      << html;
}

TEST(CommentBlock, AwardLineComesFirst) {
  text::FormatSettings settings = award_settings();
  struct Case {
    const char* gildings;
    // An id that is not in the table still takes its place between the commas but leaves it empty,
    // hence "2 Silver, , 1 Gold" and, on its own, "Awarded: .".
    const char* line;
  } cases[] = {
      {R"({"gid_1": 2, "gid_9": 1, "gid_2": 1})", "Awarded: 2 Silver, , 1 Gold.<br>"},
      {R"({"gid_9": 1})", "Awarded: .<br>"},
      {R"({"gid_3": 1})", "Awarded: 1 Platinum.<br>"},
  };
  for (const Case& c : cases) {
    // Ordered JSON keeps the service's order of award ids.
    auto comment = nlohmann::ordered_json::parse(comment_with(json::object()).dump());
    // Parsed directly, because going through comment_with() would sort the ids. The first case
    // would then read gid_1, gid_2, gid_9 and the empty place would move to the end.
    comment["data"]["gildings"] = nlohmann::ordered_json::parse(c.gildings);
    std::string html = text::comment_block_html(comment, settings);
    EXPECT_TRUE(html.starts_with(std::string(c.line) + "<p>alice:</p><br/>")) << html;
  }
}

// The block is read in the spoken style: the author first, the escaped flair decoded again.
TEST(FormatBody, SpokenBlockNamesAuthorFirst) {
  text::FormatSettings settings = award_settings();
  json comment =
      comment_with({{"body_html", "<div class=\"md\"><p>Nice <strong>post</strong></p>\n</div>"},
                    {"distinguished", "moderator"}});
  // The whole text is compared: the strong tag is spoken as "Strong(post)", and the distinction
  // follows the author, whereas in the HTML block it comes first.
  EXPECT_EQ(text::format_body(comment, settings),
            "alice:\nComment distinction: moderator\nNice Strong(post)\n\n------------\nUpvotes: "
            "5\nDownvotes: 1\n");
  comment["data"]["author_flair_text"] = "Q&A";
  comment["data"]["gildings"] = {{"gid_2", 1}};
  EXPECT_TRUE(text::format_body(comment, settings).starts_with("Awarded: 1 Gold.\nalice, Q&A:\n"));
  // Without the author the flair goes too, as it is part of the same line, but the award line
  // stays.
  EXPECT_TRUE(text::format_body(comment, settings, false)
                  .starts_with("Awarded: 1 Gold.\nComment distinction: moderator\n"));
}

// A real comment with awards, named by the program's own award table.
TEST(CommentBlock, RealCommentWithAwards) {
  std::ifstream in(std::string(OLVO_SOURCE_DIR) + "/data/table.json");
  text::FormatSettings settings;
  // Uses the project's data file, so renaming an award there changes the text expected below.
  settings.table = text::awards_from_json(json::parse(in));
  auto things = formattest::corpus("morechildren__largest_2020.json")["json"]["data"]["things"];
  std::string html = text::comment_block_html(things[0], settings);
  // An exact match, which also shows that the entity in the body is passed on as it came and not
  // escaped a second time.
  EXPECT_EQ(html,
            "Awarded: 1 Silver, 1 Gold.<br><p>ButtholeLinoleum:</p><br/><div class=\"md\"><p>I&#39;"
            "ve been pissing out my ass all fuckin day.</p>\n</div><br/>------------<br/>"
            "Upvotes: 14257<br/>Downvotes: 0<br/>");
}

}  // namespace

namespace {

// The client keeps the service's order of award ids, which sorted JSON would lose.
TEST(CommentBlock, ClientThingKeepsAwardOrder) {
  auto doc = reddit::parse_document(R"({"kind": "t1", "data": {"author": "alice",
      "body_html": "<p>Hi</p>", "ups": 1, "downs": 0, "gildings": {"gid_2": 1, "gid_1": 2}}})");
  // The Thing is made from the document as well as its root, and it lists gid_2 first, as the text
  // does.
  reddit::Thing thing(doc, &doc->root);
  std::string html = text::comment_block_html(thing, award_settings());
  EXPECT_TRUE(html.starts_with("Awarded: 1 Gold, 2 Silver.<br><p>alice:</p>")) << html;
  // The same root formatted directly lists gid_1 first, in sorted order, so the order kept above
  // comes from the Thing.
  EXPECT_TRUE(text::comment_block_html(doc->root, award_settings())
                  .starts_with("Awarded: 2 Silver, 1 Gold.<br>"));
}

}  // namespace
