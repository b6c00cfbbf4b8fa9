/*
 * Sorts its own copy of the names by their lowercased forms, so the original spelling comes back
 * unchanged.
 */
#include "inbox/logic/names.h"

#include <algorithm>

#include "text/strings.h"

namespace inbox {

std::vector<std::string> sorted_names(std::vector<std::string> names) {
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return text::lower(a) < text::lower(b);
  });
  return names;
}

}  // namespace inbox
