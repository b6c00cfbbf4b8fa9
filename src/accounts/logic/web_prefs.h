// The Reddit web preferences screen without its window: the rows of the preference table, the
// options each offers and the value a chosen option sends.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace accounts {

// One row of prefs.json: [key, label, choices, ...].
struct Preference {
  std::string key;         // as Reddit names it in api/v1/me/prefs
  std::string label;       // the preference list's row
  nlohmann::json choices;  // false (yes or no), a non-zero integer N, or an array
};

// The rows of the table that the screen can offer, in table order. A row outside the format
// (not an array, fewer than three elements, a key or label that is no text, choices of any
// other kind: true, zero, a fraction, a text, an object) is left out.
std::vector<Preference> preference_rows(const nlohmann::json& table);

// The first row labelled `label`, or none.
const Preference* find_preference(const std::vector<Preference>& rows, std::string_view label);

// The option values in order: true and false; ten integers N × k / 10 (k = 1 … 10, truncated
// toward zero); or the array's elements.
std::vector<nlohmann::json> option_values(const Preference& preference);
// An option's row text: "True" or "False", the decimal digits, a text unchanged, anything else
// as JSON.
std::string option_text(const nlohmann::json& value);
// The row to preselect: the first option equal to `current`, else 0.
int preselected_option(const std::vector<nlohmann::json>& values, const nlohmann::json* current);

// The value a chosen row's text sends: true exactly for "True" (yes or no), the whole number the
// text reads as (integer), the text itself (array). None when an integer row does not read as
// one.
std::optional<nlohmann::json> chosen_value(const Preference& preference, std::string_view text);

}  // namespace accounts
