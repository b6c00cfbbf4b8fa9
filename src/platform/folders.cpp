/*
 * Works out paths only; no folder is created or checked for existence. The XDG lookups fall back
 * to a path under home_dir(), and downloads_dir() builds on both user_config_dir() and home_dir().
 */
#include "platform/folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace platform {
namespace fs = std::filesystem;

namespace {
// An XDG variable counts only when it holds an absolute path.
fs::path xdg(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  if (v && *v == '/') return v;
  return home_dir() / fallback;
}
}  // namespace

fs::path home_dir() {
  if (const char* h = std::getenv("HOME"); h && *h) return h;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/";
}

fs::path user_data_dir() { return xdg("XDG_DATA_HOME", ".local/share"); }
fs::path user_config_dir() { return xdg("XDG_CONFIG_HOME", ".config"); }

fs::path downloads_dir() {
  // user-dirs.dirs holds lines like XDG_DOWNLOAD_DIR="$HOME/Downloads".
  std::ifstream in(user_config_dir() / "user-dirs.dirs");
  std::string line;
  const std::string key = "XDG_DOWNLOAD_DIR=\"";
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) != 0) continue;
    std::string value = line.substr(key.size());
    auto end = value.find('"');
    if (end == std::string::npos) break;
    value.resize(end);
    // For $HOME/Downloads the cut is at 6, past the slash, leaving Downloads; a bare $HOME cuts at
    // 5 and leaves nothing. With its slash kept, the rest would be absolute and replace home_dir()
    // in the join.
    if (value.rfind("$HOME", 0) == 0) return home_dir() / value.substr(value.size() > 5 ? 6 : 5);
    if (!value.empty() && value[0] == '/') return value;
    break;
  }
  return home_dir() / "Downloads";
}

}  // namespace platform
