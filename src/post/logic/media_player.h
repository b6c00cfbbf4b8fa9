// The maker's external media player, to which a post's sound and video go when it is installed.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace post {

// The player's executable, "<folder>/velloro", when the environment variable
// `velloroinstalldir` names an existing folder; nothing otherwise. Whether the executable
// itself is there shows only when it is started.
std::optional<std::string> check_velloro_installation();

// How the player is started for `url`: its path and one argument, "playimm <url>", so that no
// character of the address changes how the command is split.
std::vector<std::string> player_command(const std::string& player, const std::string& url);

}  // namespace post
