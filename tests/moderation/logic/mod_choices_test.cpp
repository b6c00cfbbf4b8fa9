// What the moderator's menu and dialogs offer, worked out without a window.
#include <gmock/gmock.h>

#include "moderation/logic/mod_choices.h"

namespace {

using moderation::ModAction;
using nlohmann::json;
using testing::ElementsAre;

// The JSON goes into the Thing bare, without a kind and data envelope. Row order is kept, so the
// tests below check the order of the menu as well as its wording.
std::vector<std::string> menu_labels(const json& post) {
  std::vector<std::string> out;
  for (const auto& row : moderation::mod_menu(reddit::Thing(post))) out.push_back(row.label);
  return out;
}

TEST(ModMenu, RowsFollowThePostsState) {
  // Only the null distinction is given. The three missing flags are expected to read as false, so
  // each of the last four rows offers to set its mark.
  EXPECT_THAT(menu_labels({{"distinguished", nullptr}}),
              ElementsAre("Remove.", "Ban author.", "Create note.", "Suggest sort mode.",
                          "Add moderator distinction.", "Mark as Not Safe for Work.",
                          "Mark as containing spoilers.", "Mark as being original."));
  // With every mark set, the last four labels turn round and the first four stay the same. The
  // value "admin" shows that the distinction row doesn't depend on the word "moderator".
  EXPECT_THAT(menu_labels({{"distinguished", "admin"},
                      {"over_18", true},
                      {"spoiler", true},
                      {"is_original_content", true}}),
              ElementsAre("Remove.", "Ban author.", "Create note.", "Suggest sort mode.",
                          "Remove moderator distinction.", "Mark as Safe for Work.",
                          "Mark as not containing spoilers.", "Mark as not being original."));
}

TEST(ModMenu, EachRowCarriesItsOwnActionAndMarksTheirConfirmation) {
  const auto rows = moderation::mod_menu(reddit::Thing(json{{"distinguished", "moderator"}}));
  // Actions are compared apart from labels, because a row could read correctly and still carry its
  // neighbour's action.
  std::vector<ModAction> actions;
  for (const auto& row : rows) actions.push_back(row.action);
  EXPECT_THAT(actions, ElementsAre(ModAction::remove, ModAction::ban, ModAction::note,
                                   ModAction::suggest_sort, ModAction::undistinguish,
                                   ModAction::mark_nsfw, ModAction::spoiler, ModAction::original));
  EXPECT_EQ(moderation::mark_confirmation(ModAction::original),
            "The post is now shown as being original.");
  EXPECT_EQ(moderation::mark_confirmation(ModAction::spoiler),
            "The post is now shown as containing spoilers");
  // Removing is not a mark, so it has no confirmation text and the answer is an empty string.
  EXPECT_EQ(moderation::mark_confirmation(ModAction::remove), "");
}

TEST(ListPicker, StartsOnTheLastRowOfTheCurrentValue) {
  const std::vector<std::string> rows = {"None", "any", "self", "self", "link"};
  // "self" stands at rows 2 and 3, and the later one is expected.
  EXPECT_EQ(moderation::marked_row(rows, "self"), 3);
  // No value means the row "None", here row 0. The last check has no such row, so the same nullopt
  // gives -1 there.
  EXPECT_EQ(moderation::marked_row(rows, std::nullopt), 0);
  EXPECT_EQ(moderation::marked_row(rows, "video"), -1);
  EXPECT_EQ(moderation::marked_row({"any"}, std::nullopt), -1);
}

TEST(BanDurations, ThirtyFourRowsAndTheirDays) {
  const auto& rows = moderation::ban_durations();
  // An ASSERT, because the checks below index up to row 33 and would read past the end of a
  // shorter list.
  ASSERT_EQ(rows.size(), 34u);
  EXPECT_EQ(rows[0], "permanent");
  // Rows 1 to 27 have two spaces before "days" and the later ones have one. The texts must match
  // exactly, and ban_days has to read both forms.
  EXPECT_EQ(rows[1], "1  days");
  EXPECT_EQ(rows[27], "27  days");
  EXPECT_EQ(rows[28], "56 days");
  EXPECT_EQ(rows[33], "400 days");
  struct Case {
    const char* row;
    std::optional<int> days;
  };
  // A number counts only when it stands alone: "27  days" gives 27, but "7x days" gives nothing.
  // "permanent" has no day count, so it shares nullopt with the unreadable rows.
  for (const Case& c : {Case{"permanent", std::nullopt}, Case{"1  days", 1},
                        Case{"27  days", 27}, Case{"400 days", 400}, Case{"", std::nullopt},
                        Case{"7x days", std::nullopt}}) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(moderation::ban_days(c.row), c.days);
  }
}

TEST(ModNotes, LinesNameTheCategoryTheModeratorAndTheText) {
  EXPECT_THAT(moderation::note_lines({{"HELPFUL_USER", "kind", "alice"},
                                      {std::nullopt, "watch", ""}}),
              ElementsAre("Note 1: Category: Helpful User, Moderator: alice: kind",
                          "Note 2: Category: No Category, Moderator: Deleted.: watch"));
  EXPECT_EQ(moderation::note_word("SOLID_CONTRIBUTOR"), "Solid Contributer");
  // A category without a known word throws and no lines come back, so a caller has to be ready for
  // std::out_of_range.
  EXPECT_THROW(moderation::note_lines({{"NEW_KIND", "x", "bob"}}), std::out_of_range);
  EXPECT_EQ(moderation::author_of(reddit::Thing(json{{"author", "[deleted]"}})), std::nullopt);
  EXPECT_EQ(moderation::author_of(reddit::Thing(json{{"author", "bob"}})), "bob");
}

}  // namespace
