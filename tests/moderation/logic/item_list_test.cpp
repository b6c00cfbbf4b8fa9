// The items list's model: rows and records change together, and each category's command row
// follows its items as the category says.
#include "moderation/logic/item_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using moderation::Category;
using moderation::ItemList;
using moderation::Record;
using moderation::RecordKind;
using testing::ElementsAre;
using testing::IsEmpty;

// What the list control would show.
struct Recorded : moderation::RowView {
  // Not owned: the vector belongs to the test and must outlive the view that writes into it.
  std::vector<std::string>* rows;
  explicit Recorded(std::vector<std::string>* r) : rows(r) {}
  void clear() override { rows->clear(); }
  void insert(std::size_t at, const std::string& text) override {
    // Iterator arithmetic is signed, hence the cast. An index equal to the size appends; a larger
    // one would be undefined behaviour, so the view relies on the list to check positions before
    // it calls.
    rows->insert(rows->begin() + static_cast<long>(at), text);
  }
  void remove(std::size_t at) override { rows->erase(rows->begin() + static_cast<long>(at)); }
  void relabel(std::size_t at, const std::string& text) override { (*rows)[at] = text; }
};

// The name is the record's identity in these tests. It stays apart from the row text, so a row and
// its record can be compared after an edit.
Record user(const std::string& name) {
  return {RecordKind::User, reddit::Thing(nlohmann::json{{"name", name}})};
}

class ItemListTest : public testing::Test {
 protected:
  // The list takes ownership of the view, while the strings the view writes stay in the fixture,
  // where the tests can read them.
  void SetUp() override { list.attach(std::make_unique<Recorded>(&shown)); }

  // The records' names in order, to set beside the rows.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& r : list.records()) out.push_back(r.thing.str("name"));
    return out;
  }

  // Declared before the list so that it is destroyed after it; the view inside the list points at
  // this vector.
  std::vector<std::string> shown;
  ItemList list;
};

TEST_F(ItemListTest, EachCategoryEndsWithItsCommandRow) {
  struct Case {
    Category category;
    // Full contents of the view, command row included. An empty after_failure means that the
    // category offers no command once its load has failed: Bans loses its "Add", while Rules keeps
    // "Add.".
    std::vector<std::string> after_success, after_failure;
  };
  const Case cases[] = {
      {Category::Bans, {"a", "b", "Add"}, {}},
      {Category::RemovalReasons, {"a", "b", "Add."}, {}},
      {Category::Rules, {"a", "b", "Add."}, {"Add."}},
      {Category::Collections, {"a", "b", "New."}, {"New."}},
      {Category::UserFlairs, {"a", "b", "Add."}, {"Add."}},
      {Category::PostFlairs, {"a", "b", "Add."}, {"Add."}},
      {Category::Moderators, {"a", "b", "Invite."}, {"Invite."}},
      {Category::Contributors, {"a", "b", "Invite."}, {"Invite."}},
      {Category::WikiContributors, {"a", "b", "Invite."}, {"Invite."}},
      {Category::Conversations, {"a", "b"}, {}},
      {Category::Queue, {"a", "b"}, {}},
      {Category::Settings, {"a", "b"}, {}},
  };
  for (const auto& c : cases) {
    list.show(c.category, {user("a"), user("b")}, {"a", "b"});
    EXPECT_EQ(shown, c.after_success) << moderation::info(c.category).text;
    EXPECT_EQ(list.row_count(), c.after_success.size());
    // The failure comes on top of a successful load, so this also shows that the old items and
    // their records are dropped while the category stays set. That differs from clear(), which
    // leaves no category.
    list.show_failure(c.category);
    EXPECT_EQ(shown, c.after_failure) << moderation::info(c.category).text;
    EXPECT_EQ(list.record_count(), 0u);
    EXPECT_EQ(list.category(), c.category);
  }
}

TEST_F(ItemListTest, ALoadThatBeginsLeavesNoRowsAndNoCategory) {
  list.show(Category::Bans, {user("a")}, {"a was banned permanently on ..."});
  list.clear();
  EXPECT_THAT(shown, IsEmpty());
  EXPECT_FALSE(list.category());
  EXPECT_EQ(list.row_count(), 0u);
  // An index without a record gives a null pointer rather than an exception.
  EXPECT_EQ(list.record(0), nullptr);
}

