// How the items of each moderator category read as rows.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "moderation/logic/item_list.h"
#include "reddit/thing.h"

namespace moderation {

// "alice was banned on March 5, 2023 at 14:03:22. There are 3 days left.", or "... was banned
// permanently on ..." when days_left is null or left out.
std::string ban_row(const reddit::Thing& ban);
// "banned user by alice": the log's words for the action, else the action code itself.
std::string log_row(const reddit::Thing& entry);
// "Submission: " and the post's title; "Comment on " and the title of the comment's post.
std::string submission_row(const std::string& title);
std::string comment_row(const std::string& post_title);

// The settings that are listed: the keys whose values are true/false, text or null, less the
// hidden ones, as [key, value] records sorted by the key without regard to case.
std::vector<Record> setting_records(const nlohmann::json& settings);
// "key: Enabled", "key: Disabled", "key: Not Set." (null or empty text), else "key: value".
std::string setting_row(const Record& setting);

}  // namespace moderation
