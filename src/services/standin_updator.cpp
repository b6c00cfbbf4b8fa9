// Stand-in for the update check until it is built: it looks for nothing.
#include <iostream>

#include "services/updator.h"

namespace updator {
void run(const std::string& title, const std::string& version, int) {
  std::cerr << "update check for " << title << " " << version << " is not available yet\n";
}
}  // namespace updator