TEST_F(ItemListTest, EditsChangeTheRowAndItsRecordTogether) {
  list.show(Category::Rules, {user("a"), user("b"), user("c")}, {"a", "b", "c"});
  // The target is the index the item ends up at: "a" leaves row 0, "b" and "c" move up, and "a"
  // lands on row 2.
  EXPECT_TRUE(list.move(0, 2));
  EXPECT_THAT(shown, ElementsAre("b", "c", "a", "Add."));
  EXPECT_THAT(names(), ElementsAre("b", "c", "a"));
  // Inserting at the record count is allowed and means the end of the items. The rows go from b,
  // c, a to b, c, a, d; removing row 0 then leaves c, a, d, and row 1 is the "a" that gets
  // relabelled.
  EXPECT_TRUE(list.insert(3, user("d"), "d"));  // after the last item, before "Add."
  EXPECT_TRUE(list.remove(0));
  EXPECT_TRUE(list.relabel(1, "A"));
  EXPECT_THAT(shown, ElementsAre("c", "A", "d", "Add."));
  // Relabelling touches the row text alone, so the record still carries the name "a" behind the
  // row "A".
  EXPECT_THAT(names(), ElementsAre("c", "a", "d"));
  EXPECT_EQ(list.row_text(1), "A");
  EXPECT_EQ(list.record(1)->thing.str("name"), "a");
  EXPECT_EQ(list.record(3), nullptr) << "the command row has no record";
  EXPECT_EQ(list.row_text(3), "Add.");

  // The command row and rows past the end are no items to change.
  EXPECT_FALSE(list.remove(3));
  EXPECT_FALSE(list.relabel(3, "x"));
  EXPECT_FALSE(list.move(0, 3));
  // There are three records at this point, so position 3 would be the last one accepted. A refused
  // edit returns false and leaves rows and records as they were.
  EXPECT_FALSE(list.insert(5, user("e"), "e"));
  EXPECT_THAT(shown, ElementsAre("c", "A", "d", "Add."));
  EXPECT_THAT(names(), ElementsAre("c", "a", "d"));
}

TEST_F(ItemListTest, AViewAttachedLaterGetsTheRowsAndADetachedOneNoMore) {
  list.show(Category::Moderators, {user("a")}, {"a"});
  std::vector<std::string> other;
  // Attaching replaces the fixture's view and fills the new one at once from the rows already
  // held, command row included.
  list.attach(std::make_unique<Recorded>(&other));
  EXPECT_THAT(other, ElementsAre("a", "Invite."));
  list.detach();
  // The model goes on working without a view: the item is removed, which leaves "Invite." as the
  // one row counted below, while the detached vector keeps its old contents.
  list.remove(0);
  EXPECT_THAT(other, ElementsAre("a", "Invite."));
  EXPECT_EQ(list.row_count(), 1u);
}

TEST_F(ItemListTest, SwappedItemsTradeRecordsAndTextsInPlaceAndAReplacedOneReadsAnew) {
  list.show(Category::Rules, {user("a"), user("b"), user("c")}, {"a", "b", "c"});
  // Unlike move(), the rows between the two would keep their places. The order of the arguments
  // does not matter here: 2 and 1 turn a, b, c into a, c, b.
  EXPECT_TRUE(list.swap(2, 1));
  EXPECT_THAT(shown, ElementsAre("a", "c", "b", "Add."));
  EXPECT_THAT(names(), ElementsAre("a", "c", "b"));
  EXPECT_TRUE(list.replace(0, user("z"), "z"));
  EXPECT_THAT(shown, ElementsAre("z", "c", "b", "Add."));
  EXPECT_THAT(names(), ElementsAre("z", "c", "b"));
  EXPECT_FALSE(list.swap(2, 3)) << "the command row stays last";
  EXPECT_FALSE(list.replace(3, user("y"), "y"));
  EXPECT_THAT(shown, ElementsAre("z", "c", "b", "Add."));
}

TEST(ItemList, ARecordNeedsItsRow) {
  ItemList list;
  // One record against no texts. The list refuses the pair instead of showing records and rows
  // that no longer line up by index.
  EXPECT_THROW(list.show(Category::Bans, {user("a")}, {}), std::invalid_argument);
}

}  // namespace
