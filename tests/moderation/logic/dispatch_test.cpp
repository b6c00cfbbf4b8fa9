// Enter on the items list: the branch is the shown category's, and each category recognises
// its command row by its own test.
#include "moderation/logic/dispatch.h"

#include <gtest/gtest.h>

namespace {

using moderation::Activation;
using moderation::Branch;
using moderation::Category;
using moderation::ItemList;
using moderation::Record;

// The table of cases goes through one path: a list is filled with a number of records for a
// category, a row is activated, and the branch, the command flag and the row that come back are
// compared. The second test takes the same list through clear() and show_failure(), where the rows
// present, not the category asked for, decide whether Enter does anything.
ItemList shown(Category category, int records) {
  ItemList list;
  std::vector<Record> items;
  std::vector<std::string> texts;
  for (int i = 0; i < records; ++i) {
    // The records are empty user objects whatever the category, so the branch expected in a case
    // can only come from the category and the row number.
    items.push_back({moderation::RecordKind::User, reddit::Thing(nlohmann::json::object())});
    texts.push_back("item " + std::to_string(i));
  }
  list.show(category, items, texts);
  return list;
}

// With n records the items are rows 0 to n-1 and a command row, where the category has one, is row
// n. Bans with 2 records therefore gives an item at row 1 and the command at row 2, while
// Conversations with 2 records has nothing at row 2.
struct Case {
  Category category;
  int records;
  long row;
  std::optional<Branch> branch;  // none: Enter does nothing
  bool command;
};

TEST(ModeratorDispatch, EachCategoryTakesItsItemsAndItsCommandRow) {
  const Case cases[] = {
      {Category::Conversations, 2, 1, Branch::Conversation, false},
      {Category::Queue, 2, 0, Branch::ItemScreen, false},
      {Category::Reports, 1, 0, Branch::ItemScreen, false},
      {Category::Log, 1, 0, Branch::ItemScreen, false},
      {Category::Edited, 1, 0, Branch::ItemScreen, false},
      {Category::Unmoderated, 1, 0, Branch::ItemScreen, false},
      {Category::Spam, 1, 0, Branch::ItemScreen, false},
      {Category::Settings, 3, 2, Branch::Settings, false},
      {Category::Bans, 2, 1, Branch::Ban, false},
      {Category::Bans, 2, 2, Branch::Ban, true},
      {Category::Bans, 0, 0, Branch::Ban, true},  // "Add" alone
      {Category::RemovalReasons, 1, 0, Branch::RemovalReasons, false},
      {Category::RemovalReasons, 1, 1, Branch::RemovalReasons, true},
      {Category::PostFlairs, 2, 2, Branch::PostFlair, true},
      {Category::PostFlairs, 2, 0, Branch::PostFlair, false},
      {Category::UserFlairs, 2, 2, Branch::UserFlair, true},
      {Category::Collections, 0, 0, Branch::Collection, true},
      {Category::Rules, 1, 1, Branch::Rule, true},
      {Category::Rules, 1, 0, Branch::Rule, false},
      // The people's "Invite." is the last row, also with nobody listed.
      {Category::Moderators, 2, 2, Branch::Moderator, true},
      {Category::Moderators, 2, 1, Branch::Moderator, false},
      {Category::Contributors, 0, 0, Branch::Contributor, true},
      {Category::WikiContributors, 1, 1, Branch::WikiContributor, true},
      {Category::WikiContributors, 1, 0, Branch::WikiContributor, false},
      // Rows that do not exist.
      {Category::Conversations, 2, 2, std::nullopt, false},
      {Category::Rules, 1, 2, std::nullopt, false},
      {Category::Bans, 1, -1, std::nullopt, false},
  };
  for (const auto& c : cases) {
    const ItemList list = shown(c.category, c.records);
    const std::optional<Activation> act = moderation::activation(list, c.row);
    SCOPED_TRACE(std::string(moderation::info(c.category).text) + " row " + std::to_string(c.row));
    // A mismatch ends the whole test here, since the lines below dereference both optionals.
    ASSERT_EQ(act.has_value(), c.branch.has_value());
    if (!act) continue;
    EXPECT_EQ(act->branch, *c.branch);
    EXPECT_EQ(act->command, c.command);
    EXPECT_EQ(act->row, c.row);
  }
}

TEST(ModeratorDispatch, NothingIsDoneBeforeALoadHasFinishedOrAfterItFailedEmpty) {
  ItemList list = shown(Category::Bans, 2);
  // Two bans and their "Add" were listed, yet row 0 yields nothing once the list is cleared.
  list.clear();
  EXPECT_FALSE(moderation::activation(list, 0));
  list.show_failure(Category::Bans);  // no rows at all
  EXPECT_FALSE(moderation::activation(list, 0));
  list.show_failure(Category::Rules);  // "Add." alone
  // After the failure row 0 is the command row, as no item stands before it. The assertion keeps
  // the next line from dereferencing an empty result.
  ASSERT_TRUE(moderation::activation(list, 0));
  EXPECT_TRUE(moderation::activation(list, 0)->command);
}

}  // namespace
