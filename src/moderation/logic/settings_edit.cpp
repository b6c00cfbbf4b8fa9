/*
 * Answers the settings editor from fixed tables and from the kind of the JSON value, without
 * asking Reddit anything. The choice table is consulted before the value, so a setting listed
 * there goes to the picker whatever it holds now. A row leads back to its setting through the text
 * before the colon, so setting names must not contain one.
 */
#include "moderation/logic/settings_edit.h"

#include <map>

namespace moderation {

const std::vector<std::string>& setting_choices(std::string_view name) {
  // Static because a reference to it is returned; a plain local would be gone before the caller
  // could read it.
  static const std::vector<std::string> none;
  static const std::vector<std::string> spam = {"all", "low", "high"};
  // The transparent comparator std::less<> lets find take the string_view without first building a
  // string.
  static const std::map<std::string, std::vector<std::string>, std::less<>> choices = {
      {"content_options", {"any", "self", "link"}},
      {"spam_comments", spam},
      {"spam_selfposts", spam},
      {"spam_links", spam},
      {"subreddit_type",
       {"archived", "employees_only", "gold_only", "gold_restricted", "private", "public",
        "restricted"}},
      {"suggested_comment_sort",
       {"None", "confidence", "controversial", "live", "new", "old", "qa", "random", "top"}},
      {"wikimode", {"anyone", "disabled", "modonly"}},
  };
  auto found = choices.find(name);
  return found == choices.end() ? none : found->second;
}

SettingPrompt setting_prompt(std::string_view name, const nlohmann::json& value) {
  if (!setting_choices(name).empty()) return SettingPrompt::Choice;
  if (value.is_boolean()) return SettingPrompt::YesNo;
  return SettingPrompt::Text;
}

std::string sent_name(std::string_view name) {
  static const std::map<std::string, std::string, std::less<>> renamed = {
      {"content_options", "link_type"},
      {"default_set", "allow_top"},
      {"header_hover_text", "header_title"},
      {"language", "lang"},
      {"subreddit_type", "type"},
  };
  auto found = renamed.find(name);
  // A name outside the table is sent unchanged: "wikimode" stays "wikimode".
  return found == renamed.end() ? std::string(name) : found->second;
}

std::string setting_of_row(std::string_view row) {
  // Without a colon, find gives npos and substr takes the whole row.
  return std::string(row.substr(0, row.find(':')));
}

std::string setting_question(std::string_view name) {
  return "Please enter the new value for the setting " + std::string(name) +
         ". Leave blank to clear.";
}

std::string changed_setting_row(std::string_view name, const nlohmann::json& value) {
  std::string label;
  if (value.is_boolean()) {
    label = value.get<bool>() ? "enabled." : "Disabled.";
  } else if (value.is_string() && !value.get<std::string>().empty()) {
    label = value.get<std::string>();
  } else {
    label = "Not Set.";
  }
  return std::string(name) + ": " + label;
}

}  // namespace moderation
