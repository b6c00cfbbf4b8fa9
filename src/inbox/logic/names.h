// Redditors' names as the lists of people show them.
#pragma once

#include <string>
#include <vector>

namespace inbox {

// Names sorted without regard to case, equal ones in the order given.
std::vector<std::string> sorted_names(std::vector<std::string> names);

}  // namespace inbox
