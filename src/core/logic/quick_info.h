// The seven quick-information facts of a post or comment (author, date, votes, adult content,
// locked, stickied, comments), spoken by the digit keys and copied on a second press.
#pragma once

#include <string>

#include "reddit/thing.h"

namespace post {

struct QuickInfo {
  std::string spoken;
  std::string copy;  // what a second press puts on the clipboard
};

// Fact `n` (1 to 7) of `item`. Only a comment ("t1") reads as one; anything else as a post.
QuickInfo quick_info(int n, const reddit::Thing& item);

// Whether a press at `now` copies: a press before the slot's time does, and empties the slot;
// any other press arms the slot for one second.
bool press_copies(double& slot, double now);

}  // namespace post
