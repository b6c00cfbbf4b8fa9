/*
 * Translates between the labels of the sort list and the preference pairs that listings are
 * requested with. The text overload does the parsing, the other falls back on it for a value that
 * is not yet a pair, and the row lookup goes the opposite way.
 */
#include "core/logic/sorts.h"

#include <stdexcept>
#include <string>

namespace listings {
namespace {

// The time filters in the order of the labels that follow each "All time" row.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kPeriods = {{
    {"hourly", "hour"},
    {"daily", "day"},
    {"weekly", "week"},
    {"monthly", "month"},
    {"yearly", "year"},
}};

}  // namespace

SortPreference convert_choice(std::string_view label) {
  if (label == "new" || label == "hot" || label == "rising") {
    return SortPreference::pair(std::string(label), std::nullopt);
  }
  if (label == "All time top") return SortPreference::pair("top", std::nullopt);
  if (label == "All time controversial") return SortPreference::pair("controversial", std::nullopt);
  for (std::string_view sort : {std::string_view("top"), std::string_view("controversial")}) {
    // The length test comes first so that the index at sort.size() stays in range; a bare "top" is
    // skipped here and ends in the exception.
    if (label.size() <= sort.size() + 1 || label.substr(0, sort.size()) != sort ||
        label[sort.size()] != ' ') {
      continue;
    }
    // For "top weekly" this leaves "weekly", which the table turns into "week".
    const std::string_view period = label.substr(sort.size() + 1);
    for (const auto& [word, filter] : kPeriods) {
      if (period == word) return SortPreference::pair(std::string(sort), std::string(filter));
    }
  }
  throw std::invalid_argument("Unknown sort: " + std::string(label));
}

SortPreference convert_choice(const SortPreference& value) {
  return value.is_pair ? value : convert_choice(value.sort);
}

int sort_row(const SortPreference& preference) {
  // Only the first three labels equal a sort name, so "top" gives -1 whatever its time filter.
  for (int row = 0; row < 3; ++row) {
    if (kSortLabels[row] == preference.sort) return row;
  }
  return -1;
}

bool takes_time_filter(std::string_view sort) { return sort == "top" || sort == "controversial"; }

}  // namespace listings
