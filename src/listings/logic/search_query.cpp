/*
 * Cycles the search dialog's filter rows and turns the chosen kind, text and filters into one
 * query string. The row texts themselves hold the filter state: next_filter writes them and
 * search_query parses them back, so both must use the same wording.
 */
#include "listings/logic/search_query.h"

#include <algorithm>

namespace listings {
namespace {

// The part of a filter row after ": ".
std::string_view value_of(std::string_view text) {
  const size_t colon = text.find(": ");
  // Skips the colon and the space; a text without them is taken whole.
  return colon == std::string_view::npos ? text : text.substr(colon + 2);
}

constexpr std::string_view kNoLinksOnly = "No posts that are external links only.";
constexpr std::string_view kWithLinks = "Only posts that contain external links.";

// A flair text inside the query's double quotes: a quote of its own would end the term early.
std::string quoted(std::string_view flair) {
  std::string out = "\"";
  for (char c : flair) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

std::string next_filter(int row, std::string_view text) {
  const std::string_view value = value_of(text);
  if (row == 0) {
    if (value == "Any") return "NSFW: Only NSFW";
    if (value == "Only NSFW") return "NSFW: Only SFW";
    // The last value and any unrecognised one both return to "Any", so the cycle cannot get stuck.
    return "NSFW: Any";
  }
  if (value == "Any") return "Text posts: " + std::string(kNoLinksOnly);
  if (value == kNoLinksOnly) return "Text posts: " + std::string(kWithLinks);
  return "Text posts: Any";
}

SearchQuery search_query(const SearchChoice& choice) {
  const std::string_view nsfw = value_of(choice.filters[0]);
  const std::string_view self = value_of(choice.filters[1]);
  std::string suffix;
  // Any value other than "Any" and "Only NSFW" becomes nsfw:no, so a misspelt label would filter
  // silently.
  if (nsfw != "Any") suffix += nsfw == "Only NSFW" ? " AND nsfw:yes" : " AND nsfw:no";
  if (self != "Any") suffix += self == kNoLinksOnly ? " AND self:yes" : " AND self:no";

  // Matched to kSearchKinds by position, so the two orders must agree.
  static constexpr std::array<std::string_view, 4> kPrefixes = {"",
                                                                "author:", "title:", "selftext:"};
  SearchQuery out;
  const auto kind = std::find(kSearchKinds.begin(), kSearchKinds.end(), choice.kind);
  if (kind == kSearchKinds.end()) {
    // Any other row of "Options." is a flair.
    out.text_ignored = !choice.text.empty();
    // Kind Big "News" with "Only NSFW" chosen gives flair:"Big \"News\"" AND nsfw:yes.
    out.query = "flair:" + quoted(choice.kind) + suffix;
    return out;
  }
  // Only the listed kinds need text; a flair search has already returned.
  if (choice.text.empty()) {
    out.refused = true;
    return out;
  }
  // The kind at index 1 with text bob and both filters at "Any" gives author:bob.
  out.query = std::string(kPrefixes[static_cast<size_t>(kind - kSearchKinds.begin())]) +
              choice.text + suffix;
  return out;
}

}  // namespace listings
