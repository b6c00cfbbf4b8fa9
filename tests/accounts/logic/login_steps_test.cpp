// Log-in and log-out decisions: the greeting by hour, the home-list repair, the feed search and
// what log-out puts back.
#include <gtest/gtest.h>

#include <set>

#include "accounts/logic/login_steps.h"

using namespace accounts;

namespace {

// Feeds fixed inputs to the free functions behind log-in and log-out and compares the results; no
// state passes between tests. Three tests walk tables of cases. The home-list repair and the
// log-out reset edit their argument in place, so their tests look at it afterwards. The state
// number is random, so it is sampled for range and spread.
TEST(AccountsLoginSteps, GreetingFollowsTheLocalHour) {
  // The hours sit on both sides of each change: 11 is still morning, 12 and 17 are afternoon, and
  // 18 is evening, where the verb turns to the past tense. The impossible hour -1 gets a neutral
  // greeting.
  const struct {
    int hour;
    const char* title;
    const char* verb;
  } cases[] = {{0, "Good morning!", "are enjoying"},    {11, "Good morning!", "are enjoying"},
               {12, "Good afternoon!", "are enjoying"}, {17, "Good afternoon!", "are enjoying"},
               {18, "Good evening!", "enjoyed"},        {23, "Good evening!", "enjoyed"},
               {-1, "Hey There!", "are enjoying"}};
  for (const auto& c : cases) {
    const Greeting gr = greeting_for_hour(c.hour);
    EXPECT_EQ(gr.title, c.title) << c.hour;
    EXPECT_EQ(gr.verb, c.verb) << c.hour;
  }
  EXPECT_EQ(greeting_text(greeting_for_hour(20), "bob"),
            "Welcome back bob. I hope you enjoyed your day!");
}

TEST(AccountsLoginSteps, HomeListLosesOneExitAndGainsLogout) {
  using L = std::vector<std::string>;
  // Without "Logout." the first "Exit." goes, the second stays, and "Logout." is added at the end.
  // A list that already has "Logout." keeps its order.
  const struct {
    L before, after;
  } cases[] = {
      {{"Inbox.", "Exit.", "Drafts.", "Exit."}, {"Inbox.", "Drafts.", "Exit.", "Logout."}},
      {{"Logout.", "Inbox."}, {"Logout.", "Inbox."}},
      {{}, {"Logout."}},
  };
  for (const auto& c : cases) {
    L list = c.before;
    repair_homelist(list);
    EXPECT_EQ(list, c.after);
  }
}

TEST(AccountsLoginSteps, FeedIsTheFirstNonEmptyMultiOfEitherName) {
  // The result is an index, and list order decides between the two spellings: entry 1 wins over
  // entry 2. A matching name with a false flag is passed over.
  const struct {
    std::vector<MultiSummary> multis;
    std::optional<std::size_t> feed;
  } cases[] = {
      {{}, std::nullopt},
      {{{"ZuvoRuzUvevavFeed", false}}, std::nullopt},
      {{{"music", true}, {"zuvoruzuvevavfeed", true}, {"ZuvoRuzUvevavFeed", true}}, 1},
      {{{"ZuvoRuzUvevavFeed", false}, {"ZuvoRuzUvevavFeed", true}}, 1},
      {{{"ZUVORUZUVEVAVFEED", true}, {"olvoforredditfeed", true}}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(find_feed(c.multis), c.feed);
}

TEST(AccountsLoginSteps, LogoutPutsBackOnlyItsOwnSettings) {
  auto s = std::make_unique<G>();
  s->homelist = {"Inbox.", "Logout."};
  s->always_show_sticky = false;
  s->sort_preference = SortPreference::pair("top", "week");
  s->postformat = "%title";
  s->spc = false;
  s->mode = false;
  s->pack = "No sounds.";
  s->savedsubs.push_back({});
  s->dict = "de";
  s->added = {"Olvo"};
  s->limit = 25;
  s->viewed = {{"t3_1", "title"}};
  s->comment_format = "%comment";

  reset_after_logout(*s);
  EXPECT_EQ(s->homelist.size(), 21u);
  EXPECT_EQ(s->homelist, G::full_homelist());
  EXPECT_TRUE(s->always_show_sticky);
  EXPECT_EQ(s->sort_preference, SortPreference::pair("new", std::nullopt));
  EXPECT_EQ(s->postformat, "%flair %title by %author");
  EXPECT_TRUE(s->spc);
  EXPECT_TRUE(s->mode);
  EXPECT_EQ(s->pack, "default");
  EXPECT_TRUE(s->savedsubs.empty());
  EXPECT_EQ(s->dict, "en");
  EXPECT_TRUE(s->added.empty());
  // The rest keeps the signed-out account's values until the next log-in.
  EXPECT_EQ(s->limit, 25);
  EXPECT_EQ(s->viewed.size(), 1u);
  EXPECT_EQ(s->comment_format, "%comment");
}

TEST(AccountsLoginSteps, OAuthStateIsAFiveDigitNumberThatVaries) {
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    const std::string state = oauth_state();
    const int n = std::stoi(state);
    EXPECT_GE(n, 11111);
    EXPECT_LE(n, 99999);
    // std::stoi stops at the first non-digit, so this round trip is what rules out trailing
    // characters and leading zeros.
    EXPECT_EQ(state, std::to_string(n));
    seen.insert(state);
  }
  // With 88,889 possible values, 200 even draws seldom repeat, so 150 leaves wide room.
  EXPECT_GT(seen.size(), 150u);
}

}  // namespace
