// What the crosspost dialog and the award picker list, choose and send, without a window.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "reddit/thing.h"

namespace compose {

// A subscription and the name its row shows.
using SubredditChoice = std::pair<reddit::Subreddit, std::string>;

// The target list: one pair per subscription, by display name in lower case; equal names keep
// Reddit's order.
std::vector<SubredditChoice> subreddit_choices(std::vector<reddit::Subreddit> subscriptions);

// The first row of a flair list that offers anything: posting with it sends no flair.
inline constexpr const char* kNoFlair = "No Flair";

// The elements behind the rows of a flair list, from a flair-selector reply: the text "No Flair",
// then every template object of its "choices" in Reddit's order; nothing at all when it offers
// none.
std::vector<nlohmann::json> flair_list(const nlohmann::json& selector_reply);
// The row of one element: the element when it is a text, else its flair_text.
std::string flair_row_text(const nlohmann::json& element);
// The template id of the element on `row`; none for "No Flair" and for no row (-1 or beyond).
std::optional<std::string> chosen_flair(const std::vector<nlohmann::json>& s, long row);

// Whether `target` is the subreddit `source` was posted in.
bool same_subreddit(const reddit::Post& source, const reddit::Subreddit& target);

// An award table entry [name, id, description, price]: its row, "500 coins, Gold, desc", and
// the id the award is given by. Missing or non-text positions read as empty.
std::string award_row(const nlohmann::json& entry);
std::string award_id(const nlohmann::json& entry);

}  // namespace compose
