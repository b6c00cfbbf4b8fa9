/*
 * Formats things taken from recorded Reddit replies and compares each line with text written out
 * by hand or with a rule that it must keep. A test loads its file through formattest::corpus,
 * picks out a thing by JSON pointer or index and hands it to text::post_name or
 * text::format_author. The table rows set one template for posts and comments alike, so a row need
 * not say which kind it points at. The sweep over whole listings has no expected text: it checks a
 * row against the author that format_author gives for the same thing.
 */
#include "format_corpus.h"

#include <gtest/gtest.h>

#include <string>

#include "text/format.h"

namespace {

using nlohmann::ordered_json;

// Real items from the recorded corpus: where each comes from, the template and what the row reads.
struct RowCase {
  const char* file;
  const char* item;  // JSON pointer to the thing in the file
  // Null keeps the default templates of FormatSettings.
  const char* format;
  bool prefix;
  const char* expected;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of RowCase; without
// it a failing row would be shown as raw bytes.
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.file << c.item; }

class CorpusRow : public testing::TestWithParam<RowCase> {};

TEST_P(CorpusRow, ReadsAsExpected) {
  // %postdate is written in local time, so the expected "00:30:45" holds only while the zone is
  // fixed.
  formattest::TimeZone zone("UTC");
  const RowCase& c = GetParam();
  // at() throws when the pointer leads nowhere, so a changed fixture fails here and is not
  // formatted as null. The thing is copied out because the parsed file is a temporary.
  const ordered_json thing = formattest::corpus(c.file).at(ordered_json::json_pointer(c.item));
  text::FormatSettings settings;
  if (c.format) settings.postformat = settings.comment_format = c.format;
  EXPECT_EQ(text::post_name(thing, settings, c.prefix), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Format, CorpusRow,
    testing::Values(
        RowCase{"listing__r_askreddit_hot.json", "/data/children/0", nullptr, false,
                "Modpost THE ASKREDDIT MOBILE DESIGN EXTRAVAGANZA CONTEST! by orangejulius"},
        RowCase{"listing__r_askreddit_hot.json", "/data/children/0",
                "%status|%distinguished1|%flair|%author|%votes|%numcomments|%postdate", false,
                "Sticky|m|Modpost|orangejulius|1382|433|February 18, 2016 at 00:30:45"},
        RowCase{"listing__r_askreddit_top_all.json", "/data/children/22", "%author|%aflair|%votes",
                false, "Deleted.||7343"},
        RowCase{"listing__frontpage_best.json", "/data/children/97",
                "%status|%author|%votes|%numcomments", false, "Locked|Worried14YearOld|3678|166"},
        RowCase{"listing__frontpage_root.json", "/data/children/25", "%aflair|%author", true,
                "books, 21|xsavarax"},
        RowCase{"comments__fo7p5b_poll_492_comments.json",
                "/1/data/children/6/data/replies/data/children/0",
                "%distinguished1|%author|%votes|%numreplies|%comment", false,
                "a|LanterneRougeOG|1033|5|Funny you should ask..."},
        RowCase{"comments__4b1tfm_small_with_deleted.json", "/1/data/children/0", nullptr, false,
                "Deleted. - [deleted]"}),
    [](const testing::TestParamInfo<RowCase>& info) { return "row" + std::to_string(info.index); });

// By default a message is named by its sender; the third argument asks for the recipient, which
// for sent item 39 is the subreddit "pics".
TEST(CorpusAuthor, MessagesNameSenderAndRecipient) {
  auto received = formattest::corpus("inbox__message_messages.json")["data"]["children"];
  EXPECT_EQ(text::format_author(received[0]), "Lil_SpazTest");
  EXPECT_EQ(text::format_author(received[30]), "a:t5_4sdud0");  // sent by a subreddit
  auto sent = formattest::corpus("inbox__message_sent.json")["data"]["children"];
  EXPECT_EQ(text::format_author(sent[39], false, true), "pics");
  auto log = formattest::corpus("mod__log.json")["data"]["children"];
  EXPECT_EQ(text::format_author(log[0], true), "AutoModerator");
}

// Every post of the corpus listings gets a row that ends with its author and has no blank at either
// end; every comment's row starts with its author.
TEST(CorpusRow, EveryListedThingFormats) {
  const char* files[] = {"listing__frontpage_best.json",      "listing__frontpage_hot.json",
                         "listing__frontpage_root.json",      "listing__r_all_new_before.json",
                         "listing__r_askreddit_top_all.json", "listing__r_popular_hot_2026.json",
                         "listing__search_r_all.json",        "listing__r_sub_comments_2023.json",
                         "user__overview_2026.json",          "user__saved.json"};
  text::FormatSettings settings;
  int rows = 0;
  for (const char* file : files) {
    const ordered_json listing = formattest::corpus(file);
    for (const auto& thing : listing["data"]["children"]) {
      // The settings stay at their defaults, so the " by " and " - " looked for below come from
      // the default templates. The prefix is asked for on comments too, yet their rows must still
      // begin with the author.
      std::string row = text::post_name(thing, settings, true);
      std::string author = text::format_author(thing);
      if (thing["kind"] == "t3") {
        EXPECT_TRUE(row.ends_with(" by " + author)) << file << ": " << row;
        EXPECT_FALSE(row.front() == ' ' || row.back() == ' ') << file << ": " << row;
      } else {
        EXPECT_TRUE(row.starts_with(author + " - ")) << file << ": " << row;
      }
      ++rows;
    }
  }
  // A listing with no children would pass the loop unchecked, so the total over the ten files must
  // reach at least 301.
  EXPECT_GT(rows, 300);
}

}  // namespace
