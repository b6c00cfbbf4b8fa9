// The subreddit settings editor without a window: how each setting is asked for, the name the
// update sends it under, and how its row reads after a change.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace moderation {

enum class SettingPrompt {
  Choice,  // a fixed list of values, through the list picker
  Text,    // a free-text prompt; blank clears the setting
  YesNo,   // the enable-or-disable prompt
};

// The values a setting with a closed set of values takes, in the picker's order ("None" stands
// for no value); empty for any other setting.
const std::vector<std::string>& setting_choices(std::string_view name);
// How setting `name`, now holding `value`, is asked for: its choices when it has them, else
// by the kind of its value (text or none: the text prompt; true or false: enable or disable).
SettingPrompt setting_prompt(std::string_view name, const nlohmann::json& value);
// The name Reddit's update takes the setting under ("subreddit_type" goes as "type").
std::string sent_name(std::string_view name);
// The setting's name as its row shows it: the text before the first ":".
std::string setting_of_row(std::string_view row);
// "Please enter the new value for the setting header_hover_text. Leave blank to clear."
std::string setting_question(std::string_view name);
// The row after a change: "name: enabled.", "name: Disabled.", "name: Not Set." (null or empty
// text), or the name and the text.
std::string changed_setting_row(std::string_view name, const nlohmann::json& value);

}  // namespace moderation
