/*
 * Builds the row texts by joining strings from Reddit records and JSON, keeping nothing between
 * calls. Settings take two steps: setting_records filters and sorts the settings object into
 * records, and setting_row then words the value of one record. The two have to agree on the kinds
 * of value, because a kind let through the filter without wording of its own is shown as raw JSON.
 */
#include "moderation/logic/rows.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/g.h"
#include "text/dates.h"
#include "text/format.h"
#include "text/strings.h"

namespace moderation {
namespace {

// Settings Reddit sends that the list never shows.
constexpr std::array<std::string_view, 4> kHiddenSettings = {
    "language", "prediction_leaderboard_entry_type", "subreddit_id",
    "toxicity_threshold_chat_level"};

}  // namespace

std::string ban_row(const reddit::Thing& ban) {
  const std::string date = text::nice_date(ban.number("date"));
  const std::optional<long long> days = ban.opt_integer("days_left");
  // Tests for a missing value, not for zero: a days_left of 0 still reads "There are 0 days left."
  if (!days) return ban.str("name") + " was banned permanently on " + date;
  return ban.str("name") + " was banned on " + date + ". There are " + std::to_string(*days) +
         " days left.";
}

std::string log_row(const reddit::Thing& entry) {
  return std::string(G::action_words(entry.str("action"))) + " by " +
         text::format_author(entry, true);
}

std::string submission_row(const std::string& title) { return "Submission: " + title; }

std::string comment_row(const std::string& post_title) { return "Comment on " + post_title; }

std::vector<Record> setting_records(const nlohmann::json& settings) {
  std::vector<Record> out;
  if (!settings.is_object()) return out;
  for (const auto& [key, value] : settings.items()) {
    if (std::find(kHiddenSettings.begin(), kHiddenSettings.end(), key) != kHiddenSettings.end())
      continue;
    // Numbers, arrays and objects are dropped here, even when their key is not hidden.
    if (value.is_boolean() || value.is_string() || value.is_null())
      out.push_back(Record::setting(key, value));
  }
  std::stable_sort(out.begin(), out.end(), [](const Record& a, const Record& b) {
    return text::lower(a.setting_key()) < text::lower(b.setting_key());
  });
  return out;
}

std::string setting_row(const Record& setting) {
  const nlohmann::json& value = setting.setting_value();
  std::string shown;
  if (value.is_boolean()) {
    // The empty-text case has to come before the general text case, which would leave nothing
    // after the colon.
    shown = value.get<bool>() ? "Enabled" : "Disabled";
  } else if (value.is_null() || (value.is_string() && value.get<std::string>().empty())) {
    shown = "Not Set.";
  } else if (value.is_string()) {
    shown = value.get<std::string>();
  } else {
    shown = value.dump();
  }
  return setting.setting_key() + ": " + shown;
}

}  // namespace moderation
