// The shared state's defaults and fixed tables that other screens rely on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/g.h"

namespace {

// A new G is used instead of the shared g, so changes made by other tests cannot show up in the
// defaults.
TEST(SharedState, StartsSignedOutWithTheDefaultLayout) {
  G fresh;
  EXPECT_FALSE(fresh.refresh.has_value());
  EXPECT_FALSE(fresh.sort_preference.is_pair);
  EXPECT_EQ(fresh.sort_preference.sort, "new");
  ASSERT_EQ(fresh.homelist.size(), 11u);
  EXPECT_EQ(fresh.homelist.front(), "My Profile.");
  EXPECT_EQ(fresh.homelist.back(), "Logout.");
  for (const auto& entry : fresh.homelist) {
    EXPECT_NE(std::find(G::homelistb.begin(), G::homelistb.end(), entry), G::homelistb.end())
        << entry << " must be a known home-list command";
  }
  EXPECT_EQ(fresh.user_agent, "ZuvoRuzuvevav/" + fresh.version + " by u/quillmoth");
}

// Changing the returned list must leave the static table alone, since later callers read the full
// set of commands from it.
TEST(SharedState, FullHomeListIsACopy) {
  auto full = G::full_homelist();
  full[0] = "changed";
  EXPECT_EQ(G::homelistb[0], "My Profile.");
  EXPECT_EQ(G::full_homelist().back(), "My Hidden Posts.");
}

// A plain text becomes a pair with no time span, while a pair comes back unchanged. The two forms
// stay unequal even when they name the same sort.
TEST(SortPreference, LogInTurnsATextIntoAPair) {
  EXPECT_EQ(SortPreference::text("new").as_pair(), SortPreference::pair("new", std::nullopt));
  const auto top_week = SortPreference::pair("top", "week");
  EXPECT_EQ(top_week.as_pair(), top_week);
  EXPECT_NE(SortPreference::text("new"), SortPreference::pair("new", std::nullopt));
}

// Characters are deleted, not replaced by a blank, so the parts around them join up: "a-b_c"
// becomes "abc".
TEST(DeletionTable, RemovesPunctuationAndLineBreaksOnly) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"don't", "dont"},
      {"\"quoted\",\r\n", "quoted"},
      {"a-b_c~d`e{f}|g", "abcdefg"},
      {"keep 42 spaces", "keep 42 spaces"},
      {"caf\xc3\xa9!", "caf\xc3\xa9"},  // letters beyond ASCII stay whole
  };
  for (const auto& c : cases) EXPECT_EQ(g.transtable.apply(c.in), c.out) << c.in;
}

// An unknown code is passed through as it is, so a new kind of action still shows something
// readable.
TEST(ModerationActions, KnownCodesGetTheirWordsAndUnknownOnesStay) {
  EXPECT_EQ(G::action_words("banuser"), "banned user");
  EXPECT_EQ(G::action_words("reorderremovalreason"), "reordered removal reasons");
  EXPECT_EQ(G::action_words("somethingnew"), "somethingnew");
}

}  // namespace
