/*
 * Turns a JSON table of preferences into rows, and a row into its options and the value to send.
 * preference_rows lets through only the kinds of choices that option_values can expand. From there
 * a value becomes text through option_text, and chosen_value reads the picked text back according
 * to the same choices.
 */
#include "accounts/logic/web_prefs.h"

#include <charconv>
#include <cstdint>

namespace accounts {
namespace {

bool is_choice_spec(const nlohmann::json& choices) {
  // Only false marks a yes-or-no preference, so true is rejected here.
  if (choices.is_boolean()) return !choices.get<bool>();
  if (choices.is_number_integer()) return choices != 0;
  return choices.is_array();
}

}  // namespace

std::vector<Preference> preference_rows(const nlohmann::json& table) {
  std::vector<Preference> rows;
  if (!table.is_array()) return rows;
  for (const auto& row : table) {
    if (!row.is_array() || row.size() < 3 || !row[0].is_string() || !row[1].is_string() ||
        !is_choice_spec(row[2]))
      continue;
    rows.push_back({row[0].get<std::string>(), row[1].get<std::string>(), row[2]});
  }
  return rows;
}

const Preference* find_preference(const std::vector<Preference>& rows, std::string_view label) {
  for (const auto& row : rows)
    if (row.label == label) return &row;
  return nullptr;
}

std::vector<nlohmann::json> option_values(const Preference& preference) {
  const nlohmann::json& choices = preference.choices;
  std::vector<nlohmann::json> values;
  if (choices.is_boolean()) {
    // True comes first, so it is row 0, the one preselected when nothing matches.
    values = {true, false};
  } else if (choices.is_number_unsigned()) {
    // Unsigned numbers also count as integers in this library, so they are handled first; read as
    // int64_t, a value above its maximum would turn negative. For N = 25 and k = 3 the parts are 2
    // * 3 = 6 and 5 * 3 / 10 = 1, giving 7.
    const auto n = choices.get<std::uint64_t>();
    for (std::uint64_t k = 1; k <= 10; ++k) values.emplace_back(n / 10 * k + n % 10 * k / 10);
  } else if (choices.is_number_integer()) {
    const auto n = choices.get<std::int64_t>();
    // Computed in two parts so that no N overflows; C++ division truncates toward zero.
    for (std::int64_t k = 1; k <= 10; ++k) values.emplace_back(n / 10 * k + n % 10 * k / 10);
  } else if (choices.is_array()) {
    values.assign(choices.begin(), choices.end());
  }
  return values;
}

std::string option_text(const nlohmann::json& value) {
  if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
  if (value.is_string()) return value.get<std::string>();
  return value.dump();
}

int preselected_option(const std::vector<nlohmann::json>& values, const nlohmann::json* current) {
  if (!current) return 0;
  for (std::size_t i = 0; i < values.size(); ++i)
    if (values[i] == *current) return static_cast<int>(i);
  return 0;
}

std::optional<nlohmann::json> chosen_value(const Preference& preference, std::string_view text) {
  const nlohmann::json& choices = preference.choices;
  // Matches the texts option_text writes; anything but "True" counts as false.
  if (choices.is_boolean()) return nlohmann::json(text == "True");
  if (choices.is_number()) {
    std::int64_t n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The whole text must be a number, so "25x" or an empty text gives no value instead of a
    // partial one.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return nlohmann::json(n);
  }
  return nlohmann::json(std::string(text));
}

}  // namespace accounts
