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

// Keeps the order of `people`, so the ElementsAre checks below cover the order of the friends list
// as well as its members.
std::vector<std::string> names(const std::vector<reddit::Redditor>& people) {
  std::vector<std::string> out;
  for (const auto& p : people) out.push_back(p.name());
  return out;
}

// The steps share one world and build on each other, so their order matters: friendly_fern must
// still be a friend when quiet_heron is added, and is taken out after that. Each change is read
// back through a separate request instead of being judged by the call that made it.
TEST_F(StandinTest, FriendsTrustAndBlocksAreReadBackAsSet) {
  EXPECT_THAT(names(reddit::friends(*client)), ElementsAre("friendly_fern"));
  reddit::add_friend(*client, "quiet_heron");
  EXPECT_THAT(names(reddit::friends(*client)), ElementsAre("friendly_fern", "quiet_heron"));
  EXPECT_TRUE(reddit::redditor_about(*client, "quiet_heron").is_friend());
  reddit::remove_friend(*client, "friendly_fern");
  EXPECT_THAT(names(reddit::friends(*client)), ElementsAre("quiet_heron"));

  // One read-back covers the two changes that follow: the list going from quiet_heron alone to
  // friendly_fern alone shows that distrust took one name out and trust put the other in.
  EXPECT_THAT(reddit::trusted(*client), ElementsAre("quiet_heron"));
  reddit::distrust(*client, "quiet_heron");
  reddit::trust(*client, "friendly_fern");
  EXPECT_THAT(reddit::trusted(*client), ElementsAre("friendly_fern"));

  reddit::block(*client, "friendly_fern");
  EXPECT_TRUE(reddit::redditor_about(*client, "friendly_fern").boolean("is_blocked"));
  // Unblocking takes the signed-in user's own full name besides the name to unblock. The id from
  // `me` comes without its kind, so "t2_" is put in front here.
  reddit::unblock(*client, "friendly_fern", "t2_" + reddit::me(*client).id());
  EXPECT_FALSE(reddit::redditor_about(*client, "friendly_fern").boolean("is_blocked"));
  // The count of one also shows that remove_friend and distrust above did not post to this path;
  // the one request is the unblock, told apart by its type "enemy".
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
  // Asking about another user must give that user's subreddits, not those of the signed-in one.
  EXPECT_THAT(reddit::moderated_subreddits(*client, "quiet_heron"), ElementsAre("Blind"));
  EXPECT_THAT(reddit::trophies(*client, "olvo_tester"), ElementsAre("Three-Year Club"));
  // A user without trophies gives an empty list, while an unknown user is an ApiError, so a caller
  // can tell "has none" from "does not exist".
  EXPECT_TRUE(reddit::trophies(*client, "friendly_fern").empty());
  EXPECT_THROW(reddit::redditor_about(*client, "nobody_here"), reddit::ApiError);

  std::vector<std::string> popular;
  for (const auto& t : reddit::popular_redditors(*client)) popular.push_back(t.str("title"));
  EXPECT_THAT(popular, ElementsAre("Heron watch", "Fern's corner"));
  std::vector<std::string> found;
  // The search ignores case and matches inside a name: "ER" is found in friendly_fern (f-er-n),
  // olvo_tester (test-er) and quiet_heron (h-er-on).
  for (const auto& t : reddit::search_redditors(*client, "ER")) found.push_back(t.str("name"));
  EXPECT_THAT(found, ElementsAre("friendly_fern", "olvo_tester", "quiet_heron"));
}

TEST_F(StandinTest, ASearchPastAHundredRedditorsPagesByTheirFullNames) {
  server->with_world([](standin::World& world) {
    // Counting from 1000 keeps each number at four digits, so sorting by name and by number agree.
    // The names run from pager_1000 to pager_1129, which is 1000 + 129.
    for (int i = 0; i < 130; ++i) world.add_redditor("pager_" + std::to_string(1000 + i));
    return 0;
  });
  const std::vector<reddit::Thing> found = reddit::search_redditors(*client, "pager_");
  ASSERT_EQ(found.size(), 130u);
  EXPECT_EQ(found.back().str("name"), "pager_1129");
  const auto asked = server->requests_to("GET", "users/search");
  // 130 results take two requests: a page of 100, then the remaining 30.
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].query_value("after"), "");
  // The first page ends at its hundredth user, 1000 + 99 = 1099. The cursor has to be that user's
  // full name, which in this world is "t2_u" followed by the name.
  EXPECT_EQ(asked[1].query_value("after"), "t2_upager_1099") << "not the name \"pager_1099\"";
}

