/*
 * Looks for a library relative to the running executable, as /proc/self/exe names it, and loads
 * the first candidate that opens. Both public functions walk the list from places(), so its order
 * decides which copy wins.
 */
#include "platform/libraries.h"

#include <dlfcn.h>

#include <filesystem>
#include <iostream>
#include <vector>

namespace platform {

namespace {

std::vector<std::filesystem::path> places(const std::string& file) {
  std::error_code error;
  const auto folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
  return {folder / "../lib" / file, folder / file};
}

}  // namespace

bool has_program_library(const std::string& file) {
  std::error_code error;
  for (const auto& path : places(file))
    if (std::filesystem::is_regular_file(path, error)) return true;
  return false;
}

void* open_program_library(const std::string& file, bool lazy) {
  for (const auto& path : places(file))
    if (void* found = dlopen(path.c_str(), (lazy ? RTLD_LAZY : RTLD_NOW) | RTLD_LOCAL))
      return found;
  // dlerror() describes the latest failure, so when both places fail, the reason printed belongs
  // to the second one.
  const char* why = dlerror();
  std::cerr << file << " could not be loaded: " << (why ? why : "not found") << std::endl;
  return nullptr;
}

}  // namespace platform
