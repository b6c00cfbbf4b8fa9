/*
 * Locates the player through the environment and shapes its command line; both functions only
 * build values, and starting the process is left to the caller.
 */
#include "post/logic/media_player.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace post {

std::optional<std::string> check_velloro_installation() {
  const char* folder = std::getenv("velloroinstalldir");
  if (!folder || !*folder) return std::nullopt;
  // Passing an error code makes a failed folder test return false instead of throwing.
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return std::nullopt;
  return std::string(folder) + "/velloro";
}

std::vector<std::string> player_command(const std::string& player, const std::string& url) {
  return {player, "playimm " + url};
}

}  // namespace post
