// Which command a home-list entry runs, by the entry's text.
#pragma once

#include <string_view>

namespace listings {

// One per home-list entry, in the order the entries are matched.
enum class HomeCommand {
  none,  // a text that names no entry
  profile,
  drafts,
  front_page,
  history,
  learn_sounds,
  saved,
  upvoted,
  submissions,
  hidden,
  new_post,
  all,
  global_search,
  inbox,
  web_preferences,
  program_settings,
  paste_link,
  friends,
  subscriptions,
  subreddits,
  redditors,
  logout,
};

// Exact texts, except that any text holding "Inbox" is the inbox (its row carries the unread
// count, "Inbox, 3").
HomeCommand home_command(std::string_view entry);

}  // namespace listings
