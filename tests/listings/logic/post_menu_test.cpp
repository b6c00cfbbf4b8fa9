// The post list's menu rows: which rows a post gets where, and the labels its fields choose.
#include "listings/logic/post_menu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using listings::PostMenuContext;
using testing::ElementsAre;
using testing::ElementsAreArray;

// Turns raw fields and a context into the visible labels in menu order, so the tests below can
// check places by index.
std::vector<std::string> labels(const nlohmann::json& data, const PostMenuContext& context) {
  std::vector<std::string> out;
  for (const auto& row : listings::post_menu(reddit::Thing(data), context))
    out.push_back(row.label);
  return out;
}

// The base menu has 8 rows. A subreddit's title puts the subscription row at index 3, after "Save
// post.", and moves the rest down one, making 9. An own post has "Delete post." at index 4 where
// another's has "Award post.".
TEST(PostMenu, RowsByListingOwnerAndModerator) {
  const nlohmann::json post = {{"author", "someone"}, {"hidden", false}};
  EXPECT_THAT(labels(post, {.listing_title = "Front Page."}),
              ElementsAre("Crosspost to another subreddit", "Edit post.", "Save post.",
                          "Award post.", "Report post.", "Enable inbox notifications.",
                          "Disable inbox notifications.", "Hide post."));
  EXPECT_THAT(labels(post, {.listing_title = std::nullopt}).size(), 8u) << "the user's own lists";
  const auto subreddit = labels(post, {.listing_title = "Blind", .subscribed = true});
  ASSERT_EQ(subreddit.size(), 9u);
  EXPECT_EQ(subreddit[3], "Unsubscribe from subreddit.");
  EXPECT_EQ(labels(post, {.listing_title = "Blind"})[3], "Subscribe to Subreddit.");
  const auto own = labels(post, {.listing_title = "Blind", .own = true});
  EXPECT_EQ(own[4], "Delete post.");
  EXPECT_THAT(own, testing::Not(testing::Contains("Award post.")));

  // A moderator gets the same 9 rows first and then 10 more, hence 19 and the slice from index 9.
  const auto moderator = labels(post, {.listing_title = "Blind", .moderator = true});
  ASSERT_EQ(moderator.size(), 19u);
  EXPECT_THAT(
      std::vector<std::string>(moderator.begin() + 9, moderator.end()),
      ElementsAre("Change flair.", "Distinguish.", "Ignore reports.", "Unignore reports.", "Lock.",
                  "Mark as N&SFW.", "Remove.", "Mark as &original.", "S&poiler.", "S&ticky."));
}

// Here the toggled fields are set. "Unhide post." is at 8, since the subscription row pushes it
// down from 7, and the slice starts at 10 to pass over "Change flair.". Both report rows and
// "Remove." read the same in either state; they are not toggles.
TEST(PostMenu, TheFieldsChooseTheSecondLabels) {
  const nlohmann::json post = {
      {"author", "someone"}, {"hidden", true},  {"distinguished", "moderator"},
      {"locked", true},      {"over_18", true}, {"is_original_content", true},
      {"spoiler", true},     {"stickied", true}};
  const auto rows = labels(post, {.listing_title = "Blind", .moderator = true});
  ASSERT_EQ(rows.size(), 19u);
  EXPECT_EQ(rows[8], "Unhide post.");
  EXPECT_THAT(std::vector<std::string>(rows.begin() + 10, rows.end()),
              ElementsAreArray({"Undistinguish.", "Ignore reports.", "Unignore reports.", "Unlock.",
                                "Mark as &Safe for work.", "Remove.", "Mark as not &original.",
                                "Uns&poiler.", "Uns&ticky."}));
}

// The whole name has to match, so "olvo" is not "olvo_tester". The last two pairs are equal
// strings and still give false: a deleted author or an empty name belongs to nobody, even when the
// user's name reads the same.
TEST(PostMenu, OwnIgnoresCaseAndNeverMatchesADeletedAuthor) {
  EXPECT_TRUE(listings::is_own("Olvo_Tester", "olvo_tester"));
  EXPECT_FALSE(listings::is_own("olvo", "olvo_tester"));
  EXPECT_FALSE(listings::is_own("[deleted]", "[deleted]"));
  EXPECT_FALSE(listings::is_own("", ""));
}

}  // namespace
