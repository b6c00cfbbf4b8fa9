/*
 * Gathers the moderated names, adds the item's subreddit if it is absent, sorts, and only then
 * looks up the opening row, since adding and sorting both settle the positions.
 */
#include "moderation/logic/user_flair.h"

#include <algorithm>

#include "text/strings.h"

namespace moderation {

FlairOffer flair_offer(const std::vector<Subscription>& subscriptions, const std::string& current,
                       bool complete) {
  FlairOffer offer;
  bool present = false;
  for (const Subscription& sub : subscriptions) {
    if (!sub.moderator) continue;
    offer.names.push_back(sub.name);
    if (sub.name == current) present = true;
  }
  if (complete) {
    // Offered even where the user does not moderate: the author of an own post may ask.
    if (!present && !current.empty()) offer.names.push_back(current);
    std::stable_sort(offer.names.begin(), offer.names.end(),
                     [](const std::string& a, const std::string& b) {
                       return text::lower(a) < text::lower(b);
                     });
  }
  const auto at = std::find(offer.names.begin(), offer.names.end(), current);
  // With b and A moderated and `current` "b", the sorted names are A, b and the result is 1. An
  // empty list also gives 0, so check `names` before using it as an index.
  offer.which = at == offer.names.end() ? 0 : static_cast<long>(at - offer.names.begin());
  return offer;
}

}  // namespace moderation
