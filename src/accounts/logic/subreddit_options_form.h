// The per-subreddit options screen without its window: the entry its controls give, and when a
// save stores it.
#pragma once

#include <optional>
#include <string>

#include "core/logic/subreddit_options.h"

namespace accounts {

// What the options screen's controls hold when the user saves. A list without a chosen row
// gives no value.
struct SubredditOptionsForm {
  std::string pf;
  std::string cf;
  std::optional<std::string> commentsort{};
  bool ast = true;
  std::optional<std::string> sorter{};  // the sort label of the focused row
  std::optional<std::string> limits{};
};

// The entry of all six keys the form gives. A list without a chosen row, or with a row that is
// no value, keeps what the screen opened with (`opened`).
SubredditOptions chosen_options(const SubredditOptionsForm& form, const SubredditOptions& opened);

// Stores `chosen` under `name`, replacing any entry there, unless it equals the global settings
// `global` in every key; then the map stays as it is. Whether it stored.
bool store_options(options::Dict& dict, const std::string& name, const SubredditOptions& chosen,
                   const SubredditOptions& global);

}  // namespace accounts
