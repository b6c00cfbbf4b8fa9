#include "platform/libraries.h"

#include <dlfcn.h>

#include <filesystem>
#include <iostream>

namespace platform {

void* open_program_library(const std::string& file, bool lazy) {
  std::error_code error;
  const auto folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
  for (const auto& path : {folder / "../lib" / file, folder / file})
    if (void* found = dlopen(path.c_str(), (lazy ? RTLD_LAZY : RTLD_NOW) | RTLD_LOCAL))
      return found;
  const char* why = dlerror();
  std::cerr << file << " could not be loaded: " << (why ? why : "not found") << std::endl;
  return nullptr;
}

}  // namespace platform
