// The settings editor and the list keys without a window: how a setting is asked for, sent and
// relabelled; which key does what where, and the order a move sends.
#include "moderation/logic/settings_edit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "moderation/logic/list_keys.h"

namespace {

using moderation::Category;
using moderation::ListCommand;
using moderation::ListKey;
using moderation::SettingPrompt;
using nlohmann::json;
using testing::ElementsAre;

TEST(SettingsEdit, EachSettingIsAskedForByItsKindAndSentUnderItsName) {
  struct Case {
    std::string name;
    // The current value matters as well as the name: a truth value leads to a yes or no question,
    // while null says nothing about the type.
    json value;
    SettingPrompt prompt;
    std::string sent;
  };
  // Settings with a fixed list are asked as a choice whatever their value, even null as in
  // suggested_comment_sort. Of the rest, truth values become yes or no, and text or null becomes a
  // text field. Five names change when sent, such as language to lang; the other four go out as
  // they are.
  const std::vector<Case> cases = {
      {"subreddit_type", "public", SettingPrompt::Choice, "type"},
      {"content_options", "any", SettingPrompt::Choice, "link_type"},
      {"spam_links", "high", SettingPrompt::Choice, "spam_links"},
      {"suggested_comment_sort", nullptr, SettingPrompt::Choice, "suggested_comment_sort"},
      {"header_hover_text", "", SettingPrompt::Text, "header_title"},
      {"domain", nullptr, SettingPrompt::Text, "domain"},
      {"language", "en", SettingPrompt::Text, "lang"},
      {"default_set", true, SettingPrompt::YesNo, "allow_top"},
      {"over_18", false, SettingPrompt::YesNo, "over_18"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(moderation::setting_prompt(c.name, c.value), c.prompt) << c.name;
    EXPECT_EQ(moderation::sent_name(c.name), c.sent) << c.name;
  }
  EXPECT_THAT(moderation::setting_choices("subreddit_type"),
              ElementsAre("archived", "employees_only", "gold_only", "gold_restricted", "private",
                          "public", "restricted"));
  // "None" leads this list, so the setting can also be cleared by choosing a row.
  EXPECT_EQ(moderation::setting_choices("suggested_comment_sort").front(), "None");
  // A setting without a fixed list gives an empty list rather than an error.
  EXPECT_TRUE(moderation::setting_choices("title").empty());
}

TEST(SettingsEdit, RowsReadTheNameBeforeTheFirstColonAndTheNewValuesLabel) {
  // The value may hold colons of its own, so only the first one ends the name. Splitting at the
  // last would give "submit_text: Read".
  EXPECT_EQ(moderation::setting_of_row("submit_text: Read: the rules"), "submit_text");
  EXPECT_EQ(moderation::setting_question("header_hover_text"),
            "Please enter the new value for the setting header_hover_text. Leave blank to clear.");
  // The row after a change has its own wording, "enabled." and "Disabled." with a full stop, apart
  // from the rows of the first listing. A chosen text such as "restricted" is shown as it is.
  EXPECT_EQ(moderation::changed_setting_row("over_18", true), "over_18: enabled.");
  EXPECT_EQ(moderation::changed_setting_row("over_18", false), "over_18: Disabled.");
  // Null and empty text both count as cleared and give the same row.
  EXPECT_EQ(moderation::changed_setting_row("domain", nullptr), "domain: Not Set.");
  EXPECT_EQ(moderation::changed_setting_row("domain", ""), "domain: Not Set.");
  EXPECT_EQ(moderation::changed_setting_row("subreddit_type", "restricted"),
            "subreddit_type: restricted");
}

TEST(ItemListKeys, DeleteAndTheAltArrowsActOnlyWhereTheyBelong) {
  struct Case {
    // Empty when the list shows no moderator category; the keys tried without one do nothing.
    std::optional<Category> category;
    ListKey key;
    bool alt;
    ListCommand command;
  };
  // Delete works in Collections and UserFlairs, with or without Alt. Moving needs Alt and works in
  // Rules, UserFlairs and PostFlairs. UserFlairs is thus the one category tried here that allows
  // both.
  const std::vector<Case> cases = {
      {Category::Collections, ListKey::Delete, false, ListCommand::Delete},
      {Category::Collections, ListKey::Delete, true, ListCommand::Delete},
      {Category::UserFlairs, ListKey::Delete, false, ListCommand::Delete},
      {Category::Rules, ListKey::Delete, false, ListCommand::None},
      {Category::PostFlairs, ListKey::Delete, false, ListCommand::None},
      {Category::RemovalReasons, ListKey::Delete, false, ListCommand::None},
      {Category::Collections, ListKey::Up, true, ListCommand::None},
      {Category::Rules, ListKey::Up, true, ListCommand::MoveUp},
      {Category::UserFlairs, ListKey::Down, true, ListCommand::MoveDown},
      {Category::PostFlairs, ListKey::Up, true, ListCommand::MoveUp},
      {Category::Rules, ListKey::Up, false, ListCommand::None},
      {Category::Rules, ListKey::Other, true, ListCommand::None},
      {std::nullopt, ListKey::Delete, false, ListCommand::None},
      {std::nullopt, ListKey::Up, true, ListCommand::None},
  };
  // The cases have no names, so the index is printed to tell which one failed.
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(moderation::list_command(cases[i].category, cases[i].key, cases[i].alt),
              cases[i].command)
        << "case " << i;
}

TEST(ItemListKeys, MovesStopAtTheEndsAndSendTheWholeNewOrder) {
  // The arguments are the row, whether it moves up, and the number of items. Row 0 can't go up and
  // row 4 of 5 can't go down. Row 5 lies past the items, so it must not move, although 5 - 1 would
  // be a valid row.
  EXPECT_EQ(moderation::move_target(0, true, 5), std::nullopt);
  EXPECT_EQ(moderation::move_target(4, false, 5), std::nullopt);
  EXPECT_EQ(moderation::move_target(2, true, 5), 1u);
  EXPECT_EQ(moderation::move_target(2, false, 5), 3u);
  EXPECT_EQ(moderation::move_target(5, true, 5), std::nullopt) << "the command row";

  moderation::ItemList templates;
  std::vector<moderation::Record> records;
  std::vector<std::string> texts;
  // Each row's text equals its id, so the same strings serve to check both the order sent and the
  // rows shown.
  for (const char* id : {"1", "2", "3", "4", "5"}) {
    records.push_back({moderation::RecordKind::FlairTemplate, reddit::Thing(json{{"id", id}})});
    texts.emplace_back(id);
  }
  templates.show(Category::UserFlairs, records, texts);
  // Rows count from 0: swapping rows 2 and 1 exchanges "3" and "2". The full list of ids comes
  // back, not just the moved pair.
  EXPECT_THAT(moderation::order_after_swap(templates, 2, 1), ElementsAre("1", "3", "2", "4", "5"));
  EXPECT_THAT(moderation::order_after_swap(templates, 2, 3), ElementsAre("1", "2", "4", "3", "5"));
  EXPECT_EQ(templates.row_text(2), "3") << "the list itself waits for Reddit";

  moderation::ItemList rules;
  // Rules are given no id here. Their short_name takes its place in the order that is sent, as the
  // next check shows.
  rules.show(Category::Rules,
             {{moderation::RecordKind::Rule, reddit::Thing(json{{"short_name", "Be kind"}})},
              {moderation::RecordKind::Rule, reddit::Thing(json{{"short_name", "No spam"}})}},
             {"Be kind", "No spam"});
  EXPECT_THAT(moderation::order_after_swap(rules, 1, 0), ElementsAre("No spam", "Be kind"));
}

}  // namespace
