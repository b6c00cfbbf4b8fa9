// The update check, started at start-up and not waited for.
#pragma once

#include <string>

namespace updator {
// Starts looking for a newer version of `title` than `version` and returns at once.
void run(const std::string& title, const std::string& version, int portable = 0);
}  // namespace updator
