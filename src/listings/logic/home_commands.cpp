#include "listings/logic/home_commands.h"

#include <array>
#include <utility>

namespace listings {

HomeCommand home_command(std::string_view entry) {
  using enum HomeCommand;
  static constexpr std::array<std::pair<std::string_view, HomeCommand>, 20> kExact = {{
      {"My Profile.", profile},
      {"Drafts.", drafts},
      {"Front Page.", front_page},
      {"My history.", history},
      {"Learn Sounds.", learn_sounds},
      {"My Saved Posts.", saved},
      {"My Upvoted posts.", upvoted},
      {"My Submissions.", submissions},
      {"My Hidden Posts.", hidden},
      {"New Post.", new_post},
      {"r/all", all},
      {"Global Search.", global_search},
      {"Web Preferences.", web_preferences},
      {"Program Settings.", program_settings},
      {"Paste post link.", paste_link},
      {"Friends.", friends},
      {"My Subscriptions.", subscriptions},
      {"Subreddits.", subreddits},
      {"Redditors.", redditors},
      {"Logout.", logout},
  }};
  // The inbox comes after global search in the order of matching; no exact text before it holds
  // "Inbox", so the order of the two checks changes nothing.
  for (const auto& [text, command] : kExact) {
    if (entry == text) return command;
  }
  if (entry.find("Inbox") != std::string_view::npos) return inbox;
  return none;
}

}  // namespace listings
