// The program's own shared libraries, loaded when first needed rather than at start.
#pragma once

#include <string>

namespace platform {

// Opens `file` from lib/ beside the program's folder (the build's layout), else from the
// program's folder. Null, with the reason on standard error, when it cannot be loaded. With
// `lazy`, functions are looked up when first called rather than all at once.
void* open_program_library(const std::string& file, bool lazy = false);

// Whether `file` is where open_program_library looks, without loading it or what it needs.
bool has_program_library(const std::string& file);

}  // namespace platform
