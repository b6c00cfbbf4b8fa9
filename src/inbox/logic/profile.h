// A redditor's profile as lines of text, and the people that the lookups list.
#pragma once

#include <string>
#include <vector>

#include "reddit/client.h"
#include "reddit/thing.h"

namespace inbox {

// What a profile screen shows when the profile cannot be read.
inline constexpr const char* kNoProfile = "Unable to retrieve profile.";

// One line of a profile: plain text, except the description, which is Reddit's own HTML.
struct ProfileLine {
  std::string text;
  bool html = false;
  friend bool operator==(const ProfileLine&, const ProfileLine&) = default;
};

// The lines of redditor `p`'s profile, with the names of the subreddits it moderates and of its
// trophies. Coins, the friend count and the adult flag are left out when `p` lacks them.
// Throws std::runtime_error when `p` carries no profile subreddit.
std::vector<ProfileLine> profile_lines(const reddit::Redditor& p,
                                       const std::vector<std::string>& moderated,
                                       const std::vector<std::string>& trophies);
// The same, asking Reddit for the trophies and (for a moderator) the moderated subreddits.
// Throws reddit::ApiError when either cannot be fetched.
std::vector<ProfileLine> parse_profile(reddit::Client& client, const reddit::Redditor& p);

// The lines as one HTML text, joined by "<br>": plain lines escaped, so that a title
// cannot plant markup; only the description goes in as Reddit gave it.
std::string profile_html(const std::vector<ProfileLine>& lines);

// An entry of the "Redditors." list: a redditor, or a profile subreddit (the popular list).
struct RedditorEntry {
  reddit::Thing thing;
  std::string text;  // a subreddit's title, a redditor's name
  bool subreddit = false;
};

RedditorEntry redditor_entry(const reddit::Thing& item);
// Sorted by text without regard to case; equal texts keep their order.
std::vector<RedditorEntry> sorted_entries(std::vector<RedditorEntry> entries);

}  // namespace inbox
