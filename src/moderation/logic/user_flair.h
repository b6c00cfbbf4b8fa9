// Which subreddits the user flair dialog offers, and which of them it opens on.
#pragma once

#include <string>
#include <vector>

namespace moderation {

// One subscription as the offer reads it.
struct Subscription {
  std::string name;  // display name
  bool moderator = false;
};

struct FlairOffer {
  std::vector<std::string> names;  // in the order shown
  long which = 0;                  // the row to open on
};

// The moderated subscriptions and the item's subreddit `current`, by name without regard to
// letter case (equal names keep their order). `complete` false: the subscriptions stopped at a
// failure; only those gathered are offered then, in the order they came, and `current` is not
// added. The offer opens on `current` when it holds it, else on its first row.
FlairOffer flair_offer(const std::vector<Subscription>& subscriptions, const std::string& current,
                       bool complete);

}  // namespace moderation
