// The decisions of log-in and log-out that need no window: greeting, home list, feed, resets.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/g.h"

namespace accounts {

// The feed multireddit the stream reads, the lower-case spelling older accounts may hold, and
// the subreddit a new feed starts with.
inline constexpr std::string_view kFeedName = "ZuvoRuzUvevavFeed";
inline constexpr std::string_view kFeedNameLower = "zuvoruzuvevavfeed";
inline constexpr std::string_view kFeedSeed = "olvo4reddit";

struct Greeting {
  std::string title;  // "Good morning!", "Good afternoon!", "Good evening!" or "Hey There!"
  std::string verb;   // "are enjoying", or "enjoyed" in the evening
};
// By the local hour of the day (0 to 23); any other value gives "Hey There!".
Greeting greeting_for_hour(int hour);
// "Welcome back <user>. I hope you <verb> your day!"
std::string greeting_text(const Greeting& greeting, std::string_view user);

// Removes the first "Exit." and appends "Logout." when the list lacks it.
void repair_homelist(std::vector<std::string>& homelist);

// One multireddit as the feed search sees it.
struct MultiSummary {
  std::string name;
  bool has_subreddits = false;
};
// The first multireddit named like the feed that has subreddits, in the service's order.
std::optional<std::size_t> find_feed(const std::vector<MultiSummary>& multis);

// Log-out's resets after the account is saved: the home list to every entry, the display and
// editing settings to their start-up values, the stream rows emptied.
void reset_after_logout(G& s);

// The OAuth state: a whole number from 11111 to 99999 drawn from the system's cryptographic
// random source, as decimal text.
std::string oauth_state();

}  // namespace accounts
