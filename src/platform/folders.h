// The user's folders by the XDG rules, read from the environment at each call.
#pragma once

#include <filesystem>

namespace platform {

std::filesystem::path home_dir();       // $HOME, else the password database
std::filesystem::path user_data_dir();  // $XDG_DATA_HOME, default ~/.local/share
std::filesystem::path user_config_dir();  // $XDG_CONFIG_HOME, default ~/.config
// XDG_DOWNLOAD_DIR from ~/.config/user-dirs.dirs, default ~/Downloads.
std::filesystem::path downloads_dir();

}  // namespace platform
