// The profile's lines from a redditor's record, their HTML, and the order of looked-up people.
#include "inbox/logic/profile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "text/dates.h"
#include "text/webhandler.h"

namespace {

using inbox::ProfileLine;
using nlohmann::json;
using testing::ElementsAre;

// Starts from a complete record and lays the given changes over it, so a test names just the
// fields it cares about. A null among the changes removes that key instead of storing null.
json record(json changes = json::object()) {
  json d = {{"name", "olvo_tester"},
            {"created", 1500000000.0},
            {"total_karma", 965},
            {"comment_karma", 845},
            {"link_karma", 120},
            {"has_verified_email", true},
            {"is_employee", false},
            {"is_friend", false},
            {"is_mod", false},
            {"is_gold", false},
            {"subreddit",
             {{"title", ""}, {"public_description", ""}, {"public_description_html", nullptr}}}};
  // Merge patch goes into nested objects: a change holding only a subreddit title keeps the base
  // record's two description keys.
  d.merge_patch(changes);
  return d;
}

// Keeps the wording and order of the lines but drops their second member, which a test must check
// on the ProfileLine itself.
std::vector<std::string> texts(const std::vector<ProfileLine>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines) out.push_back(l.text);
  return out;
}

// ElementsAre pins the order and the count, 14 lines, so a guarded line such as coins or friends
// slipping in would fail here. An empty title reads "Not set." and the trophies heading stays even
// with no trophies.
TEST(ProfileLines, ABareProfileReadsEveryAlwaysLine) {
  const auto lines = inbox::profile_lines(reddit::Redditor(record()), {}, {});
  EXPECT_THAT(
      texts(lines),
      ElementsAre("Name: olvo_tester.", "Title: Not set.",
                  "Created on: " + text::nice_date(1500000000.0) + ".", "Total Karma: 965.",
                  "Comment Karma: 845.", "Link karma: 120.", "Verified email: yes.",
                  "Reddit employee: no.", "Is your friend: no.", "Moderates subreddits: no.",
                  "Premium reddit status: no.", "  Trophies:", "Public Description:", "None set."));
}

TEST(ProfileLines, GuardedLinesAppearWhenTheirFieldsDo) {
  json full = record({{"coins", 12},
                      {"num_friends", 3},
                      {"over_18", true},
                      {"is_mod", true},
                      {"subreddit",
                       {{"title", "Tester"},
                        {"public_description", "Hi"},
                        {"public_description_html", "<p>Hi <a href=\"/r/x\">x</a></p>"}}}});
  // The second argument supplies the moderated names, joined as "a, b and c"; the third supplies
  // the trophies, one line each.
  const auto lines =
      inbox::profile_lines(reddit::Redditor(full), {"a", "b", "c"}, {"Gold", "Silver"});
  const auto t = texts(lines);
  EXPECT_EQ(t[1], "Title: Tester") << "no closing period";
  // The coins line comes straight after the creation date at index 2, pushing total karma down
  // from index 3.
  EXPECT_EQ(t[3], "Coins: 12.");
  EXPECT_THAT(t, testing::Contains("Number of friends: 3."));
  EXPECT_THAT(t, testing::Contains("Over 18: Yes."));
  EXPECT_THAT(t, testing::Contains("Subreddits moderated: a, b and c"));
  auto trophies = std::find(t.begin(), t.end(), "  Trophies:");
  // Has to be fatal, since the next lines step forward from this iterator.
  ASSERT_NE(trophies, t.end());
  EXPECT_EQ(*(trophies + 1), "Gold,");
  EXPECT_EQ(*(trophies + 2), "Silver,");
  EXPECT_EQ(*(trophies + 3), "Public Description:");
  EXPECT_EQ(lines.back(), (ProfileLine{"<p>Hi <a href=\"/r/x\">x</a></p>", true}));
}

TEST(ProfileLines, AModeratorOfNothingReadsNone) {
  const auto t = texts(inbox::profile_lines(reddit::Redditor(record({{"is_mod", true}})), {}, {}));
  EXPECT_THAT(t, testing::Contains("Subreddits moderated: None"));
}

// The record is built inside the macro too, so the error may come from either the constructor or
// profile_lines.
TEST(ProfileLines, ARecordWithoutItsProfileSubredditFails) {
  json bare = record();
  bare.erase("subreddit");
  EXPECT_THROW(inbox::profile_lines(reddit::Redditor(bare), {}, {}), std::runtime_error);
}

TEST(ProfileHtml, PlainValuesCannotPlantALink) {
  json hostile = record({{"subreddit", {{"title", "<a href=\"https://x.y\">t</a>"}}}});
  const std::string html =
      inbox::profile_html(inbox::profile_lines(reddit::Redditor(hostile), {"<b>sr</b>"}, {"<i>"}));
  webhandler::parser document(html);
  for (const auto& object : document.objects()) EXPECT_FALSE(webhandler::as_link(object.get()));
  // The brackets come back as text, so the title was escaped, not stripped.
  EXPECT_THAT(document.markdown(), testing::HasSubstr("Title: <a href=\"https://x.y\">t</a>"));

  // The description alone is Reddit's HTML: its link stays a link.
  json described = record(
      {{"subreddit",
        {{"public_description", "x"}, {"public_description_html", "<a href=\"/r/x\">x</a>"}}}});
  webhandler::parser linked(
      inbox::profile_html(inbox::profile_lines(reddit::Redditor(described), {}, {})));
  int links = 0;
  for (const auto& object : linked.objects()) links += webhandler::as_link(object.get()) ? 1 : 0;
  EXPECT_EQ(links, 1);
}

// "bob" stays ahead of "BOB" because it was added first; a plain byte comparison would swap them.
TEST(RedditorEntries, SortWithoutRegardToCaseKeepingTies) {
  std::vector<inbox::RedditorEntry> entries;
  for (const char* name : {"bob", "Alice", "carol", "BOB"})
    entries.push_back(inbox::redditor_entry(reddit::Thing(json{{"name", name}})));
  // A t5 thing is shown and sorted by its title: under "u_z" it would come last, not second.
  entries.push_back(inbox::redditor_entry(reddit::Thing(
      json{{"kind", "t5"}, {"data", {{"title", "Apple pie"}, {"display_name", "u_z"}}}})));
  std::vector<std::string> shown;
  for (const auto& e : inbox::sorted_entries(entries)) shown.push_back(e.text);
  EXPECT_THAT(shown, ElementsAre("Alice", "Apple pie", "bob", "BOB", "carol"));
  // The t5 entry is still at the back, so sorting left the caller's vector in its own order.
  EXPECT_TRUE(entries.back().subreddit);
  EXPECT_FALSE(entries.front().subreddit);
}

}  // namespace
