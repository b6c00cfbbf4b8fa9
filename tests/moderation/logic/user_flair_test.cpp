// Which subreddits the user flair dialog offers and which it opens on.
#include <gmock/gmock.h>

#include "moderation/logic/user_flair.h"

namespace {

using moderation::flair_offer;
using moderation::Subscription;
using testing::ElementsAre;

TEST(FlairOffer, ModeratedSubscriptionsAndTheItemsSubredditByNameWithoutCase) {
  const std::vector<Subscription> subs = {
      {"Beta", true}, {"python", false}, {"alpha", true}, {"Zed", true}};
  struct Case {
    const char* current;
    std::vector<std::string> names;
    long which;
  } const cases[] = {
      // Not moderated: offered all the same, at its place among the others.
      {"cats", {"alpha", "Beta", "cats", "Zed"}, 2},
      // Moderated: offered once.
      {"Beta", {"alpha", "Beta", "Zed"}, 1},
      // Another letter case is another name: the item's own is added.
      {"beta", {"alpha", "Beta", "beta", "Zed"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    const auto offer = flair_offer(subs, c.current, true);
    EXPECT_EQ(offer.names, c.names);
    EXPECT_EQ(offer.which, c.which);
  }
  const auto alone = flair_offer({{"python", false}}, "screenreaders", true);
  EXPECT_THAT(alone.names, ElementsAre("screenreaders"));
  EXPECT_EQ(alone.which, 0);
}

TEST(FlairOffer, AfterAFailureOnlyWhatCameInTheOrderItCame) {
  const std::vector<Subscription> subs = {{"Beta", true}, {"alpha", true}};
  auto offer = flair_offer(subs, "cats", false);
  EXPECT_THAT(offer.names, ElementsAre("Beta", "alpha"));
  EXPECT_EQ(offer.which, 0);
  offer = flair_offer(subs, "alpha", false);
  EXPECT_EQ(offer.which, 1);
  EXPECT_TRUE(flair_offer({}, "cats", false).names.empty());
}

}  // namespace
