// The home list's commands: each row's text names the screen or action it runs.
#include <functional>
#include <map>
#include <string>

#include "core/g.h"
#include "core/mywin.h"

namespace {

using HomeCommand = std::function<void(Mywin&)>;

void learn_sounds(Mywin&) {
  if (g.pack == "No sounds.") {
    show_dialog("You have selected for no sounds to be played.", "Uh oh!",
                wxOK | wxICON_INFORMATION);
    return;
  }
  // The sound preview screen comes with the settings screens.
}

// Every entry of G::homelistb. An empty command is one whose screen does not exist yet: the row
// is there and does nothing.
const std::map<std::string, HomeCommand, std::less<>>& home_commands() {
  static const std::map<std::string, HomeCommand, std::less<>> commands = {
      {"My Profile.", {}},
      {"Front Page.", {}},
      {"Global Search.", {}},
      {"r/all", {}},
      {"My Saved Posts.", {}},
      {"My Upvoted posts.", {}},
      {"My Submissions.", {}},
      {"Inbox.", {}},
      {"Drafts.", {}},
      {"Friends.", {}},
      {"My Subscriptions.", {}},
      {"Subreddits.", {}},
      {"Redditors.", {}},
      {"Web Preferences.", {}},
      {"Program Settings.", {}},
      {"Paste post link.", {}},
      {"Logout.", {}},
      {"New Post.", {}},
      {"Learn Sounds.", learn_sounds},
      {"My history.", {}},
      {"My Hidden Posts.", {}},
  };
  return commands;
}

}  // namespace

void Mywin::run_reddit(const wxString& text) {
  const std::string name = text.utf8_string();
  // The inbox row carries its unread count ("Inbox, 3"), so it is known by its first word.
  const std::string_view key = name.find("Inbox") != std::string::npos ? "Inbox." : name;
  const auto& commands = home_commands();
  auto it = commands.find(key);
  if (it != commands.end() && it->second) it->second(*this);
}
