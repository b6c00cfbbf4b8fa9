// Reading each moderator category of the stand-in's r/olvo4reddit, which olvo_tester moderates:
// what is asked of Reddit, and the rows it gives.
#include "moderation/logic/loads.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "reddit/mod_actions.h"
#include "reddit/moderation.h"
#include "standin/client_config.h"
#include "standin/server.h"
#include "text/format_corpus.h"

namespace {

using moderation::Category;
using moderation::RecordKind;
using testing::ElementsAre;
using testing::ElementsAreArray;

class ModeratorLoads : public testing::Test {
 protected:
  // A new server for each test keeps the recorded requests apart, which the exact counts below
  // depend on. Signing in is itself recorded as a request.
  void SetUp() override {
    server = std::make_unique<standin::Server>();
    client = standin::signed_in_client(*server);
  }

  moderation::Loaded load(Category category) {
    // The subreddit is read at the time of the call, so a test redirects its later loads by
    // assigning it.
    return moderation::load_category(*client, sub, category);
  }

  // Declared before the client, so the client is destroyed while its server still exists.
  std::unique_ptr<standin::Server> server;
  std::shared_ptr<reddit::Client> client;
  moderation::Subreddit sub{"olvo4reddit", "olvo4reddit", ""};
};

TEST_F(ModeratorLoads, EveryCategoryReadsAsItsRows) {
  // The ban rows contain clock times, which would shift with the time zone of the machine running
  // the test.
  formattest::TimeZone utc("UTC");
  struct Case {
    Category category;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {Category::Conversations,
       {"Why was my post removed?", "Moderator applications",
        "Is <b> allowed in titles & flairs?"}},
      {Category::Queue,
       {"Submission: Buy cheap followers here", "Comment on Is the new release accessible?",
        "Submission: Is the new release accessible?"}},
      {Category::Bans,
       {"spam_bot_42 was banned on March 5, 2023 at 14:03:22. There are 3 days left.",
        "troll_99 was banned permanently on February 21, 2023 at 17:20:00",
        "shortcut_copier was banned on February 10, 2023 at 03:33:20. There are 12 days left.",
        "follower_seller was banned permanently on January 29, 2023 at 13:46:40"}},
      {Category::Log,
       {"banned user by olvo_tester", "removed link by quiet_heron",
        "approved comment by olvo_tester", "reorderwidgets by release_bot"}},
      {Category::Reports,
       {"Submission: Is the new release accessible?", "Comment on Is the new release accessible?"}},
      {Category::Edited,
       {"Submission: Keyboard shortcuts for the moderator screen",
        "Comment on Keyboard shortcuts for the moderator screen"}},
      {Category::Unmoderated,
       {"Submission: Is the new release accessible?",
        "Submission: Keyboard shortcuts for the moderator screen"}},
      {Category::Spam, {"Submission: Buy cheap followers here"}},
      // The moderators first, then who is invited, alike.
      {Category::Moderators, {"olvo_tester", "release_bot", "quiet_heron", "friendly_fern"}},
      {Category::Contributors, {"friendly_fern", "quiet_heron"}},
      {Category::WikiContributors, {"quiet_heron"}},
      {Category::Rules, {"Be kind", "No selling", "No spam, please"}},
      {Category::Collections, {"Release notes"}},
      {Category::UserFlairs,
       {"Developer", "Tester", "Translator", "Screen reader user", "Newcomer"}},
      {Category::PostFlairs, {"Bug", "Announcement"}},
      {Category::RemovalReasons, {"Spam", "Off topic"}},
  };
  for (const auto& c : cases) {
    const moderation::Loaded loaded = load(c.category);
    // The order of the rows is compared too, so a change in the order of reading or joining shows
    // up here. Settings has no entry in the table; its rows are looked at in a later test.
    EXPECT_THAT(loaded.texts, ElementsAreArray(c.rows)) << moderation::info(c.category).text;
    // Records and texts are matched by index, and the items list throws when it is given a record
    // without a text.
    EXPECT_EQ(loaded.records.size(), loaded.texts.size());
  }
}

TEST_F(ModeratorLoads, ConversationsAreAskedForTheSubredditAndCarryTheirMessages) {
  const moderation::Loaded loaded = load(Category::Conversations);
  const auto asked = server->requests_to("GET", "api/mod/conversations");
  // All three conversations come with the first request. The reader cannot tell that the list is
  // complete, so it asks once more with the cursor "mm3" and stops at the empty answer.
  ASSERT_EQ(asked.size(), 2u) << "one page, then the empty page that ends them";
  EXPECT_EQ(asked[0].query_value("entity"), "olvo4reddit");
  EXPECT_EQ(asked[0].query_value("limit"), "100");
  EXPECT_EQ(asked[0].query_value("raw_json"), "1");
  EXPECT_EQ(asked[0].query_value("after"), "");
  EXPECT_EQ(asked[1].query_value("after"), "mm3");
  ASSERT_EQ(loaded.records.size(), 3u);
  EXPECT_EQ(loaded.records[0].kind, RecordKind::Conversation);
  const auto messages = loaded.records[0].thing.elements("messages");
  // The messages travel inside the conversation's record, where they can be read without going
  // back to the server.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1].str("bodyMarkdown"), "Selling is against the rules here.");
}

TEST_F(ModeratorLoads, AQueueCommentCostsOneReadOfItsPost) {
  const moderation::Loaded loaded = load(Category::Queue);
  const auto listing = server->requests_to("GET", "r/olvo4reddit/about/modqueue");
  ASSERT_EQ(listing.size(), 1u);
  EXPECT_EQ(listing[0].query_value("limit"), "100");
  // The row "Comment on Is the new release accessible?" needs the title of the post, which is
  // fetched separately. The two submissions in the queue cause no such read.
  EXPECT_EQ(server->requests_to("GET", "comments/m1post").size(), 1u);
  EXPECT_EQ(server->requests().size(), 2u + 1u) << "the token, the listing, one post";
  EXPECT_EQ(loaded.records[0].kind, RecordKind::Post);
  EXPECT_EQ(loaded.records[1].kind, RecordKind::Comment);
  // The post supplies the title only; the record behind the row remains the comment itself.
  EXPECT_EQ(loaded.records[1].thing.fullname(), "t1_mc1");
}

TEST_F(ModeratorLoads, TheOtherReadsAskWhatRedditExpects) {
  load(Category::Collections);
  const auto collections = server->requests_to("GET", "api/v1/collections/subreddit_collections");
  ASSERT_EQ(collections.size(), 1u);
  const std::string fullname = server->with_world([](standin::World& w) {
    return w.subreddit("olvo4reddit")["data"]["name"].get<std::string>();
  });
  EXPECT_EQ(collections[0].query_value("sr_fullname"), fullname);

  load(Category::UserFlairs);
  // Loaded twice on purpose: the "unique" value can only be judged against that of another
  // request.
  load(Category::UserFlairs);
  const auto flairs = server->requests_to("GET", "r/olvo4reddit/api/user_flair_v2");
  ASSERT_EQ(flairs.size(), 2u);
  EXPECT_NE(flairs[0].query_value("unique"), flairs[1].query_value("unique"));
  // The value grows by one from one load to the next, so two loads never ask with the same query.
  // It is compared as a number, since as text "10" would sort before "9".
  EXPECT_EQ(std::stol(flairs[1].query_value("unique")),
            std::stol(flairs[0].query_value("unique")) + 1);

  load(Category::Contributors);
  const auto contributors = server->requests_to("GET", "r/olvo4reddit/about/contributors");
  ASSERT_EQ(contributors.size(), 1u);
  EXPECT_EQ(contributors[0].query_value("limit"), "100");

  load(Category::Moderators);
  EXPECT_EQ(server->requests_to("GET", "r/olvo4reddit/about/moderators").size(), 1u);
  // The stand-in pages the invitations one by one: two invitations, two pages.
  EXPECT_EQ(server->requests_to("GET", "api/v1/olvo4reddit/moderators_invited").size(), 2u);

  const moderation::Loaded settings = load(Category::Settings);
  EXPECT_EQ(server->requests_to("GET", "r/olvo4reddit/about/edit").size(), 1u);
  ASSERT_FALSE(settings.records.empty());
  EXPECT_EQ(settings.records[0].kind, RecordKind::Setting);
  // No settings row may mention "language", wherever in the text the word stands.
  for (const auto& row : settings.texts) EXPECT_EQ(row.find("language"), std::string::npos);
}

TEST_F(ModeratorLoads, ListingsTakeAtMostAHundred) {
  server->with_world([](standin::World& w) {
    nlohmann::json posts = nlohmann::json::array(), queue = nlohmann::json::array();
    // 130 is more than the limit of 100 a request asks for, so a loader that went on to a second
    // page would return more than 100 rows.
    for (int i = 0; i < 130; ++i) {
      posts.push_back({{"id", "q" + std::to_string(i)},
                       {"title", "Q" + std::to_string(i)},
                       {"created_utc", 1600000000}});
      // The queue holds fullnames, "t3_" in front of the post's id, and so refers to the posts
      // built beside it.
      queue.push_back("t3_q" + std::to_string(i));
    }
    w.set_moderation("bigsub", {{"posts", posts}, {"modqueue", queue}});
    return 0;
  });
  sub = {"bigsub", "bigsub", ""};
  const moderation::Loaded loaded = load(Category::Queue);
  EXPECT_EQ(loaded.texts.size(), 100u);
  EXPECT_EQ(loaded.texts.front(), "Submission: Q0");
  // One request shows that the remaining 30 posts are never asked for, rather than fetched and
  // then cut off.
  EXPECT_EQ(server->requests_to("GET", "r/bigsub/about/modqueue").size(), 1u);
}

TEST_F(ModeratorLoads, ApprovedUsersAndWikiContributorsAreReadToTheEnd) {
  // Reddit pages these lists 25 at a time unless asked for more.
  server->with_world([](standin::World& w) {
    nlohmann::json approved = nlohmann::json::array(), wiki = nlohmann::json::array();
    // Counting from 1000 gives all the names the same length. The last index is 129, hence
    // "approved_1129", and the first hundred end at "approved_1099".
    for (int i = 0; i < 130; ++i) approved.push_back("approved_" + std::to_string(1000 + i));
    for (int i = 0; i < 40; ++i) wiki.push_back("writer_" + std::to_string(1000 + i));
    w.set_moderation("bigsub", {{"contributors", approved}, {"wikicontributors", wiki}});
    return 0;
  });
  sub = {"bigsub", "bigsub", ""};
  struct Case {
    Category category;
    const char* path;
    size_t rows;
    std::string last;
    // The cursors expected in order, one for each request; the empty string is the first page. 130
    // users at 100 a page need a second request after "rb_approved_1099", while 40 writers fit
    // into one.
    std::vector<std::string> afters;
  };
  const Case cases[] = {
      {Category::Contributors,
       "r/bigsub/about/contributors",
       130,
       "approved_1129",
       {"", "rb_approved_1099"}},
      {Category::WikiContributors, "r/bigsub/about/wikicontributors", 40, "writer_1039", {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const moderation::Loaded loaded = load(c.category);
    ASSERT_EQ(loaded.texts.size(), c.rows);
    EXPECT_EQ(loaded.texts.back(), c.last);
    std::vector<std::string> afters;
    for (const auto& asked : server->requests_to("GET", c.path)) {
      EXPECT_EQ(asked.query_value("limit"), "100");
      afters.push_back(asked.query_value("after"));
    }
    // Comparing the whole list checks the number of requests along with the cursors, so a
    // superfluous read at the end would fail as well.
    EXPECT_EQ(afters, c.afters);
  }
}

TEST_F(ModeratorLoads, ABanMadeThroughTheApiIsListedWithTheOthers) {
  // The last argument is the length in days; std::nullopt makes the ban permanent, which changes
  // the wording of its row.
  reddit::ban(*client, "olvo4reddit", "friendly_fern", "Off topic", 2);
  reddit::ban(*client, "olvo4reddit", "quiet_heron", "Rude", std::nullopt);
  const moderation::Loaded loaded = load(Category::Bans);
  // The four bans the server starts with and the two new ones, which come last at indexes 4 and 5.
  // The assertion guards the indexing below.
  ASSERT_EQ(loaded.texts.size(), 6u);
  // The date is matched loosely because these bans are made while the test runs. The days left are
  // fixed by the length given above.
  EXPECT_THAT(loaded.texts[4], testing::MatchesRegex("friendly_fern was banned on .*\\. There "
                                                     "are 2 days left\\."));
  EXPECT_THAT(loaded.texts[5], testing::StartsWith("quiet_heron was banned permanently on "));
  // The reason passed to the ban comes back as the record's "note" and is not part of the row's
  // text.
  EXPECT_EQ(loaded.records[4].thing.str("note"), "Off topic");
}

TEST_F(ModeratorLoads, AFailedReadIsTheCallersAndASubredditNotModeratedIsRefused) {
  server->fail("GET", "r/olvo4reddit/about/rules", {.status = 500});
  // The loader lets the error through instead of returning an empty result, so its caller can tell
  // a failed read from a category with no items.
  EXPECT_THROW(load(Category::Rules), reddit::ApiError);
  sub = {"Blind", "Blind", ""};
  EXPECT_THROW(load(Category::Bans), reddit::ApiError);
  // A comment whose post cannot be read fails the whole queue.
  sub = {"olvo4reddit", "olvo4reddit", ""};
  // The listing itself still succeeds; only the read of the post behind its comment fails. No
  // partial list is returned, although the submissions needed nothing from that post.
  server->fail("GET", "comments/m1post", {.status = 404});
  EXPECT_THROW(load(Category::Queue), reddit::ApiError);
}

TEST_F(ModeratorLoads, ALoadNobodyWaitsForStopsAsking) {
  int asked = 0;
  // The callback says whether the result is still wanted: 0 < 1 holds on the first call and 1 < 1
  // fails on the second. The load then ends without an exception and before it reads the post
  // behind the comment.
  EXPECT_NO_THROW(
      moderation::load_category(*client, sub, Category::Queue, [&] { return asked++ < 1; }));
  EXPECT_TRUE(server->requests_to("GET", "comments/m1post").empty());
}

}  // namespace
