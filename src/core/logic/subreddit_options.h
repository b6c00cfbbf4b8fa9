// The per-subreddit options without windows: which value applies to a subreddit, and the whole
// set of six a subreddit is shown and saved with.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/g.h"

namespace options {

using Dict = std::map<std::string, SubredditOptions>;

// The value stored under `key` for the subreddit named exactly `name` (letter case included),
// else `fallback`. An empty name (a source without a name of its own) always gives `fallback`.
template <class T>
T option_or(const Dict& dict, std::string_view name, std::optional<T> SubredditOptions::*key,
            const T& fallback) {
  if (name.empty()) return fallback;
  const auto it = dict.find(std::string(name));
  if (it == dict.end() || !(it->second.*key)) return fallback;
  return *(it->second.*key);
}

// The six global settings as one entry; the sort as a pair.
SubredditOptions global_options(const Settings& s);
// Every key of the subreddit's entry, the global setting where the entry has none.
SubredditOptions effective_options(const Settings& s, std::string_view name);

}  // namespace options
