// The people operations against the stand-in: relations set are read back, and the profile
// subreddit's settings go back whole with one change.
#include "reddit/people.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "reddit/api.h"
#include "standin_fixture.h"

namespace {

using olvo_test::StandinTest;
using testing::Contains;
using testing::ElementsAre;
using testing::Pair;

std::vector<std::string> names(const std::vector<reddit::Redditor>& people) {
  std::vector<std::string> out;
  for (const auto& p : people) out.push_back(p.name());
  return out;
}

TEST_F(StandinTest, FriendsTrustAndBlocksAreReadBackAsSet) {
  EXPECT_THAT(names(reddit::friends(*client)), ElementsAre("friendly_fern"));
  reddit::add_friend(*client, "quiet_heron");
  EXPECT_THAT(names(reddit::friends(*client)), ElementsAre("friendly_fern", "quiet_heron"));
  EXPECT_TRUE(reddit::redditor_about(*client, "quiet_heron").is_friend());
  reddit::remove_friend(*client, "friendly_fern");
  EXPECT_THAT(names(reddit::friends(*client)), ElementsAre("quiet_heron"));

  EXPECT_THAT(reddit::trusted(*client), ElementsAre("quiet_heron"));
  reddit::distrust(*client, "quiet_heron");
  reddit::trust(*client, "friendly_fern");
  EXPECT_THAT(reddit::trusted(*client), ElementsAre("friendly_fern"));

  reddit::block(*client, "friendly_fern");
  EXPECT_TRUE(reddit::redditor_about(*client, "friendly_fern").boolean("is_blocked"));
  reddit::unblock(*client, "friendly_fern", "t2_" + reddit::me(*client).id());
  EXPECT_FALSE(reddit::redditor_about(*client, "friendly_fern").boolean("is_blocked"));
  const auto sent = server->requests_to("POST", "r/all/api/unfriend");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].form_value("type"), "enemy");
  EXPECT_EQ(sent[0].form_value("name"), "friendly_fern");
}

TEST_F(StandinTest, ProfilesCarryTheirSubredditTrophiesAndModeratedSubreddits) {
  reddit::Redditor me = reddit::me(*client);
  EXPECT_EQ(me.child("subreddit").str("display_name"), "u_olvo_tester");
  EXPECT_TRUE(me.boolean("is_mod"));
  EXPECT_THAT(reddit::moderated_subreddits(*client, "olvo_tester"), ElementsAre("olvo4reddit"));
  EXPECT_THAT(reddit::moderated_subreddits(*client, "quiet_heron"), ElementsAre("Blind"));
  EXPECT_THAT(reddit::trophies(*client, "olvo_tester"), ElementsAre("Three-Year Club"));
  EXPECT_TRUE(reddit::trophies(*client, "friendly_fern").empty());
  EXPECT_THROW(reddit::redditor_about(*client, "nobody_here"), reddit::ApiError);

  std::vector<std::string> popular;
  for (const auto& t : reddit::popular_redditors(*client)) popular.push_back(t.str("title"));
  EXPECT_THAT(popular, ElementsAre("Heron watch", "Fern's corner"));
  std::vector<std::string> found;
  for (const auto& t : reddit::search_redditors(*client, "ER")) found.push_back(t.str("name"));
  EXPECT_THAT(found, ElementsAre("friendly_fern", "olvo_tester", "quiet_heron"));
}

TEST(SiteAdminForm, KeepsEverySettingUnderTheNameSiteAdminTakesWithOneChange) {
  const nlohmann::json settings = {
      {"subreddit_id", "t5_abc"},   {"default_set", true},      {"language", "en"},
      {"content_options", "any"},   {"subreddit_type", "user"}, {"title", "Old"},
      {"public_description", "Me"}, {"domain", nullptr},        {"wiki_edit_age", 0}};
  const reddit::Params form = reddit::site_admin_form(settings, {{"title", ""}});
  EXPECT_THAT(form, Contains(Pair("sr", "t5_abc")));
  EXPECT_THAT(form, Contains(Pair("allow_top", "true")));
  EXPECT_THAT(form, Contains(Pair("lang", "en")));
  EXPECT_THAT(form, Contains(Pair("link_type", "any")));
  EXPECT_THAT(form, Contains(Pair("type", "user")));
  EXPECT_THAT(form, Contains(Pair("title", "")));
  EXPECT_THAT(form, Contains(Pair("public_description", "Me")));
  EXPECT_THAT(form, Contains(Pair("wiki_edit_age", "0")));
  for (const auto& [key, value] : form) {
    EXPECT_NE(key, "subreddit_id");
    EXPECT_NE(key, "domain") << "a null setting is left to Reddit";
  }
}

TEST_F(StandinTest, AProfileSettingChangeReachesTheProfile) {
  reddit::update_subreddit(*client, "u_olvo_tester", {{"title", "Tester"}});
  EXPECT_EQ(reddit::me(*client).child("subreddit").str("title"), "Tester");
  const auto sent = server->requests_to("POST", "api/site_admin");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].form_value("sr"), "t5_polvo_tester");
  EXPECT_EQ(sent[0].form_value("type"), "user");
}

}  // namespace
