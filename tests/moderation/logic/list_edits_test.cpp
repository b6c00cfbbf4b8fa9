// What the editing of the moderator's lists decides without a window: the post flair menu's
// wording, the rule editor's kind row and the kind it sends, the relationship types, and a
// record replaced behind its row.
#include "moderation/logic/list_edits.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "moderation/logic/item_list.h"

namespace {

using nlohmann::json;
using testing::ElementsAre;

// Small JSON objects stand in for Reddit's flairs and rules, and the decisions drawn from them are
// checked as plain values: menu labels, kind rows, the kind to send and relationship types. The
// last test turns to the list model and watches through a recording view that a replaced record
// and its row stay in step. No server or window takes part.
reddit::Thing thing(const char* text) { return reddit::Thing(json::parse(text)); }

// Keeps the labels in menu order, so a comparison covers the wording, the order and the number of
// rows.
std::vector<std::string> labels(const reddit::Thing& t) {
  std::vector<std::string> out;
  for (const auto& row : moderation::post_flair_menu(t)) out.push_back(row.label);
  return out;
}

// The label names the state that choosing it would bring about, not the present one. A template
// without "mod_only" is worded like one where it is false.
TEST(PostFlairMenu, TheSwitchIsWordedByTheTemplate) {
  EXPECT_THAT(labels(thing(R"({"id": "a", "mod_only": false})")),
              ElementsAre("Edit Label.", "Set as moderator only.", "Delete."));
  EXPECT_THAT(labels(thing(R"({"id": "a", "mod_only": true})")),
              ElementsAre("Edit Label.", "Set as anyone can use this.", "Delete."));
  EXPECT_THAT(labels(thing(R"({"id": "a"})")),
              ElementsAre("Edit Label.", "Set as moderator only.", "Delete."));
}

// Row 0 is "all" and row 1 is "comment"; a kind with no row of its own, such as "link", starts on
// -1.
TEST(RuleKinds, TheRowARuleStartsOnAndTheKindSent) {
  struct Case {
    const char* rule;
    long row;          // the row it starts on
    long focused;      // the row focused when a button is pressed
    const char* sent;  // the kind sent then
  };
  const Case cases[] = {
      {R"({"kind": "all"})", 0, 0, "all"},       {R"({"kind": "comment"})", 1, 1, "comment"},
      {R"({"kind": "comment"})", 1, 0, "all"},   {R"({"kind": "link"})", -1, -1, "link"},
      {R"({"kind": "link"})", -1, 1, "comment"}, {R"({})", -1, -1, "all"},
      {R"({"kind": null})", -1, -1, "all"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rule) + " focused " + std::to_string(c.focused));
    EXPECT_EQ(moderation::rule_kind_row(thing(c.rule)), c.row);
    // A focused row decides the kind. With none focused (-1) the rule keeps its own kind, and a
    // missing or null kind becomes "all". So a "link" rule is sent as "link" at -1 but as
    // "comment" at row 1.
    EXPECT_EQ(moderation::rule_kind_to_send(c.focused, thing(c.rule)), c.sent);
  }
}

TEST(PeopleTypes, EachPeopleCategoryHasItsOwn) {
  using moderation::Branch;
  // Inviting and removing can use different types: a moderator is invited as "moderator_invite"
  // but removed as "moderator". A branch that is not about people, such as Rule, gives no types at
  // all.
  EXPECT_EQ(moderation::people_types(Branch::Moderator)->invite, "moderator_invite");
  EXPECT_EQ(moderation::people_types(Branch::Moderator)->remove, "moderator");
  EXPECT_EQ(moderation::people_types(Branch::Contributor)->invite, "contributor");
  EXPECT_EQ(moderation::people_types(Branch::WikiContributor)->remove, "wikicontributor");
  EXPECT_FALSE(moderation::people_types(Branch::Rule));
}

TEST(ItemListReplace, TheRecordAndItsRowChangeTogether) {
  struct Rows : moderation::RowView {
    std::vector<std::string> rows;
    void clear() override { rows.clear(); }
    void insert(std::size_t at, const std::string& t) override {
      rows.insert(rows.begin() + static_cast<long>(at), t);
    }
    void remove(std::size_t at) override { rows.erase(rows.begin() + static_cast<long>(at)); }
    void relabel(std::size_t at, const std::string& t) override { rows[at] = t; }
  };
  moderation::ItemList list;
  auto view = std::make_unique<Rows>();
  // Taken before the move below, after which the unique_ptr is empty. The pointer stays usable as
  // long as the list holds the view.
  Rows* shown = view.get();
  list.attach(std::move(view));
  list.show(moderation::Category::Rules,
            {{moderation::RecordKind::Rule, thing(R"({"short_name": "A"})")}}, {"A"});
  EXPECT_TRUE(
      list.replace(0, {moderation::RecordKind::Rule, thing(R"({"short_name": "B"})")}, "B"));
  EXPECT_THAT(shown->rows, ElementsAre("B", "Add."));
  EXPECT_EQ(list.record(0)->thing.str("short_name"), "B");
  // With one record, index 1 is the "Add." row, and the refused call must leave its text alone.
  EXPECT_FALSE(list.replace(1, {moderation::RecordKind::Rule, thing("{}")}, "C"))
      << "the command row has no record";
  EXPECT_THAT(shown->rows, ElementsAre("B", "Add."));
}

}  // namespace
