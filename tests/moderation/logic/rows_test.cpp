// How the items of the moderator categories read as rows.
#include "moderation/logic/rows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "text/format_corpus.h"

namespace {

using nlohmann::json;
using testing::ElementsAre;

// March 5, 2023 at 14:03:22 UTC.
constexpr double kMarch5Utc = 1678025002;

// One ban record as Reddit would send it, with the exact row it should become.
struct BanCase {
  json record;
  const char* row;
};

TEST(ModeratorRows, BansTellTheDaysLeftOrThatTheyArePermanent) {
  // Rows print local time, so the zone is set before any row is made; the expected texts hold for
  // UTC only.
  formattest::TimeZone utc("UTC");
  const BanCase cases[] = {
      {{{"name", "alice"}, {"date", kMarch5Utc}, {"days_left", 3}},
       "alice was banned on March 5, 2023 at 14:03:22. There are 3 days left."},
      // The number stays digits and the plural stays.
      {{{"name", "bob"}, {"date", kMarch5Utc}, {"days_left", 1}},
       "bob was banned on March 5, 2023 at 14:03:22. There are 1 days left."},
      {{{"name", "alice"}, {"date", kMarch5Utc}, {"days_left", nullptr}},
       "alice was banned permanently on March 5, 2023 at 14:03:22"},
      // Reddit leaves days_left out of a permanent ban's record.
      {{{"name", "alice"}, {"date", kMarch5Utc}, {"note", ""}},
       "alice was banned permanently on March 5, 2023 at 14:03:22"},
  };
  // The record is wrapped bare, without a kind and data envelope. The comparison is exact, so it
  // also covers the full stop that ends a timed ban's row and is absent from a permanent one's.
  for (const auto& c : cases) EXPECT_EQ(moderation::ban_row(reddit::Thing(c.record)), c.row);
}

TEST(ModeratorRows, TheLocalTimeOfTheBanIsShown) {
  // Berlin is one hour ahead of UTC on March 5, before summer time begins, so 14:03:22 becomes
  // 15:03:22.
  formattest::TimeZone berlin("Europe/Berlin");
  EXPECT_EQ(moderation::ban_row(reddit::Thing(json{{"name", "alice"}, {"date", kMarch5Utc}})),
            "alice was banned permanently on March 5, 2023 at 15:03:22");
}

TEST(ModeratorRows, LogEntriesSayTheActionAndWhoDidIt) {
  // Both arguments are JSON so that the moderator can be null. Unlike the bans above, log entries
  // are wrapped in the envelope with kind and data.
  auto entry = [](json action, json mod) {
    return reddit::Thing(json{{"kind", "modaction"}, {"data", {{"action", action}, {"mod", mod}}}});
  };
  EXPECT_EQ(moderation::log_row(entry("banuser", "alice")), "banned user by alice");
  EXPECT_EQ(moderation::log_row(entry("removelink", "AutoModerator")),
            "removed link by AutoModerator");
  // A code the table lacks is shown as it came, so that the log still lists.
  EXPECT_EQ(moderation::log_row(entry("newcode", "alice")), "newcode by alice");
  // A null moderator gets the same "Deleted." that stands for a missing author elsewhere, and the
  // action is still named.
  EXPECT_EQ(moderation::log_row(entry("banuser", nullptr)), "banned user by Deleted.");
}

TEST(ModeratorRows, QueueItemsNameTheirPost) {
  // Both functions take just the post's title, so a comment's row names the post it belongs to and
  // shows none of its own text.
  EXPECT_EQ(moderation::submission_row("T"), "Submission: T");
  EXPECT_EQ(moderation::comment_row("T"), "Comment on T");
}

TEST(ModeratorRows, SettingsListTextsTruthsAndBlanksSortedByKey) {
  // Covers the kinds of value a setting can have: text, false, empty text, null and a number. The
  // title comes first here and last in the rows, which shows the sorting by key.
  const json settings = json::parse(
      R"({"title":"X","over_18":false,"description":"","public_description":null,
          "language":"en","subscribers":5,"spam_links":"high"})");
  std::vector<std::string> rows;
  for (const auto& r : moderation::setting_records(settings))
    rows.push_back(moderation::setting_row(r));
  // Null and empty text both read "Not Set.", and false reads "Disabled". The number in
  // subscribers gives no row, and neither does language, although it holds text.
  EXPECT_THAT(rows, ElementsAre("description: Not Set.", "over_18: Disabled",
                                "public_description: Not Set.", "spam_links: high", "title: X"));
}

TEST(ModeratorRows, HiddenAndUnshowableSettingsAreLeftOut) {
  // Text is normally shown, so subreddit_id, the prediction entry and language must be left out by
  // name. The array, the object and the numbers have no row form. Only the two truth values
  // remain.
  const json settings = {{"subreddit_id", "t5_1"},
                         {"prediction_leaderboard_entry_type", "x"},
                         {"toxicity_threshold_chat_level", 1},
                         {"language", "en"},
                         {"Allow_images", true},
                         {"allow_polls", true},
                         {"content_categories", json::array()},
                         {"comment_contribution_settings", json::object()},
                         {"wiki_edit_age", 0}};
  // The records are kept as well as their rows, because the checks below look at what a record
  // holds behind its text.
  const auto records = moderation::setting_records(settings);
  std::vector<std::string> rows;
  for (const auto& r : records) rows.push_back(moderation::setting_row(r));
  // Sorted without regard to case; the pair keeps the value as Reddit gave it.
  EXPECT_THAT(rows, ElementsAre("Allow_images: Enabled", "allow_polls: Enabled"));
  EXPECT_EQ(records[0].setting_key(), "Allow_images");
  // The value is still the JSON true and not the word "Enabled", so code that edits the setting
  // can tell its type.
  EXPECT_EQ(records[0].setting_value(), json(true));
  EXPECT_EQ(records[0].kind, moderation::RecordKind::Setting);
}

}  // namespace
