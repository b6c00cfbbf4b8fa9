/*
 * Turns Reddit's replies into rows for the pickers and turns a chosen row back into the id to
 * send. flair_list, flair_row_text and chosen_flair share one vector whose index is the row
 * number, so its order must not change between showing and choosing. Fields missing from the JSON
 * give empty texts or no choice instead of an exception.
 */
#include "compose/logic/pickers.h"

#include <algorithm>

#include "text/strings.h"

namespace compose {
namespace {

std::string text_at(const nlohmann::json& entry, size_t position) {
  if (!entry.is_array() || position >= entry.size() || !entry[position].is_string()) return {};
  return entry[position].get<std::string>();
}

}  // namespace

std::vector<SubredditChoice> subreddit_choices(std::vector<reddit::Subreddit> subscriptions) {
  std::vector<SubredditChoice> out;
  out.reserve(subscriptions.size());
  for (auto& sub : subscriptions) {
    // The name is taken before `sub` is moved into the pair; afterwards it could no longer be
    // read.
    std::string name = sub.display_name();
    out.emplace_back(std::move(sub), std::move(name));
  }
  std::stable_sort(out.begin(), out.end(), [](const SubredditChoice& a, const SubredditChoice& b) {
    // Lower case is used only to compare, so "apple" comes before "Banana" and the rows keep their
    // own spelling.
    return text::lower(a.second) < text::lower(b.second);
  });
  return out;
}

std::vector<nlohmann::json> flair_list(const nlohmann::json& selector_reply) {
  std::vector<nlohmann::json> s;
  if (!selector_reply.is_object()) return s;
  auto choices = selector_reply.find("choices");
  if (choices == selector_reply.end() || !choices->is_array()) return s;
  for (const auto& choice : *choices)
    if (choice.is_object()) s.push_back(choice);
  // The extra entry shifts the rows: row 0 is the plain text and row 1 the first template. It is
  // added only when a template was found, so an empty list still means no flair is offered.
  if (!s.empty()) s.insert(s.begin(), kNoFlair);
  return s;
}

std::string flair_row_text(const nlohmann::json& element) {
  if (element.is_string()) return element.get<std::string>();
  auto text = element.is_object() ? element.find("flair_text") : element.end();
  // The iterator is compared and read only after the element is known to be an object; anything
  // else gives an empty row.
  return element.is_object() && text != element.end() && text->is_string()
             ? text->get<std::string>()
             : std::string();
}

std::optional<std::string> chosen_flair(const std::vector<nlohmann::json>& s, long row) {
  // The range is checked while `row` is still signed, so -1 never becomes a huge index.
  if (row < 0 || row >= static_cast<long>(s.size())) return std::nullopt;
  const nlohmann::json& element = s[static_cast<size_t>(row)];
  if (!element.is_object()) return std::nullopt;  // "No Flair"
  auto id = element.find("flair_template_id");
  if (id == element.end() || !id->is_string()) return std::nullopt;
  return id->get<std::string>();
}

bool same_subreddit(const reddit::Post& source, const reddit::Subreddit& target) {
  const std::string source_id = source.str("subreddit_id");
  // When both full names are there they alone decide, even if the display names look alike.
  if (!source_id.empty() && !target.fullname().empty()) return source_id == target.fullname();
  // A post without its subreddit's full name still names the subreddit.
  return text::lower(source.subreddit()) == text::lower(target.display_name());
}

// Positions are read in the order 3, 0, 2. An entry holding only a name, ["Gold"], gives " coins,
// Gold, ".
std::string award_row(const nlohmann::json& entry) {
  return text_at(entry, 3) + " coins, " + text_at(entry, 0) + ", " + text_at(entry, 2);
}

std::string award_id(const nlohmann::json& entry) { return text_at(entry, 1); }

}  // namespace compose