// A listing whose cursor does not move must not be followed for ever. The first request gets the
// cursor t2_s1, the second sends it and gets t2_s1 again, and there the search stops.
TEST_F(StandinTest, AListingThatNamesTheSamePageAgainEnds) {
  const nlohmann::json page = {
      {"kind", "Listing"},
      {"data",
       {{"children", {{{"kind", "t2"}, {"data", {{"name", "someone"}, {"id", "s1"}}}}}},
        {"after", "t2_s1"},
        {"before", nullptr}}}};
  // `fail` serves as a canned reply here: status 200 with the same page for both requests. The one
  // user on it is therefore counted twice, since repeated items are kept and the search ends on
  // the repeated cursor.
  server->fail("GET", "users/search", {.status = 200, .body = page.dump()});
  EXPECT_EQ(reddit::search_redditors(*client, "x").size(), 2u);
  EXPECT_EQ(server->requests_to("GET", "users/search").size(), 2u);
}

TEST(SiteAdminForm, KeepsEverySettingUnderTheNameSiteAdminTakesWithOneChange) {
  // The keys are those under which settings are read. Several have another name when written:
  // subreddit_id goes out as sr, default_set as allow_top, language as lang, content_options as
  // link_type, subreddit_type as type and header_hover_text as header-title.
  const nlohmann::json settings = {{"subreddit_id", "t5_abc"},   {"default_set", true},
                                   {"language", "en"},           {"content_options", "any"},
                                   {"subreddit_type", "user"},   {"title", "Old"},
                                   {"public_description", "Me"}, {"domain", nullptr},
                                   {"wiki_edit_age", 0},         {"header_hover_text", "Hi"}};
  // An empty string is a change like any other: it must replace "Old" and not be taken for "no
  // title given".
  const reddit::Params form = reddit::site_admin_form(settings, {{"title", ""}});
  EXPECT_THAT(form, Contains(Pair("sr", "t5_abc")));
  EXPECT_THAT(form, Contains(Pair("allow_top", "true")));
  EXPECT_THAT(form, Contains(Pair("lang", "en")));
  EXPECT_THAT(form, Contains(Pair("link_type", "any")));
  EXPECT_THAT(form, Contains(Pair("type", "user")));
  EXPECT_THAT(form, Contains(Pair("title", "")));
  EXPECT_THAT(form, Contains(Pair("public_description", "Me")));
  // Zero is a real value and is sent as the text "0"; it must not be dropped the way the null
  // domain is.
  EXPECT_THAT(form, Contains(Pair("wiki_edit_age", "0")));
  EXPECT_THAT(form, Contains(Pair("header-title", "Hi")));
  // Contains passes even when extra pairs are present, so this loop is what shows that the reading
  // names are gone and that the null setting is not sent.
  for (const auto& [key, value] : form) {
    EXPECT_NE(key, "subreddit_id");
    EXPECT_NE(key, "header_hover_text");
    EXPECT_NE(key, "domain") << "a null setting is left to Reddit";
  }
}

TEST_F(StandinTest, AProfileSettingChangeKeepsEveryOtherSetting) {
  // Both settings get recognisable values first, so losing them in the update would show. What the
  // world takes as header_title is read back as header_hover_text.
  server->with_world([](standin::World& world) {
    return world.update_subreddit(
        "t5_polvo_tester", {{"public_description", "About me"}, {"header_title", "Hover text"}});
  });
  // Names the title alone; the other settings have to be read and sent along by update_subreddit
  // itself.
  reddit::update_subreddit(*client, "u_olvo_tester", {{"title", "Tester"}});
  const nlohmann::json after = reddit::subreddit_settings(*client, "u_olvo_tester");
  EXPECT_EQ(after["title"], "Tester");
  EXPECT_EQ(after["public_description"], "About me");
  EXPECT_EQ(after["header_hover_text"], "Hover text");
  EXPECT_EQ(after["language"], "en");
  EXPECT_EQ(after["default_set"], true);

  // What site_admin is not sent, Reddit resets.
  client->post("api/site_admin", {{"sr", "t5_polvo_tester"}, {"title", "Bare"}});
  // The bare post gives the checks above their force. It shows that this server does reset what a
  // form leaves out, so an update_subreddit that sent only the title would have lost the
  // description, the hover text and default_set.
  const nlohmann::json reset = reddit::subreddit_settings(*client, "u_olvo_tester");
  EXPECT_EQ(reset["title"], "Bare");
  EXPECT_EQ(reset["public_description"], "");
  EXPECT_EQ(reset["header_hover_text"], "");
  EXPECT_EQ(reset["default_set"], false);
}

TEST_F(StandinTest, AProfileSettingChangeReachesTheProfile) {
  reddit::update_subreddit(*client, "u_olvo_tester", {{"title", "Tester"}});
  // Reads the title through the account's own data, a different route from the settings page used
  // in the test before.
  EXPECT_EQ(reddit::me(*client).child("subreddit").str("title"), "Tester");
  const auto sent = server->requests_to("POST", "api/site_admin");
  ASSERT_EQ(sent.size(), 1u);
  // The caller gave the display name u_olvo_tester, but the form carries the subreddit's full
  // name, so the name has to be looked up before the post.
  EXPECT_EQ(sent[0].form_value("sr"), "t5_polvo_tester");
  // The type was not part of the change; it is carried over from the settings read first, so the
  // profile stays of type "user".
  EXPECT_EQ(sent[0].form_value("type"), "user");
}

}  // namespace
