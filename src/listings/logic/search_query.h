// The subreddit search dialog's rules without its window: the search kinds, the filter rows
// and how they cycle, and the lucene query that the chosen row, text and filters make.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace listings {

// The search kinds above the flair rows of "Options.".
inline constexpr std::array<std::string_view, 4> kSearchKinds = {
    "Search Text", "Search Authors", "Search post titles", "Search post body"};
// The rows of "Sort." and "Time filter.".
inline constexpr std::array<std::string_view, 5> kSearchSorts = {"relevance", "hot", "top", "new",
                                                                 "comments"};
inline constexpr std::array<std::string_view, 6> kSearchTimes = {"all",   "day",  "hour",
                                                                 "month", "week", "year"};
// The filter rows as the dialog opens.
inline constexpr std::array<std::string_view, 2> kSearchFilters = {"NSFW: Any", "Text posts: Any"};

// The text filter row `row` (0 adult content, 1 text posts) shows after it is activated while it
// shows `text`.
std::string next_filter(int row, std::string_view text);

// What a search asks for: the focused "Options." row's text, the typed text and the two filter
// rows' texts.
struct SearchChoice {
  std::string kind;
  std::string text;
  std::array<std::string, 2> filters{std::string(kSearchFilters[0]),
                                     std::string(kSearchFilters[1])};
};

// What the dialog does with a choice.
struct SearchQuery {
  bool refused = false;       // a text kind without text: "Search is a required field."
  bool text_ignored = false;  // a flair row with text typed: the warning first
  std::string query;          // the lucene query
};
SearchQuery search_query(const SearchChoice& choice);

}  // namespace listings
