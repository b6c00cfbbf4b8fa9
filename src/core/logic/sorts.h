// The listing screen's sort labels and the [sort, time filter] pairs they stand for.
#pragma once

#include <array>
#include <string_view>

#include "core/g.h"

namespace listings {

// The rows of the sort list, in their order.
inline constexpr std::array<std::string_view, 15> kSortLabels = {
    "new",
    "hot",
    "rising",
    "All time top",
    "top hourly",
    "top daily",
    "top weekly",
    "top monthly",
    "top yearly",
    "All time controversial",
    "controversial hourly",
    "controversial daily",
    "controversial weekly",
    "controversial monthly",
    "controversial yearly",
};

// [sort, time filter] for a sort label ("top weekly" gives [top, week]; "All time top" gives
// [top, none]). Throws std::invalid_argument for a text that is no label.
SortPreference convert_choice(std::string_view label);
// A value that is already a pair comes back unchanged; a plain text is looked up as a label.
SortPreference convert_choice(const SortPreference& value);

// The sort list row a preference marks, or -1. Only the sorts without a time filter ("new",
// "hot", "rising") have a row of their own name.
int sort_row(const SortPreference& preference);

// Whether a sort takes a time filter.
bool takes_time_filter(std::string_view sort);

}  // namespace listings
